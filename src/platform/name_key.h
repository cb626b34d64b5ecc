// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringView>

namespace bxw {

// Object names that differ only in letter case are one name. Every layer decides that by one
// rule, Unicode simple case folding, which is also the rule of Qt's case-insensitive comparison:
// the designer's keys, the reader's test for a taken name, the runtime's lookups and the names in
// exported source then never disagree (ς and σ, ſ and s, the Kelvin sign and k are one name each;
// ß and ss, İ and i are two).

// The key of a name: its case-folded form.
inline QString NameKey(const QString& name) {
  return name.toCaseFolded();
}

// Whether two names are the same name, without building their keys.
inline bool SameName(QStringView a, QStringView b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace bxw
