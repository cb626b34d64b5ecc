// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QString>
#include <QVariant>

#include "xml/dialog_xml_writer.h"

namespace bxw {

// A font the preview needs. The preview loads `font` and clears it; a build only adds entries.
struct PreviewFontEntry {
  QString face;
  int size = 0;
  int style = 0;
  QVariant font;  // the loaded platform font, owned by the preview
  bool inUse = false;
};

struct PreviewStyleEntry {
  QString fontKey;  // key into PreviewTables::PreviewFont, empty for none
  qint64 frontColour = 0;
  qint64 backColour = 0;
  bool hasFrontColour = false;
  bool hasBackColour = false;
  QString tooltip;
  bool operator==(const PreviewStyleEntry&) const = default;
};

// Fonts, colours and tooltips of the previewed gadgets, which the dialog format cannot carry.
// Owned by the preview; a Preview build adds to them and never empties them.
struct PreviewTables final : PreviewStyleSink {
  QHash<QString, PreviewFontEntry> PreviewFont;    // face|size|style -> font
  QHash<QString, PreviewStyleEntry> PreviewStyle;  // gadget name -> style

  void Font(const QString& gadgetName, const QString& face, int size, int style) override;
  void Colour(const QString& gadgetName, qint64 colour, int which) override;
  void Tooltip(const QString& gadgetName, const QString& tooltip) override;
};

}  // namespace bxw
