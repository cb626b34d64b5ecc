// SPDX-License-Identifier: GPL-3.0-or-later
// The designer's commands: context menu, shortcuts, tree view operations, drag and drop, the
// object clipboard and renaming. Every change goes through Designer::Apply.
#include <QMenu>
#include <QTimer>
#include <QTreeWidgetItem>

#include "app/designer.h"
#include "app/windows.h"
#include "app/xml_pane.h"
#include "model/drop_place.h"
#include "model/drop_rules.h"
#include "preview/preview_host.h"
#include "app/workflows/file_commands.h"
#include "props/properties_panel.h"
#include "platform/name_key.h"

namespace bxw {

namespace {
const QString kName = QStringLiteral("name");
const QString kDialogs = QStringLiteral("dialogs");
}  // namespace

// ---- tree view ---------------------------------------------------------------------------------

void Designer::ExpandBranch(const QString& key, bool collapse) {
  const QString k = NameKey(key);
  if (k.isEmpty() || !Tree().Contains(k)) return;
  QSet<QString> expanded = CollectExpandedState();
  QSet<QString> subtree;
  Tree().WalkTree(k, [&](const DesignObject& o) {
    subtree.insert(NameKey(GetAttribute(o, kName)));
    return false;
  });
  if (collapse)
    expanded.subtract(subtree);
  else
    expanded.unite(subtree);
  RefreshTreeView(expanded, k);
}

// ---- drag and drop -----------------------------------------------------------------------------

void Designer::BeginItemDrag(const QString& key) {
  if (dragging_) return;
  draggedKey_ = key;
  dragging_ = true;
  if (TreeControl()) TreeControl()->setCursor(Qt::ClosedHandCursor);
}

void Designer::DragMove(const QPoint& viewportPos) {
  if (!dragging_ || !TreeControl()) return;
  // Over the preview the drop goes where its insertion marker shows.
  const bool overPreview = TreeDragOverPreview(viewportPos, false);
  QTreeWidgetItem* under = overPreview ? nullptr : TreeControl()->itemAt(viewportPos);
  const QString key = TreeView::KeyOf(under);
  if (key == dropTargetKey_) return;
  if (QTreeWidgetItem* old = ItemForKey(dropTargetKey_)) old->setData(0, Qt::BackgroundRole, {});
  dropTargetKey_ = key;
  if (under)
    under->setBackground(0, TreeControl()->palette().color(QPalette::Highlight).lighter(160));
}

void Designer::DropItem(const QPoint& viewportPos) {
  if (!dragging_) return;
  dragging_ = false;
  if (draggedKey_ != kDialogs && Tree().Contains(draggedKey_) &&
      TreeDragOverPreview(viewportPos, true)) {
    if (TreeControl()) TreeControl()->unsetCursor();
    if (QTreeWidgetItem* old = ItemForKey(dropTargetKey_)) old->setData(0, Qt::BackgroundRole, {});
    dropTargetKey_.clear();
    draggedKey_.clear();
    return;
  }
  DragMove(viewportPos);
  const QString targetKey = dropTargetKey_;
  if (TreeControl()) TreeControl()->unsetCursor();
  if (QTreeWidgetItem* old = ItemForKey(dropTargetKey_)) old->setData(0, Qt::BackgroundRole, {});
  dropTargetKey_.clear();
  const QString source = Tree().Contains(draggedKey_) ? draggedKey_ : QString();
  draggedKey_.clear();

  const DesignObject* target = Tree().Find(targetKey);
  if (!target) return;  // dropped outside any item: only the drag ends
  QStringList alsoExpand{target->parentKey};
  const DropDecision d = DecideDrop(Tree(), source, targetKey);
  if (d.move && d.asChild) alsoExpand << targetKey;
  if (d.move) {
    std::optional<MoveEdit> move = ResolveMove(Tree(), source, targetKey, d.asChild, d.position);
    const DragPayload all = DragOf(source);
    if (move && all.keys.size() > 1) {
      // Several selected objects go together where the dragged one would, in their order.
      const DesignObject* parent = Tree().Find(move->parentKey);
      QStringList rest = parent->children;
      rest.removeOne(source);
      DropPlace place;
      place.parentKey = parent->key;
      place.index = move->index < 0 || move->index >= rest.size()
                        ? static_cast<int>(parent->children.size())
                        : static_cast<int>(parent->children.indexOf(rest[move->index]));
      ApplyDrop(place, all);
      return;
    }
    if (move && Apply(std::move(*move), EditSource::Command, {}, alsoExpand).changed) return;
  }
  // A refused drop (or one that changes nothing) still refreshes: the dragged object stays
  // selected, and the help line says which rule refused it.
  for (const QString& key : alsoExpand) treeView_->Expand(key);
  if (!source.isEmpty()) Select(source);
  if (d.refusal) ShowRefusal(*d.refusal);
}

// ---- commands ----------------------------------------------------------------------------------

void Designer::AddObjectCommand(const QString& cls) {
  const QString parentKey = SelectedKey();
  if (parentKey.isEmpty() || cls.isEmpty()) return;
  // The edit itself refuses to nest deeper than the runtime opens; the menu says so first.
  Apply(AddObjectEdit{parentKey, cls, QString(), settings_.NoCaptions}, EditSource::Command);
}

void Designer::DeleteCommand(bool skipQuestion) {
  SelectionContext c;
  if (!SelectionContextNow(c) || !CanDelete(c)) return;
  const QString key = SelectedKey();
  if (key.isEmpty() || c.selected->cls == QLatin1String("dialogs")) return;
  if (!skipQuestion && settings_.ConfirmDelete &&
      !requesters_.AskYesNo(QStringLiteral("Delete item (") + key + QLatin1Char(')'),
                            QStringLiteral("Delete selected object?"), MessageIcon::Information))
    return;
  if (SeveralSelected()) {
    // Several objects go as one step; the root is never among what can be deleted.
    CompoundEdit all;
    for (const QString& k : DragOf(key).keys)
      if (k != QLatin1String("dialogs")) all.edits.emplace_back(DeleteEdit{k});
    Apply(std::move(all), EditSource::Command);
    return;
  }
  Apply(DeleteEdit{key}, EditSource::Command);
}

void Designer::RenameCommand() {
  SelectionContext c;
  if (!SelectionContextNow(c) || !CanRename(c)) return;
  if (!ItemForKey(SelectedKey())) return;
  renameLatch_ = true;
  // Posted, as the platform does: the edit starts once the current event is done.
  QTimer::singleShot(0, this, [this, key = SelectedKey()] {
    if (QTreeWidgetItem* it = ItemForKey(key)) TreeControl()->editItem(it, 0);
  });
}

bool Designer::AllowLabelEdit(const QModelIndex& index) {
  const bool allowed = renameLatch_;
  renameLatch_ = false;
  if (!allowed) return false;
  return index.data(Qt::DisplayRole).toString().toLower() != QLatin1String("dialogs");
}

bool Designer::RenameObject(const std::optional<QString>& edited) {
  if (!edited) return false;
  const DesignObject* o = SelectedObject();
  if (!o) return false;
  // The edit layer judges the name; a refused one says why in the help line, and a name that
  // generated code could not use also in a message box. An unchanged name changes nothing,
  // without a word.
  const EditOutcome out = Apply(RenameEdit{o->key, *edited}, EditSource::Command);
  if (out.refusal && out.refusal->rule == EditRule::NameNotIdentifier)
    requesters_.Message(QStringLiteral("Invalid object name"), out.refusal->reason,
                        MessageIcon::Warning);
  return out.changed;
}

// ---- clipboard ---------------------------------------------------------------------------------

void Designer::CopyCommand() {
  SelectionContext c;
  if (!SelectionContextNow(c) || !CanCopy(c)) return;
  if (SeveralSelected())
    clipboard_.CopySeveral(Tree(), DragOf(SelectedKey()).keys);
  else
    clipboard_.Copy(Tree(), SelectedKey());
}

void Designer::CutCommand() {
  SelectionContext c;
  if (!SelectionContextNow(c) || !CanCut(c)) return;
  CopyCommand();
  const QString key = SelectedKey();
  if (SeveralSelected()) {
    CompoundEdit all;
    const QStringList keys = DragOf(key).keys;
    for (const QString& k : keys) all.edits.emplace_back(DeleteEdit{k});
    Apply(std::move(all), EditSource::Command,
          QStringLiteral("Cut %1 objects").arg(keys.size()));
    return;
  }
  Apply(DeleteEdit{key}, EditSource::Command,
        QStringLiteral("Cut '") + GetAttribute(*c.selected, kName) + QLatin1Char('\''));
}

void Designer::PasteCommand() {
  SelectionContext c;
  if (!SelectionContextNow(c) || !CanPaste(Tree(), c, clipboard_.Object(), clipboard_.Height()))
    return;
  // Several copied objects go in as one step, in their order.
  CompoundEdit all;
  for (std::vector<DesignObject>& entries : clipboard_.Subtrees()) {
    InsertSubtreeEdit paste;
    paste.parentKey = SelectedKey();
    paste.entries = std::move(entries);
    paste.renameTaken = true;
    all.edits.emplace_back(std::move(paste));
  }
  if (all.edits.size() == 1) {
    Apply(std::move(all.edits.front()), EditSource::Command);
    return;
  }
  const QString text = QStringLiteral("Paste %1 objects").arg(all.edits.size());
  Apply(std::move(all), EditSource::Command, text);
}

// ---- context menu ------------------------------------------------------------------------------

MenuState Designer::CurrentMenuState() const {
  MenuState m;
  SelectionContextNow(m.selection);
  m.settings = settings_;
  if (const DesignObject* held = clipboard_.Object()) m.clipboardName = GetAttribute(*held, kName);
  m.canPaste = CanPaste(Tree(), m.selection, clipboard_.Object(), clipboard_.Height());
  if (undo_.canUndo()) m.undoText = undo_.undoText();
  if (undo_.canRedo()) m.redoText = undo_.redoText();
  m.canTestWindow = preview_ && preview_->Window() != nullptr;
  m.xmlShown = xmlPane_ && xmlPane_->Shown();
  return m;
}

std::unique_ptr<QMenu> Designer::BuildContextMenu() {
  SelectionContext c;
  if (!SelectionContextNow(c)) return nullptr;
  return actions_.BuildMenu(CurrentMenuState(), TreeControl());
}

void Designer::ShowContextMenu(const QPoint& globalPos) {
  contextMenu_.reset();  // a new build replaces the menu of the last right click
  contextMenu_ = BuildContextMenu();
  if (contextMenu_) contextMenu_->popup(globalPos);
}

void Designer::BindCommands() {
  const auto on = [this](Command c, std::function<void()> run) {
    actions_.SetHandler(c, std::move(run));
  };
  for (int n = static_cast<int>(Command::AddFirst); n <= static_cast<int>(Command::AddLast); ++n)
    on(AddCommand(n), [this, n] { AddObjectCommand(ClassForAddCommand(n)); });
  on(Command::Delete, [this] { DeleteCommand(false); });
  on(Command::Rename, [this] { RenameCommand(); });
  on(Command::Cut, [this] { CutCommand(); });
  on(Command::Copy, [this] { CopyCommand(); });
  on(Command::Paste, [this] { PasteCommand(); });
  on(Command::ExportCode, [this] { ExportSourceCommand(); });
  on(Command::ExportXml, [this] { ExportXmlCommand(); });
  on(Command::ImportXml, [this] { ImportXmlCommand(); });
  on(Command::RefreshUi, [this] { RefreshAll(); });
  // The toggles flip their settings themselves; only this one shows in the preview.
  on(Command::ToggleDpiPatch, [this] { RebuildPreview(OwningWindow(Tree(), SelectedKey())); });
  on(Command::ExpandBranch, [this] { ExpandBranch(SelectedKey(), false); });
  on(Command::CollapseBranch, [this] { ExpandBranch(SelectedKey(), true); });
  on(Command::Undo, [this] { Undo(); });
  on(Command::Redo, [this] { Redo(); });
  on(Command::TestWindow, [this] { OpenTestWindow(); });
  on(Command::ShowXml, [this] {
    if (xmlPane_) xmlPane_->SetShown(!xmlPane_->Shown());
  });
  // As the window manager's close button: the same questions, then the same quit. Run after the
  // menu or the key event that asked for it has finished with the tree.
  on(Command::Quit, [this] {
    if (MainWindow* m = Main()) QTimer::singleShot(0, m, &QWidget::close);
  });
}

void Designer::DispatchMenuCommand(Command command) {
  actions_.Run(command);
}

void Designer::TreeKeyHandler(int key, Qt::KeyboardModifiers modifiers) {
  // While a label is being edited the keys belong to the editor.
  if (TreeControl() && TreeControl()->IsEditing()) return;
  const Command c = actions_.ForKey(key, modifiers);
  if (c != Command::None) DispatchMenuCommand(c);
}

}  // namespace bxw
