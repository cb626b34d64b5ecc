// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/attributes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

#include "dialog/symbol_registry.h"
#include "platform/value_forms.h"
#include "platform/xml_document.h"
#include "schema/catalogue.h"

namespace bxw::dialog {

namespace {

struct EventEntry {
  const char* name;
  EventInfo info;
};

// Each event but onevent has its own capability bit, a power of two from 0x01 to 0x80, and the
// masks of EventCapabilities combine these bits; onevent has bit 0 and event type -1.
constexpr EventEntry kEvents[] = {
    {"onevent", {0, -1}},
    {"onrightclick", {0x01, event_code::kRightClick}},
    {"onleftclick", {0x02, event_code::kLeftClick}},
    {"onrightdoubleclick", {0x04, event_code::kRightDoubleClick}},
    {"onleftdoubleclick", {0x08, event_code::kLeftDoubleClick}},
    {"onchange", {0x10, event_code::kChange}},
    {"onfocus", {0x20, event_code::kFocus}},
    {"onlostfocus", {0x40, event_code::kLostFocus}},
    {"ondragstart", {0x80, event_code::kDragStart}},
};

// Only space and tab count as blanks, so any other white space ends a number or a flag name.
bool IsBlank(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Compares the whole string with letter case ignored; a prefix or substring does not match.
bool Is(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// An expand value of a box or a grid axis. Columns and boxes know "no" (their default is yes),
// rows know "yes" (their default is no); other values leave the mode.
void ParseExpandMode(const QString& value, bool rows, int* mode, int* item) {
  // Only the value that differs from the axis's default changes the mode: for rows "no" does
  // nothing, and for columns and boxes "yes" does nothing. "Item:3" sets kExpandItem and item 2.
  if (!rows && Is(value, "no")) {
    *mode = kExpandNo;
  } else if (rows && Is(value, "yes")) {
    *mode = kExpandYes;
  } else if (Is(value, "equal")) {
    *mode = kExpandEqual;
  } else if (value.startsWith(QLatin1String("item:"), Qt::CaseInsensitive)) {
    *mode = kExpandItem;
    *item = ExpandItemIndex(value);
  }
}

// Integer that follows `key` in `value` (case-insensitive, anywhere), if the key occurs.
std::optional<int> IntegerAfter(const QString& value, QLatin1StringView key) {
  // Finds the key anywhere, at its first occurrence only, and reads the integer right after it:
  // "top:5 left:3" with "left:" gives 3.
  const int at = value.indexOf(key, 0, Qt::CaseInsensitive);
  if (at < 0) return std::nullopt;
  return IntegerText(value.mid(at + key.size()));
}

// The catalogue's class of a kind, looked up once per kind: flag names are looked up per name of
// every flags attribute.
const schema::ClassEntry* ClassOfKind(Kind kind) {
  // Filled once, on the first call, from the catalogue with one slot per possible code byte.
  // Classes with code 0 are left out, so code 0 and codes no class has give null. A later class
  // with a code already used replaces the earlier one.
  static const auto byKind = [] {
    std::array<const schema::ClassEntry*, 256> t{};
    for (const schema::ClassEntry& c : schema::Classes())
      if (c.kindCode != 0) t[c.kindCode] = &c;
    return t;
  }();
  return byKind[static_cast<uint8_t>(kind)];
}

// A flag the runtime gives a value to: one of its class's flags that the runtime accepts. The name
// comes without its "#".
const schema::FlagEntry* RuntimeFlag(Kind kind, QStringView name) {
  // Scans the class's flags in turn. f.name + 1 skips the "#" that catalogue names start with, and
  // only flags marked runtime can match. Null when the kind has no class.
  const schema::ClassEntry* c = ClassOfKind(kind);
  if (!c) return nullptr;
  for (const schema::FlagEntry& f : c->flags)
    if (f.runtime && name.compare(QLatin1StringView(f.name + 1), Qt::CaseInsensitive) == 0)
      return &f;
  return nullptr;
}

}  // namespace

Kind KindOfElement(const QString& name) {
  return static_cast<Kind>(schema::ElementKindCode(name));
}

QString ElementName(Kind kind) {
  return schema::ElementOfKindCode(static_cast<uint8_t>(kind));
}

QStringList ElementNames() {
  return schema::RuntimeElementNames();
}

// The runtime flags of the kind's class in catalogue order, without their "#"; empty when the kind
// has no class.
QStringList FlagNames(Kind kind) {
  QStringList out;
  if (const schema::ClassEntry* c = ClassOfKind(kind))
    for (const schema::FlagEntry& f : c->flags)
      if (f.runtime) out << QLatin1String(f.name + 1);
  return out;
}

// Reads leading blanks, one sign and then digits, and stops at anything else: " -12px" gives -12,
// while "px" and "+" give 0.
int IntegerText(const QString& text) {
  int i = 0;
  const int n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  long long v = 0;
  while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
    v = v * 10 + (text[i].unicode() - '0');
    // The magnitude is held at INT_MAX + 1, so a long run of digits cannot overflow long long and
    // "-2147483648" still reaches INT_MIN. A positive INT_MAX + 1 is clamped to INT_MAX below, so
    // "99999999999" gives 2147483647.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    ++i;
  }
  if (negative) v = -v;
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

int ExpandItemIndex(const QString& value) {
  // mid(5) skips "item:". The subtraction is done in long long so that INT_MIN minus 1 cannot
  // overflow int: "item:3" gives 2 and "item:0" gives -1.
  return Saturate(static_cast<long long>(IntegerText(value.mid(5))) - 1);
}

std::optional<uint32_t> FindFlag(Kind kind, const QString& name, const SymbolRegistry& symbols) {
  // The kind's runtime flags come first, so a registry symbol of the same name never replaces one;
  // a registry value is cast to 32 bits.
  if (const schema::FlagEntry* f = RuntimeFlag(kind, name)) return f->value;
  if (auto v = symbols.Value(name)) return static_cast<uint32_t>(*v);
  return std::nullopt;
}

// Parses names that each start with "#" and are separated by "|", with blanks allowed around them.
// Blanks before a "|" are trimmed, but a blank right after "#" stays in the name. "#A | #B" ORs
// the values of A and B. The loop ends at the last name, at a part that does not start with "#",
// or at a name over 128 characters. It then returns what it has ORed so far and reports nothing
// for the rest.
uint32_t EvaluateFlags(Kind kind, const QString& expression, const SymbolRegistry& symbols,
                       const std::function<void(const QString& name)>& unknown) {
  uint32_t flags = 0;
  const int n = expression.size();
  int i = 0;
  while (i < n && IsBlank(expression[i])) ++i;
  while (i < n) {
    while (i < n && IsBlank(expression[i])) ++i;
    if (i >= n || expression[i] != QLatin1Char('#')) break;
    ++i;
    int end = expression.indexOf(QLatin1Char('|'), i);
    const bool more = end >= 0;
    if (!more) end = n;
    int last = end;
    while (last > i && IsBlank(expression[last - 1])) --last;
    const QString name = expression.mid(i, last - i);
    if (name.size() > 128) break;
    // A name that neither table knows adds nothing and goes to the callback.
    if (auto v = FindFlag(kind, name, symbols))
      flags |= *v;
    else
      unknown(name);
    if (!more) break;
    i = end + 1;
  }
  return flags;
}

bool FindEvent(const QString& attribute, EventInfo* info) {
  // Every event attribute is "on" and at least five letters more: most attributes end here.
  if (attribute.size() < 7 || attribute[0].toLower() != QLatin1Char('o') ||
      attribute[1].toLower() != QLatin1Char('n'))
    return false;
  // info is written only on a match, and the comparison ignores letter case.
  for (const EventEntry& e : kEvents)
    if (attribute.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) {
      *info = e.info;
      return true;
    }
  return false;
}

uint32_t EventCapabilities(Kind kind) {
  // Each mask ORs kEvents bits: 0x70 is onchange, onfocus and onlostfocus; 0x8F is the four click
  // events and ondragstart; 0x0A is left click and left double click; 0x6F is the four clicks,
  // focus and lost focus; 0x9F is the clicks, onchange and ondragstart; 0x10 is onchange alone.
  // Other kinds get 0.
  switch (kind) {
    case Kind::Image:
      return 0x8F;
    case Kind::ListView:
      return 0x0A;
    case Kind::ListIcon:
    case Kind::Tree:
    case Kind::ExplorerList:
    case Kind::ExplorerTree:
      return 0x9F;
    case Kind::ComboBox:
    case Kind::String:
      return 0x70;
    case Kind::Date:
    case Kind::Spin:
    case Kind::Panel:
      return 0x10;
    case Kind::Canvas:
      return 0x6F;
    default:
      return 0;
  }
}

void ParseMargin(const QString& value, Placement* p) {
  // Without ":" one integer sets all four sides. With it, each side starts at 0 and takes the
  // integer after its key. vertical and horizontal are applied last and win over the single sides:
  // "top:4 vertical:2" gives top = bottom = 2 and left = right = 0.
  if (!value.contains(QLatin1Char(':'))) {
    p->top = p->bottom = p->left = p->right = IntegerText(value);
    return;
  }
  p->top = IntegerAfter(value, QLatin1StringView("top:")).value_or(0);
  p->bottom = IntegerAfter(value, QLatin1StringView("bottom:")).value_or(0);
  p->left = IntegerAfter(value, QLatin1StringView("left:")).value_or(0);
  p->right = IntegerAfter(value, QLatin1StringView("right:")).value_or(0);
  if (auto v = IntegerAfter(value, QLatin1StringView("vertical:"))) p->top = p->bottom = *v;
  if (auto h = IntegerAfter(value, QLatin1StringView("horizontal:"))) p->left = p->right = *h;
}

void ParseAlign(const QString& value, Placement* p) {
  // Keys are found as substrings in any case, so "TopLeft" works. bottom is tested after top and
  // right after left, so "top bottom" ends at 3. An axis still 0 afterwards takes 2 when "center"
  // occurs, else 1: "center top" gives alignV 1 and alignH 2.
  auto has = [&](const char* key) {
    return value.contains(QLatin1String(key), Qt::CaseInsensitive);
  };
  if (has("top")) p->alignV = 1;
  if (has("bottom")) p->alignV = 3;
  if (has("left")) p->alignH = 1;
  if (has("right")) p->alignH = 3;
  const int fill = has("center") ? 2 : 1;
  if (p->alignV == 0) p->alignV = fill;
  if (p->alignH == 0) p->alignH = fill;
}

void ParseExpand(const QString& value, Placement* p) {
  // Only the whole values vertical, horizontal and no change the two flags; any other value leaves
  // them as they are.
  if (value.compare(QLatin1String("vertical"), Qt::CaseInsensitive) == 0) {
    p->expandH = false;
    p->expandV = true;
  } else if (value.compare(QLatin1String("horizontal"), Qt::CaseInsensitive) == 0) {
    p->expandH = true;
    p->expandV = false;
  } else if (value.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0) {
    p->expandH = false;
    p->expandV = false;
  }
}

// ---- the attributes of one kind ----

int ParseNumeric(const XmlNode& element, const char* name, int fallback,
                 const SymbolRegistry& symbols) {
  // IntegerText is the fallback only when the registry has no value for the text.
  for (const XmlAttribute& a : element.Attributes())
    if (Is(a.name, name)) return symbols.Value(a.value).value_or(IntegerText(a.value));
  return fallback;
}

Placement ParsePlacement(const XmlNode& element, int margin) {
  Placement p;
  p.top = p.bottom = p.left = p.right = margin;
  // Attributes act in file order, so a later margin replaces an earlier one. A later align keeps
  // the axes an earlier one set unless it names them, because ParseAlign fills only the axes that
  // are still 0.
  for (const XmlAttribute& a : element.Attributes()) {
    if (Is(a.name, "margin"))
      ParseMargin(a.value, &p);
    else if (Is(a.name, "expand"))
      ParseExpand(a.value, &p);
    else if (Is(a.name, "expandwidth"))
      p.expandWidth = IntegerText(a.value);
    else if (Is(a.name, "expandheight"))
      p.expandHeight = IntegerText(a.value);
    else if (Is(a.name, "align"))
      ParseAlign(a.value, &p);
  }
  return p;
}

BoxParams ParseBoxParams(const XmlNode& element) {
  BoxParams p;
  p.horizontal = KindOfElement(element.Name()) == Kind::HBox;
  for (const XmlAttribute& a : element.Attributes()) {
    if (Is(a.name, "spacing")) {
      p.spacing = IntegerText(a.value);
    } else if (Is(a.name, "expand")) {
      ParseExpandMode(a.value, false, &p.mode, &p.item);
    } else if (Is(a.name, "align")) {
      // Align values are compared whole here, unlike ParseAlign's substring rule.
      if (Is(a.value, "center"))
        p.align = kAlignCenter;
      else if (Is(a.value, "bottom") || Is(a.value, "right"))
        p.align = kAlignEnd;
    }
  }
  return p;
}

GridParams ParseGridParams(const XmlNode& element) {
  GridParams p;
  for (const XmlAttribute& a : element.Attributes()) {
    if (Is(a.name, "columns"))
      p.columns = IntegerText(a.value);
    else if (Is(a.name, "colspacing"))
      p.colSpacing = IntegerText(a.value);
    else if (Is(a.name, "rowspacing"))
      p.rowSpacing = IntegerText(a.value);
    else if (Is(a.name, "colexpand"))
      ParseExpandMode(a.value, false, &p.colMode, &p.colItem);
    else if (Is(a.name, "rowexpand"))
      ParseExpandMode(a.value, true, &p.rowMode, &p.rowItem);
  }
  return p;
}

GridSpan ParseGridSpan(const XmlNode& element) {
  GridSpan s;
  // Zero, negative and non-numeric spans all become 1.
  for (const XmlAttribute& a : element.Attributes()) {
    if (Is(a.name, "colspan"))
      s.colspan = std::max(1, IntegerText(a.value));
    else if (Is(a.name, "rowspan"))
      s.rowspan = std::max(1, IntegerText(a.value));
  }
  return s;
}

ScrollAreaParams ParseScrollAreaParams(const XmlNode& element) {
  ScrollAreaParams p;
  for (const XmlAttribute& a : element.Attributes()) {
    if (Is(a.name, "innerwidth")) {
      // "auto" gives -1, the same as having no attribute.
      p.innerW = Is(a.value, "auto") ? -1 : IntegerText(a.value);
    } else if (Is(a.name, "innerheight")) {
      p.innerH = Is(a.value, "auto") ? -1 : IntegerText(a.value);
    } else if (Is(a.name, "step")) {
      p.step = IntegerText(a.value);
    } else if (Is(a.name, "scrolling")) {
      if (Is(a.value, "vertical"))
        p.mode = kScrollVertical;
      else if (Is(a.value, "horizontal"))
        p.mode = kScrollHorizontal;
    }
  }
  return p;
}

SplitterParams ParseSplitterParams(const XmlNode& element) {
  SplitterParams p;
  for (const XmlAttribute& a : element.Attributes()) {
    // pane is 0 for firstmin, 1 for secondmin and -1 for any other attribute, which is skipped.
    // firstmin="50" secondmin="auto" firstmin="60" gives minimums (0, 50) and (0, 60), with
    // autoMin[1] set.
    const int pane = Is(a.name, "firstmin") ? 0 : Is(a.name, "secondmin") ? 1 : -1;
    if (pane < 0) continue;
    if (Is(a.value, "auto") || Is(a.value, "request"))
      p.autoMin[pane] = true;
    else
      p.minimums.push_back({pane, IntegerText(a.value)});
  }
  return p;
}

WindowBoundsParams ParseWindowBounds(const XmlNode& element) {
  WindowBoundsParams p;
  for (const XmlAttribute& a : element.Attributes()) {
    int* bound = Is(a.name, "minwidth")    ? &p.minW
                 : Is(a.name, "minheight") ? &p.minH
                 : Is(a.name, "maxwidth")  ? &p.maxW
                 : Is(a.name, "maxheight") ? &p.maxH
                                           : nullptr;
    // The int16_t cast keeps the low 16 bits, so 70000 becomes 4464.
    if (bound)
      *bound = Is(a.value, "auto") ? kBoundAuto : static_cast<int16_t>(IntegerText(a.value));
  }
  return p;
}

std::optional<int> ParseOptionGroup(const XmlNode& element, const SymbolRegistry& symbols) {
  // ParseNumeric reads the first group attribute, which exists here, so its fallback -1 is never
  // returned.
  for (const XmlAttribute& a : element.Attributes())
    if (Is(a.name, "group")) return ParseNumeric(element, "group", -1, symbols);
  return std::nullopt;
}

bool IsCanvasContainer(const XmlNode& element, const SymbolRegistry& symbols) {
  // Every flags attribute adds its bits, and the empty callback drops unknown names.
  uint32_t flags = 0;
  for (const XmlAttribute& a : element.Attributes())
    if (Is(a.name, "flags"))
      flags |= EvaluateFlags(Kind::Canvas, a.value, symbols, [](const QString&) {});
  return flags & flag::CanvasContainer;
}

ControlParams ParseLeafParams(Kind kind, const XmlNode& element, const SymbolRegistry& symbols,
                              const QString& text, uint32_t flags) {
  ControlParams p;
  p.text = text;
  p.flags = flags;
  auto numeric = [&](const char* name, int fallback) {
    return ParseNumeric(element, name, fallback, symbols);
  };
  // Only the listed kinds read min, max, page or color. Other kinds keep ControlParams' own
  // values, and web and ipaddress drop the flags they were given.
  switch (kind) {
    case Kind::ScrollBar:
      p.min = numeric("min", 0);
      p.max = numeric("max", 100);
      p.page = numeric("page", 10);
      break;
    case Kind::ProgressBar:
    case Kind::Spin:
      p.min = numeric("min", 0);
      p.max = numeric("max", 100);
      break;
    case Kind::TrackBar:
      p.min = numeric("min", 0);
      p.max = numeric("max", 10);
      break;
    case Kind::HyperLink:
      p.color = numeric("color", 0xFF0000);
      break;
    case Kind::Web:
    case Kind::IPAddress:
      p.flags = 0;
      break;
    default:
      break;
  }
  // value defaults to the min just read, so a track bar without attributes gets min 0, max 10 and
  // value 0.
  p.value = numeric("value", p.min);
  return p;
}

}  // namespace bxw::dialog
