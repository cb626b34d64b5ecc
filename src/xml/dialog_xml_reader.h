// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "model/class_schema.h"
#include "model/design_tree.h"
#include "model/design_edit.h"

namespace bxw {

// An import refuses a file nested deeper below a window than kMaxNestingBelowWindow (the levels the
// dialog runtime opens), so that every imported design can be previewed and exported.

enum class XmlLoadStatus {
  NotReadable,  // the file could not be read
  ParseError,   // expat refused the text (or it holds no element at all)
  NotDialogs,   // well-formed, but the main element is neither "dialogs" nor "window"
  TooDeep,      // well-formed so far, but nested deeper than the runtime can open
  Loaded,       // a design was read (warnings may still have been collected)
};

// Where in a file a warning points: 1-based line and column, as editors and compilers count.
struct TextPosition {
  int line = 0;
  int column = 0;
};

struct XmlLoadResult {
  XmlLoadStatus status = XmlLoadStatus::NotReadable;
  // Loaded, NotDialogs, TooDeep: warning lines, each ending in CR LF. NotReadable, ParseError: the
  // single read or parse error line.
  QString errorText;
  // One per line of errorText, in the same order: the start tag of the element the line is about
  // (its attributes' lines point there too), or where the parser stopped. Empty for NotReadable,
  // which has no position.
  std::vector<TextPosition> positions;
  std::unique_ptr<DesignTree> design;  // the design read, when Loaded
  // Loaded from a text that ended before its document did (LoadCutShortDialogXml only).
  bool cutShort = false;
};

// Parses bytes and, when the main element is "dialogs" (or a single "window"), answers the design
// they describe. The objects are created while expat reads, depth first in document order, into a
// design built aside that is handed out only when the whole text was well-formed; nothing
// recurses, so neither width nor depth of a file matters.
//
// Nothing in a file is lost without a warning line: elements without a name get the first free
// class + counter name (not written back), names taken earlier (in any letter case) get the name
// + "_c" + counter, attributes the class does not know are kept as written, comments are kept
// where they stand. Only elements of unknown classes are left out, with their subtrees.
XmlLoadResult LoadDialogXml(const ClassSchema& schema, const QByteArray& bytes);
// Whether a key is used outside the text being read.
using NameTaken = std::function<bool(const QString& key)>;
// The same, for a part of a design read to go back into it: a name that nameTaken answers for is
// taken as if an earlier element of the text had it (renamed, with its warning line), and no
// generated name is one of them.
XmlLoadResult LoadDialogXml(const ClassSchema& schema, const QByteArray& bytes,
                            const NameTaken& nameTaken);
// The same, except that a text which simply ends too early (cut short by a crash in the middle of
// writing it, say) answers the elements that were read whole, as Loaded with cutShort set, when
// the main element at least was read. Other syntax errors refuse the text as LoadDialogXml does.
XmlLoadResult LoadCutShortDialogXml(const ClassSchema& schema, const QByteArray& bytes);
// The same, read from the file piece by piece.
XmlLoadResult LoadDialogXmlFile(const ClassSchema& schema, const QString& path);

// True when the design has a root "dialogs" without a parent.
bool HasValidRoot(const DesignTree& tree);

}  // namespace bxw
