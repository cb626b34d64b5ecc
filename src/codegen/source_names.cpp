// SPDX-License-Identifier: GPL-3.0-or-later
#include "codegen/source_names.h"
#include "platform/name_key.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace bxw {

namespace {

// PureBasic's reserved words, in lower case and sorted, so that the words of one first letter
// stand together.
// clang-format off
constexpr std::string_view kKeywords[] = {
    "align", "and", "array", "as", "break", "calldebugger", "case", "compilercase",
    "compilerdefault", "compilerelse", "compilerelseif", "compilerendif", "compilerendselect",
    "compilererror", "compilerif", "compilerselect", "compilerwarning", "continue", "data",
    "datasection", "debug", "debuglevel", "declare", "declarec", "declarecdll", "declaredll",
    "declaremodule", "default", "define", "dim", "disableasm", "disabledebugger", "disableexplicit",
    "else", "elseif", "enableasm", "enabledebugger", "enableexplicit", "end", "enddatasection",
    "enddeclaremodule", "endenumeration", "endif", "endimport", "endinterface", "endmacro",
    "endmodule", "endprocedure", "endselect", "endstructure", "endstructureunion", "endwith",
    "enumeration", "enumerationbinary", "extends", "fakereturn", "for", "foreach", "forever",
    "global", "gosub", "goto", "if", "import", "importc", "includebinary", "includefile",
    "includepath", "interface", "list", "macro", "macroexpandedcount", "map", "module", "newlist",
    "newmap", "next", "not", "or", "procedure", "procedurec", "procedurecdll", "proceduredll",
    "procedurereturn", "protected", "prototype", "prototypec", "read", "redim", "repeat", "restore",
    "return", "runtime", "select", "shared", "static", "step", "structure", "structureunion",
    "swap", "threaded", "to", "undefinemacro", "until", "unusemodule", "usemodule", "wend", "while",
    "with", "xincludefile", "xor",
};
// clang-format on
static_assert(std::is_sorted(std::begin(kKeywords), std::end(kKeywords)));

// Where the keywords of each first letter stand in the sorted list.
struct Range {
  int begin = 0;
  int end = 0;
};
// Built at compile time by walking the list backwards. The first keyword met for a letter is its
// last one, so it sets end to its index plus one, and every later one lowers begin. A letter that
// starts no keyword keeps {0, 0}, an empty range. end == 0 can mean "unset" because a set end is
// at least 1. Every keyword must start with a lower-case ASCII letter, or the index falls outside
// the array.
constexpr std::array<Range, 26> kByFirstLetter = [] {
  std::array<Range, 26> ranges{};
  const int n = static_cast<int>(std::size(kKeywords));
  for (int i = n - 1; i >= 0; --i) {
    Range& r = ranges[static_cast<size_t>(kKeywords[i][0] - 'a')];
    if (r.end == 0) r.end = i + 1;
    r.begin = i;
  }
  return ranges;
}();

// n equals the lower-case ASCII text, letter case ignored.
bool Is(QStringView n, std::string_view lower) {
  // The lengths must match first. Only ASCII A to Z are folded, so any other character must equal
  // the keyword's byte exactly: "DialogsXML" against "dialogsxml" is true, "DialogsXML$" is false.
  if (n.size() != qsizetype(lower.size())) return false;
  for (qsizetype i = 0; i < n.size(); ++i) {
    char16_t c = n[i].unicode();
    if (c >= 'A' && c <= 'Z') c += 32;
    if (c != char16_t(lower[size_t(i)])) return false;
  }
  return true;
}

bool StartsWith(QStringView n, std::string_view lower) {
  return n.size() >= qsizetype(lower.size()) && Is(n.left(qsizetype(lower.size())), lower);
}

// n is the prefix and a decimal number without leading zeros, as QString::number writes it.
bool NumberAfter(QStringView n, std::string_view prefix, qint64& number) {
  const qsizetype p = qsizetype(prefix.size());
  // At least one digit must follow the prefix, at most 12, and the first may not be 0. This keeps
  // number far below the qint64 limit and lets only the spelling QString::number writes match:
  // "Font64" with "font" gives 64, while "Font064", "Font" and "Font6a" are false.
  if (n.size() <= p || n.size() > p + 12 || !StartsWith(n, prefix) || n[p] == QLatin1Char('0'))
    return false;
  number = 0;
  for (qsizetype i = p; i < n.size(); ++i) {
    if (n[i] < QLatin1Char('0') || n[i] > QLatin1Char('9')) return false;
    number = number * 10 + (n[i].unicode() - '0');
  }
  return true;
}

}  // namespace

bool IsPureBasicKeyword(QStringView name) {
  // No keyword holds a digit or "_", and most names end in a counter.
  if (name.isEmpty() || name.back().isDigit() || name.back() == QLatin1Char('_')) return false;
  const auto fold = [](char16_t c) -> char16_t { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  const char16_t first = fold(name[0].unicode());
  // A first character outside a to z, after folding, matches no keyword and would also index
  // outside kByFirstLetter.
  if (first < 'a' || first > 'z') return false;
  // Only the keywords of the same first letter and length are compared, letter by letter.
  const Range r = kByFirstLetter[static_cast<size_t>(first - 'a')];
  for (int i = r.begin; i < r.end; ++i) {
    const std::string_view k = kKeywords[i];
    if (qsizetype(k.size()) != name.size()) continue;
    // j starts at 1 because the range already fixes the first letter. For "EndIf" the e range is
    // scanned, only five-letter keywords are compared, and "endif" matches it in letters 1 to 4.
    qsizetype j = 1;
    while (j < name.size() && fold(name[j].unicode()) == char16_t(k[size_t(j)])) ++j;
    if (j == name.size()) return true;
  }
  return false;
}

// Accepts an optional leading "-" followed only by digits; "+", blanks, an empty text and a lone
// "-" are rejected. The negative limit is one larger, so "-2147483648" passes and "2147483648"
// fails. value stops at the first digit that passes the limit, so it cannot overflow.
bool IsWholeNumberInRange(QStringView text) {
  qsizetype i = 0;
  const bool negative = !text.isEmpty() && text.front() == QLatin1Char('-');
  if (negative) ++i;
  if (i == text.size()) return false;
  const qint64 limit = negative ? qint64(2147483648) : qint64(2147483647);
  qint64 value = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > limit) return false;  // leading zeros are fine, overlong values stop here
  }
  return true;
}

QString EscapeForMessage(QStringView text) {
  // Plain characters pass unchanged: everything from U+0020 up, except the backslash, DEL and the
  // C1 controls U+007F to U+009F, and the separators U+2028 and U+2029.
  const auto plain = [](char16_t c) {
    return c >= 0x20 && c != u'\\' && !(c >= 0x7F && c <= 0x9F) && c != 0x2028 && c != 0x2029;
  };
  // When nothing needs escaping, the text is returned as one copy instead of being built character
  // by character.
  if (std::all_of(text.begin(), text.end(), [&](QChar c) { return plain(c.unicode()); }))
    return text.toString();
  QString out;
  out.reserve(text.size() + 8);
  for (QChar qc : text) {
    const char16_t c = qc.unicode();
    if (plain(c)) {
      out += qc;
      continue;
    }
    switch (c) {
      case u'\n':
        out += QLatin1String("\\n");
        break;
      case u'\r':
        out += QLatin1String("\\r");
        break;
      case u'\t':
        out += QLatin1String("\\t");
        break;
      case u'\\':
        out += QLatin1String("\\\\");
        break;
      default: {
        // Upper-case hexadecimal, two digits for a C0 or C1 control, four for the separators.
        const int digits = c > 0xFF ? 4 : 2;
        out += c > 0xFF ? QLatin1String("\\u") : QLatin1String("\\x");
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
          out += QLatin1Char("0123456789ABCDEF"[(c >> shift) & 0xF]);
      }
    }
  }
  return out;
}

namespace {

// One object on the way from the described one up to its named ancestor.
struct PlaceStep {
  QString cls;
  QString name;             // empty: unnamed
  qsizetype ordinal = 1;    // among the siblings of its class, from 1
  qsizetype sameClass = 1;  // siblings of its class, itself included
};

// The class is used unchanged, and the name is escaped and quoted: class button with name ok gives
// "button 'ok'".
QString Named(const PlaceStep& s) {
  return s.cls + QStringLiteral(" '") + EscapeForMessage(s.name) + QLatin1Char('\'');
}

// Expects a non-empty chain whose first step is the described object, and a named object is shown
// by its name alone. Otherwise the object always shows its ordinal, while an unnamed ancestor
// shows one only when it has siblings of its class. The first ancestor is joined by " in " and
// later ones by " of ": [button ordinal 2, vbox alone of its class, window 'main'] gives "button 2
// in vbox of window 'main'".
QString JoinPlace(const std::vector<PlaceStep>& chain) {
  const PlaceStep& first = chain.front();
  if (!first.name.isEmpty()) return Named(first);
  QString out = first.cls + QLatin1Char(' ') + QString::number(first.ordinal);
  for (size_t i = 1; i < chain.size(); ++i) {
    const PlaceStep& s = chain[i];
    out += i == 1 ? QStringLiteral(" in ") : QStringLiteral(" of ");
    if (!s.name.isEmpty())
      out += Named(s);
    else if (s.sameClass > 1)
      out += s.cls + QLatin1Char(' ') + QString::number(s.ordinal);
    else
      out += s.cls;
  }
  return out;
}

const QString kNameAttribute = QStringLiteral("name");

}  // namespace

// Runs once per parent, guarded by counted_. A first pass counts the children of each class, and a
// second gives each child its running ordinal in child order: children button, text, button get 1
// of 2, 1 of 1 and 2 of 2. Keys are untyped pointers, so XML nodes and design objects share the
// same maps.
template <typename Child, typename ClassOf>
void PlaceNamer::Count(const void* parent, const std::vector<Child>& children, ClassOf classOf) {
  if (counted_.contains(parent)) return;
  counted_.insert(parent);
  QHash<QString, qsizetype> perClass;
  for (const Child c : children) ++perClass[classOf(c)];
  QHash<QString, qsizetype> seen;
  for (const Child c : children) {
    const QString& cls = classOf(c);
    positions_.insert(c, {++seen[cls], perClass.value(cls)});
  }
}

QString PlaceNamer::Describe(const XmlNode& element) {
  std::vector<PlaceStep> chain;
  for (const XmlNode* e = &element; e && e->IsElement(); e = e->Parent()) {
    PlaceStep step{e->Name(), e->Attribute(kNameAttribute)};
    const XmlNode* parent = e->Parent();
    // The main element (the dialogs root) is no one's place.
    const bool top =
        !parent || !parent->IsElement() || !parent->Parent() || !parent->Parent()->IsElement();
    if (step.name.isEmpty() && parent) {
      // Checked before the children are gathered, so a parent that was already counted costs no
      // second walk over its children.
      if (!counted_.contains(parent)) {
        std::vector<const XmlNode*> children;
        for (const XmlNode* c = parent->FirstChildElement(); c; c = c->NextSiblingElement())
          children.push_back(c);
        Count(parent, children, [](const XmlNode* c) -> const QString& { return c->Name(); });
      }
      const Position p = positions_.value(e);
      step.ordinal = p.ordinal;
      step.sameClass = p.sameClass;
    }
    chain.push_back(std::move(step));
    // The chain ends at the first named step, which is the nearest named ancestor, or at the top
    // element when none is named.
    if (!chain.back().name.isEmpty() || top) break;
  }
  return JoinPlace(chain);
}

QString PlaceNamer::Describe(const DesignTree& tree, const DesignObject& object) {
  std::vector<PlaceStep> chain;
  for (const DesignObject* o = &object; o; o = tree.Find(o->parentKey)) {
    // A name the designer generated counts as empty, so such an object is described by its place.
    PlaceStep step{o->cls, o->generatedName ? QString() : GetAttribute(*o, kNameAttribute)};
    const DesignObject* parent = o->parentKey.isEmpty() ? nullptr : tree.Find(o->parentKey);
    if (step.name.isEmpty() && parent) {
      // Count itself skips a parent it has counted before, so no check is needed here.
      Count(parent, parent->childLinks,
            [](const DesignObject* c) -> const QString& { return c->cls; });
      const Position p = positions_.value(o);
      step.ordinal = p.ordinal;
      step.sameClass = p.sameClass;
    }
    chain.push_back(std::move(step));
    // Stops at a named step, at an object without a parent, or at an object whose parent has no
    // parentKey; a child of the root object therefore ends the chain.
    if (!chain.back().name.isEmpty() || !parent || parent->parentKey.isEmpty()) break;
  }
  return JoinPlace(chain);
}

QString DescribeByPlace(const XmlNode& element) {
  // A fresh namer for each call, so no counts are kept between calls; one PlaceNamer reused for
  // many objects keeps them.
  return PlaceNamer().Describe(element);
}

QString DescribeByPlace(const DesignTree& tree, const DesignObject& object) {
  return PlaceNamer().Describe(tree, object);
}

GeneratedNames::GeneratedNames(const QStringList& windows, const CodeExportTables& tables,
                               const DialogXmlWriter& writer, bool dpiSection, bool loop)
    : windows_(windows),
      tables_(tables),
      fonts_(tables.FontTable.size()),
      dpiSection_(dpiSection),
      loop_(loop) {
  // With the DPI section on, each placeholder of the writer's last build counts as an x or a y one
  // by its fourth character. dpiX_ and dpiY_ bound the DPIx and DPIy numbers Contains accepts.
  if (dpiSection_)
    for (const auto& placeholder : writer.DpiPlaceholders())
      ++(placeholder.first[3] == QLatin1Char('x') ? dpiX_ : dpiY_);
}

bool GeneratedNames::Contains(QStringView n) const {
  if (n.isEmpty()) return false;
  // k receives the number NumberAfter reads. The switch folds ASCII capitals with | 0x20; any
  // other first character falls to default or fails the exact tests that follow.
  qint64 k = 0;
  // Dispatched on the first letter: most names start with none of these and cost one test.
  switch (n[0].unicode() | 0x20) {
    case 'd':
      // The part after "dlg_" is keyed with NameKey and looked up among the windows; the set is
      // built on the first such name.
      if (StartsWith(n, "dlg_")) return WindowSet().contains(NameKey(n.mid(4).toString()));
      // DPIx1 ... DPIxN and DPIy1 ... DPIyN, numbered in turn as the sizes were replaced.
      if (NumberAfter(n, "dpix", k)) return dpiSection_ && k >= 1 && k <= dpiX_;
      if (NumberAfter(n, "dpiy", k)) return dpiSection_ && k >= 1 && k <= dpiY_;
      if (Is(n, "dialogsxml")) return true;  // DialogsXML$ and the parsed DialogsXML
      return (Is(n, "dpixscale") || Is(n, "dpiyscale")) && dpiSection_;
    case 'e':
      // Here the whole name, "ecb_" included, is looked up among the callback names.
      if (StartsWith(n, "ecb_")) return CallbackSet().contains(NameKey(n.toString()));
      return Is(n, "e") && loop_;  // Define E = WaitWindowEvent()
    case 'f':
      // Font numbers run from 64 for fonts_ entries: with three fonts, Font64 to Font66 count and
      // Font67 does not.
      return NumberAfter(n, "font", k) && k >= 64 && k < 64 + fonts_;  // Font64, Font65, ...
    case 'i':
      return Is(n, "initdialogs") || (Is(n, "initscaledpi") && dpiSection_);
    case 's':
      return (Is(n, "scalex") || Is(n, "scaley")) && dpiSection_;
    default:
      return false;
  }
}

// Built on the first call and kept; the mutable member lets the const Contains fill it.
const QSet<QString>& GeneratedNames::WindowSet() const {
  if (!windowSet_) {
    windowSet_.emplace();
    for (const QString& w : windows_) windowSet_->insert(NameKey(w));
  }
  return *windowSet_;
}

const QSet<QString>& GeneratedNames::CallbackSet() const {
  if (!callbackSet_) {
    callbackSet_.emplace();
    // Each record of each list adds its callback text without its last two characters, keyed with
    // NameKey.
    for (const auto& records : tables_.EventCallbacks)
      for (const EventCallback& r : records) callbackSet_->insert(NameKey(r.callback.chopped(2)));
  }
  return *callbackSet_;
}

}  // namespace bxw
