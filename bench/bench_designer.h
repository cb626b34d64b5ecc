// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A started designer, offscreen, with a design file imported as a drop does it, for the
// benchmarks that measure an edit through the whole designer.
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

#include "app/designer.h"
#include "app/windows.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/requesters.h"

namespace bxw::bench {

struct DesignerRig {
  QTemporaryDir dir;
  ScriptedRequesters requesters;
  FixedClock clock{QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))};
  StdRandomSource random{1};
  std::unique_ptr<Designer> designer;
  QString path;  // the design's file

  explicit DesignerRig(const QByteArray& file) {
    path = dir.filePath(QStringLiteral("design.xml"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(file);
    f.close();
    DesignerOptions options;
    options.settingsPath = dir.filePath(QStringLiteral("bench.cfg"));
    options.scaleX = options.scaleY = 1.0;
    designer = std::make_unique<Designer>(requesters, clock, random, options);
    designer->Startup();
    designer->ImportDroppedFiles({path});
  }
  // As a click in the tree selects.
  void Select(const QString& key) {
    designer->TreeControl()->setCurrentItem(designer->ItemForKey(key));
  }
};

}  // namespace bxw::bench
