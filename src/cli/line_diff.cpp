// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/line_diff.h"

#include <algorithm>
#include <vector>

namespace bxw {

namespace {

constexpr int kContext = 3;
// Cells of the matching table at most (4 bytes each).
constexpr qint64 kMaxCells = qint64(1) << 22;

struct Edit {
  char op;  // ' ', '-' or '+'
  const QString* line;
};

// The edit script of from[lo, fromHi) against to[lo, toHi): lines of both, matched by a longest
// common subsequence.
void MatchMiddle(const QStringList& from, const QStringList& to, qsizetype lo, qsizetype fromHi,
                 qsizetype toHi, std::vector<Edit>& script) {
  const qsizetype n = fromHi - lo, m = toHi - lo;
  if (n * m > kMaxCells) {
    for (qsizetype i = lo; i < fromHi; ++i) script.push_back({'-', &from[i]});
    for (qsizetype j = lo; j < toHi; ++j) script.push_back({'+', &to[j]});
    return;
  }
  // common[i][j]: the longest common subsequence of from[lo+i..] and to[lo+j..].
  std::vector<int> common(size_t((n + 1) * (m + 1)), 0);
  auto at = [m, &common](qsizetype i, qsizetype j) -> int& { return common[size_t(i * (m + 1) + j)]; };
  for (qsizetype i = n - 1; i >= 0; --i)
    for (qsizetype j = m - 1; j >= 0; --j)
      at(i, j) = from[lo + i] == to[lo + j] ? at(i + 1, j + 1) + 1
                                            : std::max(at(i + 1, j), at(i, j + 1));
  qsizetype i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && from[lo + i] == to[lo + j]) {
      script.push_back({' ', &from[lo + i]});
      ++i;
      ++j;
    } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
      script.push_back({'-', &from[lo + i]});
      ++i;
    } else {
      script.push_back({'+', &to[lo + j]});
      ++j;
    }
  }
}

// Within each run of changes, the removed lines before the added ones, as diff shows a
// replaced block.
void GroupChanges(std::vector<Edit>& script) {
  for (auto run = script.begin(); run != script.end();) {
    if (run->op == ' ') {
      ++run;
      continue;
    }
    auto end = std::find_if(run, script.end(), [](const Edit& e) { return e.op == ' '; });
    std::stable_partition(run, end, [](const Edit& e) { return e.op == '-'; });
    run = end;
  }
}

QString Range(qsizetype start, qsizetype length) {
  // An empty range names the line before it, as diff does.
  return QString::number(length == 0 ? start - 1 : start) + QLatin1Char(',') +
         QString::number(length);
}

}  // namespace

QString UnifiedDiff(const QStringList& from, const QStringList& to, const QString& fromName,
                    const QString& toName) {
  if (from == to) return QString();
  qsizetype head = 0;
  while (head < from.size() && head < to.size() && from[head] == to[head]) ++head;
  qsizetype tail = 0;
  while (tail < from.size() - head && tail < to.size() - head &&
         from[from.size() - 1 - tail] == to[to.size() - 1 - tail])
    ++tail;
  std::vector<Edit> script;
  for (qsizetype i = 0; i < head; ++i) script.push_back({' ', &from[i]});
  MatchMiddle(from, to, head, from.size() - tail, to.size() - tail, script);
  for (qsizetype i = from.size() - tail; i < from.size(); ++i) script.push_back({' ', &from[i]});
  GroupChanges(script);

  QString out = QStringLiteral("--- ") + fromName + QStringLiteral("\n+++ ") + toName +
                QLatin1Char('\n');
  const qsizetype size = qsizetype(script.size());
  // Lines of each side before every entry of the script.
  std::vector<qsizetype> fromBefore(size_t(size) + 1, 0), toBefore(size_t(size) + 1, 0);
  for (qsizetype k = 0; k < size; ++k) {
    fromBefore[size_t(k + 1)] = fromBefore[size_t(k)] + (script[size_t(k)].op != '+');
    toBefore[size_t(k + 1)] = toBefore[size_t(k)] + (script[size_t(k)].op != '-');
  }
  qsizetype k = 0;
  while (k < size) {
    while (k < size && script[size_t(k)].op == ' ') ++k;
    if (k == size) break;
    // A hunk: from the context before the first change to the context after the last change that
    // lies within two contexts of the one before it.
    const qsizetype begin = std::max<qsizetype>(0, k - kContext);
    qsizetype lastChange = k;
    for (qsizetype c = k; c < size && c <= lastChange + 2 * kContext + 1; ++c)
      if (script[size_t(c)].op != ' ') lastChange = c;
    const qsizetype end = std::min(size, lastChange + 1 + kContext);
    out += QStringLiteral("@@ -") +
           Range(fromBefore[size_t(begin)] + 1, fromBefore[size_t(end)] - fromBefore[size_t(begin)]) +
           QStringLiteral(" +") +
           Range(toBefore[size_t(begin)] + 1, toBefore[size_t(end)] - toBefore[size_t(begin)]) +
           QStringLiteral(" @@\n");
    for (qsizetype c = begin; c < end; ++c)
      out += QLatin1Char(script[size_t(c)].op) + *script[size_t(c)].line + QLatin1Char('\n');
    k = end;
  }
  return out;
}

}  // namespace bxw
