// SPDX-License-Identifier: GPL-3.0-or-later
// The design surface: the "Gadgets" palette, drops onto the preview and the tree, moves on the
// preview and among siblings, and several objects selected at once. Every change goes through
// Designer::Apply, as one edit.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>

#include "app/designer.h"
#include "app/palette_window.h"
#include "app/windows.h"
#include "model/drop_place.h"
#include "platform/name_key.h"
#include "preview/preview_host.h"
#include "props/properties_panel.h"

namespace bxw {

namespace {

const QString kWindow = QStringLiteral("window");
const QString kDialogs = QStringLiteral("dialogs");

// The keys in tree order, leaving out those below another of them (they go with it).
// The cost follows the selection and the depth, never the design's size.
QStringList TopsInTreeOrder(const DesignTree& tree, const QStringList& keys) {
  const QSet<QString> wanted(keys.begin(), keys.end());
  // Each key that is in the tree and below none of the others, with its path of places from
  // the root: paths compare in tree order.
  std::vector<std::pair<std::vector<int>, QString>> tops;
  QSet<QString> seen;
  for (const QString& key : keys) {
    if (seen.contains(key) || !tree.Contains(key)) continue;
    seen.insert(key);
    std::vector<int> path;
    bool below = false;
    for (const DesignObject* o = tree.Find(key); o;
         o = o->parentKey.isEmpty() ? nullptr : tree.Find(o->parentKey)) {
      if (o->key != key && wanted.contains(o->key)) {
        below = true;
        break;
      }
      if (o->key != kDialogs) path.push_back(tree.IndexInParent(o->key));
    }
    if (below) continue;
    std::reverse(path.begin(), path.end());
    tops.emplace_back(std::move(path), key);
  }
  std::sort(tops.begin(), tops.end());
  QStringList out;
  for (auto& [path, key] : tops) out << key;
  return out;
}

}  // namespace

// ---- the palette -------------------------------------------------------------------------------

void Designer::OpenPalette() {
  QMdiArea* area = shell_.Area();
  if (!area) return;
  auto* client = new QWidget;
  palette_ = new PaletteWidget([this](const QString& cls) { return IconForClass(cls); }, client);
  palette_->onAdd = [this](const QString& cls) { AddObjectCommand(cls); };
  paletteWindow_ = new ToolSubWindow;
  paletteWindow_->setWidget(client);
  paletteWindow_->setWindowTitle(QStringLiteral("Gadgets"));
  paletteWindow_->onDrop = [this](const QStringList& files) { ImportDroppedFiles(files); };
  const QSize margin = metrics_.treeMargin;
  paletteWindow_->onResize = [this, margin] {
    if (palette_ && paletteWindow_->widget())
      palette_->setGeometry(QRect(QPoint(margin.width(), margin.height()),
                                  paletteWindow_->widget()->size() - 2 * margin));
  };
  area->addSubWindow(paletteWindow_);
  // Narrower and shorter than the tree; beside the Properties window at the bottom, so that no
  // tool window covers another.
  const QSize size(metrics_.tree.width() * 2 / 3, metrics_.tree.height() * 5 / 8);
  client->resize(size);
  client->setMinimumSize(size / 2);
  paletteWindow_->show();
  // The frame is the tree window's: the same kind of window, already framed and laid out.
  ToolSubWindow* tree = shell_.TreeWindow();
  const QSize frame = tree->size() - tree->widget()->size();
  paletteWindow_->resize(size + frame);
  paletteWindow_->setMinimumSize(size / 2 + frame);
  const QSize room = area->viewport()->size();
  const QRect props = shell_.PropertiesWindow()->geometry();
  paletteWindow_->move(std::max(0, props.x() - paletteWindow_->width()),
                       std::max(0, room.height() - paletteWindow_->height()));
  paletteWindow_->onResize();
  shell_.AddToolWindow(paletteWindow_, true);
  area->setActiveSubWindow(shell_.TreeWindow());
  if (DesignTreeWidget* tree = shell_.TreeControl()) {
    tree->setFocus();
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(tree, &QTreeWidget::itemSelectionChanged, this, &Designer::OnTreeSelectionChanged);
    tree->onDragOver = [this](const QPoint& p, const QMimeData* m) { return TreeDragOver(p, m); };
    tree->onDropAt = [this](const QPoint& p, const QMimeData* m) { TreeDrop(p, m); };
    tree->onDragEnd = [this] {
      if (QTreeWidgetItem* old = ItemForKey(dropTargetKey_))
        old->setData(0, Qt::BackgroundRole, {});
      dropTargetKey_.clear();
      EndPreviewDrag();
    };
  }
}

// ---- drops onto the preview --------------------------------------------------------------------

void Designer::WireSurface(PreviewSurface* surface) {
  surface->onToggle = [this](const QString& name) { ToggleSelected(NameKey(name)); };
  surface->onClick = [this](const QString& name) {
    const QString key = NameKey(name);
    if (SeveralSelected() && SelectedKeys().contains(key)) Select(key);
  };
  surface->onMoveStart = [this](const QString& name) {
    const DesignObject* o = Tree().Find(NameKey(name));
    if (!o || o->cls == kWindow) return false;
    surfaceMove_ = std::make_unique<DragPayload>(DragOf(o->key));
    return true;
  };
  auto payloadOf = [this](const QMimeData* mime) {
    if (mime) return DragPayload{ClassOfMimeData(mime), {}};
    return surfaceMove_ ? *surfaceMove_ : DragPayload{};
  };
  surface->onDragOver = [this, payloadOf](QPoint at, const QMimeData* mime) {
    const DragPayload payload = payloadOf(mime);
    if (!payload.IsNew() && payload.keys.isEmpty()) return PreviewSurface::DragAnswer::NotOurs;
    return PreviewDragOver(at, payload) ? PreviewSurface::DragAnswer::Place
                                        : PreviewSurface::DragAnswer::NoPlace;
  };
  surface->onDrop = [this, payloadOf](QPoint at, const QMimeData* mime) {
    const DragPayload payload = payloadOf(mime);
    surfaceMove_.reset();
    if (payload.IsNew() || !payload.keys.isEmpty()) DropOnPreview(at, payload);
  };
  surface->onDragEnd = [this] { EndPreviewDrag(); };
}

bool Designer::PreviewDragOver(QPoint at, const DragPayload& payload) {
  PreviewSurface* surface = preview_ ? preview_->Surface() : nullptr;
  QLabel* help = shell_.HelpText();
  if (!surface || !help) return false;
  const DropAnswer a = FindDropPlace(Tree(), surface->Layout(), at, payload);
  if (a.place) {
    surface->SetMarker(a.place->marker, a.place->kind == DropKind::Gap);
  } else {
    surface->SetMarker(QRect(), false);
  }
  // The help line says why a place refuses; what it said before comes back after the drag.
  if (a.refusal) {
    if (!dragHelpShown_) helpBeforeDrag_ = help->text();
    dragHelpShown_ = true;
    help->setText(a.refusal->reason);
  } else if (dragHelpShown_) {
    help->setText(helpBeforeDrag_);
    dragHelpShown_ = false;
  }
  return a.place.has_value();
}

void Designer::EndPreviewDrag() {
  if (PreviewSurface* surface = preview_ ? preview_->Surface() : nullptr)
    surface->SetMarker(QRect(), false);
  if (dragHelpShown_ && shell_.HelpText()) shell_.HelpText()->setText(helpBeforeDrag_);
  dragHelpShown_ = false;
}

void Designer::DropOnPreview(QPoint at, const DragPayload& payload) {
  PreviewSurface* surface = preview_ ? preview_->Surface() : nullptr;
  if (!surface) return;
  const DropAnswer a = FindDropPlace(Tree(), surface->Layout(), at, payload);
  EndPreviewDrag();
  if (!a.place) {
    if (a.refusal) ShowRefusal(*a.refusal);
    return;
  }
  // The preview under the drop is made anew by the edit: the edit waits until its event is done.
  QTimer::singleShot(0, this, [this, place = *a.place, payload] { ApplyDrop(place, payload); });
}

void Designer::ApplyDrop(const DropPlace& place, const DragPayload& payload) {
  const int several = payload.IsNew() ? 1 : static_cast<int>(payload.keys.size());
  const QString text =
      several > 1 ? QStringLiteral("Move %1 objects").arg(several) : QString();
  const EditOutcome out =
      Apply(DropEdit(Tree(), place, payload, settings_.NoCaptions), EditSource::Command, text,
            {place.parentKey});
  if (!out.changed) return;
  // Objects moved together stay selected together.
  if (several > 1)
    for (const QString& key : payload.keys)
      if (QTreeWidgetItem* item = ItemForKey(key); item && key != selectedKey_)
        item->setSelected(true);
  // The keyboard goes to the tree, as after a click on the preview.
  if (ToolSubWindow* w = shell_.TreeWindow()) shell_.Area()->setActiveSubWindow(w);
  if (DesignTreeWidget* tree = shell_.TreeControl()) tree->setFocus(Qt::MouseFocusReason);
}

DragPayload Designer::DragOf(const QString& key) const {
  const QStringList selected = SelectedKeys();
  if (selected.size() > 1 && selected.contains(key))
    return DragPayload{QString(), TopsInTreeOrder(Tree(), selected)};
  return DragPayload{QString(), {key}};
}

bool Designer::TreeDragOverPreview(const QPoint& viewportPos, bool drop) {
  PreviewSurface* surface = preview_ ? preview_->Surface() : nullptr;
  DesignTreeWidget* tree = shell_.TreeControl();
  if (!surface || !tree || !surface->isVisible()) return false;
  const QPoint global = tree->viewport()->mapToGlobal(viewportPos);
  const QPoint at = surface->mapFromGlobal(global);
  // Over a tool window the tree's own rules go on, even where the preview lies beneath.
  QWidget* top = QApplication::widgetAt(global);
  const bool onSurface = surface->rect().contains(at) && (!top || top == surface ||
                                                          surface->isAncestorOf(top));
  if (!onSurface) {
    EndPreviewDrag();
    return false;
  }
  if (drop)
    DropOnPreview(at, DragOf(draggedKey_));
  else
    PreviewDragOver(at, DragOf(draggedKey_));
  return true;
}

// ---- drops of palette classes onto the tree ------------------------------------------------

bool Designer::TreeDragOver(const QPoint& viewportPos, const QMimeData* mime) {
  DesignTreeWidget* tree = shell_.TreeControl();
  const QString cls = ClassOfMimeData(mime);
  if (!tree || cls.isEmpty()) return false;
  QTreeWidgetItem* under = tree->itemAt(viewportPos);
  const QString key = TreeView::KeyOf(under);
  // The tree's own drop feedback: the item under the pointer is lit.
  if (key != dropTargetKey_) {
    if (QTreeWidgetItem* old = ItemForKey(dropTargetKey_)) old->setData(0, Qt::BackgroundRole, {});
    dropTargetKey_ = key;
    if (under) under->setBackground(0, tree->palette().color(QPalette::Highlight).lighter(160));
  }
  const DropAnswer a = FindTreeDropPlace(Tree(), key, DragPayload{cls, {}});
  QLabel* help = shell_.HelpText();
  if (help && a.refusal) {
    if (!dragHelpShown_) helpBeforeDrag_ = help->text();
    dragHelpShown_ = true;
    help->setText(a.refusal->reason);
  } else if (help && dragHelpShown_) {
    help->setText(helpBeforeDrag_);
    dragHelpShown_ = false;
  }
  return a.place.has_value();
}

void Designer::TreeDrop(const QPoint& viewportPos, const QMimeData* mime) {
  DesignTreeWidget* tree = shell_.TreeControl();
  const QString cls = ClassOfMimeData(mime);
  if (!tree || cls.isEmpty()) return;
  const DragPayload payload{cls, {}};
  const DropAnswer a =
      FindTreeDropPlace(Tree(), TreeView::KeyOf(tree->itemAt(viewportPos)), payload);
  EndPreviewDrag();
  if (!a.place) {
    if (a.refusal) ShowRefusal(*a.refusal);
    return;
  }
  ApplyDrop(*a.place, payload);
}

// ---- several objects at once -------------------------------------------------------------------

QStringList Designer::SelectedKeys() const {
  if (selectedKey_.isEmpty()) return extraSelected_;
  return QStringList{selectedKey_} + extraSelected_;
}

bool Designer::RecountSelection() {
  DesignTreeWidget* tree = shell_.TreeControl();
  if (!tree) return false;
  QStringList extra;
  for (QTreeWidgetItem* item : tree->selectedItems()) {
    const QString key = TreeView::KeyOf(item);
    // The root never goes along with other objects: nothing that several take can take it.
    if (key != selectedKey_ && key != kDialogs && Tree().Contains(key)) extra << key;
  }
  extra = TopsInTreeOrder(Tree(), extra);
  // A Ctrl+click that takes the current object out leaves the first of the others current.
  QString current = selectedKey_;
  QTreeWidgetItem* currentItem = ItemForKey(current);
  if (currentItem && !currentItem->isSelected() && !extra.isEmpty()) current = extra.takeFirst();
  if (extra == extraSelected_ && current == selectedKey_) return false;
  extraSelected_ = extra;
  selectedKey_ = current;
  return true;
}

void Designer::OnTreeSelectionChanged() {
  if (!treeView_ || !RecountSelection()) return;
  OutlineSelection();
  // The view's own changes are followed by the refresh chain of their edit.
  if (treeView_->Changing()) return;
  if (extraSelected_.isEmpty())
    ShowProperties(SelectedObject());
  else
    ShowSeveral();
}

void Designer::ShowSeveral() {
  if (!panel_) return;
  std::vector<const DesignObject*> objects;
  for (const QString& key : SelectedKeys())
    if (const DesignObject* o = Tree().Find(key)) objects.push_back(o);
  panel_->ShowShared(objects);
}

void Designer::ToggleSelected(const QString& key) {
  QTreeWidgetItem* item = ItemForKey(key);
  DesignTreeWidget* tree = shell_.TreeControl();
  if (!item || !tree) return;
  if (key == selectedKey_) {
    // The current object leaves the selection: the next one selected becomes current.
    if (extraSelected_.isEmpty()) return;
    const QString next = extraSelected_.front();
    item->setSelected(false);
    if (QTreeWidgetItem* n = ItemForKey(next))
      tree->selectionModel()->setCurrentIndex(tree->indexFromItem(n),
                                              QItemSelectionModel::NoUpdate);
    return;
  }
  if (selectedKey_.isEmpty())
    Select(key);
  else
    item->setSelected(!item->isSelected());
  // The keyboard goes back to the tree, as after a click.
  if (ToolSubWindow* w = shell_.TreeWindow()) shell_.Area()->setActiveSubWindow(w);
  tree->setFocus(Qt::MouseFocusReason);
}

void Designer::SetOnSeveral(std::vector<SetAttributeEdit> edits) {
  if (edits.empty()) return;
  const QString text = QStringLiteral("Set %1 of %2 objects").arg(edits.front().name).arg(edits.size());
  CompoundEdit all;
  for (SetAttributeEdit& e : edits) all.edits.emplace_back(std::move(e));
  Apply(std::move(all), EditSource::Properties, text);
}

// ---- keyboard ----------------------------------------------------------------------------------

bool Designer::SurfaceKey(QKeyEvent* key, QWidget* focus) {
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  const FocusPlace place = FocusedPlace();
  if (key->key() == Qt::Key_P && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    FocusWindow(FocusPlace::Palette);
    return true;
  }
  const bool onDesign = place == FocusPlace::Tree || place == FocusPlace::Preview;
  if (onDesign && mods == Qt::AltModifier &&
      (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
    if (!(shell_.TreeControl() && shell_.TreeControl()->IsEditing()))
      MoveSelectedAmongSiblings(key->key() == Qt::Key_Up ? -1 : 1);
    return true;
  }
  // Tab without modifiers: tree, palette, Properties (where Tab goes on from row to row).
  const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
  if (!tab || (mods & ~Qt::ShiftModifier)) return false;
  const bool back = key->key() == Qt::Key_Backtab || mods.testFlag(Qt::ShiftModifier);
  if (place == FocusPlace::Tree && focus == shell_.TreeControl()) {
    FocusWindow(back ? FocusPlace::Properties : FocusPlace::Palette);
    return true;
  }
  if (place == FocusPlace::Palette) {
    if (!back && palette_ && focus == static_cast<QWidget*>(palette_->Filter())) {
      palette_->FocusList();
      return true;
    }
    FocusWindow(back ? FocusPlace::Tree : FocusPlace::Properties);
    return true;
  }
  return false;
}

// ---- moves among siblings ----------------------------------------------------------------------

void Designer::MoveSelectedAmongSiblings(int step) {
  const DesignObject* o = SelectedObject();
  const DesignObject* parent = o ? Tree().Find(o->parentKey) : nullptr;
  if (!parent) return;
  const int at = static_cast<int>(parent->children.indexOf(o->key));
  const int to = at + step;
  if (to < 0 || to >= parent->children.size()) return;
  Apply(MoveEdit{o->key, parent->key, to}, EditSource::Command);
}

}  // namespace bxw
