// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <memory>

#include "model/class_schema.h"
#include "model/design_edit.h"
#include "panel_fixture.h"
#include "platform/requesters.h"
#include "props/editors/value_editor.h"

namespace bxw::test {
namespace {

// The editors alone, through their interface: a value typed or picked is read back as a value
// to store or a refusal with its reason, and a refusal shows the stored value again.
class ValueEditorTest : public ::testing::Test {
protected:
  // design.Add returns the window's key. parent is owned by the fixture and is the parent for
  // every control an editor creates.
  void SetUp() override {
    win = design.Add(QStringLiteral("dialogs"), QStringLiteral("window"));
    parent = std::make_unique<QWidget>();
  }
  // Creates the editor of the attribute for an object of the window.
  std::unique_ptr<ValueEditor> Make(const RowId& id) {
    // The kind of editor is chosen from the row id alone. The event callback does nothing, because
    // the tests call Read themselves.
    auto e = MakeValueEditor(PropertiesPanel::EditorKindOf(id), id);
    e->Create(parent.get(), [](QWidget*, PropertyEvent, bool) {});
    return e;
  }
  // Find's result is dereferenced without a check, so the window key must exist in the design
  // tree.
  EditorContext Context(const RowId& id, const QString& stored) {
    return EditorContext{*design.Tree().Find(win), schema, requesters, id, stored};
  }
  // Attribute rows leave the third RowId part empty; flag rows put the name of the attribute they
  // edit there.
  static RowId Attr(const char* name) {
    return RowId{RowId::Source::Attribute, QString::fromLatin1(name), {}};
  }
  // Text is set directly, without key events, so nothing is checked until Read is called.
  static void Type(QWidget* control, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(control)) line->setText(text);
    if (auto* combo = qobject_cast<QComboBox*>(control)) combo->setEditText(text);
  }

  DesignEditor design;
  ClassSchema schema;
  ScriptedRequesters requesters;
  std::unique_ptr<QWidget> parent;
  QString win;
};

// Each case builds a new editor that shows "7" both as the stored value and as the shown value.
// The case then types text and reads a Change. The text is either stored with its delay or refused
// with a reason that starts with "Only ".
TEST_F(ValueEditorTest, TypedValuesAreStoredOrRefusedWithTheirReason) {
  const QString onlyNumbers = QStringLiteral("Only whole numbers are accepted here.");
  struct Case {
    const char* attribute;
    QString typed;
    bool stored;
    QString valueOrWhy;
    int delay = 0;
  } cases[] = {
      {"text", QStringLiteral("Hello"), true, QStringLiteral("Hello"), 1000},
      {"text", QStringLiteral("a") + QChar(1), false,
       QStringLiteral("Only text that a dialog file can hold is accepted here: no control "
                      "characters.")},
      {"width", QStringLiteral(" 12 "), true, QStringLiteral("12"), 1000},
      {"width", QStringLiteral("-"), true, QString(), 1000},
      {"width", QStringLiteral("12px"), false, onlyNumbers},
      {"minwidth", QStringLiteral("34"), true, QStringLiteral("34"), 1000},
      {"minwidth", QStringLiteral("abc"), false, QString()},  // reason names the words
      {"onevent", QStringLiteral("OnClick_2"), true, QStringLiteral("OnClick_2"), 1000},
      {"onevent", QStringLiteral("2nd"), false,
       QStringLiteral("Only a procedure name is accepted here: letters, digits and _, not "
                      "starting with a digit.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attribute) + " <- " + c.typed.toStdString());
    const RowId id = Attr(c.attribute);
    auto editor = Make(id);
    const EditorContext ctx = Context(id, QStringLiteral("7"));
    editor->Show(ctx, QStringLiteral("7"));
    Type(editor->Control(), c.typed);
    // Focus alone yields Nothing even when the text has changed, so only a Change reads the field.
    EXPECT_EQ(editor->Read(ctx, PropertyEvent::FocusGained).kind, EditResult::Kind::Nothing);
    const EditResult r = editor->Read(ctx, PropertyEvent::Change);
    if (c.stored) {
      ASSERT_EQ(r.kind, EditResult::Kind::Store);
      EXPECT_EQ(r.value, c.valueOrWhy);
      EXPECT_EQ(r.delayMs, c.delay);
    } else {
      ASSERT_EQ(r.kind, EditResult::Kind::Refuse);
      if (!c.valueOrWhy.isEmpty()) EXPECT_EQ(r.why, c.valueOrWhy);
      EXPECT_TRUE(r.why.startsWith(QStringLiteral("Only "))) << r.why.toStdString();
      // After a refusal, ShowRefused puts the stored "7" back into the line edit or the combo box.
      editor->ShowRefused(ctx);
      QString shown;
      if (auto* line = qobject_cast<QLineEdit*>(editor->Control())) shown = line->text();
      if (auto* combo = qobject_cast<QComboBox*>(editor->Control())) shown = combo->currentText();
      EXPECT_EQ(shown, QStringLiteral("7"));
    }
  }
}

// A flag row reads the whole set with its constant put in or taken out, and says so when the
// dialog runtime refuses the constant.
TEST_F(ValueEditorTest, FlagRowsEditTheWholeSet) {
  struct Case {
    const char* flag;
    const char* stored;
    bool tick;
    const char* expected;
    bool refusedByRuntime;
  } cases[] = {
      {"#PB_Window_SizeGadget", "", true, "#PB_Window_SizeGadget", false},
      {"#PB_Window_SizeGadget", "#PB_Window_SystemMenu", true,
       "#PB_Window_SystemMenu|#PB_Window_SizeGadget", false},
      {"#PB_Window_SizeGadget", "#PB_Window_SizeGadget | #PB_Window_SystemMenu", false,
       "#PB_Window_SystemMenu", false},
      {"#PB_Window_Maximize", "", true, "#PB_Window_Maximize", true},
  };
  // The context holds the whole stored set, while Show receives the row's own yes/no as the
  // opposite of the tick about to be made. Reading the click returns the whole rewritten set, for
  // example "A | B" with A unticked becomes "B", and a notice only for a constant the runtime
  // refuses.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    const RowId id{RowId::Source::Flag, QString::fromLatin1(c.flag), QStringLiteral("flags")};
    auto editor = Make(id);
    const EditorContext ctx = Context(id, QString::fromLatin1(c.stored));
    editor->Show(ctx, c.tick ? QStringLiteral("no") : QStringLiteral("yes"));
    auto* box = qobject_cast<QCheckBox*>(editor->Control());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QString::fromLatin1(c.flag));
    box->setChecked(c.tick);
    const EditResult r = editor->Read(ctx, PropertyEvent::LeftClick);
    ASSERT_EQ(r.kind, EditResult::Kind::Store);
    EXPECT_EQ(r.value, QString::fromLatin1(c.expected));
    EXPECT_EQ(r.notice.isEmpty(), !c.refusedByRuntime) << r.notice.toStdString();
  }
}

// A picker stores what the requester answers; cancelling or a right click clears the value.
TEST_F(ValueEditorTest, ColourPickerStoresTheAnswerAndClearsOnCancel) {
  const RowId id = Attr("backcolor");
  auto editor = Make(id);
  ASSERT_NE(qobject_cast<QListWidget*>(editor->Control()), nullptr);
  const EditorContext ctx = Context(id, QStringLiteral("$FF"));
  // The answers are consumed in order, and a right click must consume none of them, which is why
  // the requester is asked twice in all.
  requesters.colourAnswers = {0x00A0B0, -1};
  EditResult r = editor->Read(ctx, PropertyEvent::LeftClick);
  ASSERT_EQ(r.kind, EditResult::Kind::Store);
  // 0x00A0B0 is written in hex without leading zeros, as "$A0B0".
  EXPECT_EQ(r.value, QStringLiteral("$A0B0"));
  r = editor->Read(ctx, PropertyEvent::LeftClick);
  ASSERT_EQ(r.kind, EditResult::Kind::Store);
  EXPECT_EQ(r.value, QString());
  r = editor->Read(ctx, PropertyEvent::RightClick);
  ASSERT_EQ(r.kind, EditResult::Kind::Store);
  EXPECT_EQ(r.value, QString());
  EXPECT_EQ(requesters.Count(QStringLiteral("colour")), 2);
}

// A refused text in a kept row shows the kept value again, not an empty row.
TEST_F(PanelTest, RefusedTextInAKeptRowShowsTheKeptValueAgain) {
  // The comment is stored as a kept attribute, so the panel shows it under the row name
  // "kept:comment".
  const QString box = Add(win, QStringLiteral("vbox"));
  SetAttributeEdit e;
  e.key = box;
  e.name = QStringLiteral("comment");
  e.value = QStringLiteral("Main column");
  e.kept = true;
  ASSERT_TRUE(editor.Apply(std::move(e)).changed);
  Show(box);
  QLineEdit* comment = Editor<QLineEdit>(QStringLiteral("kept:comment"));
  ASSERT_NE(comment, nullptr);
  comment->setFocus();
  // The control character is refused, so the field goes back to the kept value, the model keeps it
  // unchanged and the panel reports that it is showing a refusal.
  comment->insert(QString(QChar(1)));
  EXPECT_EQ(comment->text(), QStringLiteral("Main column"));
  EXPECT_EQ(FindKeptAttribute(Obj(box), QStringLiteral("comment"))->value,
            QStringLiteral("Main column"));
  EXPECT_TRUE(panel->ShowsRefusal());
}

}  // namespace
}  // namespace bxw::test
