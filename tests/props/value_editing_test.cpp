// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QClipboard>
#include <cstring>
#include <deque>

#include "panel_fixture.h"

namespace bxw::test {
namespace {

// Fixture that adds a vbox under the window and then a button and a string inside that box; the
// three keys returned by Add are kept so tests can show, set and read those objects.
class EditingTest : public PanelTest {
protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The box is added first because the button and the string are added as its children.
    box = Add(win, QStringLiteral("vbox"));
    button = Add(box, QStringLiteral("button"));
    string = Add(box, QStringLiteral("string"));
  }
  // Focuses the editor as the user would, so that focus-driven behaviour runs too.
  template <typename W>
  W* Focused(const QString& row) {
    // Editor may give null when the shown object has no such row, so focus is only set on a real
    // control and callers can still assert on the result.
    W* w = Editor<W>(row);
    if (w) w->setFocus(Qt::MouseFocusReason);
    return w;
  }
  QString box, button, string;
};

// Keys typed one after the other; after each: stored value, shown text, scheduled delay (0: none).
struct Keystroke {
  const char* keys;
  const char* stored;
  const char* shown;
  int delay;
};

// Types each step's keys into the field and then checks the stored value through the callback, the
// field's text and the delays scheduled for that step alone. delays is a fixture vector that
// records each scheduled delay.
void TypeAndCheck(QLineEdit* line, std::initializer_list<Keystroke> steps, std::vector<int>& delays,
                  const std::function<QString()>& value) {
  for (const Keystroke& s : steps) {
    SCOPED_TRACE(s.keys);
    // Cleared per step, so a delay left over from an earlier step cannot match this one.
    delays.clear();
    // keyClicks sends one key event per character, which is why an accepted step of n characters
    // records n delays.
    QTest::keyClicks(line, QString::fromLatin1(s.keys));
    EXPECT_EQ(value(), QString::fromLatin1(s.stored));
    EXPECT_EQ(line->text(), QString::fromLatin1(s.shown));
    // One scheduling per accepted key, none for a refused one.
    if (s.delay)
      EXPECT_EQ(delays, std::vector<int>(strlen(s.keys), s.delay));
    else
      EXPECT_TRUE(delays.empty());
  }
}

// A refused key leaves both the stored value and the shown text as they were: after "12", typing
// "a" keeps "12" and schedules nothing.
TEST_F(EditingTest, NumberRowsAcceptIntegersOnly) {
  Show(button);
  auto* width = Focused<QLineEdit>(QStringLiteral("width"));
  ASSERT_NE(width, nullptr);
  auto value = [&] { return Value(button, QStringLiteral("width")); };
  TypeAndCheck(width, {{"1", "1", "1", 1000}, {"2", "12", "12", 1000}, {"a", "12", "12", 0}},
               delays, value);

  auto* height = Focused<QLineEdit>(QStringLiteral("height"));
  auto heightValue = [&] { return Value(button, QStringLiteral("height")); };
  // The row holds "30" before typing begins, so the later steps check values that replace an
  // existing one.
  Set(button, QStringLiteral("height"), QStringLiteral("30"));
  // "-" alone stores nothing yet keeps the minus on screen; then -5 is a number.
  TypeAndCheck(height, {{"-", "", "-", 1000}, {"5", "-5", "-5", 1000}}, delays, heightValue);
  // Surrounding spaces are dropped from the stored value; the field keeps what was typed.
  height->clear();
  // The trailing space in " 7 " is accepted and still schedules 1000, because the trimmed value
  // "7" is a valid number.
  TypeAndCheck(height, {{" 7", "7", " 7", 1000}, {" ", "7", " 7 ", 1000}}, delays, heightValue);
}

// Letters, spaces and "!" are all accepted here, and each key schedules the same 1000 ms delay as
// the number rows.
TEST_F(EditingTest, TextRowsStoreAnythingWithTheLongDelay) {
  Show(button);
  auto* text = Focused<QLineEdit>(QStringLiteral("text"));
  text->clear();
  TypeAndCheck(text, {{"O", "O", "O", 1000}, {"k !", "Ok !", "Ok !", 1000}}, delays,
               [&] { return Value(button, QStringLiteral("text")); });
}

// "12a" would be refused if typed. Showing it three times, with another object shown in between,
// must neither store it, copy it into the string's row nor schedule anything.
TEST_F(EditingTest, ValuesShownByCodeAreNeverStoredBack) {
  Set(button, QStringLiteral("width"), QStringLiteral("12a"));  // as imported
  Show(button);
  Show(string);
  Show(button);
  EXPECT_EQ(Editor<QLineEdit>(QStringLiteral("width"))->text(), QStringLiteral("12a"));
  EXPECT_EQ(Value(button, QStringLiteral("width")), QStringLiteral("12a"));
  EXPECT_EQ(Value(string, QStringLiteral("width")), QString());
  EXPECT_TRUE(delays.empty());
}

// The row is a combo box whose list offers an empty entry and "auto"; the shown value is either
// one of those words or an integer.
TEST_F(EditingTest, SizeRowsTakeIntegersOrSuggestedWords) {
  Show(win);
  auto* minwidth = Focused<QComboBox>(QStringLiteral("minwidth"));
  ASSERT_NE(minwidth, nullptr);
  EXPECT_EQ(Items(minwidth), (QStringList{"", "auto"}));

  // Picked from the list: a suggested value, stored at once with the short delay.
  QTest::keyClick(minwidth, Qt::Key_Down);
  // Key_Down moves from the empty entry to "auto". A pick from the list is stored with delay 1
  // rather than the 1000 used for typing.
  EXPECT_EQ(Value(win, QStringLiteral("minwidth")), QStringLiteral("auto"));
  EXPECT_EQ(delays, std::vector<int>{1});

  // Typed: letters are refused one by one, so "Auto" never gets in; numbers do.
  auto value = [&] { return Value(win, QStringLiteral("minwidth")); };
  minwidth->lineEdit()->clear();
  // After the clear, the refused "A" puts the stored "auto" back in the field. The next "-" then
  // makes "auto-", which is refused too.
  TypeAndCheck(minwidth->lineEdit(), {{"A", "auto", "auto", 0}, {"-", "auto", "auto", 0}}, delays,
               value);
  minwidth->lineEdit()->clear();
  // On an empty field, a lone "-" is accepted with nothing stored, the same as in the number rows,
  // and "2" completes "-2".
  TypeAndCheck(minwidth->lineEdit(), {{"-", "", "-", 1000}, {"2", "-2", "-2", 1000}}, delays,
               value);
  minwidth->lineEdit()->clear();
  // "50" gives two accepted keys and so {1000, 1000}; "x" would make "250x" and is refused, so
  // "250" stays.
  TypeAndCheck(minwidth->lineEdit(),
               {{"2", "2", "2", 1000}, {"50", "250", "250", 1000}, {"x", "250", "250", 0}}, delays,
               value);

  // Pasted whole: "auto" is a suggestion, "Auto" is not (letter case counts).
  const struct {
    const char* pasted;
    const char* stored;
    int delay;
  } pastes[] = {{"auto", "auto", 1}, {"Auto", "auto", 0}, {"300", "300", 1000}, {"Auto", "300", 0}};
  // selectAll makes each paste replace the whole text, so the pasted string is judged as one
  // value. The refused "Auto" leaves the previous value in place ("auto", then "300"), and a typed
  // number still gets 1000.
  for (const auto& p : pastes) {
    SCOPED_TRACE(p.pasted);
    delays.clear();
    QApplication::clipboard()->setText(QString::fromLatin1(p.pasted));
    minwidth->lineEdit()->selectAll();
    QTest::keySequence(minwidth->lineEdit(), QKeySequence::Paste);
    EXPECT_EQ(value(), QString::fromLatin1(p.stored));
    EXPECT_EQ(minwidth->currentText(), QString::fromLatin1(p.stored));
    if (p.delay)
      EXPECT_EQ(delays, std::vector<int>{p.delay});
    else
      EXPECT_TRUE(delays.empty());
  }
}

// The row takes a procedure name or the empty text. The space typed after "my_proc" is refused,
// and the field is reset to "my_proc".
TEST_F(EditingTest, EventRowsTakeIdentifiersOrNothing) {
  Show(button);
  auto* onevent = Focused<QComboBox>(QStringLiteral("onevent"));
  ASSERT_NE(onevent, nullptr);
  QLineEdit* line = onevent->lineEdit();
  auto value = [&] { return Value(button, QStringLiteral("onevent")); };
  line->clear();
  TypeAndCheck(line, {{"my_proc", "my_proc", "my_proc", 1000}, {" ", "my_proc", "my_proc", 0}},
               delays, value);

  delays.clear();
  QApplication::clipboard()->setText(QStringLiteral("my proc"));
  line->selectAll();
  // A paste is judged whole, so "my proc" is refused and nothing is scheduled.
  QTest::keySequence(line, QKeySequence::Paste);
  EXPECT_EQ(value(), QStringLiteral("my_proc"));
  EXPECT_EQ(line->text(), QStringLiteral("my_proc"));
  EXPECT_TRUE(delays.empty());

  // Clearing the field stores the empty text.
  line->selectAll();
  // Deleting is treated as typing, so the empty value gets the 1000 delay and not the delay 1 used
  // for a pick.
  QTest::keyClick(line, Qt::Key_Delete);
  EXPECT_EQ(value(), QString());
  EXPECT_EQ(delays, std::vector<int>{1000});

  // Picking the entries with the arrow keys.
  delays.clear();
  // With the field empty, Up stays on the empty entry and Down reaches "yes". Both still schedule
  // 1000, unlike the pick in the size row.
  QTest::keyClick(onevent, Qt::Key_Up);
  EXPECT_EQ(value(), QString());
  QTest::keyClick(onevent, Qt::Key_Down);
  EXPECT_EQ(value(), QStringLiteral("yes"));
  EXPECT_EQ(delays, (std::vector<int>{1000, 1000}));
}

// Down from the initial entry picks "top/left", which is stored with delay 1 like any list pick.
TEST_F(EditingTest, ChoiceRowsStoreThePick) {
  Show(box);
  auto* align = Focused<QComboBox>(QStringLiteral("align"));
  ASSERT_NE(align, nullptr);
  QTest::keyClick(align, Qt::Key_Down);
  EXPECT_EQ(Value(box, QStringLiteral("align")), QStringLiteral("top/left"));
  EXPECT_EQ(delays, std::vector<int>{1});
}

// Each click flips the stored yes/no value and schedules delay 1.
TEST_F(EditingTest, YesNoAndFlagBoxesStoreOnClick) {
  Show(button);
  auto* disabled = Editor<QCheckBox>(QStringLiteral("disabled"));
  ClickBox(disabled);
  EXPECT_EQ(Value(button, QStringLiteral("disabled")), QStringLiteral("yes"));
  ClickBox(disabled);
  EXPECT_EQ(Value(button, QStringLiteral("disabled")), QStringLiteral("no"));
  EXPECT_EQ(delays, (std::vector<int>{1, 1}));

  // The stored value has spaces around "|"; rewriting it drops them, as the first case below
  // shows.
  Set(win, QStringLiteral("flags"),
               QStringLiteral("#PB_Window_SystemMenu | #PB_Window_SizeGadget"));
  Show(win);
  const struct {
    const char* flag;
    const char* stored;
  } clicks[] = {
      {"#PB_Window_SizeGadget", "#PB_Window_SystemMenu"},
      {"#PB_Window_Tool", "#PB_Window_SystemMenu|#PB_Window_Tool"},
      {"#PB_Window_SystemMenu", "#PB_Window_Tool"},
      {"#PB_Window_Tool", ""},
      {"#PB_Window_Minimize", "#PB_Window_Minimize"},  // not confused with MinimizeGadget
      {"#PB_Window_MinimizeGadget", "#PB_Window_Minimize|#PB_Window_MinimizeGadget"},
      {"#PB_Window_Minimize", "#PB_Window_MinimizeGadget"},
  };
  // Each click puts one constant into the whole flags value or takes it out again, and constants
  // are joined with "|" without spaces. Matching uses the whole constant, so ticking
  // #PB_Window_Minimize leaves #PB_Window_MinimizeGadget alone. Removing the last constant leaves
  // "".
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.flag);
    delays.clear();
    ClickBox(Editor<QCheckBox>(QString::fromLatin1(c.flag)));
    EXPECT_EQ(Value(win, QStringLiteral("flags")), QString::fromLatin1(c.stored));
    EXPECT_EQ(delays, std::vector<int>{1});
  }

  // Mixed case in the stored value: unticking still finds the constant.
  Set(win, QStringLiteral("flags"),
               QStringLiteral("#pb_window_tool|#PB_Window_Invisible"));
  Show(win);
  // The box is ticked even though the stored case differs, so the row found "#pb_window_tool" in
  // the stored value.
  auto* tool = Editor<QCheckBox>(QStringLiteral("#PB_Window_Tool"));
  ASSERT_TRUE(tool->isChecked());
  ClickBox(tool);
  EXPECT_EQ(Value(win, QStringLiteral("flags")), QStringLiteral("#PB_Window_Invisible"));
}

// A flag the dialog runtime refuses stays offered, and its row says so when it is selected or
// ticked; a flag the runtime knows says nothing of the kind.
TEST_F(EditingTest, RefusedFlagRowsSayTheRuntimeRefusesThem) {
  const QString maximize =
      QStringLiteral("Flag not supported by the dialog runtime: window\\#PB_Window_Maximize");
  Show(win);
  auto* maxBox = Editor<QCheckBox>(QStringLiteral("#PB_Window_Maximize"));
  ASSERT_NE(maxBox, nullptr);
  // Calls the panel's handler directly with focus events, with no real focus change. Losing focus
  // puts the object's own help line back.
  panel->OnPropertyEvent(maxBox, PropertyEvent::FocusGained);
  EXPECT_EQ(help->text(), maximize);
  panel->OnPropertyEvent(maxBox, PropertyEvent::FocusLost);
  EXPECT_EQ(help->text(), QStringLiteral("window1 (window)"));

  // The refused flag is still stored next to the existing one, and the notice remains in the help
  // line after the click.
  ClickBox(maxBox);
  EXPECT_EQ(Value(win, QStringLiteral("flags")),
            QStringLiteral("#PB_Window_SystemMenu|#PB_Window_Maximize"));
  EXPECT_EQ(help->text(), maximize);
  // Ticking a flag the runtime accepts replaces the notice with empty help text.
  ClickBox(Editor<QCheckBox>(QStringLiteral("#PB_Window_Tool")));
  EXPECT_EQ(help->text(), QString());

  // Every one of these flags must exist as a checkbox row, and HiddenFiles produces the same kind
  // of notice naming its own class.
  const QString list = Add(box, QStringLiteral("explorerlist"));
  Show(list);
  for (const char* flag : {"#PB_Explorer_NoFiles", "#PB_Explorer_NoDirectoryChange"})
    EXPECT_NE(Editor<QCheckBox>(QString::fromLatin1(flag)), nullptr) << flag;
  ClickBox(Editor<QCheckBox>(QStringLiteral("#PB_Explorer_HiddenFiles")));
  EXPECT_EQ(help->text(), QStringLiteral("Flag not supported by the dialog runtime: "
                                         "explorerlist\\#PB_Explorer_HiddenFiles"));
}

// requesters.fontAnswers is a queue of scripted answers, and each click takes one. The stored
// value is name|size|number: with only the third FontChoice field true the number is 256, with
// both true it is 768.
TEST_F(EditingTest, FontPickerGoesThroughTheRequester) {
  Show(button);
  auto* font = Editor<QListWidget>(QStringLiteral("font"));
  ASSERT_NE(font, nullptr);
  requesters.fontAnswers.push_back(FontChoice{QStringLiteral("Arial"), 10, true, false});
  QTest::mouseClick(font->viewport(), Qt::LeftButton);
  EXPECT_EQ(Value(button, QStringLiteral("font")), QStringLiteral("Arial|10|256"));
  ASSERT_EQ(font->count(), 1);
  // The list shows the font as "name, size" in a single item.
  EXPECT_EQ(font->item(0)->text(), QStringLiteral("Arial, 10"));
  EXPECT_EQ(delays, std::vector<int>{1});

  // Italic too, and the requester is opened on the stored font.
  requesters.fontAnswers.push_back(FontChoice{QStringLiteral("Tahoma"), 9, true, true});
  QTest::mouseClick(font->viewport(), Qt::LeftButton);
  // The requester is opened with the stored font's name, "Arial", rather than a default.
  EXPECT_EQ(requesters.asked.last().text, QStringLiteral("Arial"));
  EXPECT_EQ(Value(button, QStringLiteral("font")), QStringLiteral("Tahoma|9|768"));

  // Cancelling removes the font.
  delays.clear();
  requesters.fontAnswers.push_back(std::nullopt);
  QTest::mouseClick(font->viewport(), Qt::LeftButton);
  // Three clicks have asked the font requester three times in all. The cancelled one empties the
  // value but keeps one empty item in the list.
  EXPECT_EQ(requesters.Count(QStringLiteral("font")), 3);
  EXPECT_EQ(Value(button, QStringLiteral("font")), QString());
  ASSERT_EQ(font->count(), 1);
  EXPECT_EQ(font->item(0)->text(), QString());
  EXPECT_EQ(delays, std::vector<int>{1});
}

// The scripted answer's low byte is the red channel, so 0x0000FF shows as QColor(255, 0, 0). The
// value is stored in hex after "$" without leading zeros, so 0x000000 becomes "$0".
TEST_F(EditingTest, ColourPickerStoresPlatformColours) {
  Show(string);
  auto* back = Editor<QListWidget>(QStringLiteral("backcolor"));
  ASSERT_NE(back, nullptr);
  const struct {
    int answer;
    const char* stored;
    QColor shown;
    const char* initialAsked;
  } cases[] = {
      {0x0000FF, "$FF", QColor(255, 0, 0), "0"},
      {0xFF0000, "$FF0000", QColor(0, 0, 255), "255"},
      {0x000000, "$0", QColor(0, 0, 0), "16711680"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    delays.clear();
    requesters.colourAnswers.push_back(c.answer);
    QTest::mouseClick(back->viewport(), Qt::LeftButton);
    // The requester is opened with the previous value in decimal: "0" at first, then 255 after
    // "$FF", then 16711680 after "$FF0000".
    EXPECT_EQ(requesters.asked.last().text, QString::fromLatin1(c.initialAsked));
    EXPECT_EQ(Value(string, QStringLiteral("backcolor")), QString::fromLatin1(c.stored));
    EXPECT_EQ(back->palette().color(QPalette::Base), c.shown);
    EXPECT_EQ(delays, std::vector<int>{1});
  }
  // Cancelled (-1): the colour is removed and the default background comes back.
  delays.clear();
  requesters.colourAnswers.push_back(-1);
  QTest::mouseClick(back->viewport(), Qt::LeftButton);
  EXPECT_EQ(Value(string, QStringLiteral("backcolor")), QString());
  // Cancelling restores the background that a new QListWidget has by default.
  EXPECT_EQ(back->palette().color(QPalette::Base), QListWidget().palette().color(QPalette::Base));
  EXPECT_EQ(delays, std::vector<int>{1});
}

// A right click empties both the font and the colour row: one empty item, the default background
// and delay 1. The requester is never opened.
TEST_F(EditingTest, RightClickClearsAPicker) {
  Set(string, QStringLiteral("font"), QStringLiteral("Arial|10|256"));
  Set(string, QStringLiteral("frontcolor"), QStringLiteral("$FF"));
  Show(string);
  const QColor plain = QListWidget().palette().color(QPalette::Base);
  for (const char* row : {"font", "frontcolor"}) {
    SCOPED_TRACE(row);
    delays.clear();
    auto* list = Editor<QListWidget>(QString::fromLatin1(row));
    QTest::mouseClick(list->viewport(), Qt::RightButton);
    EXPECT_EQ(Value(string, QString::fromLatin1(row)), QString());
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QString());
    EXPECT_EQ(list->palette().color(QPalette::Base), plain);
    EXPECT_EQ(delays, std::vector<int>{1});
  }
  EXPECT_EQ(requesters.asked.size(), 0);
}

// On focus, the panel draws one base value in [80, 180] and three offsets in [0, 24], and colours
// the label grey as base+offset per channel. With width's draws {100, 1, 2, 24}, the colour is
// (101, 102, 124). random.answers replaces the queued draws for each row.
TEST_F(EditingTest, FocusedRowGetsAGreyLabelAndItsHelpText) {
  Show(button);
  const struct {
    const char* row;
    const char* help;
    std::deque<int> draws;
    QColor grey;
  } cases[] = {
      {"width",
       "Defines 'minimum size' of a control, can be '0'",
       {100, 1, 2, 24},
       {101, 102, 124}},
      {"onevent",
       "Generate event callback (code). Can be auto-generated (yes) or custom proc. name, "
       "also several controls may bind to the same proc.",
       {80, 0, 0, 0},
       {80, 80, 80}},
      {"font", "A font used by this object (code)", {180, 24, 24, 24}, {204, 204, 204}},
      {"disabled", "Creates the object disabled", {90, 3, 2, 1}, {93, 92, 91}},
      {"#PB_Button_Left", "", {120, 0, 5, 10}, {120, 125, 130}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const QString row = QString::fromLatin1(c.row);
    QLabel* label = Label(row);
    const QColor normal = label->palette().color(QPalette::WindowText);
    random.answers = c.draws;
    random.ranges.clear();
    Focused<QWidget>(row);
    EXPECT_EQ(help->text(), QString::fromLatin1(c.help));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), c.grey);
    EXPECT_EQ(random.ranges,
              (std::vector<std::pair<int, int>>{{80, 180}, {0, 24}, {0, 24}, {0, 24}}));
    // When focus leaves the row, the help goes back to the object line and the label regains its
    // usual colour.
    Editor<QWidget>(row)->clearFocus();
    EXPECT_EQ(help->text(), QStringLiteral("button1 (button)"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), normal);
    EXPECT_TRUE(delays.empty());  // focus alone changes no value
  }
}

// Once the object has been deleted, its rows stay on screen, but typing into them or leaving them
// schedules nothing.
TEST_F(EditingTest, EventsForVanishedObjectsAndForeignControlsAreIgnored) {
  Show(button);
  QLineEdit* width = Focused<QLineEdit>(QStringLiteral("width"));
  ASSERT_TRUE(editor.Apply(DeleteEdit{button}).changed);  // deleted while its rows are on screen
  QTest::keyClicks(width, QStringLiteral("5"));
  Editor<QLineEdit>(QStringLiteral("width"))->clearFocus();
  EXPECT_TRUE(delays.empty());
  QLabel* label = Label(QStringLiteral("width"));
  // A label is not an editor control, and a null widget is not one either, so both events are
  // dropped.
  panel->OnPropertyEvent(label, PropertyEvent::Change);
  panel->OnPropertyEvent(nullptr, PropertyEvent::LeftClick);
  EXPECT_TRUE(delays.empty());
  Show(string);
  // Showing another object binds the same row to that object's key.
  EXPECT_EQ(panel->Row(QStringLiteral("width"))->objectKey, string);
}

}  // namespace
}  // namespace bxw::test
