// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the editor classes; not for the panel.
#include <QColor>
#include <QString>
#include <memory>

#include "props/editors/value_editor.h"

// Forward declarations are enough because the helpers below take only pointers.
class QComboBox;
class QListWidget;
class QWidget;

namespace bxw::editors {

// HelpOf supplies the tooltips for the check box and picker editors. The Only…Text helpers give
// the refusal lines shared by several editors.
QString HelpOf(const QString& attribute);
QString StripSpaces(const QString& text);
void SetComboText(QComboBox* combo, const QString& text);
// SetBackground takes a pointer so that null can clear the background, which the colour picker
// does for an empty value.
void SetBackground(QWidget* w, const QColor* colour);
void ShowSingleItem(QListWidget* list, const QString& text);
QString OnlyNumbersText();
QString OnlyDialogText();
QString FontText(const QString& value);

// One factory per editor class. The read-only editor takes its kind as a parameter, since it
// serves several kinds.
std::unique_ptr<ValueEditor> MakeYesNoEditor();
std::unique_ptr<ValueEditor> MakeFlagEditor();
std::unique_ptr<ValueEditor> MakeTextEditor();
std::unique_ptr<ValueEditor> MakeKeptEditor();
std::unique_ptr<ValueEditor> MakeNumberEditor();
std::unique_ptr<ValueEditor> MakeReadOnlyEditor(EditorKind kind);
std::unique_ptr<ValueEditor> MakeChoiceEditor();
std::unique_ptr<ValueEditor> MakeEventEditor();
std::unique_ptr<ValueEditor> MakeSizeEditor();
std::unique_ptr<ValueEditor> MakeFontEditor();
std::unique_ptr<ValueEditor> MakeColourEditor();

}  // namespace bxw::editors
