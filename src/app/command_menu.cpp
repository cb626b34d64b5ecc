// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "schema/catalogue.h"

namespace bxw {

namespace {

// When an item can be chosen; CommandEnabled decides each.
enum class Rule {
  Always,
  Never,
  Cut,
  Copy,
  Paste,
  Delete,
  Rename,
  ExpandCollapse,
  Export,
  Undo,
  Redo,
  TestWindow
};

// One record per command. The caption is the item's text before its shortcut; the few captions
// that follow the state start from it (see BaseCaption). Keys: the first is shown in the menu.
struct CommandInfo {
  // Redo alone has two keys; both work as shortcuts, and Update shows only the first.
  Command command;
  const char* caption;
  Rule rule = Rule::Always;
  QKeyCombination keys[2] = {Qt::Key_unknown, Qt::Key_unknown};
  bool Settings::*setting = nullptr;  // the setting a toggle flips and shows as its check mark
  bool MenuState::*checked = nullptr;  // a check mark the handler's own state gives
};

// Marks an unused key slot; CommandActions skips such slots.
constexpr QKeyCombination kNone = Qt::Key_unknown;

}  // namespace

// Classes with an add caption and a nonzero command, built once. stable_sort keeps catalogue order
// among classes with equal place.
const std::vector<const schema::ClassEntry*>& AddMenuClasses() {
  static const std::vector<const schema::ClassEntry*> classes = [] {
    std::vector<const schema::ClassEntry*> out;
    for (const schema::ClassEntry& cls : schema::Classes())
      if (cls.addMenu.caption && cls.addCommand != 0) out.push_back(&cls);
    std::stable_sort(out.begin(), out.end(), [](const auto* a, const auto* b) {
      return a->addMenu.place < b->addMenu.place;
    });
    return out;
  }();
  return classes;
}

namespace {

// Entries given fewer fields take the defaults: rule Always, no keys, no setting and no check
// mark.
std::vector<CommandInfo> CommandTable() {
  std::vector<CommandInfo> table = {
      {Command::Delete, "Delete", Rule::Delete, {Qt::Key_Delete}},
      {Command::Rename, "Rename", Rule::Rename, {Qt::Key_F2}},
      {Command::Cut, "Cut", Rule::Cut, {Qt::CTRL | Qt::Key_X}},
      {Command::Copy, "Copy", Rule::Copy, {Qt::CTRL | Qt::Key_C}},
      {Command::Paste, "Paste", Rule::Paste, {Qt::CTRL | Qt::Key_V}},
      {Command::ExportCode, "Export Code", Rule::Export, {Qt::CTRL | Qt::Key_E}},
      {Command::ExportXml, "Export XML", Rule::Export, {Qt::CTRL | Qt::Key_S}},
      {Command::ImportXml, "Import XML..", Rule::Always, {Qt::CTRL | Qt::Key_O}},
      {Command::RefreshUi, "Refresh UI"},
      // the add items follow here, one per class the catalogue offers
      {Command::ToggleExportToClipboard,
       "Export to clipboard",
       Rule::Always,
       {},
       &Settings::Export2Clipboard},
      {Command::ToggleEmptyText,
       "Empty text for new objects",
       Rule::Always,
       {},
       &Settings::NoCaptions},
      {Command::ToggleWarnUnsaved,
       "Warn about unsaved changes",
       Rule::Always,
       {},
       &Settings::ConfirmChanges},
      {Command::ToggleOpenPbFile,
       "Open .pb file after export",
       Rule::Always,
       {},
       &Settings::RunCode},
      {Command::ToggleDpiPatch, "Apply DPI-awareness patch", Rule::Always, {}, &Settings::DPIPatch},
      {Command::ToggleConfirmDelete,
       "Confirm tree object deletion",
       Rule::Always,
       {},
       &Settings::ConfirmDelete},
      {Command::ToggleNoLoop, "Don't add event loop", Rule::Always, {}, &Settings::NoLoop},
      {Command::ExpandBranch, "Expand ++", Rule::ExpandCollapse},
      {Command::CollapseBranch, "Collapse ++", Rule::ExpandCollapse},
      {Command::HeadingExport, "# Code and XML export #", Rule::Never},
      {Command::HeadingOther, "# Other #", Rule::Never},
      {Command::Undo, "Undo", Rule::Undo, {Qt::CTRL | Qt::Key_Z}},
      {Command::Redo, "Redo", Rule::Redo, {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}},
      {Command::TestWindow, "Test window", Rule::TestWindow, {Qt::CTRL | Qt::Key_T}},
      {Command::ShowXml, "Show XML", Rule::Always, {Qt::CTRL | Qt::Key_U}, nullptr,
       &MenuState::xmlShown},
      {Command::Quit, "Quit", Rule::Always, {Qt::CTRL | Qt::Key_Q}},
  };
  // The add items are sorted by command value and inserted right after RefreshUi, which must be in
  // the table for the insert point to be valid. The menu's own order comes from AddMenuClasses,
  // not from this table.
  std::vector<CommandInfo> adds;
  for (const schema::ClassEntry& cls : schema::Classes())
    if (cls.addMenu.caption && cls.addCommand != 0)
      adds.push_back({AddCommand(cls.addCommand), cls.addMenu.caption});
  std::sort(adds.begin(), adds.end(),
            [](const CommandInfo& a, const CommandInfo& b) { return a.command < b.command; });
  const auto at =
      std::find_if(table.begin(), table.end(),
                   [](const CommandInfo& info) { return info.command == Command::RefreshUi; }) +
      1;
  table.insert(at, adds.begin(), adds.end());
  return table;
}

// Built once; InfoOf and CommandActions read it.
const std::vector<CommandInfo>& Commands() {
  static const std::vector<CommandInfo> table = CommandTable();
  return table;
}

// Linear search; null for a command outside the table, such as Command::None.
const CommandInfo* InfoOf(Command c) {
  for (const CommandInfo& info : Commands())
    if (info.command == c) return &info;
  return nullptr;
}

// The item's text before its shortcut, for the captions that follow the state.
QString BaseCaption(const CommandInfo& info, const MenuState& s) {
  const bool toClipboard = s.settings.Export2Clipboard;
  switch (info.command) {
    case Command::Paste:
      return s.clipboardName.isEmpty()
                 ? QStringLiteral("Paste")
                 : QStringLiteral("Paste '") + s.clipboardName + QLatin1Char('\'');
    case Command::ExportCode:
      return toClipboard ? QStringLiteral("Copy Code") : QStringLiteral("Export Code");
    case Command::ExportXml:
      return toClipboard ? QStringLiteral("Copy XML") : QStringLiteral("Export XML");
    case Command::Undo:
      return s.undoText.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + s.undoText;
    case Command::Redo:
      return s.redoText.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + s.redoText;
    default:
      return QString::fromUtf8(info.caption);
  }
}

// ---- the menu's layout ----

enum class Kind { Item, Separator, Begin, End, BeginAdd };
// When an entry is part of the menu at all.
enum class Shown { Always, IsRoot, CanAddGadget, CanAddTab, CanAddAny };

struct Place {
  Kind kind;
  Command command = Command::None;
  const char* text = "";  // a sub-menu's caption
  Shown shown = Shown::Always;
};

// End, built from a bare kind, takes the default shown of Always.
Place Item(Command c, Shown shown = Shown::Always) {
  return {Kind::Item, c, "", shown};
}
Place Separator(Shown shown = Shown::Always) {
  return {Kind::Separator, Command::None, "", shown};
}
Place Begin(const char* text, Shown shown = Shown::Always) {
  return {Kind::Begin, Command::None, text, shown};
}
Place End() {
  return {Kind::End};
}

// When an add item is part of the menu: a window only under the root, a class with one parent
// class only under that parent (a tab under a panel), every other class where gadgets go.
Shown ShownFor(const schema::ClassEntry& cls) {
  // A class with no required parent goes wherever gadgets go. A class whose only parent is the
  // catalogue's first class shows only at the root. Any other required parent makes it a tab-like
  // item.
  if (!cls.facts.onlyParent) return Shown::CanAddGadget;
  if (std::strcmp(cls.facts.onlyParent, schema::Classes().front().name) == 0) return Shown::IsRoot;
  return Shown::CanAddTab;
}

// The add sub-menu as the catalogue places its classes: sub-menus by group, separators at breaks.
void AppendAddMenu(std::vector<Place>& out) {
  // Consecutive classes of one group share a sub-menu, and a change of group closes it, so a group
  // that comes back later opens a second sub-menu of the same caption. A break adds a separator
  // after that close and before the next group opens. Classes without a group go straight into the
  // add menu.
  out.push_back({Kind::BeginAdd});
  const char* group = nullptr;  // the sub-menu open now
  size_t groupBegin = 0;
  for (const schema::ClassEntry* cls : AddMenuClasses()) {
    const schema::AddMenuEntry& entry = cls->addMenu;
    const bool sameGroup = group && entry.group && std::strcmp(group, entry.group) == 0;
    if (group && !sameGroup) {
      out.push_back(End());
      group = nullptr;
    }
    if (entry.breakBefore) out.push_back(Separator(Shown::CanAddGadget));
    if (entry.group && !sameGroup) {
      // Remembers where the sub-menu's Begin sits so its visibility can be widened later.
      groupBegin = out.size();
      out.push_back(Begin(entry.group, Shown::CanAddGadget));
      group = entry.group;
    }
    const Shown shown = ShownFor(*cls);
    out.push_back(Item(AddCommand(cls->addCommand), shown));
    // A sub-menu holding a tab shows for a panel too.
    if (group && shown == Shown::CanAddTab) out[groupBegin].shown = Shown::CanAddAny;
  }
  if (group) out.push_back(End());
  out.push_back(End());
}

// The whole context menu, top to bottom.
const std::vector<Place>& Layout() {
  // Built once; AppendAddMenu comes first, so the add menu tops the context menu.
  static const std::vector<Place> layout = [] {
    std::vector<Place> out;
    AppendAddMenu(out);
    const std::vector<Place> rest = {
        Separator(),
        Item(Command::Cut),
        Item(Command::Copy),
        Item(Command::Paste),
        Separator(),
        Item(Command::Delete),
        Item(Command::Rename),
        Separator(),
        Item(Command::ExpandBranch),
        Item(Command::CollapseBranch),
        Separator(),
        Begin("BXW Config"),
        Item(Command::HeadingExport),
        Item(Command::ToggleDpiPatch),
        Item(Command::ToggleNoLoop),
        Item(Command::ToggleExportToClipboard),
        Item(Command::ToggleOpenPbFile),
        Item(Command::HeadingOther),
        Item(Command::ToggleEmptyText),
        Item(Command::ToggleConfirmDelete),
        Item(Command::ToggleWarnUnsaved),
        End(),
        Item(Command::RefreshUi),
        Item(Command::TestWindow),
        Item(Command::ShowXml),
        Separator(),
        Item(Command::ExportCode),
        Item(Command::ExportXml),
        Separator(),
        Item(Command::ImportXml),
        Separator(),
        Item(Command::Undo),
        Item(Command::Redo),
        Separator(),
        Item(Command::Quit),
    };
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
  }();
  return layout;
}

// The two tests differ only in isPanel: gadgets go into anything but a panel, tabs only into a
// panel.
bool CanAddGadget(const SelectionContext& c) {
  return c.canAddChildren && !c.full && !c.isPanel && !c.atNestingLimit;
}
bool CanAddTab(const SelectionContext& c) {
  return c.canAddChildren && !c.full && c.isPanel && !c.atNestingLimit;
}

bool Shows(Shown w, const SelectionContext& c) {
  switch (w) {
    case Shown::Always:
      return true;
    case Shown::IsRoot:
      return c.isRoot;
    case Shown::CanAddGadget:
      return CanAddGadget(c);
    case Shown::CanAddTab:
      return CanAddTab(c);
    case Shown::CanAddAny:
      return CanAddGadget(c) || CanAddTab(c);
  }
  // Reached only for a value outside the enum.
  return false;
}

// The root always gets "New"; elsewhere the caption says why nothing can be added.
QString AddMenuCaption(const SelectionContext& c) {
  if (!c.isRoot && c.canAddChildren && c.full) return QStringLiteral("(container is full)");
  if (!c.isRoot && !c.canAddChildren) return QStringLiteral("(not a container)");
  return QStringLiteral("New");
}

}  // namespace

// A command missing from the table is never enabled.
bool CommandEnabled(Command command, const MenuState& s) {
  const CommandInfo* info = InfoOf(command);
  if (!info) return false;
  const SelectionContext& c = s.selection;
  switch (info->rule) {
    case Rule::Always:
      return true;  // add items are only shown where they can be chosen
    case Rule::Never:
      return false;
    case Rule::Cut:
      return CanCut(c);
    case Rule::Copy:
      return CanCopy(c);
    case Rule::Paste:
      return s.canPaste;
    case Rule::Delete:
      return CanDelete(c);
    case Rule::Rename:
      return CanRename(c);
    case Rule::ExpandCollapse:
      return CanExpandCollapse(c);
    case Rule::Export:
      return CanExport(c);
    case Rule::Undo:
      return !s.undoText.isEmpty();
    case Rule::Redo:
      return !s.redoText.isEmpty();
    case Rule::TestWindow:
      return s.canTestWindow;
  }
  return false;
}

// One action per table entry, parented to owner; its shortcuts come from the key slots that are
// not kNone. An action is checkable when it has a setting or a state check mark. Triggering it
// calls Run, and entries_ holds it under its command.
CommandActions::CommandActions(QObject* owner, Settings& settings) : settings_(settings) {
  for (const CommandInfo& info : Commands()) {
    auto* a = new QAction(QString::fromUtf8(info.caption), owner);
    QList<QKeySequence> keys;
    for (const QKeyCombination& k : info.keys)
      if (k != kNone) keys << QKeySequence(k);
    a->setShortcuts(keys);
    // Kept out of Qt's own shortcut handling: the designer acts on the key's release.
    a->setShortcutContext(Qt::WidgetShortcut);
    a->setCheckable(info.setting != nullptr || info.checked != nullptr);
    const Command c = info.command;
    QObject::connect(a, &QAction::triggered, a, [this, c] { Run(c); });
    entries_[c].action = a;
  }
}

CommandActions::~CommandActions() {
  // The handlers reach into the owner: no action may outlive this table.
  for (auto& [command, entry] : entries_) delete entry.action;
}

QAction* CommandActions::Action(Command command) const {
  const auto it = entries_.find(command);
  return it == entries_.end() ? nullptr : it->second.action;
}

void CommandActions::SetHandler(Command command, std::function<void()> run) {
  const auto it = entries_.find(command);
  if (it != entries_.end()) it->second.run = std::move(run);
}

// A toggle's setting flips before the handler runs, so the handler sees the new value; with no
// handler set, the flip still happens.
void CommandActions::Run(Command command) const {
  const auto it = entries_.find(command);
  if (it == entries_.end()) return;  // no such command: nothing runs
  if (const CommandInfo* info = InfoOf(command); info && info->setting)
    settings_.*info->setting = !(settings_.*info->setting);
  if (it->second.run) it->second.run();
}

// Only each sequence's first key is compared. The pressed modifiers may include more than a
// shortcut needs: for Ctrl+Shift+Z, Undo needs one modifier and Redo's second key needs two, so
// Redo wins. On a tie the first command met in entries_ keeps it. No match gives Command::None.
Command CommandActions::ForKey(int key, Qt::KeyboardModifiers modifiers) const {
  // The most specific shortcut wins: Ctrl+Shift+Z is Redo although Ctrl is down for Undo too.
  Command best = Command::None;
  int bestModifiers = -1;
  for (const auto& [command, entry] : entries_) {
    for (const QKeySequence& seq : entry.action->shortcuts()) {
      const QKeyCombination k = seq[0];
      const Qt::KeyboardModifiers need = k.keyboardModifiers();
      if (k.key() != key || (modifiers & need) != need) continue;
      const int count = std::popcount(static_cast<unsigned>(need.toInt()));
      if (count > bestModifiers) {
        best = command;
        bestModifiers = count;
      }
    }
  }
  return best;
}

// Each caption gets a tab and the first shortcut in portable form; the check mark comes from the
// setting or from the menu state, whichever the entry has.
void CommandActions::Update(const MenuState& state) {
  for (const CommandInfo& info : Commands()) {
    QAction* a = entries_[info.command].action;
    QString text = BaseCaption(info, state);
    if (!a->shortcut().isEmpty())
      text += QLatin1Char('\t') + a->shortcut().toString(QKeySequence::PortableText);
    a->setText(text);
    a->setEnabled(CommandEnabled(info.command, state));
    if (info.setting) a->setChecked(state.settings.*info.setting);
    if (info.checked) a->setChecked(state.*info.checked);
  }
}

// Update runs first so every action carries the current text, enabled state and check mark. The
// layout is then walked with a stack of open menus. A hidden Begin or BeginAdd skips everything up
// to its matching End, and a hidden item or separator is just left out.
std::unique_ptr<QMenu> CommandActions::BuildMenu(const MenuState& state, QWidget* parent) {
  Update(state);
  const SelectionContext& c = state.selection;
  auto menu = std::make_unique<QMenu>(parent);
  std::vector<QMenu*> open{menu.get()};
  int skipping = 0;  // depth inside a sub-menu that is not shown
  for (const Place& p : Layout()) {
    const bool begins = p.kind == Kind::Begin || p.kind == Kind::BeginAdd;
    // Counts nested begins while skipping, so only the matching End ends the skip.
    if (skipping > 0) {
      if (begins)
        ++skipping;
      else if (p.kind == Kind::End)
        --skipping;
      continue;
    }
    if (p.kind == Kind::End) {
      open.pop_back();
      continue;
    }
    if (!Shows(p.shown, c)) {
      if (begins) skipping = 1;
      continue;
    }
    QMenu* into = open.back();
    switch (p.kind) {
      case Kind::Separator:
        into->addSeparator();
        break;
      case Kind::BeginAdd: {
        QMenu* sub = into->addMenu(AddMenuCaption(c));
        // BeginAdd is always shown; when nothing can be added here it stays in the menu, disabled,
        // under a caption saying why.
        sub->menuAction()->setEnabled(c.isRoot || CanAddGadget(c) || CanAddTab(c));
        open.push_back(sub);
        break;
      }
      case Kind::Begin:
        open.push_back(into->addMenu(QString::fromUtf8(p.text)));
        break;
      case Kind::Item:
        // The same action objects are added to each menu built, so their state is the one Update
        // just set.
        into->addAction(Action(p.command));
        break;
      case Kind::End:
        break;
    }
  }
  return menu;
}

}  // namespace bxw
