// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_support.h"

#include <QFile>

namespace bxw::test {

QString DataPath(const QString& name) {
  return QStringLiteral(BXW_TEST_DATA_DIR) + QLatin1Char('/') + name;
}

QByteArray ReadFileBytes(const QString& path) {
  QFile f(path);
  // A file that cannot be opened gives an empty array, so a missing file compares equal to an
  // empty one.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

}  // namespace bxw::test
