// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

namespace bxw {

// The differences between two texts given as lines, in the unified form of `diff -u` with three
// lines of context ("--- fromName", "+++ toName", "@@ -a,n +b,m @@" hunks). Empty when they are
// equal. The changed region between the common first and last lines is matched line by line
// (longest common subsequence) while it is small enough; a larger one is shown as replaced whole,
// which is still a correct diff, only a longer one.
QString UnifiedDiff(const QStringList& from, const QStringList& to, const QString& fromName,
                    const QString& toName);

}  // namespace bxw
