// SPDX-License-Identifier: GPL-3.0-or-later
// The shared helpers of the editors and the choice of an editor for a row.
#include <QComboBox>
#include <QListWidget>

#include "props/editors/editor_parts.h"

namespace bxw {
namespace editors {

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

QString OnlyNumbersText() {
  return QStringLiteral("Only whole numbers are accepted here.");
}

QString OnlyDialogText() {
  return QStringLiteral(
      "Only text that a dialog file can hold is accepted here: no control characters.");
}

QString FontText(const QString& value) {
  const QStringList f = value.split(QLatin1Char('|'));
  if (value.count(QLatin1Char('|')) >= 2) return f.value(0) + QStringLiteral(", ") + f.value(1);
  return f.value(0);
}

}  // namespace editors

QString FontDisplayTextOf(const QString& value) {
  return editors::FontText(value);
}

std::unique_ptr<ValueEditor> MakeValueEditor(EditorKind kind, const RowId& id) {
  if (id.source == RowId::Source::Kept) return editors::MakeKeptEditor();
  switch (kind) {
    case EditorKind::YesNo:
      return editors::MakeYesNoEditor();
    case EditorKind::Flag:
      return editors::MakeFlagEditor();
    case EditorKind::Text:
      return editors::MakeTextEditor();
    case EditorKind::Number:
      return editors::MakeNumberEditor();
    case EditorKind::Choice:
      return editors::MakeChoiceEditor();
    case EditorKind::Event:
      return editors::MakeEventEditor();
    case EditorKind::Size:
      return editors::MakeSizeEditor();
    case EditorKind::Picker:
      if (id.name == QLatin1String("font")) return editors::MakeFontEditor();
      return editors::MakeColourEditor();
    case EditorKind::Other:
    case EditorKind::Info:
      break;
  }
  return editors::MakeReadOnlyEditor(kind);
}

}  // namespace bxw
