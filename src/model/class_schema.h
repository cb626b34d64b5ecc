// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "schema/catalogue.h"

namespace bxw {

struct SuggestedValueList {
  QStringList values;
  QSet<QString> set;
};

struct ClassRecord {
  ClassFacts facts;
  QStringList attributes;
  QSet<QString> attributeSet;
  QStringList events;
  QHash<QString, SuggestedValueList> suggested;
};

// The 40 object classes as the designer asks about them: attribute order, suggested values, event
// constants. A view over the catalogue, built once and read-only afterwards. Class names compare
// case-sensitively.
class ClassSchema {
public:
  ClassSchema();

  bool IsKnownClass(const QString& cls) const;
  bool ClassHasAttribute(const QString& cls, const QString& attribute) const;
  void ClassAttributes(const QString& cls, QStringList& out) const;
  void SuggestedValues(const QString& cls, const QString& attribute, QStringList& out) const;
  bool IsSuggestedValue(const QString& cls, const QString& attribute, const QString& value) const;
  void ClassEvents(const QString& cls, QStringList& out) const;

  // Convenience forms answering the list directly.
  QStringList ClassAttributes(const QString& cls) const;
  QStringList SuggestedValues(const QString& cls, const QString& attribute) const;
  QStringList ClassEvents(const QString& cls) const;

  const ClassRecord* Find(const QString& cls) const;
  int ClassCount() const { return static_cast<int>(classes_.size()); }

private:
  void BuildClassSchema();
  void AddSuggestions(ClassRecord& r, const QString& attribute, const QStringList& values);

  QHash<QString, ClassRecord> classes_;
};

// The facts of a class; those of an unknown class are all defaults (a leaf that goes anywhere).
const ClassFacts& FactsOfClass(const QString& cls);

// The class of an add-object command number (14..52), or an empty text.
QString ClassForAddCommand(int command);

}  // namespace bxw
