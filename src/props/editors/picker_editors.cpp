// SPDX-License-Identifier: GPL-3.0-or-later
#include <QListWidget>
#include <algorithm>

#include "model/value_text.h"
#include "platform/value_forms.h"
#include "platform/widgets/qt_values.h"
#include "props/editors/editor_parts.h"

namespace bxw::editors {
namespace {

// A one-item list: a left click (or Return) opens the requester, a right click clears the value.
// Clicks are reported by the panel, which watches the list's viewport.
class PickerEditor : public ValueEditor {
public:
  // Both pickers report the Picker kind and differ only in Pick and ShowPicked.
  EditorKind Kind() const override { return EditorKind::Picker; }
  // The report callback is not used here. The list never selects and never scrolls, so it shows a
  // single item.
  QWidget* Create(QWidget* parent, const Report&) override {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    control_ = list;
    return list;
  }
  // The tooltip is set before the subclass shows its value.
  void Show(const EditorContext& c, const QString& value) override {
    List()->setToolTip(HelpOf(c.id.name));
    ShowPicked(value);
  }
  // This is left empty because Read never refuses.
  void ShowRefused(const EditorContext&) override {}
  // A right click stores an empty value. A left click stores whatever Pick returns. Both update
  // the display at once and use a 1 ms delay.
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
  // Return opens the requester in the same way a left click does.
  bool OpensOnReturn() const override { return true; }

protected:
  virtual QString Pick(const EditorContext& c) = 0;
  virtual void ShowPicked(const QString& value) = 0;
  QListWidget* List() const { return static_cast<QListWidget*>(control_); }
};

class FontEditor final : public PickerEditor {
  QString Pick(const EditorContext& c) override {
    // The stored value is "face|size|style bits", for example "Arial|10|256". A missing field
    // reads as an empty string.
    const QStringList fields = c.stored.split(QLatin1Char('|'));
    FontChoice initial;
    initial.face = fields.value(0);
    // The size is clamped to 0..10000 before the cast, so an oversized number cannot overflow the
    // int.
    initial.size = static_cast<int>(std::clamp<qint64>(ValueOfText(fields.value(1)), 0, 10000));
    const FontStyle style = FontStyleOfBits(ValueOfText(fields.value(2)));
    initial.bold = style.bold;
    initial.italic = style.italic;
    initial.underline = style.underline;
    initial.strikeOut = style.strikeOut;
    // The requester opens on the current font.
    const std::optional<FontChoice> chosen = c.requesters.ChooseFont(initial);
    // Cancelling the requester removes the font, as the right click does.
    if (!chosen || chosen->face.isEmpty()) return QString();
    const int bits =
        FontStyleBits({chosen->bold, chosen->italic, chosen->underline, chosen->strikeOut});
    // The result is written in the same three-field form that was parsed above.
    return chosen->face + QLatin1Char('|') + QString::number(chosen->size) + QLatin1Char('|') +
           QString::number(bits);
  }
  void ShowPicked(const QString& value) override { ShowSingleItem(List(), FontText(value)); }
};

class ColourEditor final : public PickerEditor {
  QString Pick(const EditorContext& c) override {
    List()->clearSelection();
    // A stored value that reads as -1 starts the requester at 0.
    qint64 initial = ValueOfText(c.stored);
    if (initial == -1) initial = 0;
    // Only the low 32 bits are passed to the requester as its int.
    const int result = c.requesters.ChooseColour(static_cast<int>(initial & 0xFFFFFFFF));
    // -1 is a cancelled requester: the colour is removed.
    if (result == -1) return QString();
    // The result is cast to unsigned before formatting, so it prints as hex without a sign. For
    // example, 255 becomes "$FF".
    return QLatin1Char('$') + QString::number(static_cast<quint32>(result), 16).toUpper();
  }
  void ShowPicked(const QString& value) override {
    // The item holds no text, and the colour is shown by the list's background.
    ShowSingleItem(List(), QString());
    if (value.isEmpty()) {
      // An empty value clears the background rather than showing a colour.
      SetBackground(List(), nullptr);
    } else {
      const QColor c = QColorOfPlatformColour(ValueOfText(value));
      SetBackground(List(), &c);
    }
  }
};

}  // namespace

// Factories for the two pickers. Each returns a new editor with no control until Create is called.
std::unique_ptr<ValueEditor> MakeFontEditor() {
  return std::make_unique<FontEditor>();
}
std::unique_ptr<ValueEditor> MakeColourEditor() {
  return std::make_unique<ColourEditor>();
}

}  // namespace bxw::editors
