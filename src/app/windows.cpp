// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "app/palette_window.h"

namespace bxw {

// Keeps only the URLs that name local files, as local paths; a null MIME object, one without URLs
// or one with only remote URLs gives an empty list.
QStringList DroppedFiles(const QMimeData* mime) {
  QStringList files;
  if (!mime || !mime->hasUrls()) return files;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

// The MDI area is the central widget, so the preview and tool sub-windows live in the main
// window's client area; both scroll bars stay off, so the area never scrolls.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), area_(new QMdiArea(this)) {
  setCentralWidget(area_);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAcceptDrops(true);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // With no handler set the window closes; otherwise the handler's answer decides, and a false
  // answer leaves the window open.
  if (!onCloseRequest || onCloseRequest())
    event->accept();
  else
    event->ignore();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedFiles(event->mimeData());
  // The drop is accepted even when it carried no local file, but onDrop only runs with at least
  // one path.
  event->acceptProposedAction();
  if (onDrop && !files.isEmpty()) onDrop(files);
}

ToolSubWindow::ToolSubWindow(QWidget* parent) : QMdiSubWindow(parent) {
  setAcceptDrops(true);
  // Tool windows have no close, minimise or maximise buttons and stay above the preview.
  setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
}

void ToolSubWindow::closeEvent(QCloseEvent* event) {
  // Ignoring every close request keeps the tool windows open whatever asks them to close, not only
  // their missing title-bar button.
  event->ignore();
}

void ToolSubWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void ToolSubWindow::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedFiles(event->mimeData());
  event->acceptProposedAction();
  if (onDrop && !files.isEmpty()) onDrop(files);
}

void ToolSubWindow::resizeEvent(QResizeEvent* event) {
  // The base handler runs first, so onResize sees the new size already in effect.
  QMdiSubWindow::resizeEvent(event);
  if (onResize) onResize();
}

QWidget* TreeRenameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
  // No editor means no edit: without an allowEdit check, or when it refuses the index, nothing can
  // be renamed.
  if (!allowEdit || !allowEdit(index)) return nullptr;
  return QStyledItemDelegate::createEditor(parent, option, index);
}

void TreeRenameDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                      const QModelIndex& index) const {
  // The model is rebuilt from the design tree by the rename itself; never write the label here.
  auto* line = qobject_cast<QLineEdit*>(editor);
  // Only a line-edit editor is reported; its text reaches onRenamed unchanged.
  if (line && onRenamed) onRenamed(index, line->text());
}

DesignTreeWidget::DesignTreeWidget(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Labels are edited only through the Rename command, never by a click.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  viewport()->setAcceptDrops(true);
}

// Files dropped on the tree go on to its window, which imports them.
void DesignTreeWidget::dragEnterEvent(QDragEnterEvent* event) {
  // Entering is accepted for any class drag whatever onDragOver answers; later moves accept only
  // where it answers true.
  if (onDragOver && event->mimeData()->hasFormat(kClassMimeType)) {
    onDragOver(event->position().toPoint(), event->mimeData());
    event->acceptProposedAction();
    return;
  }
  event->ignore();
}

void DesignTreeWidget::dragMoveEvent(QDragMoveEvent* event) {
  // URL drags are refused over the tree itself.
  if (onDragOver && !event->mimeData()->hasUrls() &&
      onDragOver(event->position().toPoint(), event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void DesignTreeWidget::dragLeaveEvent(QDragLeaveEvent* event) {
  event->accept();
  if (onDragEnd) onDragEnd();
}

void DesignTreeWidget::dropEvent(QDropEvent* event) {
  // URL drops and drops with no handler are refused, so the view never takes them itself.
  if (event->mimeData()->hasUrls() || !onDropAt) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  onDropAt(event->position().toPoint(), event->mimeData());
  // onDragEnd runs after a drop as it does after a leave, so either way ends the drag.
  if (onDragEnd) onDragEnd();
}

void DesignTreeWidget::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeated releases are held back from onKeyRelease, while the base class still sees every
  // release.
  if (onKeyRelease && !event->isAutoRepeat()) onKeyRelease(event);
  QTreeWidget::keyReleaseEvent(event);
}

void DesignTreeWidget::contextMenuEvent(QContextMenuEvent* event) {
  // The menu is left to the handler at the screen position; accepting the event stops it here even
  // without a handler.
  if (onRightClick) onRightClick(event->globalPos());
  event->accept();
}

}  // namespace bxw

namespace bxw {

void DesignTreeWidget::mousePressEvent(QMouseEvent* event) {
  // Only a left press can start a drag; the position is kept for every press, for the distance
  // test in mouseMoveEvent.
  pressItem_ = event->button() == Qt::LeftButton ? itemAt(event->position().toPoint()) : nullptr;
  pressPos_ = event->position().toPoint();
  // A press on one of several selected items keeps them all, so that a drag takes them all; a
  // click without a drag selects that item alone, at the release.
  keepSelection_ = pressItem_ && pressItem_->isSelected() && selectedItems().size() > 1 &&
                   event->modifiers() == Qt::NoModifier;
  if (keepSelection_) {
    event->accept();
    return;
  }
  QTreeWidget::mousePressEvent(event);
}

void DesignTreeWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const bool active = dragging && dragging();
  // A drag starts once the left button has moved the pointer at least the platform's drag distance
  // (Manhattan length) from the press; clearing pressItem_ makes onDragStart run at most once per
  // press.
  if (!active && pressItem_ && (event->buttons() & Qt::LeftButton) &&
      (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
    if (onDragStart) onDragStart(pressItem_);
    pressItem_ = nullptr;
  }
  // Asked again because onDragStart may just have begun the drag; while it lasts, moves go to
  // onDragMove alone.
  if (dragging && dragging()) {
    if (onDragMove) onDragMove(pos);
    return;
  }
  if (keepSelection_) return;  // the view never saw the press: it must not extend a selection
  QTreeWidget::mouseMoveEvent(event);
}

void DesignTreeWidget::mouseReleaseEvent(QMouseEvent* event) {
  QTreeWidgetItem* pressed = pressItem_;
  pressItem_ = nullptr;
  if (keepSelection_) {
    keepSelection_ = false;
    if (!(dragging && dragging())) {
      if (pressed) setCurrentItem(pressed);
      event->accept();
      return;
    }
  }
  // A left release during a drag ends it through onDrop, and the base class never sees the
  // release.
  if (event->button() == Qt::LeftButton && dragging && dragging()) {
    if (onDrop) onDrop(event->position().toPoint());
    return;
  }
  QTreeWidget::mouseReleaseEvent(event);
}

}  // namespace bxw
