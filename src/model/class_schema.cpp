// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/class_schema.h"

namespace bxw {
namespace {

// Parses a comma-separated Latin-1 list into trimmed entries. Empty pieces are dropped before
// trimming, so "a,,b" gives two entries, while a piece of only spaces gives an empty one.
QStringList Split(const char* list) {
  QStringList out;
  for (const QString& s : QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts))
    out << s.trimmed();
  return out;
}

// Puts the prefix before each entry of the comma list. For example, prefix "Ev" with "Click, Size"
// gives "EvClick" and "EvSize".
QStringList Prefixed(const char* prefix, const char* list) {
  QStringList out;
  for (const QString& s : Split(list)) out << QString::fromLatin1(prefix) + s;
  return out;
}

}  // namespace

// Values are kept in first-seen order, and the set catches repeats. An empty list, or an attribute
// the class does not have, leaves no entry in suggested at all, so SuggestedValues then answers an
// empty list.
void ClassSchema::AddSuggestions(ClassRecord& r, const QString& attribute,
                                 const QStringList& values) {
  if (values.isEmpty() || !r.attributeSet.contains(attribute)) return;
  SuggestedValueList& list = r.suggested[attribute];
  for (const QString& v : values) {
    if (list.set.contains(v)) continue;
    list.values << v;
    list.set.insert(v);
  }
}

// Unknown classes share one static default-constructed facts object, so the returned reference
// stays valid for the life of the program.
const ClassFacts& FactsOfClass(const QString& cls) {
  static constexpr ClassFacts kPlain{};
  const schema::ClassEntry* c = schema::FindClass(cls);
  return c ? c->facts : kPlain;
}

ClassSchema::ClassSchema() {
  BuildClassSchema();
}

void ClassSchema::BuildClassSchema() {
  const QString onevent = QStringLiteral("onevent");
  const QString flags = QStringLiteral("flags");
  // Records are keyed by the Latin-1 class name. Two catalogue entries with one name would share a
  // record: attributes would accumulate, while facts and events would take the later entry's.
  for (const schema::ClassEntry& c : schema::Classes()) {
    ClassRecord& r = classes_[QString::fromLatin1(c.name)];
    r.facts = c.facts;
    for (const QString& a : Split(c.attributes)) {
      if (r.attributeSet.contains(a)) continue;
      r.attributes << a;
      r.attributeSet.insert(a);
    }
    // Suggestions are read as "attribute=v1|v2" items separated by semicolons. For example,
    // "align=left|right;x" gives align two values and skips "x", which has no '='. Only the whole
    // value part is trimmed, not each value.
    for (const QString& item : QString::fromLatin1(c.suggestions).split(QLatin1Char(';'))) {
      const qsizetype eq = item.indexOf(QLatin1Char('='));
      if (eq < 0) continue;
      AddSuggestions(r, item.left(eq).trimmed(),
                     item.mid(eq + 1).trimmed().split(QLatin1Char('|')));
    }
    // Through AddSuggestions these land only on classes that list onevent or flags among their
    // attributes. A class with no flag entries gets no flags suggestions.
    AddSuggestions(r, onevent, {QStringLiteral("yes")});
    QStringList offered;
    for (const schema::FlagEntry& f : c.flags) offered << QString::fromLatin1(f.name);
    AddSuggestions(r, flags, offered);
    r.events = Prefixed(c.eventPrefix, c.events);
  }
}

const ClassRecord* ClassSchema::Find(const QString& cls) const {
  auto it = classes_.constFind(cls);
  return it == classes_.constEnd() ? nullptr : &*it;
}

bool ClassSchema::IsKnownClass(const QString& cls) const {
  return classes_.contains(cls);
}

bool ClassSchema::ClassHasAttribute(const QString& cls, const QString& attribute) const {
  const ClassRecord* r = Find(cls);
  return r && r->attributeSet.contains(attribute);
}

void ClassSchema::ClassAttributes(const QString& cls, QStringList& out) const {
  out.clear();
  if (const ClassRecord* r = Find(cls)) out = r->attributes;
}

void ClassSchema::SuggestedValues(const QString& cls, const QString& attribute,
                                  QStringList& out) const {
  out.clear();
  const ClassRecord* r = Find(cls);
  if (!r) return;
  auto it = r->suggested.constFind(attribute);
  if (it != r->suggested.constEnd()) out = it->values;
}

bool ClassSchema::IsSuggestedValue(const QString& cls, const QString& attribute,
                                   const QString& value) const {
  const ClassRecord* r = Find(cls);
  if (!r) return false;
  auto it = r->suggested.constFind(attribute);
  return it != r->suggested.constEnd() && it->set.contains(value);
}

void ClassSchema::ClassEvents(const QString& cls, QStringList& out) const {
  out.clear();
  if (const ClassRecord* r = Find(cls)) out = r->events;
}

QStringList ClassSchema::ClassAttributes(const QString& cls) const {
  QStringList out;
  ClassAttributes(cls, out);
  return out;
}

QStringList ClassSchema::SuggestedValues(const QString& cls, const QString& attribute) const {
  QStringList out;
  SuggestedValues(cls, attribute, out);
  return out;
}

QStringList ClassSchema::ClassEvents(const QString& cls) const {
  QStringList out;
  ClassEvents(cls, out);
  return out;
}

// The first catalogue entry whose command matches wins. 0 marks classes with no add command, so
// asking for 0 answers the empty text.
QString ClassForAddCommand(int command) {
  for (const schema::ClassEntry& c : schema::Classes())
    if (c.addCommand != 0 && c.addCommand == command) return QString::fromLatin1(c.name);
  return QString();
}

}  // namespace bxw
