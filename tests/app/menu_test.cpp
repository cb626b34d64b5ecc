// SPDX-License-Identifier: GPL-3.0-or-later
#include <QKeyEvent>
#include <QMenu>
#include <QTest>

#include "designer_fixture.h"

using namespace bxw;
using bxw::test::DesignerTest;

namespace {

// One line per visible item: indent by depth, caption, then [off] when disabled and [x] when
// checked; separators as "--".
void Describe(const QMenu* menu, int depth, QStringList& out) {
  // Two spaces per level, matching the indented lines in the expected lists below.
  const QString indent(depth * 2, QLatin1Char(' '));
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      out << indent + QStringLiteral("--");
      continue;
    }
    // The text includes the tab and shortcut, for example "Cut\tCtrl+X", so expected lines carry
    // both.
    QString line = indent + a->text();
    // "[off]" is always appended before "[x]" when both apply.
    if (!a->isEnabled()) line += QStringLiteral(" [off]");
    if (a->isChecked()) line += QStringLiteral(" [x]");
    out << line;
    // Recurses right after the item's own line, so a sub-menu's lines follow their parent's at one
    // more level.
    if (a->menu()) Describe(a->menu(), depth + 1, out);
  }
}

// Builds a fresh context menu for the current selection; if none is built, the list is empty.
QStringList Menu(Designer& d) {
  QStringList out;
  auto menu = d.BuildContextMenu();
  if (menu) Describe(menu.get(), 0, out);
  return out;
}

// The part of every menu after the add sub-menu, for a non-root selection with no children.
QStringList Tail(bool canCutCopy, const QString& paste, bool expand, bool export_,
                 bool testWindow, const QString& undo) {
  const QString off = QStringLiteral(" [off]");
  // Headings marked with # are always disabled. An empty undo gives a disabled Undo, and any other
  // value reads "Undo <text>". Redo is always disabled, as none of these tests undo first.
  return {QStringLiteral("--"),
          QStringLiteral("Cut\tCtrl+X") + (canCutCopy ? QString() : off),
          QStringLiteral("Copy\tCtrl+C") + (canCutCopy ? QString() : off),
          paste,
          QStringLiteral("--"),
          QStringLiteral("Delete\tDel") + (canCutCopy ? QString() : off),
          QStringLiteral("Rename\tF2") + (canCutCopy ? QString() : off),
          QStringLiteral("--"),
          QStringLiteral("Expand ++") + (expand ? QString() : off),
          QStringLiteral("Collapse ++") + (expand ? QString() : off),
          QStringLiteral("--"),
          QStringLiteral("BXW Config"),
          QStringLiteral("  # Code and XML export # [off]"),
          QStringLiteral("  Apply DPI-awareness patch"),
          QStringLiteral("  Don't add event loop"),
          QStringLiteral("  Export to clipboard"),
          QStringLiteral("  Open .pb file after export"),
          QStringLiteral("  # Other # [off]"),
          QStringLiteral("  Empty text for new objects"),
          QStringLiteral("  Confirm tree object deletion"),
          QStringLiteral("  Warn about unsaved changes"),
          QStringLiteral("Refresh UI"),
          QStringLiteral("Test window\tCtrl+T") + (testWindow ? QString() : off),
          QStringLiteral("Show XML\tCtrl+U"),
          QStringLiteral("--"),
          QStringLiteral("Export Code\tCtrl+E") + (export_ ? QString() : off),
          QStringLiteral("Export XML\tCtrl+S") + (export_ ? QString() : off),
          QStringLiteral("--"),
          QStringLiteral("Import XML..\tCtrl+O"),
          QStringLiteral("--"),
          undo.isEmpty() ? QStringLiteral("Undo\tCtrl+Z [off]")
                         : QStringLiteral("Undo ") + undo + QStringLiteral("\tCtrl+Z"),
          QStringLiteral("Redo\tCtrl+Y [off]"),
          QStringLiteral("--"),
          QStringLiteral("Quit\tCtrl+Q")};
}

// The New sub-menu for a container that accepts any gadget, with captions exactly as built,
// including any tab-separated suffix.
const QStringList kGadgetAddMenu = {
    "  Container", "    HBox", "    VBox", "    GridBox", "    Splitter\t2", "    --",
    "    MultiBox", "    --", "    SingleBox\t1", "    Container\t1", "    Frame\t1",
    "    ScrollArea\t1", "    --", "    Panel", "  --", "  Button / Input", "    Button",
    "    ButtonImage", "    --", "    CheckBox", "    OptionBox", "    --", "    ScrollBar",
    "    TrackBar", "    SpinBox", "  Image / Display", "    Canvas", "    Image", "    --",
    "    ProgressBar", "  Text / String", "    Editor", "    String", "    Text",
    "    Scintilla", "    --", "    IP address", "    Hyperlink", "    Web", "    --",
    "    Date", "    Calendar", "  List", "    ListCombo", "    ListIcon", "    ListView",
    "    --", "    TreeView", "    --", "    ExplorerCombo", "    ExplorerList",
    "    ExplorerTree", "  --", "  Empty"};

TEST_F(DesignerTest, RootMenuOnAnEmptyDesign) {
  QStringList want = {"New", "  Window\t1"};
  // On the root, cut, copy, delete and rename are off, and with no windows there is nothing to
  // expand or export.
  want << Tail(false, "Paste\tCtrl+V [off]", false, false, false, {});
  EXPECT_EQ(Menu(*designer), want);
}

TEST_F(DesignerTest, ButtonWindowSplitterAndPanelMenus) {
  const QString window = Add("dialogs", "window");
  const QString vbox = Add(window, "vbox");
  const QString button = Add(vbox, "button");

  Select(button);
  // A button holds nothing, so the add menu is replaced by one disabled line.
  QStringList want = {"(not a container) [off]"};
  want << Tail(true, "Paste\tCtrl+V [off]", false, true, true, "Add 'button1'");
  EXPECT_EQ(Menu(*designer), want);

  Select(window);  // holds its one child: full
  // The window is full, but it has a child, so expand and collapse turn on.
  want = QStringList{"(container is full) [off]"};
  want << Tail(true, "Paste\tCtrl+V [off]", true, true, true, "Add 'button1'");
  EXPECT_EQ(Menu(*designer), want);

  // The splitter's two buttons are button2 and button3, since button1 exists already; the last add
  // names the undo.
  const QString splitter = Add(vbox, "splitter");
  Add(splitter, "button");
  Add(splitter, "button");
  Select(splitter);
  want = QStringList{"(container is full) [off]"};
  want << Tail(true, "Paste\tCtrl+V [off]", true, true, true, "Add 'button3'");
  EXPECT_EQ(Menu(*designer), want);

  Select(vbox);
  want = QStringList{"New"};
  want << kGadgetAddMenu << Tail(true, "Paste\tCtrl+V [off]", true, true, true, "Add 'button3'");
  EXPECT_EQ(Menu(*designer), want);

  // The panel is the selection now, and its menu offers only Tab. With no children, expand stays
  // off, and the copied panel cannot be pasted into itself.
  const QString panel = Add(vbox, "panel");
  designer->CopyCommand();  // the panel itself is now on the clipboard
  want = QStringList{"New", "  Container", "    Tab"};
  want << Tail(true, "Paste 'panel1'\tCtrl+V [off]", false, true, true, "Add 'panel1'");
  EXPECT_EQ(Menu(*designer), want);

  // Root with windows: expand and collapse are on, paste of a non-window is off.
  Select("dialogs");
  const QStringList root = Menu(*designer);
  EXPECT_TRUE(root.contains("Expand ++"));
  // Only a window can go into the root, so pasting the panel there stays off.
  EXPECT_TRUE(root.contains("Paste 'panel1'\tCtrl+V [off]"));
  EXPECT_TRUE(root.contains("Cut\tCtrl+X [off]"));
}

TEST_F(DesignerTest, SettingsFlipsShowAtTheNextRightClickAndRenameTheExports) {
  Add("dialogs", "window");
  for (Command c : {Command::ToggleExportToClipboard, Command::ToggleDpiPatch,
                    Command::ToggleWarnUnsaved})
    designer->DispatchMenuCommand(c);
  const QStringList menu = Menu(*designer);
  EXPECT_TRUE(menu.contains("  Export to clipboard [x]"));
  EXPECT_TRUE(menu.contains("  Apply DPI-awareness patch [x]"));
  EXPECT_TRUE(menu.contains("  Warn about unsaved changes [x]"));
  EXPECT_TRUE(menu.contains("  Don't add event loop"));
  // With export to the clipboard on, the export items read Copy instead of Export.
  EXPECT_TRUE(menu.contains("Copy Code\tCtrl+E"));
  EXPECT_TRUE(menu.contains("Copy XML\tCtrl+S"));
  EXPECT_TRUE(designer->Config().Export2Clipboard);
  designer->DispatchMenuCommand(Command::ToggleExportToClipboard);
  EXPECT_FALSE(designer->Config().Export2Clipboard);
  designer->DispatchMenuCommand(Command::HeadingExport);  // a heading runs nothing
  designer->DispatchMenuCommand(static_cast<Command>(99));  // nor a number that is no command
  // NoLoop is still false, so neither the heading nor the out-of-range number toggled anything.
  EXPECT_EQ(designer->Config().NoLoop, false);
}

TEST_F(DesignerTest, ChosenItemsRunTheirCommandsAndDisabledOnesNothing) {
  auto menu = designer->BuildContextMenu();
  // The first item is the New sub-menu, and its first entry is Window.
  QAction* window = menu->actions().first()->menu()->actions().first();
  window->trigger();
  EXPECT_EQ(designer->SelectedKey(), QStringLiteral("window1"));
  Select("dialogs");
  menu = designer->BuildContextMenu();
  for (QAction* a : menu->actions())
    if (a->text().startsWith("Delete")) a->trigger();  // disabled: nothing happens
  EXPECT_TRUE(designer->Tree().Contains("dialogs"));
  // Still the root and the one window.
  EXPECT_EQ(designer->Tree().Size(), 2);
}

// Sends a release event alone, synchronously, with no press before it.
void Release(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent release(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(w, &release);
}

TEST_F(DesignerTest, ShortcutsActOnKeyRelease) {
  QTreeWidget* tree = designer->TreeControl();
  // Delete on the root and Ctrl+V with an empty clipboard do nothing.
  Release(tree, Qt::Key_Delete);
  Release(tree, Qt::Key_V, Qt::ControlModifier);
  // The tree holds only the root, so neither key changed anything.
  EXPECT_EQ(designer->Tree().Size(), 1);

  const QString window = Add("dialogs", "window");
  const QString vbox = Add(window, "vbox");
  const QString button = Add(vbox, "button");
  // Add leaves the new button selected, so this copies it.
  Release(tree, Qt::Key_C, Qt::ControlModifier);
  Select(vbox);
  Release(tree, Qt::Key_V);  // without Ctrl: nothing
  EXPECT_EQ(designer->Tree().Size(), 4);
  Release(tree, Qt::Key_V, Qt::ControlModifier);
  // The paste goes into the selected vbox under a derived key and becomes the selection.
  EXPECT_EQ(designer->SelectedKey(), QStringLiteral("button1_c1"));
  // Cuts the pasted copy, which is still selected.
  Release(tree, Qt::Key_X, Qt::ControlModifier);
  EXPECT_FALSE(designer->Tree().Contains("button1_c1"));
  Select(button);
  Release(tree, Qt::Key_Delete);
  EXPECT_FALSE(designer->Tree().Contains(button));
  Select(vbox);
  Release(tree, Qt::Key_F2);
  // F2 starts a rename, seen through the latch.
  EXPECT_TRUE(designer->RenameLatch());
}

}  // namespace

namespace {

// Depth-first search through sub-menus for the first action whose text matches exactly; returns
// null when none does.
QAction* Find(const QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions()) {
    if (a->text() == text) return a;
    if (a->menu())
      if (QAction* inner = Find(a->menu(), text)) return inner;
  }
  return nullptr;
}

// The menu's items are the commands' own actions: choosing a toggle flips its setting once, and
// the next build shows it. Shortcuts act on the release only, never on the press through Qt's
// shortcut handling, although the actions carrying them sit in a menu.
TEST_F(DesignerTest, MenuItemsAreTheCommandsActionsAndKeysActOnlyOnRelease) {
  const QString window = Add("dialogs", "window");
  const QString button = Add(Add(window, "vbox"), "button");
  auto menu = designer->BuildContextMenu();
  QAction* toggle = Find(menu.get(), "Export to clipboard");
  ASSERT_NE(toggle, nullptr);
  // The menu holds the command's own action object, not a copy made for this menu.
  EXPECT_EQ(toggle, designer->CommandAction(Command::ToggleExportToClipboard));
  toggle->trigger();
  EXPECT_TRUE(designer->Config().Export2Clipboard);
  menu = designer->BuildContextMenu();
  EXPECT_NE(Find(menu.get(), "Copy XML\tCtrl+S"), nullptr);
  // A rebuild shows the flipped setting: the export caption changes and the toggle is checked.
  EXPECT_TRUE(Find(menu.get(), "Export to clipboard")->isChecked());

  Select(button);
  menu = designer->BuildContextMenu();
  QTreeWidget* tree = designer->TreeControl();
  // Shown and focused so that real key presses reach the tree, where Qt's shortcut handling could
  // act on them.
  designer->Main()->show();
  QApplication::setActiveWindow(tree->window());
  tree->setFocus();
  QTest::keyPress(tree, Qt::Key_Delete);
  QTest::keyPress(tree, Qt::Key_X, Qt::ControlModifier);
  // Neither press removed the button, so the shortcuts do not fire on press.
  EXPECT_TRUE(designer->Tree().Contains(button));
  QTest::keyRelease(tree, Qt::Key_Delete);
  EXPECT_FALSE(designer->Tree().Contains(button));
}

}  // namespace
