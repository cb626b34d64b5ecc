// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <functional>

#include "dialog/hit_test.h"
#include "model/drop_place.h"

class QMimeData;

namespace bxw {

namespace dialog {
class DialogRuntime;
}

// The preview as a design surface: a transparent sheet over the previewed window that takes the
// mouse, so a click picks the object under it instead of operating a control, and that outlines
// the selected object (and, fainter, the one under the pointer) by the rectangles the runtime
// laid out. It never touches the layout or the controls beneath it.
class PreviewSurface final : public QWidget {
  Q_OBJECT
public:
  PreviewSurface(const dialog::DialogRuntime& runtime, int dialog, QWidget* window);
  ~PreviewSurface() override;

  // The object to outline, by name (case-insensitive); empty for none.
  void SetSelected(const QString& name);
  // Further selected objects, outlined without handles.
  void SetAlsoSelected(const QStringList& names);
  // A left click picks the object under it: its name (the window's when no child holds the
  // point).
  std::function<void(const QString& name)> onPick;
  // The button went up on the object it went down on, without a drag.
  std::function<void(const QString& name)> onClick;
  // A Ctrl+click adds the object under it to the selection or takes it out.
  std::function<void(const QString& name)> onToggle;

  // Dragging. A drag from elsewhere (mime set) or the move of the object pressed on (mime null,
  // begun when onMoveStart answers true) asks onDragOver at every move, which shows the insertion
  // marker through SetMarker and answers whether it knows what is dragged and whether there is a
  // place; onDrop ends it there; onDragEnd when it leaves or is given up.
  std::function<bool(const QString& name)> onMoveStart;
  enum class DragAnswer { NotOurs, NoPlace, Place };
  std::function<DragAnswer(QPoint at, const QMimeData* mime)> onDragOver;
  std::function<void(QPoint at, const QMimeData* mime)> onDrop;
  std::function<void()> onDragEnd;
  // The insertion marker: a line (filled) or a cell or inside (framed); an empty rect hides it.
  void SetMarker(const QRect& rect, bool line);
  QRect Marker() const { return marker_; }
  bool MovingObject() const { return moving_; }

  // The laid-out objects as the drop rules read them, keyed by the design's keys.
  SurfaceLayout Layout();

  // The outlines in the window's client coordinates; empty rectangles when there is none.
  QRect SelectedRect();
  QRect HoverRect();
  // The laid-out objects, built again when the window was laid out anew.
  const dialog::HitTree& Tree();

  // Where the outlines and the marker are drawn now.
  QRegion Outlines();
  // The window beneath was built again in place: the objects are read anew, and only where the
  // outlines were and are now is painted again.
  void Relaid();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  QRect NodeRect(int node);
  int NodeAt(QPoint at);
  QString NameOf(int node);
  // Paints again where the outlines were last asked to be painted and where they are now.
  void RepaintOutlines();
  // Brings the page of every tab that holds the node (or is it) to the front of its panel.
  void RevealTabsOf(int node);
  // The name of the tab whose header lies under the point, empty for none.
  QString TabHeaderAt(QPoint at);

  const dialog::DialogRuntime& runtime_;
  int dialog_;
  QPointer<QWidget> window_;
  dialog::HitTree tree_;
  bool stale_ = true;
  QRegion outlined_;  // where the outlines were last painted
  QString selected_;
  QStringList also_;
  int hover_ = -1;
  QRect marker_;
  bool markerLine_ = false;
  QString pressed_;  // the object a left press went to, until the button is released
  QPoint pressAt_;
  bool moving_ = false;
};

}  // namespace bxw
