// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include "bxw_version.h"

namespace bxw {

namespace {
// Shared by the help text and every refusal message.
const QString kUsage = QStringLiteral("usage: boxwright [FILE | --version | --help]");
}  // namespace

// --version, --help and -h are honoured only as the sole argument. Any other input is scanned, and
// the first fault found refuses the whole line. For example, ["a.xml", "b.xml"] gives Refuse with
// "boxwright: only one file can be opened; usage: ...". No arguments gives Run with an empty file.
CommandLine ParseCommandLine(const QStringList& args) {
  CommandLine result;
  if (args.size() == 1 && args[0] == QLatin1String("--version")) {
    result.action = CommandLine::Action::Version;
    result.message = QStringLiteral("boxwright " BXW_VERSION "\n");
    return result;
  }
  if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
    result.action = CommandLine::Action::Help;
    result.message = kUsage + QStringLiteral(
                                  "\n  FILE is a dialog XML design, opened as if dropped "
                                  "on the designer\n");
    return result;
  }
  QString complaint;
  for (const QString& arg : args) {
    if (arg == QLatin1String("--version") || arg == QLatin1String("--help") ||
        arg == QLatin1String("-h")) {
      complaint = QStringLiteral("'%1' takes no other argument").arg(arg);
      break;
    }
    // A lone "-" is no file either: the designer does not read standard input.
    if (arg.startsWith(QLatin1Char('-'))) {
      complaint = QStringLiteral("unknown option '%1'").arg(arg);
      break;
    }
    if (!result.file.isEmpty()) {
      complaint = QStringLiteral("only one file can be opened");
      break;
    }
    if (arg.isEmpty()) {
      complaint = QStringLiteral("empty file name");
      break;
    }
    result.file = arg;
  }
  if (!complaint.isEmpty()) {
    result.action = CommandLine::Action::Refuse;
    // Cleared so a refused line never yields a file to open.
    result.file.clear();
    result.message = QStringLiteral("boxwright: ") + complaint + QStringLiteral("; ") + kUsage +
                     QLatin1Char('\n');
  }
  return result;
}

}  // namespace bxw
