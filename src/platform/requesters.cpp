// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/requesters.h"

namespace bxw {

// SplitPatternList turns a bar-separated pattern string into (caption, filter) pairs, and
// ScriptedRequesters answers every modal question from queues the caller fills beforehand. Each
// question is appended to asked, and file questions are also appended to fileRequests, before its
// queue is read, so a question with no answer left is still recorded. An empty queue gives the
// cautious result: false, an empty FileAnswer (which reads as cancelled), no font or -1 for the
// colour. Answers are consumed front first, one per question, and Count tallies the recorded
// questions of one kind. In SplitPatternList an odd trailing part has no partner and is dropped,
// so "A|*.a|B" yields only ("A", "*.a").
QList<QPair<QString, QString>> SplitPatternList(const QString& patterns) {
  QList<QPair<QString, QString>> out;
  const QStringList parts = patterns.split(QLatin1Char('|'));
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) out.append({parts[i], parts[i + 1]});
  return out;
}

// Unscripted questions get the cautious answer: No, cancel.
bool ScriptedRequesters::AskYesNo(const QString& title, const QString& text, MessageIcon icon) {
  asked.append({QStringLiteral("yesno"), title, text, icon});
  if (yesNoAnswers.empty()) return false;
  const bool answer = yesNoAnswers.front();
  yesNoAnswers.pop_front();
  return answer;
}

bool ScriptedRequesters::AskYesNoDefaultNo(const QString& title, const QString& text,
                                           MessageIcon icon) {
  const bool answer = AskYesNo(title, text, icon);
  // The record AskYesNo just appended is the last one in asked, so the flag lands on this question
  // even when the answer queue was empty.
  asked.back().defaultNo = true;
  return answer;
}

void ScriptedRequesters::Message(const QString& title, const QString& text, MessageIcon icon) {
  asked.append({QStringLiteral("message"), title, text, icon});
}

FileAnswer ScriptedRequesters::OpenFile(const FileRequest& request) {
  asked.append({QStringLiteral("open"), request.title, request.startPath, MessageIcon::Information});
  fileRequests.append(request);
  if (fileAnswers.empty()) return {};
  FileAnswer a = fileAnswers.front();
  fileAnswers.pop_front();
  return a;
}

FileAnswer ScriptedRequesters::SaveFile(const FileRequest& request) {
  asked.append({QStringLiteral("save"), request.title, request.startPath, MessageIcon::Information});
  fileRequests.append(request);
  if (fileAnswers.empty()) return {};
  FileAnswer a = fileAnswers.front();
  fileAnswers.pop_front();
  return a;
}

std::optional<FontChoice> ScriptedRequesters::ChooseFont(const FontChoice& initial) {
  asked.append({QStringLiteral("font"), QString(), initial.face, MessageIcon::Information});
  if (fontAnswers.empty()) return std::nullopt;
  // A queued empty optional stands for a cancelled font dialog; it is popped like a real choice,
  // so each font question still uses up exactly one entry.
  const bool chosen = fontAnswers.front().has_value();
  FontChoice choice = chosen ? *fontAnswers.front() : FontChoice{};
  fontAnswers.pop_front();
  if (!chosen) return std::nullopt;
  return choice;
}

int ScriptedRequesters::ChooseColour(int initial) {
  asked.append({QStringLiteral("colour"), QString(), QString::number(initial),
                MessageIcon::Information});
  if (colourAnswers.empty()) return -1;
  const int a = colourAnswers.front();
  colourAnswers.pop_front();
  return a;
}

int ScriptedRequesters::Count(const QString& kind) const {
  int n = 0;
  for (const auto& a : asked) n += a.kind == kind ? 1 : 0;
  return n;
}

}  // namespace bxw
