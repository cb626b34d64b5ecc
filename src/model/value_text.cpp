// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/value_text.h"

namespace bxw {

qint64 ValueOfText(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  bool negative = false;
  if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  int base = 10;
  // A prefix is read after the sign, so "-$FF" gives -255.
  if (i < n && text[i] == QLatin1Char('$')) {
    base = 16;
    ++i;
  } else if (i < n && text[i] == QLatin1Char('%')) {
    base = 2;
    ++i;
  }
  // Unsigned arithmetic wraps without undefined behaviour on absurdly long inputs.
  quint64 value = 0;
  for (; i < n; ++i) {
    const char16_t c = text[i].unicode();
    int digit = -1;
    // Letters are digits only in base 16. A digit at or above the base ends the number, so "%102"
    // reads as binary "10", which is 2.
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    if (digit < 0 || digit >= base) break;
    value = value * static_cast<quint64>(base) + static_cast<quint64>(digit);
  }
  // Two's-complement negation done in unsigned arithmetic. The cast then gives the negative value.
  if (negative) value = ~value + 1;
  return static_cast<qint64>(value);
}

bool IsIntegerText(const QString& text) {
  if (text.isEmpty()) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // "-" is allowed only as the first character, so "-" alone passes and "--1" fails. "+" is
    // never accepted.
    if (c == QLatin1Char('-') && i == 0) continue;
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

bool IsIdentifierText(QStringView text) {
  if (text.isEmpty()) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    // A digit is accepted only after the first character, so "1a" fails and "a1" passes.
    if (!(letter || (i > 0 && digit))) return false;
  }
  return true;
}

bool IsNumberLiteral(const QString& text) {
  qsizetype i = 0;
  // Only "-" is allowed as a sign, never "+".
  if (text.startsWith(QLatin1Char('-'))) ++i;
  int base = 10;
  if (i < text.size() && text[i] == QLatin1Char('$')) {
    base = 16;
    ++i;
  } else if (i < text.size() && text[i] == QLatin1Char('%')) {
    base = 2;
    ++i;
  }
  // A sign or prefix with no digits after it fails: "-", "$" and "-%" are all false.
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    bool ok = false;
    if (base == 2)
      ok = c == '0' || c == '1';
    else if (base == 10)
      ok = c >= '0' && c <= '9';
    else
      ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!ok) return false;
  }
  return true;
}

}  // namespace bxw
