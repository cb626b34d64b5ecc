// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUndoStack>
#include <memory>
#include <optional>

#include "app/command_menu.h"
#include "platform/layout_metrics.h"
#include "app/recovery_journal.h"
#include "app/shell_windows.h"
#include "app/tree_view.h"
#include "model/app_info.h"
#include "model/class_schema.h"
#include "model/design_edit.h"
#include "model/design_tree.h"
#include "model/object_clipboard.h"
#include "model/settings.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/requesters.h"
#include "app/workflows/designer_context.h"
#include "xml/dialog_xml_writer.h"

class QKeyEvent;
class QLabel;
class QMenu;
class QMimeData;
class QMdiArea;
class QScrollArea;
class QTreeWidgetItem;

namespace bxw {

class MainWindow;
class PropertiesPanel;
class ToolSubWindow;
class DesignTreeWidget;
class TreeRenameDelegate;
class PreviewHost;
class PreviewSurface;
class DesignFileWatch;
class XmlPane;
class PaletteWidget;
struct DragPayload;
struct DropPlace;

struct DesignerOptions {
  QString settingsPath;  // read and written when given; empty: found from the program's path
  double scaleX = 0;     // 0: read the screen's resolution
  double scaleY = 0;
  QString recoveryFolder;  // where the recovery journals live; empty: no journal
};

// Where an edit came from: it decides how the views follow it.
enum class EditSource {
  Command,     // a menu item, shortcut or drag in the tree
  Properties,  // an editor of the Properties panel, which shows the value already
  UndoRedo,
  Import,
};

// Owns the whole designer: the document (through its edit layer), the schema, the settings, the
// undo history, the recovery journal, the three windows and their views. Everything is reached
// through one instance; tests make a fresh one per case.
class Designer final : public QObject {
  Q_OBJECT
public:
  Designer(Requesters& requesters, Clock& clock, RandomSource& random,
           DesignerOptions options = {});
  ~Designer() override;

  void Startup();

  // ---- state ----
  const DesignTree& Tree() const { return editor_.Tree(); }
  const DesignEditor& Editor() const { return editor_; }
  const ClassSchema& Schema() const { return schema_; }
  Settings& Config() { return settings_; }
  const LayoutMetrics& Metrics() const { return metrics_; }
  double ScaleX() const { return scaleX_; }
  double ScaleY() const { return scaleY_; }
  QString SettingsPath() const { return settingsPath_; }
  Requesters& Ask() { return requesters_; }

  QString SavedSnapshot() const { return savedSnapshot_; }
  void RecordSavedSnapshot(const QString& fingerprint);
  QString Fingerprint() const;

  // ---- editing ----
  // The one entry point for changes of the design: applies the edit, records it for undo (unless
  // it changed nothing) under the description, or one made from what changed, and runs the
  // refresh chain. alsoExpand opens further items of the tree.
  EditOutcome Apply(Edit edit, EditSource source, const QString& description = {},
                    const QStringList& alsoExpand = {});
  void Undo();
  void Redo();
  const QUndoStack& UndoStack() const { return undo_; }
  // Says in the Properties help line why an edit was refused.
  void ShowRefusal(const EditRefusal& refusal);
  RecoveryJournal& Journal() { return journal_; }
  // Writes or removes the journal now, as its timer would.
  void UpdateJournal();

  // ---- windows ----
  MainWindow* Main() const { return shell_.Main(); }
  QMdiArea* Area() const { return shell_.Area(); }
  ToolSubWindow* TreeWindow() const { return shell_.TreeWindow(); }
  ToolSubWindow* PropertiesWindow() const { return shell_.PropertiesWindow(); }
  DesignTreeWidget* TreeControl() const { return shell_.TreeControl(); }
  QScrollArea* PropertiesArea() const { return shell_.PropertiesArea(); }
  QLabel* HelpText() const { return shell_.HelpText(); }

  // ---- selection: the designer's own state, which the tree view follows ----
  QString SelectedKey() const { return selectedKey_; }
  const DesignObject* SelectedObject() const;
  // Selects the object as a click in the tree would.
  void Select(const QString& key);
  QTreeWidgetItem* ItemForKey(const QString& key) const;
  bool SelectionContextNow(SelectionContext& out) const;

  // ---- tree view ----
  void RefreshTreeView(const QSet<QString>& expanded, const QString& nameToSelect);
  QSet<QString> CollectExpandedState() const;
  void ExpandBranch(const QString& key, bool collapse);
  void RefreshAll();
  QIcon IconForClass(const QString& cls);
  TreeView* View() const { return treeView_.get(); }

  // ---- drag and drop in the tree ----
  void BeginItemDrag(const QString& key);
  void DragMove(const QPoint& viewportPos);
  void DropItem(const QPoint& viewportPos);
  bool Dragging() const { return dragging_; }
  QString DropTargetKey() const { return dropTargetKey_; }

  // ---- commands ----
  void AddObjectCommand(const QString& cls);
  void DeleteCommand(bool skipQuestion);
  void RenameCommand();
  bool RenameLatch() const { return renameLatch_; }
  // The end of an in-place label edit: accepts or refuses the new name (nullopt: cancelled).
  bool RenameObject(const std::optional<QString>& edited);
  void CopyCommand();
  void CutCommand();
  void PasteCommand();
  const ObjectClipboard& Clipboard() const { return clipboard_; }
  void ExportSourceCommand();
  void ExportXmlCommand();
  void ImportXmlCommand();

  // ---- context menu and shortcuts ----
  std::unique_ptr<QMenu> BuildContextMenu();
  void ShowContextMenu(const QPoint& globalPos);
  // Runs the command as its menu item or shortcut does; its operation checks whether it may act.
  void DispatchMenuCommand(Command command);
  // The command's action (caption, shortcut, enabled state as of the last menu build).
  QAction* CommandAction(Command command) const { return actions_.Action(command); }
  void TreeKeyHandler(int key, Qt::KeyboardModifiers modifiers);

  // ---- quit ----
  bool QuitRequested();  // the main window's close test; true to quit
  void Shutdown();

  // ---- relayouts (run by the 24 ms timers; public for tests) ----
  void MainRelayout() { shell_.MainRelayout(); }
  void TreeRelayout() { shell_.TreeRelayout(); }
  void PropertiesRelayout() { shell_.PropertiesRelayout(); }
  QSize LastMainSize() const { return shell_.LastMainSize(); }

  // The Properties panel for the object, or emptied for none.
  void ShowProperties(const DesignObject* object);
  PropertiesPanel* Panel() const { return panel_.get(); }
  // Rebuilds the live preview for the window (none clears it) and puts its status in the title.
  void RebuildPreview(const DesignObject* window);
  // The same after an edit of the design: the window on show follows it in place.
  void FollowPreview(const DesignObject* window);
  QString PreviewedWindowKey() const { return previewedKey_; }
  PreviewHost* Preview() const { return preview_.get(); }
  // "Test window": the previewed window as a live top-level window, until it is closed.
  void OpenTestWindow();
  // What the XML and source commands work on: the design, settings, requesters and the shell's
  // hooks (clipboard, edits, the design's file, opening a written file).
  DesignerContext Context();

  // Deferred preview rebuild after property edits: restarts the one-shot timer and records the
  // window that owns the selection; a burst of edits rebuilds once.
  void SchedulePreviewRebuild(int delayMs);
  const QTimer& PreviewTimer() const { return previewTimer_; }
  QString PreviewRebuildKey() const { return previewRebuildKey_; }
  // Runs a scheduled preview update now, as its timer would.
  void UpdatePreviewNow();

  void ImportDroppedFiles(const QStringList& files);
  // Watches the design's file for changes made outside the designer.
  DesignFileWatch* FileWatch() const { return fileWatch_.get(); }
  // The "XML" tool window: the source of the window that holds the selection, editable.
  XmlPane* XmlSource() const { return xmlPane_.get(); }

  // ---- the design surface: palette, drops, moves on the preview, several objects at once ----
  // The "Gadgets" tool window and its palette.
  ToolSubWindow* PaletteWindow() const { return paletteWindow_; }
  PaletteWidget* Palette() const { return palette_; }
  // A drag over the previewed window at the point (window client coordinates): shows the
  // insertion marker where the drop would land, or the reason in the help line; answers whether
  // there is a place.
  bool PreviewDragOver(QPoint at, const DragPayload& payload);
  // Drops there: one edit (an add or a move), the object selected. The edit runs once the event
  // that dropped is done, since the preview it was dropped on is rebuilt by it.
  void DropOnPreview(QPoint at, const DragPayload& payload);
  void EndPreviewDrag();
  // What a drag of the object carries: the whole selection when the object is in it.
  DragPayload DragOf(const QString& key) const;
  // The selection with the objects added by Ctrl+click and Shift+click: the current object
  // first, then the others in tree order. One key when one object is selected.
  QStringList SelectedKeys() const;
  // Ctrl+click on the preview: adds the object to the selection or takes it out.
  void ToggleSelected(const QString& key);
  // Alt+Up / Alt+Down: the selected object before its previous sibling / after its next one.
  void MoveSelectedAmongSiblings(int step);
  // Delete, Cut and Copy of several objects at once.
  bool SeveralSelected() const { return extraSelected_.size() > 0; }

  // Where the keyboard is: the tree, the palette, the Properties rows or the preview. Ctrl+Tab
  // (Ctrl+Shift+Tab) moves it on (back) from the tree to the Properties to the preview; Tab from
  // the tree to the palette to the Properties, Ctrl+Shift+P to the palette.
  enum class FocusPlace { Tree, Properties, Preview, Palette };
  FocusPlace FocusedPlace() const;
  void CycleFocus(int step);
  void FocusWindow(FocusPlace place);

private:
  void ShowPreview(const DesignObject* window, bool inPlace);
  friend class EditCommand;
  bool FocusKey(QKeyEvent* key, QWidget* focus);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void WireTree();
  void OpenXmlPane();
  void WireWindows();
  void OnUserSelected(const QString& key);
  void AfterSelectionChanged();
  // The preview outlines the selection; a click there selects what it hit.
  void OutlineSelection();
  void PickInPreview(const QString& name);
  bool AllowLabelEdit(const QModelIndex& index);
  // Applies without recording: the undo history's own replays come through here.
  EditOutcome ApplyAndRefresh(Edit edit, EditSource source);
  void Follow(const EditOutcome& outcome, EditSource source);
  void UpdateTreeWindowTitle();
  void OfferRecovery();
  void Restore(std::unique_ptr<DesignTree> design, const QString& designFile);
  // Says in the help line (once) and the tree window's title when the journal is off.
  void ShowJournalState();
  MenuState CurrentMenuState() const;
  // What each command's action runs.
  void BindCommands();
  // The design surface's windows and handlers (designer_surface.cpp).
  void OpenPalette();
  void WireSurface(PreviewSurface* surface);
  void ApplyDrop(const DropPlace& place, const DragPayload& payload);
  bool TreeDragOver(const QPoint& viewportPos, const QMimeData* mime);
  void TreeDrop(const QPoint& viewportPos, const QMimeData* mime);
  // The tree's own item drag over the preview (positions in the tree's viewport): shows the
  // marker there, or with drop set drops there; false when the point is not over the preview.
  bool TreeDragOverPreview(const QPoint& viewportPos, bool drop);
  void OnTreeSelectionChanged();
  // Reads the objects selected besides the current one from the tree; answers whether they
  // changed.
  bool RecountSelection();
  void ShowSeveral();
  bool SurfaceKey(QKeyEvent* key, QWidget* focus);
  void SetOnSeveral(std::vector<SetAttributeEdit> edits);

  Requesters& requesters_;
  Clock& clock_;
  RandomSource& random_;
  DesignerOptions options_;

  double scaleX_ = 1, scaleY_ = 1;
  LayoutMetrics metrics_;
  QString settingsPath_;
  DesignEditor editor_;
  ClassSchema schema_;
  Settings settings_;
  CommandActions actions_{this, settings_};
  QString savedSnapshot_;

  ShellWindows shell_{metrics_};
  TreeRenameDelegate* renameDelegate_ = nullptr;
  std::unique_ptr<TreeView> treeView_;
  QString selectedKey_;

  QUndoStack undo_;
  int saveGeneration_ = 0;  // typing bursts never merge across a save
  RecoveryJournal journal_;
  QTimer journalTimer_;
  bool journalOffReported_ = false;

  bool discardOnQuit_ = false;  // the user chose to quit without saving
  bool renameLatch_ = false;
  ObjectClipboard clipboard_;
  std::unique_ptr<QMenu> contextMenu_;
  bool dragging_ = false;
  QString draggedKey_;
  QString dropTargetKey_;
  QString previewedKey_;
  DialogXmlWriter writer_;
  std::unique_ptr<PreviewHost> preview_;
  bool previewFailed_ = false;  // the last preview attempt showed nothing
  QTimer previewTimer_;
  QString previewRebuildKey_;  // by key: the window may be deleted before the timer fires
  std::unique_ptr<PropertiesPanel> panel_;
  std::unique_ptr<DesignFileWatch> fileWatch_;
  std::unique_ptr<XmlPane> xmlPane_;
  ToolSubWindow* paletteWindow_ = nullptr;
  PaletteWidget* palette_ = nullptr;
  std::unique_ptr<DragPayload> surfaceMove_;  // what a move on the preview carries
  QString helpBeforeDrag_;
  bool dragHelpShown_ = false;
  QStringList extraSelected_;  // selected besides selectedKey_, in tree order
};

}  // namespace bxw
