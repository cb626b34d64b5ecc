// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/file_symbols.h"

#include <QSet>

#include "dialog/attributes.h"
#include "dialog/symbol_registry.h"
#include "platform/xml_document.h"

namespace bxw::dialog {

namespace {

// Compares against an ASCII literal, ignoring case.
bool Is(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The prefix test ignores case, so "pb_x" counts as well as "PB_X".
bool IsPureBasicOwn(QStringView name) {
  return name.startsWith(QLatin1String("PB_"), Qt::CaseInsensitive);
}

// Far from the numbers the runtime assigns itself, and from the small numbers files use.
constexpr int kFirstFreshId = 0x40000000;

// Gathers names element by element into `out`. Add drops any name the registry already answers and
// any repeat within the same list, so each list keeps first-seen order.
class Collector {
public:
  explicit Collector(const SymbolRegistry& registry) : registry_(registry) {}

  void Element(const XmlNode& element) {
    const Kind kind = KindOfElement(element.Name());
    for (const XmlAttribute& a : element.Attributes()) {
      if (Is(a.name, "id")) {
        const QString& v = a.value;
        // A lone "#" is skipped. The stored id keeps its "#", while the PB_ test looks at the text
        // after it.
        if (v.size() > 1 && v.startsWith(QLatin1Char('#')) &&
            !IsPureBasicOwn(QStringView(v).mid(1)))
          Add(v, &out.idConstants);
      } else if (Is(a.name, "flags")) {
        // Elements whose kind has no flag table contribute no flag names.
        if (kind == Kind::None) continue;
        EvaluateFlags(kind, a.value, registry_, [&](const QString& name) {
          if (!name.isEmpty() && !IsPureBasicOwn(name)) Add(name, &out.flagConstants);
        });
      } else if (EventInfo info; FindEvent(a.name, &info)) {
        // "Proc()" qualifies; a bare "()" does not.
        if (a.value.endsWith(QLatin1String("()")) && a.value.size() > 2)
          Add(a.value, &out.procedures);
      }
    }
  }

  FileSymbols out;

private:
  void Add(const QString& name, QStringList* list) {
    if (registry_.Value(name) || registry_.Lookup(name)) return;
    if (seen_[list].contains(name)) return;
    seen_[list].insert(name);
    list->append(name);
  }

  const SymbolRegistry& registry_;
  // There is one seen-set per output list, so the same name may appear once in idConstants and
  // once in flagConstants.
  QHash<const QStringList*, QSet<QString>> seen_;
};

}  // namespace

FileSymbols FindFileSymbols(const XmlDocument& doc, const SymbolRegistry& registry) {
  Collector c(registry);
  // Document order without recursion: the file decides how deep it goes.
  const XmlNode* node = doc.Root()->FirstChild();
  while (node) {
    if (node->IsElement()) c.Element(*node);
    // Pre-order walk: go to the first child if there is one; otherwise climb until an ancestor has
    // a next sibling, and stop when none does.
    if (node->FirstChild()) {
      node = node->FirstChild();
      continue;
    }
    while (node && !node->NextSibling()) node = node->Parent();
    if (node) node = node->NextSibling();
  }
  return c.out;
}

FileSymbols RegisterFileSymbols(const XmlDocument& doc, SymbolRegistry& registry) {
  FileSymbols found = FindFileSymbols(doc, registry);
  // Ids count up from kFirstFreshId in the order found: the first gets 0x40000000, the second
  // 0x40000001.
  int next = kFirstFreshId;
  for (const QString& name : found.idConstants) registry.AddConstant(name, next++);
  // A name used as an id and as a flag keeps the id's value.
  for (const QString& name : found.flagConstants)
    if (!registry.Value(name)) registry.AddConstant(name, 0);
  // Each procedure gets a handler that ignores both of its int arguments.
  for (const QString& name : found.procedures) registry.AddProcedure(name, [](int, int) {});
  return found;
}

}  // namespace bxw::dialog
