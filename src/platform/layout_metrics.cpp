// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/layout_metrics.h"

#include <cmath>

namespace bxw {

double ScaleFromDpi(double dotsPerInch) {
  // 96 dpi gives scale 1.0 and 144 dpi gives 1.5. Zero or a negative value falls back to 1.0.
  return dotsPerInch > 0 ? dotsPerInch / 96.0 : 1.0;
}

LayoutMetrics ComputeLayoutMetrics(double scaleX, double scaleY) {
  // Values are rounded to the nearest integer: 800 at scale 1.25 gives 1000, and 22 at 1.1 gives
  // 24.
  auto x = [&](int v) { return static_cast<int>(std::lround(v * scaleX)); };
  auto y = [&](int v) { return static_cast<int>(std::lround(v * scaleY)); };
  LayoutMetrics m;
  m.main = QSize(x(800), y(600));
  m.tree = QSize(x(240), y(480));
  m.properties = QSize(x(240), y(480));
  m.treeMargin = QSize(x(8), y(8));
  m.propertiesMargin = QSize(x(8), y(8));
  m.helpHeight = y(64);
  m.previewOffset = QPoint(x(8), y(8));
  m.propertiesRowHeight = y(22);
  m.propertiesControlHeight = y(18);
  m.propertiesLeftMargin = x(4);
  m.propertiesTopMargin = y(4);
  return m;
}

QPoint ClampToolWindow(QPoint p, QSize client) {
  const int w = client.width();
  const int h = client.height();
  // Right and bottom are pulled in first so that at least 32 pixels stay inside the client. The
  // zero clamps run after them and win, so a client 20 wide puts x at 0, not -12.
  if (w - p.x() < 32) p.setX(w - 32);
  if (h - p.y() < 32) p.setY(h - 32);
  if (p.x() < 0) p.setX(0);
  if (p.y() < 0) p.setY(0);
  return p;
}

QPoint FollowMainWindow(QPoint current, QSize last, QSize now, bool followBottom) {
  // x moves by the change in client width. y moves by the change in height only when followBottom
  // is set.
  QPoint p(current.x() + (now.width() - last.width()), current.y());
  if (followBottom) p.setY(current.y() + (now.height() - last.height()));
  return ClampToolWindow(p, now);
}

QSize CapToScreen(QSize wanted, QSize available, QSize decoration) {
  // An empty available size returns wanted unchanged.
  if (available.isEmpty()) return wanted;  // no screen to go by
  // Room is at least 1×1, so the result is never empty even when the decoration is larger than the
  // screen.
  const QSize room = (available - decoration).expandedTo(QSize(1, 1));
  return wanted.boundedTo(room);
}

}  // namespace bxw
