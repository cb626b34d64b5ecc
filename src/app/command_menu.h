// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <Qt>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "model/design_tree.h"
#include "model/settings.h"
#include "schema/catalogue.h"

class QAction;
class QMenu;
class QObject;
class QWidget;

namespace bxw {

// The designer's commands. The numbers are those the context menu has always carried; the add
// commands 14..52 map to classes through ClassForAddCommand.
enum class Command : int {
  None = 0,
  Delete = 5,
  Rename = 6,
  Cut = 7,
  Copy = 8,
  Paste = 9,
  ExportCode = 10,
  ExportXml = 11,
  ImportXml = 12,
  RefreshUi = 13,
  AddFirst = 14,
  AddLast = 52,
  ToggleExportToClipboard = 53,
  ToggleEmptyText = 54,
  ToggleWarnUnsaved = 55,
  ToggleOpenPbFile = 56,
  ToggleDpiPatch = 57,
  ToggleConfirmDelete = 58,
  ToggleNoLoop = 59,
  ExpandBranch = 60,
  CollapseBranch = 61,
  HeadingExport = 63,
  HeadingOther = 64,
  Undo = 65,
  Redo = 66,
  TestWindow = 67,
  Quit = 68,
  ShowXml = 69,
};

// The add command of a menu number 14..52 (its class: ClassForAddCommand).
constexpr Command AddCommand(int number) {
  return static_cast<Command>(number);
}
constexpr bool IsAddCommand(Command c) {
  return c >= Command::AddFirst && c <= Command::AddLast;
}

// Everything a menu build looks at, gathered once per right click.
struct MenuState {
  SelectionContext selection;
  Settings settings;
  QString clipboardName;  // the object clipboard's object, empty when it holds none
  bool canPaste = false;
  QString undoText;  // what Undo would take back, empty for nothing
  QString redoText;
  bool canTestWindow = false;  // a window is previewed
  bool xmlShown = false;       // the "XML" tool window is open
};

// The classes the add sub-menu offers, in their menu order (the Gadgets palette's order too).
const std::vector<const schema::ClassEntry*>& AddMenuClasses();

// Whether the command can be chosen in this state: the one rule for every command's item.
bool CommandEnabled(Command command, const MenuState& state);

// One QAction per command: its caption, its shortcuts and what it runs. The context menu is built
// from these actions; a released key is looked up in their shortcuts. The actions' shortcuts are
// never registered with a widget, so keys act only through ForKey (on release, as the tree wants).
class CommandActions {
public:
  // settings: what the toggle commands flip.
  CommandActions(QObject* owner, Settings& settings);
  ~CommandActions();
  CommandActions(const CommandActions&) = delete;
  CommandActions& operator=(const CommandActions&) = delete;

  // The command's action; null for a number that is no command.
  QAction* Action(Command command) const;
  // What the command runs; a toggle flips its setting first, then runs this (if any).
  void SetHandler(Command command, std::function<void()> run);
  // Runs the command as a shortcut does: its operation checks for itself whether it may act.
  void Run(Command command) const;
  // The command whose shortcut the key is, with at least that shortcut's modifiers down.
  Command ForKey(int key, Qt::KeyboardModifiers modifiers) const;

  // Captions, enabled states and check marks for the moment of this state.
  void Update(const MenuState& state);
  // The context menu for this state, made of the actions (updated first). The menu owns only its
  // sub-menus; the actions stay.
  std::unique_ptr<QMenu> BuildMenu(const MenuState& state, QWidget* parent);

private:
  struct Entry {
    QAction* action = nullptr;
    std::function<void()> run;
  };
  Settings& settings_;
  std::map<Command, Entry> entries_;
};

}  // namespace bxw
