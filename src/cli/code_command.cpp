// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstdio>

#include "cli/code_tool.h"
#include "cli/commands.h"
#include "cli/standard_output.h"
#include "platform/atomic_file.h"

namespace bxw::cli {

int RunCode(const QStringList& args) {
  SystemClock clock;
  ToolOutput output;
  // The pieces go through the C library's buffer; a failed write keeps its reason, and the flush
  // at the end shows what the buffer could not write.
  int error = 0;
  std::unique_ptr<DesignTree> design;
  int code = CodeCommand(
      args, clock, output,
      [&](const QByteArray& piece) {
        if (error) return;
        errno = 0;
        if (std::fwrite(piece.constData(), 1, size_t(piece.size()), stdout) != size_t(piece.size()))
          error = errno ? errno : EIO;
      },
      &design);
  // The design lives as long as the process, which ends without tearing it down (a design of a
  // million objects takes longer to free than to export).
  static_cast<void>(design.release());
  QString reason;
  const bool failed = error ? (reason = SystemReason(error), true)
                            : !WriteStandardOutput(output.out, &reason);
  if (failed) {
    output.err += StandardOutputFailure(reason) + QLatin1Char('\n');
    code = 2;
  }
  if (!output.err.isEmpty()) std::fputs(output.err.toLocal8Bit().constData(), stderr);
  return code;
}

}  // namespace bxw::cli
