// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QStringList>
#include <memory>

#include "codegen/source_export.h"
#include "platform/clock.h"
#include "cli/xml_tool.h"

namespace bxw {

// bxw code FILE [-o OUT.pb] [--dpi-patch] [--no-loop]: imports FILE as the designer does and
// writes what "Export Code" writes for it: to OUT.pb as the file form (UTF-8 with a byte order
// mark), else to standard output without the mark. 0 on success (import warnings go to standard
// error), 2 when the file cannot be imported, the design has no window, its values are refused,
// or OUT.pb cannot be written.
int CodeCommand(const QStringList& args, const Clock& clock, ToolOutput& output);
// The same with standard output handed to standardOutput piece by piece as it is composed (the
// short form collects it in output.out). With keepDesign, the design read is handed out there
// rather than torn down: a process that ends right after need not free it object by object.
int CodeCommand(const QStringList& args, const Clock& clock, ToolOutput& output,
                const SourceSink& standardOutput,
                std::unique_ptr<DesignTree>* keepDesign = nullptr);

}  // namespace bxw
