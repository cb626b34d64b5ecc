// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include "platform/requesters.h"

class QWidget;

namespace bxw {

// A message of more lines than this shows its list in a scrolling box below its first part.
inline constexpr int kLongMessageLines = 16;
struct LongMessage {
  QString head;   // the text shown as the message: all of it when it is short
  QString lines;  // the list for the scrolling box; empty when the text is short
};
LongMessage SplitLongMessage(const QString& text);

// The real dialogs. The parent is looked up at call time so requesters stay above the designer.
class QtRequesters final : public Requesters {
public:
  explicit QtRequesters(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  bool AskYesNo(const QString& title, const QString& text, MessageIcon icon) override;
  bool AskYesNoDefaultNo(const QString& title, const QString& text, MessageIcon icon) override;
  void Message(const QString& title, const QString& text, MessageIcon icon) override;
  FileAnswer OpenFile(const FileRequest& request) override;
  FileAnswer SaveFile(const FileRequest& request) override;
  std::optional<FontChoice> ChooseFont(const FontChoice& initial) override;
  int ChooseColour(int initial) override;

private:
  QWidget* parent_;
};

}  // namespace bxw
