// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

#include "model/names.h"
#include "model/value_text.h"
#include "platform/value_forms.h"
#include "platform/widgets/qt_values.h"
#include "platform/xml_document.h"
#include "props/editors/value_editor.h"

namespace bxw {
namespace {

QString HelpOf(const QString& attribute) {
  const schema::AttributeEntry* a = schema::FindAttribute(attribute);
  return a ? QString::fromLatin1(a->help) : QString();
}

QString StripSpaces(const QString& text) {
  qsizetype b = 0, e = text.size();
  while (b < e && text[b] == QLatin1Char(' ')) ++b;
  while (e > b && text[e - 1] == QLatin1Char(' ')) --e;
  return text.mid(b, e - b);
}

// An editable drop-down whose text equals an entry but whose current index points elsewhere
// reports that entry as picked when editing finishes (focus out); keeping the index in step
// means a text shown by code never comes back as a user's pick.
void SetComboText(QComboBox* combo, const QString& text) {
  const int i = combo->findText(text);
  if (i >= 0) combo->setCurrentIndex(i);
  if (combo->isEditable())
    combo->setEditText(text);
  else if (i < 0)
    combo->setCurrentIndex(-1);
}

void SetBackground(QWidget* w, const QColor* colour) {
  if (!colour) {
    w->setPalette(QPalette());  // back to what the widget inherits
    return;
  }
  QPalette p = w->palette();
  p.setColor(QPalette::Base, *colour);
  w->setPalette(p);
}

void ShowSingleItem(QListWidget* list, const QString& text) {
  list->clear();
  list->addItem(text);
}

const QString kOnlyNumbers = QStringLiteral("Only whole numbers are accepted here.");

// ---- check boxes -------------------------------------------------------------------------------

class CheckEditor : public ValueEditor {
public:
  QWidget* Create(QWidget* parent, const Report& report) override {
    auto* box = new QCheckBox(parent);
    QObject::connect(box, &QCheckBox::clicked, box,
                     [report, box] { report(box, PropertyEvent::LeftClick, false); });
    control_ = box;
    return box;
  }

protected:
  QCheckBox* Box() const { return static_cast<QCheckBox*>(control_); }
};

class YesNoEditor final : public CheckEditor {
public:
  EditorKind Kind() const override { return EditorKind::YesNo; }
  void Show(const EditorContext& c, const QString& value) override {
    Box()->setChecked(value.toLower() == QLatin1String("yes"));
    Box()->setToolTip(HelpOf(c.id.name));
  }
  EditResult Read(const EditorContext&, PropertyEvent type) override {
    if (type != PropertyEvent::LeftClick) return {};
    return EditResult::Store(Box()->isChecked() ? QStringLiteral("yes") : QStringLiteral("no"), 1);
  }
};

// One constant of a flag set; the value read is the whole set with the constant put in or out.
class FlagEditor final : public CheckEditor {
public:
  EditorKind Kind() const override { return EditorKind::Flag; }
  void Show(const EditorContext& c, const QString& value) override {
    Box()->setChecked(value.toLower() == QLatin1String("yes"));
    Box()->setText(c.id.name);
    Box()->setToolTip(c.id.name);
  }
  void ShowRefused(const EditorContext&) override {}
  EditResult Read(const EditorContext& c, PropertyEvent type) override {
    if (type != PropertyEvent::LeftClick) return {};
    const QString& a = c.id.name;
    QString flags = QString(c.stored).remove(QLatin1Char(' ')) + QLatin1Char('|');
    const QString token = a + QLatin1Char('|');
    const bool present = flags.contains(token, Qt::CaseInsensitive);
    const bool ticked = Box()->isChecked();
    if (ticked && !present) flags += QLatin1Char('|') + a;
    if (!ticked && present) flags.replace(token, QString(), Qt::CaseInsensitive);
    flags.replace(QStringLiteral("||"), QStringLiteral("|"));
    qsizetype b = 0, e = flags.size();
    while (b < e && flags[b] == QLatin1Char('|')) ++b;
    while (e > b && flags[e - 1] == QLatin1Char('|')) --e;
    EditResult r = EditResult::Store(flags.mid(b, e - b), 1);
    // Ticking a flag the runtime refuses must not pass unremarked: the preview will fail.
    if (ticked) {
      const schema::ClassEntry* cls = schema::FindClass(c.object.cls);
      const schema::FlagEntry* f = cls ? schema::FindFlag(*cls, a) : nullptr;
      if (f && !f->runtime)
        r.notice = schema::RefusedFlagMessage(c.object.cls, QString::fromLatin1(f->name));
    }
    return r;
  }
};

// ---- line edits --------------------------------------------------------------------------------

class LineEditor : public ValueEditor {
public:
  QWidget* Create(QWidget* parent, const Report& report) override {
    auto* line = new QLineEdit(parent);
    if (ReadOnly())
      line->setReadOnly(true);
    else
      QObject::connect(line, &QLineEdit::textEdited, line,
                       [report, line] { report(line, PropertyEvent::Change, true); });
    control_ = line;
    return line;
  }
  void Show(const EditorContext&, const QString& value) override { Line()->setText(value); }

protected:
  virtual bool ReadOnly() const { return false; }
  QLineEdit* Line() const { return static_cast<QLineEdit*>(control_); }
};

class TextEditor : public LineEditor {
public:
  EditorKind Kind() const override { return EditorKind::Text; }
  EditResult Read(const EditorContext&, PropertyEvent type) override {
    if (type != PropertyEvent::Change) return {};
    const QString v = Line()->text();
    if (!IsXmlText(v))
      return EditResult::Refused(
          QStringLiteral("Only text that a dialog file can hold is accepted here: no "
                         "control characters."));
    return EditResult::Store(v, 1000);
  }
  int OnReturn() const override { return 1; }
};

// An attribute the class does not know, edited as text; its row stores it as kept.
class KeptEditor final : public TextEditor {};

class NumberEditor final : public LineEditor {
public:
  EditorKind Kind() const override { return EditorKind::Number; }
  EditResult Read(const EditorContext&, PropertyEvent type) override {
    if (type != PropertyEvent::Change) return {};
    QString v = StripSpaces(Line()->text());
    if (v == QLatin1String("-")) v.clear();
    if (v.isEmpty() || IsIntegerText(v)) return EditResult::Store(v, 1000);
    return EditResult::Refused(kOnlyNumbers);
  }
  int OnReturn() const override { return 1; }
};

// Facts about the object and attributes the panel cannot edit: shown, never changed.
class ReadOnlyEditor final : public LineEditor {
public:
  explicit ReadOnlyEditor(EditorKind kind) : kind_(kind) {}
  EditorKind Kind() const override { return kind_; }
  EditResult Read(const EditorContext&, PropertyEvent) override { return {}; }

private:
  bool ReadOnly() const override { return true; }
  EditorKind kind_;
};

// ---- drop-downs --------------------------------------------------------------------------------

class ComboEditor : public ValueEditor {
public:
  QWidget* Create(QWidget* parent, const Report& report) override {
    auto* combo = new QComboBox(parent);
    if (Editable()) {
      combo->setEditable(true);
      // Typed text is judged as typed: no completion filling in a suggestion, no list growth.
      combo->setCompleter(nullptr);
      combo->setInsertPolicy(QComboBox::NoInsert);
      QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                       [report, combo] { report(combo, PropertyEvent::Change, true); });
    }
    QObject::connect(combo, &QComboBox::activated, combo,
                     [report, combo] { report(combo, PropertyEvent::Change, false); });
    control_ = combo;
    return combo;
  }
  void Show(const EditorContext& c, const QString& value) override {
    QStringList entries{QString()};
    entries << c.schema.SuggestedValues(c.object.cls, c.id.name);
    entries << Generated(c);
    Combo()->clear();
    Combo()->addItems(entries);
    SetComboText(Combo(), value);
  }
  void ShowRefused(const EditorContext& c) override { SetComboText(Combo(), c.stored); }

protected:
  virtual bool Editable() const { return true; }
  virtual QStringList Generated(const EditorContext&) const { return {}; }
  QComboBox* Combo() const { return static_cast<QComboBox*>(control_); }
};

class ChoiceEditor final : public ComboEditor {
public:
  EditorKind Kind() const override { return EditorKind::Choice; }
  EditResult Read(const EditorContext&, PropertyEvent type) override {
    if (type != PropertyEvent::Change) return {};
    const QString v = Combo()->currentText();
    if (!IsXmlText(v))
      return EditResult::Refused(
          QStringLiteral("Only text that a dialog file can hold is accepted here: no "
                         "control characters."));
    return EditResult::Store(v, 1);
  }

private:
  bool Editable() const override { return false; }
  // Expand choices name the children (boxes) or the columns and rows (grids) one by one.
  QStringList Generated(const EditorContext& c) const override {
    const DesignObject& o = c.object;
    const QString& name = c.id.name;
    qint64 count = -1;
    const bool box = o.cls == QLatin1String("hbox") || o.cls == QLatin1String("vbox");
    const bool grid = o.cls == QLatin1String("gridbox");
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
  EditResult Read(const EditorContext& c, PropertyEvent type) override {
    if (type != PropertyEvent::Change) return {};
    QString v = Combo()->currentText();
    if (v == QLatin1String("-")) v.clear();
    if (v.isEmpty() || IsIntegerText(v)) return EditResult::Store(v, 1000);
    if (c.schema.IsSuggestedValue(c.object.cls, c.id.name, v)) return EditResult::Store(v, 1);
    QStringList words;
    for (const QString& w : c.schema.SuggestedValues(c.object.cls, c.id.name))
      words << QLatin1Char('\'') + w + QLatin1Char('\'');
    return EditResult::Refused(words.isEmpty() ? kOnlyNumbers
                                               : QStringLiteral("Only whole numbers or ") +
                                                     words.join(QStringLiteral(", ")) +
                                                     QStringLiteral(" are accepted here."));
  }
};

// ---- pickers -----------------------------------------------------------------------------------

// A one-item list: a left click (or Return) opens the requester, a right click clears the value.
// Clicks are reported by the panel, which watches the list's viewport.
class PickerEditor : public ValueEditor {
public:
  EditorKind Kind() const override { return EditorKind::Picker; }
  QWidget* Create(QWidget* parent, const Report&) override {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    control_ = list;
    return list;
  }
  void Show(const EditorContext& c, const QString& value) override {
    List()->setToolTip(HelpOf(c.id.name));
    ShowPicked(value);
  }
  void ShowRefused(const EditorContext&) override {}
  EditResult Read(const EditorContext& c, PropertyEvent type) override {
    if (type == PropertyEvent::RightClick) {
      ShowPicked(QString());
      return EditResult::Store(QString(), 1);
    }
    if (type != PropertyEvent::LeftClick) return {};
    const QString v = Pick(c);
    ShowPicked(v);
    return EditResult::Store(v, 1);
  }
  bool OpensOnReturn() const override { return true; }

protected:
  virtual QString Pick(const EditorContext& c) = 0;
  virtual void ShowPicked(const QString& value) = 0;
  QListWidget* List() const { return static_cast<QListWidget*>(control_); }
};

class FontEditor final : public PickerEditor {
  QString Pick(const EditorContext& c) override {
    const QStringList fields = c.stored.split(QLatin1Char('|'));
    FontChoice initial;
    initial.face = fields.value(0);
    initial.size = static_cast<int>(std::clamp<qint64>(ValueOfText(fields.value(1)), 0, 10000));
    const FontStyle style = FontStyleOfBits(ValueOfText(fields.value(2)));
    initial.bold = style.bold;
    initial.italic = style.italic;
    initial.underline = style.underline;
    initial.strikeOut = style.strikeOut;
    const std::optional<FontChoice> chosen = c.requesters.ChooseFont(initial);
    // Cancelling the requester removes the font, as the right click does.
    if (!chosen || chosen->face.isEmpty()) return QString();
    const int bits =
        FontStyleBits({chosen->bold, chosen->italic, chosen->underline, chosen->strikeOut});
    return chosen->face + QLatin1Char('|') + QString::number(chosen->size) + QLatin1Char('|') +
           QString::number(bits);
  }
  void ShowPicked(const QString& value) override { ShowSingleItem(List(), FontText(value)); }

public:
  static QString FontText(const QString& value) {
    const QStringList f = value.split(QLatin1Char('|'));
    if (value.count(QLatin1Char('|')) >= 2) return f.value(0) + QStringLiteral(", ") + f.value(1);
    return f.value(0);
  }
};

class ColourEditor final : public PickerEditor {
  QString Pick(const EditorContext& c) override {
    List()->clearSelection();
    qint64 initial = ValueOfText(c.stored);
    if (initial == -1) initial = 0;
    const int result = c.requesters.ChooseColour(static_cast<int>(initial & 0xFFFFFFFF));
    // -1 is a cancelled requester: the colour is removed.
    if (result == -1) return QString();
    return QLatin1Char('$') + QString::number(static_cast<quint32>(result), 16).toUpper();
  }
  void ShowPicked(const QString& value) override {
    ShowSingleItem(List(), QString());
    if (value.isEmpty()) {
      SetBackground(List(), nullptr);
    } else {
      const QColor c = QColorOfPlatformColour(ValueOfText(value));
      SetBackground(List(), &c);
    }
  }
};

}  // namespace

QString FontDisplayTextOf(const QString& value) {
  return FontEditor::FontText(value);
}

std::unique_ptr<ValueEditor> MakeValueEditor(EditorKind kind, const RowId& id) {
  if (id.source == RowId::Source::Kept) return std::make_unique<KeptEditor>();
  switch (kind) {
    case EditorKind::YesNo:
      return std::make_unique<YesNoEditor>();
    case EditorKind::Flag:
      return std::make_unique<FlagEditor>();
    case EditorKind::Text:
      return std::make_unique<TextEditor>();
    case EditorKind::Number:
      return std::make_unique<NumberEditor>();
    case EditorKind::Choice:
      return std::make_unique<ChoiceEditor>();
    case EditorKind::Event:
      return std::make_unique<EventEditor>();
    case EditorKind::Size:
      return std::make_unique<SizeEditor>();
    case EditorKind::Picker:
      if (id.name == QLatin1String("font")) return std::make_unique<FontEditor>();
      return std::make_unique<ColourEditor>();
    case EditorKind::Other:
    case EditorKind::Info:
      break;
  }
  return std::make_unique<ReadOnlyEditor>(kind);
}

}  // namespace bxw
