// SPDX-License-Identifier: GPL-3.0-or-later
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "app/xml_pane.h"
#include "designer_fixture.h"
#include "preview/preview_host.h"
#include "xml/xml_export.h"

using namespace bxw;
using bxw::test::DesignerTest;

namespace {

// Two windows as people write them: comments, an attribute the designer does not know, an empty
// value the export leaves out.
const char* kTwoWindows = R"(<?xml version="1.0" encoding="UTF-8"?>
<dialogs>
  <!-- the first window -->
  <window name="w1" text="Login" flags="#PB_Window_SystemMenu">
    <vbox name="box1">
      <string name="user" text="" width="120"/>
      <button name="ok" text="OK" shade="blue"/>
      <!-- more to come -->
    </vbox>
  </window>
  <window name="w2" text="Second">
    <button name="b2" text="Two"/>
  </window>
</dialogs>
)";

// A file holding one window as its main element.
const char* kSolo = R"(<window name="solo" text="Solo">
  <hbox>
    <button name="x" text="X"/>
  </hbox>
</window>
)";

// Each helper reaches the pane and its editor through `designer` at the moment of the call, so the
// helpers keep working after the restart test replaces `designer` with a new instance.
class XmlPaneTest : public DesignerTest {
protected:
  XmlPane& Pane() { return *designer->XmlSource(); }
  QsciScintilla& Editor() { return *Pane().Editor(); }

  // Every call writes to the same design.xml in the test directory and imports it as a dropped
  // file, so each Open replaces the design the previous one loaded.
  void Open(const QByteArray& xml) {
    const QString path = dir.filePath(QStringLiteral("design.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml);
    f.close();
    designer->ImportDroppedFiles({path});
  }
  // ShowXml toggles the pane, so it is dispatched only when the pane is hidden; sending it to a
  // shown pane would close it.
  void ShowPane() {
    if (!Pane().Shown()) designer->DispatchMenuCommand(Command::ShowXml);
    ASSERT_TRUE(Pane().Shown());
  }
  // Key clicks reach the editor only once its window is active; processEvents delivers the focus
  // change before the first key is sent.
  void FocusEditor() {
    designer->Main()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(designer->Main()));
    Editor().setFocus();
    QApplication::processEvents();
  }
  // The 0-based line of the pane that holds the text.
  int LineOf(const QString& needle) {
    // Scans from the top and returns the first line that holds the text, or -1 when no line does.
    for (int line = 0; line < Editor().lines(); ++line)
      if (Editor().text(line).contains(needle)) return line;
    return -1;
  }
  // The caret just after the text on its line, as a click there puts it.
  void CaretAfter(const QString& needle) {
    const int line = LineOf(needle);
    ASSERT_GE(line, 0) << needle.toStdString();
    // The index is the needle's start plus its length: for "      <string name=…" and the needle
    // "<string", this gives 6 + 7 = 13, just past the tag name.
    Editor().setCursorPosition(line, int(Editor().text(line).indexOf(needle) + needle.size()));
    QApplication::processEvents();
  }
  // The selection's mark on the element that starts on the line.
  bool Highlighted(int line) {
    // The test position is the first '<' on the line, converted to a document position, so any
    // indentation before the tag is skipped.
    const long at =
        Editor().positionFromLineIndex(line, int(Editor().text(line).indexOf(QLatin1Char('<'))));
    // SCI_INDICATORALLONFOR returns a bit mask of the indicators set at that position; only the
    // bit for indicator 8 counts here.
    return Editor().SendScintilla(QsciScintillaBase::SCI_INDICATORALLONFOR, at) & (1 << 8);
  }
  // Waits, as the user does, for the pane to read what was typed.
  void WaitForRead() {
    QElapsedTimer t;
    t.start();
    while (Pane().Differs() && Pane().Findings().empty() && t.elapsed() < 5000) QTest::qWait(20);
  }
  QString Value(const QString& key, const QString& attribute) {
    const DesignObject* o = designer->Tree().Find(key);
    // A key that is no longer in the tree gives "<gone>", so an expectation on a removed object
    // fails with readable text and does not dereference null.
    return o ? GetAttribute(*o, attribute) : QStringLiteral("<gone>");
  }
};

// The lines of the export from the first line holding `from` to the first one after it holding
// `to`, as the file has them.
QString ExportLines(const DesignTree& tree, const ClassSchema& schema, const QString& from,
                    const QString& to) {
  // The export is decoded from UTF-8 and split on CRLF, the line break the file uses.
  const QStringList lines = QString::fromUtf8(DesignFileBytes(tree, schema)).split("\r\n");
  qsizetype first = -1;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (first < 0 && lines[i].contains(from)) first = i;
    if (first >= 0 && lines[i].contains(to)) return lines.mid(first, i - first + 1).join("\r\n");
  }
  // Editor text never equals this marker, so a slice that is not found fails the comparison.
  return QStringLiteral("<not found>");
}

TEST_F(XmlPaneTest, ShowsTheSelectedWindowAsTheDesignExportWritesIt) {
  struct Case {
    const char* file;
    const char* select;
    const char* firstLine;  // the first line of the window's part of the export
    const char* lastLine;
  };
  // A comment just before a window belongs to that window's part, so w1's part starts at its
  // comment. Selecting b2 or w2 both show w2, because a child shows its owning window. kSolo
  // covers a file whose main element is the window itself.
  const Case cases[] = {
      {kTwoWindows, "ok", "<!-- the first window -->", "</window>"},
      {kTwoWindows, "b2", "<window name=\"w2\"", "</window>"},
      {kTwoWindows, "w2", "<window name=\"w2\"", "</window>"},
      {kSolo, "x", "<window name=\"solo\"", "</window>"},
  };
  ShowPane();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select);
    Open(c.file);
    Select(c.select);
    // The pane must match the window's slice of the whole-design export exactly, line for line.
    EXPECT_EQ(Editor().text(),
              ExportLines(designer->Tree(), designer->Schema(), c.firstLine, c.lastLine));
    EXPECT_TRUE(Pane().Header()->text().startsWith(
        QLatin1Char('\'') +
        GetAttribute(*OwningWindow(designer->Tree(), c.select), QStringLiteral("name"))));
  }
  // The root belongs to no window: nothing to show or type into.
  Select(QStringLiteral("dialogs"));
  // The root has no owning window, so the editor is emptied and made read-only.
  EXPECT_EQ(Editor().text(), QString());
  EXPECT_TRUE(Editor().isReadOnly());
}

TEST_F(XmlPaneTest, TheCaretSelectsAndTheSelectionIsHighlighted) {
  Open(kTwoWindows);
  ShowPane();
  Select(QStringLiteral("ok"));
  EXPECT_TRUE(Highlighted(LineOf("name=\"ok\"")));
  EXPECT_FALSE(Highlighted(LineOf("name=\"user\"")));

  FocusEditor();
  CaretAfter(QStringLiteral("<string"));
  // The caret lands inside the string element's start tag, so the selection follows it to "user".
  QTest::keyClick(&Editor(), Qt::Key_Right);
  QApplication::processEvents();
  EXPECT_EQ(designer->SelectedKey(), QStringLiteral("user"));
  EXPECT_TRUE(Highlighted(LineOf("name=\"user\"")));
  // In the indentation of a line the caret is at that line's element, after its end too; on a
  // comment, at the element the comment stands in.
  QTest::keyClick(&Editor(), Qt::Key_Up);
  // Up moves from the user line to the vbox line, and Home puts the caret in that line's
  // indentation.
  QTest::keyClick(&Editor(), Qt::Key_Home);
  QApplication::processEvents();
  EXPECT_EQ(designer->SelectedKey(), QStringLiteral("box1"));
  QTest::keyClick(&Editor(), Qt::Key_Down);
  QTest::keyClick(&Editor(), Qt::Key_Down);
  // Two Downs go via the user line to the ok line; End leaves the caret after that element's end,
  // which still counts as ok.
  QTest::keyClick(&Editor(), Qt::Key_End);
  QApplication::processEvents();
  EXPECT_EQ(designer->SelectedKey(), QStringLiteral("ok"));
  CaretAfter(QStringLiteral("<!-- more"));
  // The comment sits inside the vbox, so the caret on it selects box1, and the preview stays on
  // w1.
  QTest::keyClick(&Editor(), Qt::Key_Left);
  QApplication::processEvents();
  EXPECT_EQ(designer->SelectedKey(), QStringLiteral("box1"));
  EXPECT_EQ(designer->PreviewedWindowKey(), QStringLiteral("w1"));

  // Selecting in the tree moves the highlight, into the other window too.
  Select(QStringLiteral("ok"));
  EXPECT_TRUE(Highlighted(LineOf("name=\"ok\"")));
  EXPECT_FALSE(Highlighted(LineOf("<vbox")));
  // b2 lives in w2, so this selection switches the pane to w2's text before LineOf searches it.
  Select(QStringLiteral("b2"));
  EXPECT_TRUE(Highlighted(LineOf("name=\"b2\"")));
  EXPECT_FALSE(Highlighted(LineOf("name=\"w2\"")));
}

TEST_F(XmlPaneTest, ACleanEditIsOneStepThatUndoTakesBack) {
  Open(kTwoWindows);
  ShowPane();
  Select(QStringLiteral("ok"));
  const QString before = Editor().text();
  const int steps = designer->UndoStack().count();

  FocusEditor();
  // Two backspaces remove "OK" and the typed "Go" replaces it; nothing has been read yet.
  CaretAfter(QStringLiteral("text=\"OK"));
  QTest::keyClick(&Editor(), Qt::Key_Backspace);
  QTest::keyClick(&Editor(), Qt::Key_Backspace);
  QTest::keyClicks(&Editor(), QStringLiteral("Go"));
  EXPECT_TRUE(Pane().Differs());
  EXPECT_EQ(Value("ok", "text"), QStringLiteral("OK"));  // nothing read yet
  // Ctrl+Return reads the text at once instead of waiting for the pause after typing.
  QTest::keyClick(&Editor(), Qt::Key_Return, Qt::ControlModifier);

  EXPECT_FALSE(Pane().Differs());
  EXPECT_EQ(Value("ok", "text"), QStringLiteral("Go"));
  EXPECT_EQ(designer->UndoStack().count(), steps + 1);
  EXPECT_EQ(designer->UndoStack().undoText(), QStringLiteral("Edit XML of 'w1'"));
  EXPECT_EQ(designer->SelectedKey(), QStringLiteral("ok"));
  // What the file had beyond the designer's own stays: comments and the unknown attribute.
  QString after = before;
  // Only the edited attribute differs from the earlier text, which shows that the comments and the
  // unknown attribute survived the read.
  after.replace(QStringLiteral("text=\"OK\""), QStringLiteral("text=\"Go\""));
  EXPECT_EQ(Editor().text(), after);
  EXPECT_EQ(Editor().text(), ExportLines(designer->Tree(), designer->Schema(),
                                         "<!-- the first window -->", "</window>"));
  ASSERT_NE(FindKeptAttribute(*designer->Tree().Find("ok"), "shade"), nullptr);
  // The comment text keeps its surrounding spaces, exactly as they were in the file.
  EXPECT_EQ(designer->Tree().Find("box1")->commentsInside, QStringList{" more to come "});

  // Undo and Redo bring back both the design and the pane's text.
  designer->Undo();
  EXPECT_EQ(Value("ok", "text"), QStringLiteral("OK"));
  EXPECT_EQ(Editor().text(), before);
  designer->Redo();
  EXPECT_EQ(Value("ok", "text"), QStringLiteral("Go"));
  EXPECT_EQ(Editor().text(), after);
}

TEST_F(XmlPaneTest, RenamingAndAddingInThePaneFollowTheCaret) {
  Open(kTwoWindows);
  ShowPane();
  Select(QStringLiteral("b2"));
  FocusEditor();
  // A new element typed after b2, the window renamed on the way.
  CaretAfter(QStringLiteral("name=\"w2"));
  // Typing "x" into w2's name renames the window to w2x within the same read.
  QTest::keyClicks(&Editor(), QStringLiteral("x"));
  CaretAfter(QStringLiteral("text=\"Two\"/>"));
  QTest::keyClick(&Editor(), Qt::Key_Return);
  QTest::keyClicks(&Editor(), QStringLiteral("<checkbox name=\"c9\" text=\"Nine\"/>"));
  // Left moves the caret back inside the new element, so the read selects c9.
  QTest::keyClick(&Editor(), Qt::Key_Left);
  ASSERT_TRUE(Pane().ReadNow());
  EXPECT_EQ(designer->SelectedKey(), QStringLiteral("c9"));
  EXPECT_EQ(designer->Tree().Find("w2x")->children, (QStringList{"b2", "c9"}));
  EXPECT_FALSE(designer->Tree().Contains("w2"));
  EXPECT_EQ(designer->Tree().Find("dialogs")->children, (QStringList{"w1", "w2x"}));
  // The step is named after the window as it was before the read, w2.
  EXPECT_EQ(designer->UndoStack().undoText(), QStringLiteral("Edit XML of 'w2'"));
  // A single undo removes both the rename and the added checkbox.
  designer->Undo();
  EXPECT_EQ(designer->Tree().Find("dialogs")->children, (QStringList{"w1", "w2"}));
  EXPECT_EQ(designer->Tree().Find("w2")->children, QStringList{"b2"});
}

TEST_F(XmlPaneTest, TextThatDoesNotReadCleanlyChangesNothingAndSaysWhereItFails) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    const char* line;  // what the line of the finding holds (after the edit)
    const char* says;
    bool error;
  };
  // Each case swaps `from` for `to` in the pane text. Only the malformed XML counts as an error;
  // the others produce warnings. The duplicate case reuses b2, a name taken in the other window.
  const Case cases[] = {
      {"XML error", "<vbox name=\"box1\">", "<vbox name=\"box1\"<>", "<vbox", "XML line 3", true},
      {"unknown attribute", "<string name=\"user\"", "<string name=\"user\" colour=\"red\"",
       "colour", "Unsupported property: string\\colour", false},
      {"unknown class", "<!-- more to come -->", "<gadget name=\"g\"/>", "<gadget",
       "Unsupported object type: gadget", false},
      {"name of another window", "name=\"user\"", "name=\"b2\"", "name=\"b2\"",
       "Duplicate name: b2 renamed to b2_c1", false},
  };
  Open(kTwoWindows);
  ShowPane();
  Select(QStringLiteral("ok"));
  const QString design = designer->Fingerprint();
  const int steps = designer->UndoStack().count();
  FocusEditor();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString text = Editor().text();
    ASSERT_TRUE(text.contains(c.from));
    // QString::replace changes `text` in place, so `text` holds the edited text that the check
    // below compares against.
    Editor().setText(text.replace(c.from, c.to));
    QTest::keyClick(&Editor(), Qt::Key_Return, Qt::ControlModifier);

    EXPECT_EQ(designer->Fingerprint(), design);
    EXPECT_EQ(designer->UndoStack().count(), steps);
    // A failed read leaves the typed text in the editor; after each Esc the design's text is back,
    // so the next case finds its `from` again.
    EXPECT_EQ(Editor().text(), text);  // the text stays as typed
    ASSERT_EQ(Pane().Findings().size(), 1u);
    const XmlPane::Finding& f = Pane().Findings().front();
    const int line = LineOf(c.line);
    // Findings count lines from 1, while LineOf counts from 0.
    EXPECT_EQ(f.line, line + 1);
    EXPECT_TRUE(f.message.contains(c.says)) << f.message.toStdString();
    EXPECT_EQ(f.error, c.error);
    EXPECT_TRUE(Editor().annotation(line).contains(c.says));
    // Mask 6 keeps markers 1 and 2: an error sets marker 1 (value 2), and a warning sets marker 2
    // (value 4).
    EXPECT_EQ(Editor().markersAtLine(line) & 6u, c.error ? 2u : 4u);
    EXPECT_TRUE(Pane().Header()->text().contains("the design is unchanged"));
    // Esc takes the typed text back; the design's text comes back without the marks.
    QTest::keyClick(&Editor(), Qt::Key_Escape);
    EXPECT_FALSE(Pane().Differs());
    EXPECT_TRUE(Editor().annotation(line).isEmpty());
    EXPECT_EQ(Editor().markersAtLine(line) & 6u, 0u);
  }
}

TEST_F(XmlPaneTest, AnEditElsewhereLeavesTypedTextAndTheHeaderSaysSo) {
  Open(kTwoWindows);
  ShowPane();
  Select(QStringLiteral("ok"));
  FocusEditor();
  CaretAfter(QStringLiteral("text=\"OK"));
  // The typed "AY" turns "OK" into "OKAY" in the pane only.
  QTest::keyClicks(&Editor(), QStringLiteral("AY"));
  const QString typed = Editor().text();

  SetAttributeEdit e{QStringLiteral("user"), QStringLiteral("width"), QStringLiteral("200")};
  // An edit made from the Properties window while the pane differs from the design.
  designer->Apply(std::move(e), EditSource::Properties);
  EXPECT_EQ(Editor().text(), typed);
  EXPECT_FALSE(Pane().ReadTimer().isActive());  // no read undoes that edit behind the user's back
  EXPECT_TRUE(Pane().Header()->text().contains("differs from the design"));
  // Waiting past the read delay shows that no read of the typed text ever happens.
  QTest::qWait(XmlPane::kReadDelayMs + 200);
  EXPECT_EQ(Value("ok", "text"), QStringLiteral("OK"));
  EXPECT_EQ(Value("user", "width"), QStringLiteral("200"));

  // Esc drops the typed text, and the pane shows the design with the new width.
  QTest::keyClick(&Editor(), Qt::Key_Escape);
  EXPECT_TRUE(Editor().text().contains("width=\"200\""));
  EXPECT_FALSE(Editor().text().contains("OKAY"));
}

TEST_F(XmlPaneTest, TypingKeepsTheCaretAndTheScrollPositionWhenTheTextIsRead) {
  QByteArray xml = "<dialogs>\n  <window name=\"w\">\n    <vbox name=\"v\">\n";
  // With 150 buttons the pane is long enough to scroll.
  for (int i = 0; i < 150; ++i)
    xml += "      <button name=\"b" + QByteArray::number(i) + "\" text=\"Item\"/>\n";
  xml += "    </vbox>\n  </window>\n</dialogs>\n";
  Open(xml);
  ShowPane();
  Select(QStringLiteral("b0"));
  FocusEditor();
  Editor().setFirstVisibleLine(60);
  CaretAfter(QStringLiteral("name=\"b70\" text=\"Item"));
  QTest::keyClicks(&Editor(), QStringLiteral("s"));
  int line = 0, index = 0;
  Editor().getCursorPosition(&line, &index);
  const int first = Editor().firstVisibleLine();
  // The view must still be scrolled well down, or keeping the scroll position would prove nothing.
  ASSERT_GT(first, 40);

  // The read comes after the pause in typing and re-renders the text, yet the caret and first
  // visible line stay put.
  WaitForRead();  // the pause after typing
  ASSERT_FALSE(Pane().Differs());
  EXPECT_EQ(Value("b70", "text"), QStringLiteral("Items"));
  int lineAfter = 0, indexAfter = 0;
  Editor().getCursorPosition(&lineAfter, &indexAfter);
  EXPECT_EQ(lineAfter, line);
  EXPECT_EQ(indexAfter, index);
  EXPECT_EQ(Editor().firstVisibleLine(), first);
  EXPECT_EQ(designer->SelectedKey(), QStringLiteral("b70"));

  // Typing on: the next read keeps them too, and each read is its own step.
  const int steps = designer->UndoStack().count();
  QTest::keyClicks(&Editor(), QStringLiteral("!"));
  WaitForRead();
  EXPECT_EQ(designer->UndoStack().count(), steps + 1);
  EXPECT_EQ(Value("b70", "text"), QStringLiteral("Items!"));
  Editor().getCursorPosition(&lineAfter, &indexAfter);
  EXPECT_EQ(lineAfter, line);
  // The typed "!" moves the caret one place right.
  EXPECT_EQ(indexAfter, index + 1);
  EXPECT_EQ(Editor().firstVisibleLine(), first);
}

TEST_F(XmlPaneTest, ShowXmlIsAToggleRememberedBesideTheSettings) {
  Open(kTwoWindows);
  Select(QStringLiteral("ok"));
  EXPECT_FALSE(Pane().Shown());
  // Ctrl+U reaches the pane through the tree's key handler.
  designer->TreeKeyHandler(Qt::Key_U, Qt::ControlModifier);
  EXPECT_TRUE(Pane().Shown());
  EXPECT_TRUE(Pane().Window()->isVisible());
  QAction* show = designer->CommandAction(Command::ShowXml);
  designer->BuildContextMenu();
  // The action's text carries its shortcut after a tab.
  EXPECT_EQ(show->text(), QStringLiteral("Show XML\tCtrl+U"));
  EXPECT_TRUE(show->isChecked());
  // Beside the tool windows, not over them.
  EXPECT_FALSE(Pane().Window()->geometry().intersects(designer->PropertiesWindow()->geometry()));
  EXPECT_FALSE(Pane().Window()->geometry().intersects(designer->TreeWindow()->geometry()));
  // Below the previewed window, not over it.
  ASSERT_NE(designer->Preview()->Frame(), nullptr);
  EXPECT_FALSE(Pane().Window()->geometry().intersects(designer->Preview()->Frame()->geometry()));

  // test.cfg and the recovery directory both live in the test directory, so restarts read the
  // settings that were saved there.
  const DesignerOptions options{dir.path() + "/test.cfg", 1.0, 1.0, dir.path() + "/recovery"};
  // The pane is open at the first shutdown, so it reopens after the first restart; the toggle at
  // the end of that round closes it, so the second restart finds it closed.
  for (bool shown : {true, false}) {
    designer->Shutdown();
    designer.reset();
    designer = std::make_unique<Designer>(requesters, clock, random, options);
    designer->Startup();
    EXPECT_EQ(Pane().Shown(), shown);
    // The pane's state is stored in test.xmlpane, next to test.cfg.
    EXPECT_TRUE(QFile::exists(dir.path() + "/test.xmlpane"));
    designer->DispatchMenuCommand(Command::ShowXml);  // closed for the next round
  }
}

}  // namespace
