// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QStringList>
#include <memory>
#include <vector>

#include "cli/xml_tool.h"

namespace bxw {

class DesignTree;

// bxw check [--format=text|json] FILE...: imports each file as the designer does and reports every
// warning where it points, in the form compilers use ("FILE:LINE:COL: warning: MESSAGE", to
// standard error) or as one JSON array of {file, line, column, severity, message} (to standard
// output). The messages are the designer's own warning lines. The exit status is the highest of
// the files': 0 clean, 1 warnings (also when a well-formed file gave nothing to import), 2 missing,
// unreadable or not XML (and for bad arguments).
// With `designs`, the designs read are handed over there instead of being freed: a process that
// ends next need not take them apart.
int CheckCommand(const QStringList& args, ToolOutput& output,
                 std::vector<std::unique_ptr<DesignTree>>* designs = nullptr);

}  // namespace bxw
