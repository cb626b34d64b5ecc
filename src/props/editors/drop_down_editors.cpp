// SPDX-License-Identifier: GPL-3.0-or-later
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

#include "model/names.h"
#include "model/value_text.h"
#include "platform/xml_document.h"
#include "props/editors/editor_parts.h"

namespace bxw::editors {
namespace {

// The base for drop-down editors. The list is rebuilt on each Show from an empty entry, the
// schema's suggestions and any generated items.
class ComboEditor : public ValueEditor {
public:
  QWidget* Create(QWidget* parent, const Report& report) override {
    auto* combo = new QComboBox(parent);
    if (Editable()) {
      combo->setEditable(true);
      // Typed text is judged as typed: no completion filling in a suggestion, no list growth.
      combo->setCompleter(nullptr);
      combo->setInsertPolicy(QComboBox::NoInsert);
      // textEdited fires only on user typing, and it is reported as typed.
      QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                       [report, combo] { report(combo, PropertyEvent::Change, true); });
    }
    // activated fires only when the user picks an entry, and it is reported as not typed.
    QObject::connect(combo, &QComboBox::activated, combo,
                     [report, combo] { report(combo, PropertyEvent::Change, false); });
    control_ = combo;
    return combo;
  }
  void Show(const EditorContext& c, const QString& value) override {
    // The leading empty entry lets the user pick "no value".
    QStringList entries{QString()};
    entries << c.schema.SuggestedValues(c.object.cls, c.id.name);
    entries << Generated(c);
    Combo()->clear();
    Combo()->addItems(entries);
    // The text is set after the list is rebuilt, because clear() would wipe it.
    SetComboText(Combo(), value);
  }
  // After a refusal, only the stored text is put back and the list stays as it is.
  void ShowRefused(const EditorContext& c) override { SetComboText(Combo(), c.stored); }

protected:
  virtual bool Editable() const { return true; }
  virtual QStringList Generated(const EditorContext&) const { return {}; }
  QComboBox* Combo() const { return static_cast<QComboBox*>(control_); }
};

// A pick-only list. Even so, the text is checked against what the dialog format can hold before it
// is stored with a 1 ms delay.
class ChoiceEditor final : public ComboEditor {
public:
  EditorKind Kind() const override { return EditorKind::Choice; }
  EditResult Read(const EditorContext&, PropertyEvent type) override {
    if (type != PropertyEvent::Change) return {};
    const QString v = Combo()->currentText();
    if (!IsXmlText(v)) return EditResult::Refused(OnlyDialogText());
    return EditResult::Store(v, 1);
  }

private:
  bool Editable() const override { return false; }
  // Expand choices name the children (boxes) or the columns and rows (grids) one by one.
  QStringList Generated(const EditorContext& c) const override {
    const DesignObject& o = c.object;
    const QString& name = c.id.name;
    // A count of -1 stays when no case below matches, and then the loop adds nothing.
    qint64 count = -1;
    const bool box = o.cls == QLatin1String("hbox") || o.cls == QLatin1String("vbox");
    const bool grid = o.cls == QLatin1String("gridbox");
    // For example, an hbox with three children offers item:1, item:2 and item:3 for "expand".
    if (box && name == QLatin1String("expand")) count = o.children.size();
    if (grid && name == QLatin1String("colexpand"))
      count = ValueOfText(GetAttribute(o, QStringLiteral("columns")));
    if (grid && name == QLatin1String("rowexpand")) count = o.children.size();
    // A typo such as columns="40000000" must not fill a drop-down with millions of entries.
    count = std::min<qint64>(count, kMaxGeneratedChoiceItems);
    QStringList out;
    for (qint64 i = 1; i <= count; ++i) out << QStringLiteral("item:") + QString::number(i);
    return out;
  }
};

class EventEditor final : public ComboEditor {
public:
  EditorKind Kind() const override { return EditorKind::Event; }
  EditResult Read(const EditorContext&, PropertyEvent type) override {
    if (type != PropertyEvent::Change) return {};
    const QString v = Combo()->currentText();
    // An empty value clears the event. A valid identifier is stored with a 1000 ms delay, since it
    // is usually typed.
    if (v.isEmpty() || IsIdentifierText(v)) return EditResult::Store(v, 1000);
    return EditResult::Refused(
        QStringLiteral("Only a procedure name is accepted here: letters, digits and _, "
                       "not starting with a digit."));
  }
};

// A whole number or one of the attribute's words.
class SizeEditor final : public ComboEditor {
public:
  EditorKind Kind() const override { return EditorKind::Size; }
  // The order is: a lone "-" counts as empty, then whole numbers, then the schema's words.
  EditResult Read(const EditorContext& c, PropertyEvent type) override {
    if (type != PropertyEvent::Change) return {};
    QString v = Combo()->currentText();
    if (v == QLatin1String("-")) v.clear();
    // Numbers may still be in the middle of typing, so they are stored after 1000 ms. A listed
    // word is stored after 1 ms.
    if (v.isEmpty() || IsIntegerText(v)) return EditResult::Store(v, 1000);
    if (c.schema.IsSuggestedValue(c.object.cls, c.id.name, v)) return EditResult::Store(v, 1);
    QStringList words;
    for (const QString& w : c.schema.SuggestedValues(c.object.cls, c.id.name))
      words << QLatin1Char('\'') + w + QLatin1Char('\'');
    return EditResult::Refused(words.isEmpty() ? OnlyNumbersText()
                                               : QStringLiteral("Only whole numbers or ") +
                                                     words.join(QStringLiteral(", ")) +
                                                     QStringLiteral(" are accepted here."));
  }
};

}  // namespace

// One factory per drop-down kind. Each returns a new editor with no control until Create is
// called.
std::unique_ptr<ValueEditor> MakeChoiceEditor() {
  return std::make_unique<ChoiceEditor>();
}
std::unique_ptr<ValueEditor> MakeEventEditor() {
  return std::make_unique<EventEditor>();
}
std::unique_ptr<ValueEditor> MakeSizeEditor() {
  return std::make_unique<SizeEditor>();
}

}  // namespace bxw::editors
