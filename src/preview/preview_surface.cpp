// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/preview_surface.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QWheelEvent>

#include "dialog/dialog_object.h"
#include "dialog/dialog_runtime.h"
#include "platform/name_key.h"
#include "platform/widgets/control_factory.h"

namespace bxw {

PreviewSurface::PreviewSurface(const dialog::DialogRuntime& runtime, int dialog, QWidget* window)
    : QWidget(window), runtime_(runtime), dialog_(dialog), window_(window) {
  setObjectName(QStringLiteral("previewSurface"));
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_NoSystemBackground);
  // It grows with the window: the outlines are painted again where they change, not all over.
  setAttribute(Qt::WA_StaticContents);
  setAcceptDrops(true);
  setGeometry(window->rect());
  window->installEventFilter(this);
  raise();
  show();
}

PreviewSurface::~PreviewSurface() {
  if (window_) window_->removeEventFilter(this);
}

bool PreviewSurface::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) {
    // The runtime lays the window out again for its new size.
    setGeometry(window_->rect());
    stale_ = true;
    raise();
  }
  return false;
}

const dialog::HitTree& PreviewSurface::Tree() {
  if (stale_) {
    tree_ = dialog::BuildHitTree(runtime_, dialog_);
    stale_ = false;
  }
  return tree_;
}

QString PreviewSurface::NameOf(int node) {
  const dialog::HitTree& t = Tree();
  if (node < 0 || node >= static_cast<int>(t.nodes.size())) return QString();
  const dialog::DialogObject* o = t.nodes[static_cast<size_t>(node)].object;
  return o && o->hasName ? o->name : QString();
}

QRect PreviewSurface::NodeRect(int node) {
  const dialog::HitTree& t = Tree();
  if (node < 0 || node >= static_cast<int>(t.nodes.size())) return QRect();
  const dialog::HitNode& n = t.nodes[static_cast<size_t>(node)];
  if (!n.visible) return QRect();
  const QRect r(n.rect.x, n.rect.y, n.rect.w, n.rect.h);
  return r.intersected(QRect(n.clip.x, n.clip.y, n.clip.w, n.clip.h));
}

int PreviewSurface::NodeAt(QPoint at) {
  return dialog::HitTest(Tree(), at.x(), at.y());
}

void PreviewSurface::SetAlsoSelected(const QStringList& names) {
  if (names == also_) return;
  also_ = names;
  RepaintOutlines();
}

QRegion PreviewSurface::Outlines() {
  // An outline is drawn one pixel outside its object, with handles reaching a few more.
  constexpr int kReach = 4;
  QRegion region;
  auto add = [&](const QRect& r) {
    if (!r.isEmpty()) region += r.adjusted(-kReach, -kReach, kReach, kReach);
  };
  add(HoverRect());
  add(SelectedRect());
  for (const QString& name : also_) add(NodeRect(dialog::HitNodeByName(Tree(), name)));
  add(marker_);
  return region;
}

void PreviewSurface::Relaid() {
  stale_ = true;
  hover_ = -1;  // a node of the old objects; the next move finds it again
  // Panels made again show their first tab: the selection's tab comes to the front again.
  if (!selected_.isEmpty()) RevealTabsOf(dialog::HitNodeByName(Tree(), selected_));
  RepaintOutlines();
}

void PreviewSurface::RepaintOutlines() {
  const QRegion before = outlined_;
  outlined_ = Outlines();
  update(before + outlined_);
}

void PreviewSurface::SetMarker(const QRect& rect, bool line) {
  if (rect == marker_ && line == markerLine_) return;
  // Only the old and the new marker's area are painted again: the marker follows every move.
  update(marker_.adjusted(-2, -2, 2, 2));
  marker_ = rect;
  markerLine_ = line;
  update(marker_.adjusted(-2, -2, 2, 2));
}

SurfaceLayout PreviewSurface::Layout() {
  const dialog::HitTree& t = Tree();
  SurfaceLayout layout;
  layout.items.reserve(t.nodes.size());
  for (const dialog::HitNode& n : t.nodes) {
    SurfaceItem item;
    if (n.object && n.object->hasName) item.key = NameKey(n.object->name);
    item.parent = n.parent;
    const QRect r(n.rect.x, n.rect.y, n.rect.w, n.rect.h);
    item.rect = r.intersected(QRect(n.clip.x, n.clip.y, n.clip.w, n.clip.h));
    item.visible = n.visible;
    layout.items.push_back(std::move(item));
  }
  return layout;
}

void PreviewSurface::SetSelected(const QString& name) {
  if (name == selected_) return;
  selected_ = name;
  if (!name.isEmpty()) RevealTabsOf(dialog::HitNodeByName(Tree(), name));
  RepaintOutlines();
}

namespace {

// The panel control of a tab object, with the tab's index in it; null for other objects.
PanelControl* PanelOfTab(const dialog::DialogObject* o, int* index) {
  const auto* tab = dynamic_cast<const dialog::TabObject*>(o);
  const auto* panel = tab ? dynamic_cast<const dialog::PanelObject*>(tab->parent) : nullptr;
  if (!panel) return nullptr;
  *index = tab->TabIndex();
  return panel->Control();
}

}  // namespace

void PreviewSurface::RevealTabsOf(int node) {
  const dialog::HitTree& t = Tree();
  if (node < 0 || node >= static_cast<int>(t.nodes.size())) return;
  bool switched = false;
  // Every tab on the way up to the window comes to the front, the outermost last.
  for (const dialog::DialogObject* o = t.nodes[static_cast<size_t>(node)].object; o;
       o = o->parent) {
    int index = -1;
    if (PanelControl* panel = PanelOfTab(o, &index)) {
      QTabBar* bar = panel->TabBar();
      if (bar->currentIndex() != index) {
        bar->setCurrentIndex(index);
        switched = true;
      }
    }
  }
  if (switched) stale_ = true;  // other pages are shown now
}

QString PreviewSurface::TabHeaderAt(QPoint at) {
  if (!window_) return QString();
  const dialog::HitTree& t = Tree();
  // The deepest visible panel whose tab row holds the point.
  QString name;
  for (const dialog::HitNode& n : t.nodes) {
    int index = -1;
    // A tab whose page is not shown still has its header on show: the panel decides.
    PanelControl* panel = PanelOfTab(n.object, &index);
    if (!panel || !panel->isVisibleTo(window_)) continue;
    QTabBar* bar = panel->TabBar();
    if (bar->tabAt(bar->mapFrom(window_, at)) == index && n.object->hasName) name = n.object->name;
  }
  return name;
}

QRect PreviewSurface::SelectedRect() {
  if (selected_.isEmpty()) return QRect();
  return NodeRect(dialog::HitNodeByName(Tree(), selected_));
}

QRect PreviewSurface::HoverRect() {
  return NodeRect(hover_);
}

void PreviewSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor colour = palette().color(QPalette::Highlight);
  // Drawn just around the object (inside the window), with handles at its corners, so that it
  // reads as a selection and not as a control's own focus frame.
  const QRect inside = rect();
  auto frame = [&](const QRect& object) {
    return object.adjusted(-1, -1, 0, 0).intersected(inside);
  };
  const QRect hover = HoverRect();
  const QRect selected = SelectedRect();
  // What a later change of the outlines has to paint over.
  outlined_ += Outlines();
  if (!hover.isEmpty() && hover != selected) {
    QColor faint = colour;
    faint.setAlpha(110);
    p.setPen(QPen(faint, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame(hover));
  }
  for (const QString& name : also_) {
    const QRect other = NodeRect(dialog::HitNodeByName(Tree(), name));
    if (other.isEmpty()) continue;
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame(other).adjusted(0, 0, -1, -1));
  }
  if (!marker_.isEmpty()) {
    QColor fill = colour;
    if (markerLine_) {
      p.fillRect(marker_, colour);
    } else {
      fill.setAlpha(50);
      p.setPen(QPen(colour, 2, Qt::DashLine));
      p.setBrush(fill);
      p.drawRect(marker_.adjusted(1, 1, -1, -1));
    }
  }
  if (selected.isEmpty()) return;
  const QRect r = frame(selected);
  p.setPen(QPen(colour, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));
  constexpr int kHandle = 5;
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  for (const QPoint& corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
    QRect handle(0, 0, kHandle, kHandle);
    handle.moveCenter(corner);
    p.drawRect(handle.intersected(inside));
  }
}

void PreviewSurface::mousePressEvent(QMouseEvent* event) {
  event->accept();  // no control beneath gets it
  if (event->button() != Qt::LeftButton) return;
  pressed_.clear();
  if (event->modifiers().testFlag(Qt::ControlModifier)) {
    const int node = NodeAt(event->position().toPoint());
    if (node >= 0 && onToggle) onToggle(NameOf(node));
    return;
  }
  // A tab's header picks the tab (and shows its page), not the panel around it.
  const QString tab = TabHeaderAt(event->position().toPoint());
  if (!tab.isEmpty()) {
    RevealTabsOf(dialog::HitNodeByName(Tree(), tab));
    update();
    if (onPick) onPick(tab);
    return;
  }
  const int node = NodeAt(event->position().toPoint());
  if (node < 0) return;
  pressed_ = NameOf(node);
  pressAt_ = event->position().toPoint();
  if (onPick) onPick(pressed_);
}

void PreviewSurface::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  const QPoint at = event->position().toPoint();
  if (!pressed_.isEmpty() && !moving_ && event->buttons().testFlag(Qt::LeftButton) &&
      (at - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
    moving_ = onMoveStart && onMoveStart(pressed_);
    if (moving_) setCursor(Qt::ClosedHandCursor);
    else pressed_.clear();
  }
  if (moving_) {
    if (onDragOver) onDragOver(at, nullptr);
    return;
  }
  const int node = NodeAt(event->position().toPoint());
  if (node == hover_) return;
  hover_ = node;
  RepaintOutlines();
}

void PreviewSurface::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  const QString pressed = pressed_;
  pressed_.clear();
  if (!moving_) {
    if (!pressed.isEmpty() && onClick) onClick(pressed);
    return;
  }
  moving_ = false;
  unsetCursor();
  if (onDrop) onDrop(event->position().toPoint(), nullptr);
  SetMarker(QRect(), false);
  if (onDragEnd) onDragEnd();
}

void PreviewSurface::dragEnterEvent(QDragEnterEvent* event) {
  // Taken whenever it carries what the designer knows, so that every move is heard.
  if (onDragOver &&
      onDragOver(event->position().toPoint(), event->mimeData()) != DragAnswer::NotOurs)
    event->acceptProposedAction();
  else
    event->ignore();
}

void PreviewSurface::dragMoveEvent(QDragMoveEvent* event) {
  // Where nothing can go the drop is refused (the pointer says so), yet moves keep coming.
  if (onDragOver && onDragOver(event->position().toPoint(), event->mimeData()) == DragAnswer::Place)
    event->acceptProposedAction();
  else
    event->ignore();
}

void PreviewSurface::dragLeaveEvent(QDragLeaveEvent* event) {
  event->accept();
  SetMarker(QRect(), false);
  if (onDragEnd) onDragEnd();
}

void PreviewSurface::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  if (onDrop) onDrop(event->position().toPoint(), event->mimeData());
  SetMarker(QRect(), false);
  if (onDragEnd) onDragEnd();
}

void PreviewSurface::leaveEvent(QEvent*) {
  if (hover_ == -1) return;
  hover_ = -1;
  RepaintOutlines();
}

void PreviewSurface::wheelEvent(QWheelEvent* event) {
  // A scroll area beneath still scrolls: its content moves, the values of controls do not.
  event->accept();
  if (!window_) return;
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  QWidget* under = window_->childAt(event->position().toPoint());
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
  for (QWidget* w = under; w && w != window_; w = w->parentWidget()) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
      const QPointF at = area->viewport()->mapFrom(this, event->position().toPoint());
      QWheelEvent wheel(at, event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                        event->buttons(), event->modifiers(), event->phase(), event->inverted());
      QApplication::sendEvent(area->viewport(), &wheel);
      stale_ = true;
      update();
      return;
    }
  }
}

}  // namespace bxw
