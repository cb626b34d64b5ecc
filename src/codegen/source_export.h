// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "codegen/code_tables.h"
#include "codegen/runtime_bindings.h"
#include "model/app_info.h"  // kTitleBase, written into the "Generated with" line
#include "xml/dialog_xml_writer.h"

namespace bxw {

struct SourceOptions {
  bool dpiPatch = false;  // DPIPatch: size placeholders and the DPI section
  bool noLoop = false;    // NoLoop: no main section with the event loop
};

// The names and values of the design that would be written into source code unchecked and that
// are not safe there: window and gadget names that are not identifiers, are PureBasic keywords or
// clash with a name the generated code declares itself; shared event procedure names that are not
// identifiers; colours that are not number literals; with the DPI patch, sizes that are not whole
// numbers in range; runtime procedures and constants that no declaration can satisfy. One line per
// offending object and attribute, control characters escaped; empty when the design can be
// exported. Reads the writer's last CodeExport build of the design, made with these options, and
// the tables collected from it.
QStringList UnsafeSourceValues(const DesignTree& tree, const ClassSchema& schema,
                               const DialogXmlWriter& writer, const CodeExportTables& tables,
                               const SourceOptions& options);

// The message shown when UnsafeSourceValues refuses an export.
QString UnsafeSourceMessage(const QStringList& problems);

// Builds the CodeExport document and composes the source text. Answers false with `refusal` set
// when the design holds values that are unsafe in source, or with both texts empty when there is
// no window or no document.
bool BuildSourceText(const DesignTree& tree, const ClassSchema& schema, DialogXmlWriter& writer,
                     const SourceOptions& options, const QDateTime& now, QString& text,
                     QString& refusal);

// A CodeExport build of the design in the writer, checked for values that are unsafe in source:
// what an export composes once it knows where the text goes.
struct SourceBuild {
  bool built = false;  // false: no document could be built
  QString refusal;     // not empty: the export is refused with this message
  RuntimeBindings bindings;
  QStringList windows;      // the window names, sorted
  CodeExportTables tables;  // what the build diverted into source code
};
SourceBuild BuildCheckedSource(const DesignTree& tree, const ClassSchema& schema,
                               DialogXmlWriter& writer, const SourceOptions& options);
// The source text of a build that was made and not refused.
QString ComposeBuiltSource(const DesignTree& tree, const ClassSchema& schema,
                           const DialogXmlWriter& writer, const SourceOptions& options,
                           const QDateTime& now, const SourceBuild& build);

// Receives the source text in UTF-8, piece by piece and in order.
using SourceSink = std::function<void(const QByteArray& utf8)>;

// For a design too large to be held twice (as design and document): BuildCheckedSource without
// keeping a document, the tables and the bindings collected as the XML is written. A
// refused build is the one of BuildCheckedSource, with its document.
SourceBuild BuildCheckedSourceWithoutDocument(const DesignTree& tree, const ClassSchema& schema,
                                              DialogXmlWriter& writer,
                                              const SourceOptions& options);
// The text of ComposeBuiltSource handed to the sink as it is composed, the embedded XML composed
// straight from the design: no copy of the text or of the design is held. For a build of
// BuildCheckedSourceWithoutDocument that was made and not refused.
void StreamSourceText(const DesignTree& tree, const ClassSchema& schema, DialogXmlWriter& writer,
                      const SourceOptions& options, const QDateTime& now,
                      const SourceBuild& build, const SourceSink& sink);

// The file form of such a build: a byte order mark, then the text as StreamSourceText composes
// it, replacing the file only once all of it is written. False with the system's reason (when
// asked for) when the file cannot be written.
bool WriteSourceFile(const QString& path, const DesignTree& tree, const ClassSchema& schema,
                     DialogXmlWriter& writer, const SourceOptions& options, const QDateTime& now,
                     const SourceBuild& build, QString* reason = nullptr);

}  // namespace bxw
