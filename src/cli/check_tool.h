// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QStringList>

#include "cli/xml_tool.h"

namespace bxw {

// bxw check [--format=text|json] FILE...: imports each file as the designer does and reports every
// warning where it points, in the form compilers use ("FILE:LINE:COL: warning: MESSAGE", to
// standard error) or as one JSON array of {file, line, column, severity, message} (to standard
// output). The messages are the designer's own warning lines. The exit status is the highest of
// the files': 0 clean, 1 warnings (also when a well-formed file gave nothing to import), 2 missing,
// unreadable or not XML (and for bad arguments).
int CheckCommand(const QStringList& args, ToolOutput& output);

}  // namespace bxw
