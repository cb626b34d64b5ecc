// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include "panel_fixture.h"

namespace bxw::test {
namespace {

// Places a button inside a vbox in the window, so the tests can switch between a window's rows and
// a button's rows.
class GuardTest : public PanelTest {
protected:
  void SetUp() override {
    PanelTest::SetUp();
    button = Add(Add(win, QStringLiteral("vbox")), QStringLiteral("button"));
  }
  // A real wheel turn over the widget's centre.
  static void Wheel(QWidget* w, int steps) {
    // The wheel is aimed at the widget's centre, in its own coordinates, and also given as a
    // global position.
    const QPointF at = QRectF(w->rect()).center();
    // The y angle delta is -120 per step, one notch downward each; sending the event directly
    // changes no focus.
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
  }
  QString button;
};

TEST_F(GuardTest, TheWheelOverUnfocusedEditorsScrollsThePanelAndChangesNothing) {
  // With minwidth holding 250, its drop-down has a value of its own that a wheel turn could
  // change.
  Set(win, QStringLiteral("minwidth"), QStringLiteral("250"));
  Show(win);
  QScrollBar* bar = area->verticalScrollBar();
  // Without a vertical scroll range, the scrolling check below could not pass for any row.
  ASSERT_GT(bar->maximum(), 0);  // a window's rows do not fit
  // Focus is put on the id row, so none of the editors turned over below holds focus.
  Editor<QLineEdit>(QStringLiteral("id"))->setFocus();
  // Counts the edits stored so far; wheel turns must add none.
  const int stored = static_cast<int>(this->stored.size());
  for (const char* row : {"minwidth", "maxheight", "#PB_Window_Tool", "width"}) {
    SCOPED_TRACE(row);
    QWidget* editor = Editor<QWidget>(QString::fromLatin1(row));
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(editor->hasFocus());
    // Resetting to the top means each row's wheel turn has to move the bar again on its own.
    bar->setValue(0);
    Wheel(editor, 2);
    EXPECT_GT(bar->value(), 0);  // the panel scrolled
  }
  // No wheel turn stored an edit, changed a value, changed the drop-down's text or asked for a
  // delay.
  EXPECT_EQ(static_cast<int>(this->stored.size()), stored);
  EXPECT_EQ(Value(win, QStringLiteral("minwidth")), QStringLiteral("250"));
  EXPECT_EQ(Editor<QComboBox>(QStringLiteral("minwidth"))->currentText(), QStringLiteral("250"));
  EXPECT_TRUE(Value(win, QStringLiteral("maxheight")).isEmpty());
  EXPECT_TRUE(delays.empty());

  // Over the picker of a button, and over a drop-down of a box.
  Show(button);
  bar->setValue(0);
  // A list widget takes wheel events on its viewport, so that is where the turn is sent.
  Wheel(Editor<QListWidget>(QStringLiteral("font"))->viewport(), 1);
  Wheel(Editor<QComboBox>(QStringLiteral("onevent")), 1);
  // onevent keeps its value "yes" after the turn.
  EXPECT_EQ(Value(button, QStringLiteral("onevent")), QStringLiteral("yes"));
  EXPECT_TRUE(delays.empty());
}

TEST_F(GuardTest, RefusedValuesSayWhyUntilTheNextSelectionOrEdit) {
  Show(button);
  QLineEdit* width = Editor<QLineEdit>(QStringLiteral("width"));
  width->setFocus();
  // The letter is refused on its own: "12" stays, and the help line says why.
  QTest::keyClicks(width, QStringLiteral("12a"));
  EXPECT_EQ(width->text(), QStringLiteral("12"));
  EXPECT_EQ(help->text(), QStringLiteral("Only whole numbers are accepted here."));
  // Moving to another row keeps the word; the next accepted edit ends it.
  QComboBox* onevent = Editor<QComboBox>(QStringLiteral("onevent"));
  onevent->setFocus();
  // Moving focus alone keeps the refusal message.
  EXPECT_EQ(help->text(), QStringLiteral("Only whole numbers are accepted here."));
  onevent->lineEdit()->selectAll();
  // The trailing space is refused, so only "my" is kept, and the help line switches to the
  // procedure-name rule.
  QTest::keyClicks(onevent->lineEdit(), QStringLiteral("my "));
  EXPECT_EQ(onevent->currentText(), QStringLiteral("my"));
  EXPECT_EQ(help->text(),
            QStringLiteral("Only a procedure name is accepted here: letters, digits and _, not "
                           "starting with a digit."));
  QTest::keyClicks(onevent->lineEdit(), QStringLiteral("proc"));
  EXPECT_EQ(Value(button, QStringLiteral("onevent")), QStringLiteral("myproc"));
  // An accepted edit brings back the row's usual help text; an empty class name is passed here.
  EXPECT_EQ(help->text(), PropertiesPanel::AttributeHelpText({}, QStringLiteral("onevent")));

  // A size row names the words it takes besides numbers.
  Show(win);
  // A new selection shows "name (class)" in the help line.
  EXPECT_EQ(help->text(), QStringLiteral("window1 (window)"));
  QComboBox* minwidth = Editor<QComboBox>(QStringLiteral("minwidth"));
  minwidth->setFocus();
  // minwidth accepts 'auto' too, so its refusal message names that word.
  QTest::keyClicks(minwidth->lineEdit(), QStringLiteral("x"));
  EXPECT_EQ(help->text(), QStringLiteral("Only whole numbers or 'auto' are accepted here."));
  Show(button);  // a new selection ends it
  // ShowsRefusal is false after the new selection.
  EXPECT_FALSE(panel->ShowsRefusal());
}

// A control character pasted into a text would make a file that no parser reads back.
TEST_F(GuardTest, TextsRefuseCharactersADialogFileCannotHold) {
  Show(button);
  QLineEdit* text = Editor<QLineEdit>(QStringLiteral("text"));
  const QString before = Value(button, QStringLiteral("text"));
  // A control character alone, one inside other text, a noncharacter, and a lone surrogate are
  // each refused.
  for (const QString& bad : {QString(QChar(1)), QStringLiteral("a") + QChar(0x1B) + "b",
                             QString(QChar(0xFFFF)), QString(QChar(0xD800))}) {
    text->setFocus();
    // insert goes through the same check as typing, so a paste is refused in the same way.
    text->insert(bad);
    EXPECT_EQ(Value(button, QStringLiteral("text")), before);
    // The editor's text also stays as it was; a refused insert leaves nothing behind.
    EXPECT_EQ(text->text(), before);
    EXPECT_EQ(help->text(), QStringLiteral("Only text that a dialog file can hold is accepted "
                                           "here: no control characters."));
  }
  // Tabs and characters beyond the basic plane are text like any other.
  text->insert(QStringLiteral("\t") + QString::fromUcs4(U"\U0001F600"));
  EXPECT_EQ(Value(button, QStringLiteral("text")),
            before + QStringLiteral("\t") + QString::fromUcs4(U"\U0001F600"));
}

TEST_F(GuardTest, UnderlineAndStrikeOutAreKeptInTheFontStyle) {
  Show(button);
  auto* font = Editor<QListWidget>(QStringLiteral("font"));
  FontChoice chosen{QStringLiteral("Arial"), 10, true, false, true, true};
  // The scripted requesters answer the next font dialog from this queue; a click on the picker's
  // viewport opens it.
  requesters.fontAnswers.push_back(chosen);
  QTest::mouseClick(font->viewport(), Qt::LeftButton);
  // The stored value has the form name|size|style.
  EXPECT_EQ(Value(button, QStringLiteral("font")), QStringLiteral("Arial|10|268"));
  chosen.bold = false;
  chosen.strikeOut = false;
  requesters.fontAnswers.push_back(chosen);
  QTest::mouseClick(font->viewport(), Qt::LeftButton);
  // The second answer differs only in bold and strikeOut, so only the style field changes, from
  // 268 to 4.
  EXPECT_EQ(Value(button, QStringLiteral("font")), QStringLiteral("Arial|10|4"));
}

}  // namespace
}  // namespace bxw::test
