// SPDX-License-Identifier: GPL-3.0-or-later
#include <qpa/qwindowsysteminterface.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTreeWidgetItem>

#include "designer_fixture.h"
#include "preview/preview_host.h"
#include "props/properties_panel.h"
#include "xml/xml_export.h"

using namespace bxw;
using bxw::test::DesignerTest;

namespace {

// Fixture for the undo tests. It sends key releases, reads and triggers context menu items,
// serializes the whole design for comparison, and finds the editor widget behind a Properties row.
class UndoTest : public DesignerTest {
protected:
  // Sends only a key release, with no press before it. The Delete, Ctrl+Z and Ctrl+Y checks below
  // show that the designer acts on the release alone.
  void Release(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(w, &release);
  }
  // The text of the command's item in a fresh menu, and runs it when asked.
  QString MenuItem(Command command, bool trigger = false) {
    // A fresh menu is built on each call, so the item's text and enabled state match the current
    // history. A command whose action is not among the menu's actions gives an empty string. A
    // disabled one gets " [off]", so an empty history reads "Undo\tCtrl+Z [off]".
    auto menu = designer->BuildContextMenu();
    QAction* a = designer->CommandAction(command);
    if (!a || !menu->actions().contains(a)) return QString();
    const QString text = a->text() + (a->isEnabled() ? QString() : QStringLiteral(" [off]"));
    if (trigger) a->trigger();
    return text;
  }
  // Serializes the tree with its schema, so two calls compare equal only when the whole design is
  // the same. The tests use this to prove that undo lands exactly on an earlier state.
  QString Design() {
    return QString::fromUtf8(DesignFileBytes(designer->Tree(), designer->Schema()));
  }
  // Gives the editor of the named Properties row, cast to W. It gives null when the row is missing
  // or its editor is another kind of widget, because qobject_cast returns null on a type mismatch.
  template <typename W>
  W* Editor(const QString& row) {
    const PropertyRow* r = designer->Panel()->Row(row);
    return r ? qobject_cast<W*>(r->editor.data()) : nullptr;
  }
  DialogXmlWriter writer;
};

constexpr Command kUndo = Command::Undo;
constexpr Command kRedo = Command::Redo;

// With an empty history both items are present but disabled. Each later step names itself in the
// menu text.
TEST_F(UndoTest, ShortcutsAndMenuUndoAndRedoEveryKindOfCommand) {
  EXPECT_EQ(MenuItem(kUndo), QStringLiteral("Undo\tCtrl+Z [off]"));
  EXPECT_EQ(MenuItem(kRedo), QStringLiteral("Redo\tCtrl+Y [off]"));
  const QString w = Add("dialogs", "window");
  const QString vbox = Add(w, "vbox");
  const QString button = Add(vbox, "button");
  const QString beforeDelete = Design();
  Select(vbox);
  // Delete with no modifier removes vbox1 together with its button, so the design drops back to
  // one window.
  Release(designer->TreeControl(), Qt::Key_Delete, Qt::NoModifier);
  ASSERT_FALSE(designer->Tree().Contains(button));
  EXPECT_EQ(MenuItem(kUndo), QStringLiteral("Undo Delete 'vbox1'\tCtrl+Z"));

  Release(designer->TreeControl(), Qt::Key_Z);
  EXPECT_EQ(Design(), beforeDelete);
  EXPECT_EQ(designer->SelectedKey(), vbox);  // the restored object is selected
  EXPECT_EQ(MenuItem(kRedo), QStringLiteral("Redo Delete 'vbox1'\tCtrl+Y"));
  Release(designer->TreeControl(), Qt::Key_Y);
  EXPECT_FALSE(designer->Tree().Contains(vbox));
  // The single redo was used up by Ctrl+Y. Ctrl+Shift+Z therefore finds nothing to do and the tree
  // is unchanged.
  Release(designer->TreeControl(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(designer->Tree().Contains(vbox));  // nothing left to redo
  // The same undo and redo are also driven through the menu actions, not only through shortcuts.
  MenuItem(kUndo, true);
  EXPECT_TRUE(designer->Tree().Contains(button));
  MenuItem(kRedo, true);
  EXPECT_FALSE(designer->Tree().Contains(button));
  // Leaves the design as it was in beforeDelete, which is the base for the chain of steps below.
  Release(designer->TreeControl(), Qt::Key_Z);
  ASSERT_TRUE(designer->Tree().Contains(button));

  // Cut, paste, rename and a drag are steps too, each undone in turn back to the start.
  Select(button);
  // The cut is its own step. The paste, the rename, the added string and the drag each add one
  // more, five in all.
  designer->CutCommand();
  EXPECT_EQ(MenuItem(kUndo), QStringLiteral("Undo Cut 'button1'\tCtrl+Z"));
  Select(vbox);
  designer->PasteCommand();
  EXPECT_EQ(MenuItem(kUndo), QStringLiteral("Undo Paste 'button1'\tCtrl+Z"));
  Select(button);
  ASSERT_TRUE(designer->RenameObject(QStringLiteral("okButton")));
  EXPECT_EQ(MenuItem(kUndo), QStringLiteral("Undo Rename 'button1' to 'okButton'\tCtrl+Z"));
  Add(vbox, "string");
  const QPoint onButton =
      designer->TreeControl()->visualItemRect(designer->ItemForKey("okbutton")).center();
  // string1 is the last child and is dropped onto okbutton, so it lands before it. The order
  // becomes {string1, okbutton}.
  designer->BeginItemDrag("string1");
  designer->DragMove(onButton);
  designer->DropItem(onButton);
  ASSERT_EQ(designer->Tree().Find(vbox)->children, (QStringList{"string1", "okbutton"}));
  EXPECT_EQ(MenuItem(kUndo), QStringLiteral("Undo Move 'string1'\tCtrl+Z"));
  // The first undo takes back the move and selects the moved object. The second takes away the
  // added string and selects its container.
  designer->Undo();
  EXPECT_EQ(designer->SelectedKey(), QStringLiteral("string1"));  // the moved object
  designer->Undo();
  EXPECT_EQ(designer->SelectedKey(), vbox);  // taking an added object away selects its container
  // The three remaining undos take back, in order, the rename, the paste and the cut. The result
  // is the beforeDelete design with button1 alone in vbox1.
  for (int i = 0; i < 3; ++i) designer->Undo();
  EXPECT_EQ(Design(), beforeDelete);
  EXPECT_EQ(designer->Tree().Find(vbox)->children, QStringList{"button1"});
  EXPECT_EQ(designer->SelectedKey(), button);  // the cut object is back
}

// Undo restores the selection, the tree's current item, the previewed window, the title and the
// Properties editor to the object the step touched, even after another window was selected.
TEST_F(UndoTest, UndoSelectsTheObjectShowsItsPropertiesAndPreviewsItsWindow) {
  const QString w1 = Add("dialogs", "window");
  const QString button = Add(Add(w1, "vbox"), "button");
  Set(button, "text", "Hello");
  const QString w2 = Add("dialogs", "window");
  Select(w2);
  ASSERT_EQ(designer->PreviewedWindowKey(), w2);
  designer->Undo();  // the new window goes
  designer->Undo();  // the text of button1 comes back
  EXPECT_EQ(GetAttribute(*designer->Tree().Find(button), "text"), QStringLiteral("button1"));
  EXPECT_EQ(designer->SelectedKey(), button);
  EXPECT_EQ(designer->TreeControl()->currentItem(), designer->ItemForKey(button));
  EXPECT_EQ(designer->PreviewedWindowKey(), w1);
  // The title names the previewed window. It switched from window2 back to window1 when the undo
  // selected button1.
  EXPECT_EQ(designer->Main()->windowTitle(), QStringLiteral("Boxwright [1.0.1.8]: 'window1'"));
  ASSERT_NE(Editor<QLineEdit>("text"), nullptr);
  EXPECT_EQ(Editor<QLineEdit>("text")->text(), QStringLiteral("button1"));
  // Its ancestors are open even when they were closed.
  designer->ItemForKey(w1)->setExpanded(false);
  // Redo re-applies "Hello" and reopens the collapsed window so that the selected button is
  // visible.
  designer->Redo();
  EXPECT_TRUE(designer->ItemForKey(w1)->isExpanded());
  EXPECT_EQ(Editor<QLineEdit>("text")->text(), QStringLiteral("Hello"));
}

// Ctrl+Z acts while Ctrl is still down: the object it brings back is selected alone, not added
// to the selection as a Ctrl+click would add it.
TEST_F(UndoTest, UndoWithControlHeldSelectsTheRestoredObjectAlone) {
  // Add returns the new object's key, so the nested call creates a window holding an hbox and
  // yields the hbox key.
  const QString box = Add(Add("dialogs", "window"), "hbox");
  const QString cancel = Add(box, "button");
  const QString ok = Add(box, "button");
  Select(cancel);
  // After the delete the selection moves to the remaining sibling, which the assert checks before
  // the undo.
  designer->DeleteCommand(true);
  ASSERT_EQ(designer->SelectedKey(), ok);
  QWindow* window = designer->Main()->windowHandle();
  ASSERT_NE(window, nullptr);
  // Ctrl is pressed through the window system interface, so QGuiApplication::keyboardModifiers
  // reports it while Undo runs, just as during a real Ctrl+Z.
  QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Control,
                                         Qt::ControlModifier);
  QCoreApplication::processEvents();
  ASSERT_EQ(QGuiApplication::keyboardModifiers(), Qt::ControlModifier);
  designer->Undo();
  // Ctrl is released only after the undo, so the selection was made while the modifier was down.
  QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Control,
                                         Qt::NoModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(designer->SelectedKey(), cancel);
  EXPECT_FALSE(designer->SeveralSelected());
  EXPECT_EQ(designer->TreeControl()->selectedItems().size(), 1);
}

TEST_F(UndoTest, UndoingBackToTheSavedDesignCountsAsSaved) {
  // With ConfirmChanges on, QuitRequested asks a yes/no question only when the design differs from
  // the saved one. An answer of false declines the quit.
  designer->Config().ConfirmChanges = true;
  Add("dialogs", "window");
  designer->Config().Export2Clipboard = true;
  // This export marks the design saved, as the unasked quit check right after it shows.
  designer->ExportXmlCommand();  // saved
  EXPECT_TRUE(designer->QuitRequested());
  Add("window1", "vbox");
  requesters.yesNoAnswers = {false};
  EXPECT_FALSE(designer->QuitRequested());
  designer->Undo();
  EXPECT_TRUE(designer->QuitRequested());
  // Only the one quit attempt made while unsaved asked a question. Undoing back to the saved state
  // asked nothing.
  EXPECT_EQ(requesters.Count("yesno"), 1);
  designer->Undo();  // before the save: unsaved again
  requesters.yesNoAnswers = {false};
  EXPECT_FALSE(designer->QuitRequested());
}

TEST_F(UndoTest, TypingIsOneStepButNeverAcrossASaveAndTicksAreStepsOfTheirOwn) {
  const QString w = Add("dialogs", "window");
  const QString button = Add(Add(w, "vbox"), "button");
  // Baseline history length. Each assertion below counts steps relative to it.
  const int steps = designer->UndoStack().count();
  QLineEdit* text = Editor<QLineEdit>("text");
  text->setFocus();
  text->selectAll();
  QTest::keyClicks(text, QStringLiteral("Go on"));
  // Five typed characters make one "Set text" step, not five.
  EXPECT_EQ(designer->UndoStack().count(), steps + 1);
  EXPECT_EQ(designer->UndoStack().undoText(), QStringLiteral("Set text of 'button1'"));
  designer->Config().Export2Clipboard = true;
  // Saving closes the running typing step, so the "!" typed afterwards starts a new step instead
  // of joining "Go on".
  designer->ExportXmlCommand();
  QTest::keyClicks(text, QStringLiteral("!"));
  EXPECT_EQ(designer->UndoStack().count(), steps + 2);
  QCheckBox* disabled = Editor<QCheckBox>("disabled");
  // Each click on the checkbox is a step of its own. Two clicks add two steps, giving steps + 4.
  QTest::mouseClick(disabled, Qt::LeftButton, {}, QPoint(8, disabled->height() / 2));
  QTest::mouseClick(disabled, Qt::LeftButton, {}, QPoint(8, disabled->height() / 2));
  EXPECT_EQ(designer->UndoStack().count(), steps + 4);
  // Three undos take back the two ticks and the "!", leaving "Go on". A fourth restores the
  // original "button1".
  designer->Undo();
  designer->Undo();
  designer->Undo();
  EXPECT_EQ(GetAttribute(*designer->Tree().Find(button), "text"), QStringLiteral("Go on"));
  designer->Undo();
  EXPECT_EQ(GetAttribute(*designer->Tree().Find(button), "text"), QStringLiteral("button1"));

  // Typing that ends where it began leaves no step behind.
  designer->Redo();
  designer->Redo();
  // The stack index, not its count, is compared. A new step would move the index forward and drop
  // the pending redos, while typing that ends unchanged must do neither.
  const int before = designer->UndoStack().index();
  QTest::keyClicks(Editor<QLineEdit>("text"), QStringLiteral("x"));
  QTest::keyClick(Editor<QLineEdit>("text"), Qt::Key_Backspace);
  EXPECT_EQ(designer->UndoStack().index(), before);
}

TEST_F(UndoTest, ControlZInThePropertiesWindowUndoesOutsideTextEditors) {
  const QString w = Add("dialogs", "window");
  const QString button = Add(Add(w, "vbox"), "button");
  designer->Main()->activateWindow();
  // The main window must be active, or the focus asserts below would not see the widgets they
  // focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(designer->Main()));
  QCheckBox* disabled = Editor<QCheckBox>("disabled");
  QTest::mouseClick(disabled, Qt::LeftButton, {}, QPoint(8, disabled->height() / 2));
  ASSERT_EQ(GetAttribute(*designer->Tree().Find(button), "disabled"), QStringLiteral("yes"));
  disabled->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), disabled);
  Release(disabled, Qt::Key_Z);
  // Undoing the tick removes the attribute, so it reads back empty rather than as a "no" value.
  EXPECT_TRUE(GetAttribute(*designer->Tree().Find(button), "disabled").isEmpty());
  Release(disabled, Qt::Key_Y);
  EXPECT_EQ(GetAttribute(*designer->Tree().Find(button), "disabled"), QStringLiteral("yes"));
  // In a text field Ctrl+Z is the field's own: the design keeps its value.
  QLineEdit* text = Editor<QLineEdit>("text");
  text->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), text);
  // Inside a line edit the Ctrl+Z release goes to the field, so the earlier "disabled" value stays
  // in the design.
  Release(text, Qt::Key_Z);
  EXPECT_EQ(GetAttribute(*designer->Tree().Find(button), "disabled"), QStringLiteral("yes"));
}

TEST_F(UndoTest, AnImportIsOneStepAndItsUndoGivesBackTheDesignAndItsTitle) {
  const QString path = dir.filePath("other.xml");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<dialogs><window name='imported'/></dialogs>");
  }
  const QString w = Add("dialogs", "window");
  Add(w, "vbox");
  const QString before = Design();
  designer->ImportDroppedFiles({path});
  ASSERT_TRUE(designer->Tree().Contains("imported"));
  // The tree window's title carries the imported file's name. Undo restores the plain title and
  // redo brings the name back.
  EXPECT_EQ(designer->TreeWindow()->windowTitle(), QStringLiteral("Interface Tree: other.xml"));
  EXPECT_EQ(designer->UndoStack().undoText(), QStringLiteral("Import 'other.xml'"));
  designer->Undo();
  EXPECT_EQ(Design(), before);
  EXPECT_EQ(designer->TreeWindow()->windowTitle(), QStringLiteral("Interface Tree"));
  // After undoing the import, the tree items of the restored design exist again.
  EXPECT_NE(designer->ItemForKey("vbox1"), nullptr);
  designer->Redo();
  EXPECT_TRUE(designer->Tree().Contains("imported"));
  EXPECT_EQ(designer->TreeWindow()->windowTitle(), QStringLiteral("Interface Tree: other.xml"));
  // Settings flips, expanding and Refresh UI are not steps.
  const int steps = designer->UndoStack().count();
  // A settings toggle, a branch expansion and a UI refresh leave the history length unchanged.
  designer->DispatchMenuCommand(Command::ToggleDpiPatch);
  designer->DispatchMenuCommand(Command::ExpandBranch);
  designer->DispatchMenuCommand(Command::RefreshUi);
  EXPECT_EQ(designer->UndoStack().count(), steps);
}

// The designer quits cleanly with a window previewed, its menu built, a Properties editor focused
// and a test window open.
TEST_F(UndoTest, QuittingWithEverythingOpenIsClean) {
  const QString w = Add("dialogs", "window");
  const QString button = Add(Add(w, "vbox"), "button");
  ASSERT_NE(designer->Preview()->Window(), nullptr);
  // A context menu is built and a Properties editor is focused, so teardown must also handle a
  // live menu and focus.
  designer->ShowContextMenu(QPoint(10, 10));
  Editor<QLineEdit>("text")->setFocus();
  designer->OpenTestWindow();
  // QPointer becomes null when its widget is deleted, so the checks below show that the main,
  // preview and test windows were all destroyed by the reset.
  QPointer<QWidget> test = designer->Preview()->TestWindow();
  ASSERT_NE(test, nullptr);
  QPointer<QWidget> main = designer->Main();
  QPointer<QWidget> preview = designer->Preview()->Window();
  Q_UNUSED(button);
  designer->Shutdown();
  designer.reset();  // the sanitizers watch the teardown itself
  EXPECT_TRUE(main.isNull());
  EXPECT_TRUE(preview.isNull());
  EXPECT_TRUE(test.isNull());
  // Shutdown writes the configuration file into the test directory.
  EXPECT_TRUE(QFile::exists(dir.filePath("test.cfg")));
}

}  // namespace

namespace {

// Several edits at once (deleting several objects, say) are one step of the history: one undo
// takes them all back, one redo does them all again, and the tree view follows each time.
TEST_F(UndoTest, SeveralEditsAtOnceAreOneStep) {
  const QString w = Add("dialogs", "window");
  const QString vbox = Add(w, "vbox");
  const QString b1 = Add(vbox, "button");
  const QString b2 = Add(vbox, "button");
  const QString text = Add(vbox, "text");
  Select(b1);
  const QString before = Design();
  const int steps = designer->UndoStack().count();
  // The items under an object, as the tree view shows them.
  auto items = [&](const QString& key) {
    QStringList out;
    const QTreeWidgetItem* item = designer->ItemForKey(key);
    // The loop stops at once when the item has not been made, so an unmade object gives an empty
    // list instead of dereferencing null.
    for (int i = 0; item && i < item->childCount(); ++i) out << TreeView::KeyOf(item->child(i));
    return out;
  };

  // Two deletes and an attribute change are bundled into one edit that is applied, and later
  // undone and redone, as a whole.
  CompoundEdit e;
  e.edits.push_back(DeleteEdit{b1});
  e.edits.push_back(DeleteEdit{b2});
  SetAttributeEdit caption;
  caption.key = text;
  caption.name = QStringLiteral("text");
  caption.value = QStringLiteral("Left alone");
  e.edits.push_back(std::move(caption));
  // Apply reports through changed whether the design was altered. The bundle adds exactly one
  // step.
  ASSERT_TRUE(designer->Apply(std::move(e), EditSource::Command).changed);
  EXPECT_EQ(designer->UndoStack().count(), steps + 1);
  // A bundle of mixed kinds is labelled by its count. Two deletes alone are labelled "Delete 2
  // objects", as shown further down.
  EXPECT_EQ(MenuItem(kUndo), QStringLiteral("Undo 3 changes\tCtrl+Z"));
  EXPECT_EQ(items(vbox), QStringList{text});
  // With both buttons gone, the selection moves to the remaining text object.
  EXPECT_EQ(designer->SelectedKey(), text);
  const QString after = Design();

  designer->Undo();
  EXPECT_EQ(Design(), before);
  EXPECT_EQ(items(vbox), (QStringList{b1, b2, text}));
  // Undo restores both buttons in their places and selects b1 again, both as the selected key and
  // as the tree's current item.
  EXPECT_EQ(designer->SelectedKey(), b1);
  EXPECT_EQ(designer->TreeControl()->currentItem(), designer->ItemForKey(b1));
  designer->Redo();
  EXPECT_EQ(Design(), after);
  EXPECT_EQ(items(vbox), QStringList{text});

  // Deleting both buttons alone says so; a part the rules refuse leaves no step and says why.
  designer->Undo();
  CompoundEdit deletes;
  deletes.edits.push_back(DeleteEdit{b1});
  deletes.edits.push_back(DeleteEdit{b2});
  designer->Apply(std::move(deletes), EditSource::Command);
  EXPECT_EQ(MenuItem(kUndo), QStringLiteral("Undo Delete 2 objects\tCtrl+Z"));
  const QString twoGone = Design();
  const int stepsNow = designer->UndoStack().count();
  // The delete alone would succeed, but adding an hbox to window1 is refused because the window
  // already holds vbox1. The whole bundle is then refused: nothing changes and no step is
  // recorded.
  CompoundEdit refused;
  refused.edits.push_back(DeleteEdit{text});
  refused.edits.push_back(AddObjectEdit{w, QStringLiteral("hbox"), QString(), false});
  EXPECT_FALSE(designer->Apply(std::move(refused), EditSource::Command).changed);
  EXPECT_EQ(Design(), twoGone);
  EXPECT_EQ(designer->UndoStack().count(), stepsNow);
  EXPECT_EQ(items(vbox), QStringList{text});
  // The help line names the rule that refused the bundle.
  EXPECT_EQ(designer->HelpText()->text(),
            QStringLiteral("'window1' (window) holds one object and has it already."));
}

// Objects never nest deeper below their window than the runtime opens (128 levels).
TEST_F(UndoTest, AddPasteAndMovesStopAtTheNestingLimit) {
  // Builds a chain of 128 nested vboxes below window w. Depth counts the window as 1, so v128 sits
  // at 129.
  DesignBuilder b;
  b.CreateObject("dialogs", "window", "w", nullptr, kLast, true, false);
  QString parent = QStringLiteral("w");
  for (int level = 1; level <= 128; ++level)
    parent = b.CreateObject(parent, "vbox", QStringLiteral("v%1").arg(level), nullptr, kLast, true,
                            false)
                 ->key;
  // The whole design is installed as a single import, which is the only step in the history
  // afterwards.
  designer->Apply(ReplaceDesignEdit{b.Take(), QString()}, EditSource::Import);
  ASSERT_EQ(designer->Tree().Depth("v128"), 129);

  Select("v128");  // the runtime's 128th level: nothing more below it
  auto menu = designer->BuildContextMenu();
  EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("New"));
  // At the limit the "New" submenu is disabled, and adding through the command changes nothing and
  // records no step.
  EXPECT_FALSE(menu->actions().first()->isEnabled());
  designer->AddObjectCommand("button");
  EXPECT_EQ(designer->Tree().ChildCount("v128"), 0);
  EXPECT_EQ(designer->UndoStack().count(), 1);  // only the import
  EXPECT_EQ(designer->HelpText()->text(),
            QStringLiteral("Objects cannot nest more than 128 levels below their window: the "
                           "dialog runtime opens no deeper."));

  // v127 already holds v128. A button fits at the 128th level, so v127 ends with two children.
  Select("v127");  // one level left: a button fits, a box holding a button does not
  designer->AddObjectCommand("button");
  EXPECT_EQ(designer->Tree().ChildCount("v127"), 2);
  // hbox1 under v1 now holds button2. A copy pasted into v127 would put the box at level 128 and
  // its button at 129, so Paste is disabled and the paste makes no hbox1_c1.
  Select("v1");
  designer->AddObjectCommand("hbox");
  Select("hbox1");
  designer->AddObjectCommand("button");  // button2 in hbox1
  Select("hbox1");
  designer->CopyCommand();
  Select("v127");
  EXPECT_TRUE(MenuItem(Command::Paste).endsWith(QStringLiteral("[off]")));
  designer->PasteCommand();
  EXPECT_FALSE(designer->Tree().Contains("hbox1_c1"));
  // A drag of the box down there is refused too.
  EXPECT_FALSE(designer->Apply(MoveEdit{"hbox1", "v127", -1}, EditSource::Command).changed);
  EXPECT_TRUE(designer->Apply(MoveEdit{"button2", "v127", -1}, EditSource::Command).changed);
}

}  // namespace
