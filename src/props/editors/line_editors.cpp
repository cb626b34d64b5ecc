// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>

#include "model/names.h"
#include "model/value_text.h"
#include "platform/xml_document.h"
#include "props/editors/editor_parts.h"

namespace bxw::editors {
namespace {

// QLineEdit::textEdited fires on user typing and not on setText. So the setText in Show does not
// report back.
class LineEditor : public ValueEditor {
public:
  QWidget* Create(QWidget* parent, const Report& report) override {
    auto* line = new QLineEdit(parent);
    // A read-only line has no connection, so it never reports an event.
    if (ReadOnly())
      line->setReadOnly(true);
    else
      QObject::connect(line, &QLineEdit::textEdited, line,
                       [report, line] { report(line, PropertyEvent::Change, true); });
    control_ = line;
    return line;
  }
  // The value is shown as it is, with no reformatting.
  void Show(const EditorContext&, const QString& value) override { Line()->setText(value); }

protected:
  virtual bool ReadOnly() const { return false; }
  QLineEdit* Line() const { return static_cast<QLineEdit*>(control_); }
};

class TextEditor : public LineEditor {
public:
  EditorKind Kind() const override { return EditorKind::Text; }
  // The text is refused when the dialog format cannot hold it. Otherwise it is stored after 1000
  // ms, so the preview does not rebuild at every key.
  EditResult Read(const EditorContext&, PropertyEvent type) override {
    if (type != PropertyEvent::Change) return {};
    const QString v = Line()->text();
    if (!IsXmlText(v)) return EditResult::Refused(OnlyDialogText());
    return EditResult::Store(v, 1000);
  }
  // On Return, the stored value is shown after 1 ms instead of waiting out the typing delay.
  int OnReturn() const override { return 1; }
};

// An attribute the class does not know, edited as text; its row stores it as kept.
class KeptEditor final : public TextEditor {};

// Spaces are stripped before the check. A lone "-" counts as empty rather than refused.
class NumberEditor final : public LineEditor {
public:
  EditorKind Kind() const override { return EditorKind::Number; }
  EditResult Read(const EditorContext&, PropertyEvent type) override {
    if (type != PropertyEvent::Change) return {};
    QString v = StripSpaces(Line()->text());
    if (v == QLatin1String("-")) v.clear();
    // An empty value clears the attribute. A whole number is stored after 1000 ms.
    if (v.isEmpty() || IsIntegerText(v)) return EditResult::Store(v, 1000);
    return EditResult::Refused(OnlyNumbersText());
  }
  int OnReturn() const override { return 1; }
};

// Facts about the object and attributes the panel cannot edit: shown, never changed.
class ReadOnlyEditor final : public LineEditor {
public:
  // The kind is kept as given, because one class stands for every read-only kind.
  explicit ReadOnlyEditor(EditorKind kind) : kind_(kind) {}
  EditorKind Kind() const override { return kind_; }
  // This always returns Nothing, so no action ever changes the design.
  EditResult Read(const EditorContext&, PropertyEvent) override { return {}; }

private:
  bool ReadOnly() const override { return true; }
  EditorKind kind_;
};

}  // namespace

// Factories for the line editors. The kept editor behaves exactly like the text editor.
std::unique_ptr<ValueEditor> MakeTextEditor() {
  return std::make_unique<TextEditor>();
}
std::unique_ptr<ValueEditor> MakeKeptEditor() {
  return std::make_unique<KeptEditor>();
}
std::unique_ptr<ValueEditor> MakeNumberEditor() {
  return std::make_unique<NumberEditor>();
}
std::unique_ptr<ValueEditor> MakeReadOnlyEditor(EditorKind kind) {
  return std::make_unique<ReadOnlyEditor>(kind);
}

}  // namespace bxw::editors
