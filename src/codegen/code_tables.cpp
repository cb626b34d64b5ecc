// SPDX-License-Identifier: GPL-3.0-or-later
// Concatenations below build each piece in one allocation.
#define QT_USE_QSTRINGBUILDER
#include "codegen/code_tables.h"

#include <algorithm>

#include "model/value_text.h"
#include "schema/catalogue.h"

namespace bxw {

namespace {

const QString kName = QStringLiteral("name");

// "[inner]" cut or padded to 16 characters, written in place.
QString Tag(const QString& inner) {
  // For "ab" the result is "[ab]" and twelve spaces; an inner text of 15 characters or more keeps
  // its first 15 after "[" and gets no closing bracket.
  constexpr qsizetype kWidth = 16;
  QString tag(kWidth, QLatin1Char(' '));
  char16_t* d = reinterpret_cast<char16_t*>(tag.data());
  const QStringView view(inner);
  const qsizetype n = std::min(view.size(), kWidth - 1);
  d[0] = u'[';
  for (qsizetype i = 0; i < n; ++i) d[i + 1] = view[i].unicode();
  if (n + 1 < kWidth) d[n + 1] = u']';
  return tag;
}

// value.toLower() == "yes" without the lower-cased copy: no character beyond ASCII lower-cases
// to y, e or s.
bool IsYes(const QString& value) {
  if (value.size() != 3) return false;
  const char16_t* c = QStringView(value).utf16();
  // OR-ing 0x20 maps only 'Y', 'E' and 'S' onto 'y', 'e' and 's', so "YeS" passes and no other
  // character does.
  return (c[0] | 0x20) == u'y' && (c[1] | 0x20) == u'e' && (c[2] | 0x20) == u's';
}

// Answers the letter written after a backslash for the seven control characters, the quote and the
// backslash; 0 keeps the character as it is, including other control characters.
char16_t EscapeOf(char16_t c) {
  switch (c) {
    case 7:
      return u'a';
    case 8:
      return u'b';
    case 9:
      return u't';
    case 10:
      return u'n';
    case 11:
      return u'v';
    case 12:
      return u'f';
    case 13:
      return u'r';
    case '"':
      return u'"';
    case '\\':
      return u'\\';
    default:
      return 0;
  }
}

}  // namespace

QString EscapePureBasicString(const QString& text) {
  // Measured first, then written through a pointer into a string of the exact size; a text
  // without anything to escape is shared as it is.
  const QStringView all(text);
  const char16_t* data = all.utf16();
  qsizetype escapes = 0;
  for (qsizetype i = 0; i < all.size(); ++i) escapes += EscapeOf(data[i]) != 0;
  // Implicit sharing hands back the caller's string without a copy.
  if (escapes == 0) return text;
  // One extra character per escape: a"b, with one escape, becomes the four characters a\"b.
  QString out(all.size() + escapes, Qt::Uninitialized);
  char16_t* o = reinterpret_cast<char16_t*>(out.data());
  for (qsizetype i = 0; i < all.size(); ++i) {
    const char16_t escape = EscapeOf(data[i]);
    if (escape) {
      *o++ = u'\\';
      *o++ = escape;
    } else {
      *o++ = data[i];
    }
  }
  return out;
}

// Repeated attributes of the same object keep their state (entered_, the cached line list); a
// different object, compared by address, starts afresh.
void CodeTableCollector::Begin(const QString& windowKey, const DesignObject& object) {
  if (&object == object_) return;
  object_ = &object;
  windowKey_ = windowKey;
  name_ = GetAttribute(object, kName);
  // Cleared because the new object may belong to another window.
  lines_ = nullptr;
  entered_ = false;
}

QStringList& CodeTableCollector::Lines() {
  // The window's line list is looked up once per object and reused for each later line.
  if (!lines_) lines_ = &tables_.CodeLines[windowKey_];
  return *lines_;
}

// Entering the same name twice changes nothing, so once is enough.
void CodeTableCollector::EnterVariable() {
  // entered_ is reset by Begin, so each object is entered at most once per run of its attributes.
  if (entered_) return;
  tables_.GadgetVariables[windowKey_].insert(name_, name_);
  entered_ = true;
}

// A yes value in any letter case names the handler after the object, tagged with its class: a
// gadget named btnOk gets "ecb_btnOk()". Any other value is the handler's own name, "onClick"
// giving "ecb_onClick()", tagged "[array]".
void CodeTableCollector::AddCallback(const QString& value) {
  EventCallback record;
  if (IsYes(value)) {
    record.callback = QStringLiteral("ecb_") + name_ + QStringLiteral("()");
    record.tag = Tag(object_->cls);
  } else {
    record.callback = QStringLiteral("ecb_") + value + QStringLiteral("()");
    record.tag = Tag(QStringLiteral("array"));
  }
  record.windowKey = windowKey_;
  record.objectKey = object_->key;
  record.objectName = name_;
  record.objectClass = object_->cls;
  tables_.EventCallbacks[windowKey_].push_back(std::move(record));
  EnterVariable();
}

void CodeTableCollector::AddFont(const QString& value) {
  // Fonts are shared by their whole value text, so an identical value reuses the earlier font
  // name.
  auto it = tables_.FontTable.find(value);
  if (it == tables_.FontTable.end()) {
    const QStringList fields = value.split(QLatin1Char('|'));
    ExportFont font;
    // Names count from Font64 by the fonts already known: the third distinct value becomes Font66.
    // Fields are face|size|style.
    font.fontName = QStringLiteral("Font") + QString::number(64 + tables_.FontTable.size());
    font.face = fields.value(0);
    font.size = static_cast<int>(ValueOfText(fields.value(1)));
    font.style = static_cast<int>(ValueOfText(fields.value(2)));
    it = tables_.FontTable.insert(value, font);
  }
  const QString f = it->fontName;
  // The document's font becomes the default for all gadgets and names no gadget, so no variable is
  // entered.
  if (windowKey_ == kDocumentWindowKey) {
    Lines().append(QStringLiteral("; Default UI font"));
    Lines().append(QStringLiteral("If IsFont(") + f +
                   QStringLiteral(") : SetGadgetFont(#PB_Default, FontID(") + f +
                   QStringLiteral(")) : EndIf"));
    return;
  }
  Lines().append(QStringLiteral("If IsFont(") + f + QStringLiteral(") : SetGadgetFont(") + name_ +
                 QStringLiteral(", FontID(") + f + QStringLiteral(")) : EndIf"));
  EnterVariable();
}

void CodeTableCollector::Divert(const QString& windowKey, const DesignObject& object,
                                const QString& attribute, const QString& value) {
  Begin(windowKey, object);
  const schema::AttributeEntry* entry = schema::FindAttribute(attribute);
  // An attribute the schema does not know is treated as None and adds nothing.
  switch (entry ? entry->source : schema::SourceUse::None) {
    case schema::SourceUse::Callback:
      AddCallback(value);
      break;
    case schema::SourceUse::Variable:
      EnterVariable();
      break;
    case schema::SourceUse::FrontColour:
    case schema::SourceUse::BackColour: {
      // entry is not null here: a null entry was sent to None.
      const bool front = entry->source == schema::SourceUse::FrontColour;
      Lines().append(
          QStringLiteral("SetGadgetColor(") + name_ + QStringLiteral(", ") +
          (front ? QLatin1String("#PB_Gadget_FrontColor") : QLatin1String("#PB_Gadget_BackColor")) +
          QStringLiteral(", ") + value + QLatin1Char(')'));
      // Each colour is recorded every time it is used, repeats included.
      tables_.ColourValues.append(value);
      EnterVariable();
      break;
    }
    case schema::SourceUse::Tooltip:
      // The tooltip text is escaped because it is placed inside a ~"..." literal.
      Lines().append(QStringLiteral("GadgetToolTip(") + name_ + QStringLiteral(", ~\"") +
                     EscapePureBasicString(value) + QStringLiteral("\")"));
      EnterVariable();
      break;
    case schema::SourceUse::Font:
      AddFont(value);
      break;
    case schema::SourceUse::None:
      break;
  }
}

}  // namespace bxw
