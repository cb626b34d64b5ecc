// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>

#include "cli/commands.h"
#include "cli/check_tool.h"
#include "cli/standard_output.h"
#include "cli/xml_tool.h"
#include "model/design_tree.h"

namespace bxw::cli {

namespace {

// Nothing written to standard output counts as written until it is flushed without an error.
int Finish(int code, ToolOutput& output) {
  QString reason;
  if (!output.out.isEmpty() && !WriteStandardOutput(output.out, &reason)) {
    output.err += StandardOutputFailure(reason) + QLatin1Char('\n');
    code = 2;
  }
  if (!output.err.isEmpty()) std::fputs(output.err.toLocal8Bit().constData(), stderr);
  return code;
}

}  // namespace

int RunCheck(const QStringList& args) {
  ToolOutput output;
  // The designs live as long as the process, which ends without taking them apart (freeing a
  // large design costs a good part of reading it).
  std::vector<std::unique_ptr<DesignTree>> designs;
  const int code = CheckCommand(args, output, &designs);
  for (auto& design : designs) static_cast<void>(design.release());
  return Finish(code, output);
}

int RunXml(const QStringList& args) {
  ToolOutput output;
  const int code = XmlCommand(args, output);
  return Finish(code, output);
}

}  // namespace bxw::cli
