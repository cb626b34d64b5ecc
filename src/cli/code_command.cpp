#include <cstdio>

#include "cli/code_tool.h"
#include "cli/commands.h"
#include "cli/standard_output.h"

namespace bxw::cli {

int RunCode(const QStringList& args) {
  SystemClock clock;
  ToolOutput output;
  int code = CodeCommand(args, clock, output);
  QString reason;
  if (!output.out.isEmpty() && !WriteStandardOutput(output.out, &reason)) {
    output.err += StandardOutputFailure(reason) + QLatin1Char('\n');
    code = 2;
  }
  if (!output.err.isEmpty()) std::fputs(output.err.toLocal8Bit().constData(), stderr);
  return code;
}

}  // namespace bxw::cli
