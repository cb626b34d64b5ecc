// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/xml_tool.h"

#include <QFileInfo>

#include "xml/dialog_xml_reader.h"
#include "xml/xml_export.h"

namespace bxw {

namespace {

// One warning per line, with the platform's line end. Copied in one pass: replacing in place
// moves the rest of the text at every line end.
QString ToolLines(const QString& text) {
  // Copies text so that each "\r\n" becomes "\n" and a last piece without one still gets "\n":
  // "a\r\nb" gives "a\nb\n", "a\r\nb\r\n" gives the same, and an empty text stays empty.
  QString out;
  // Never longer than the input plus one, since each pair shrinks by one and only the final piece
  // adds one.
  out.reserve(text.size() + 1);
  const QStringView all(text);
  for (qsizetype at = 0; at < all.size();) {
    qsizetype end = all.indexOf(QLatin1String("\r\n"), at);
    const bool last = end < 0;
    if (last) end = all.size();
    out += all.mid(at, end - at);
    out += QLatin1Char('\n');
    at = last ? end : end + 2;
  }
  return out;
}

// Imports path into design (left null when nothing was imported); answers 0, 1 or 2 as check does
// and reports to output.err.
int ImportForTool(const QString& path, std::unique_ptr<DesignTree>& design,
                  const ClassSchema& schema, ToolOutput& output) {
  const QFileInfo info(path);
  // A missing path or a folder is refused before the loader runs, with the same 2 as an unreadable
  // file.
  if (!info.exists() || info.isDir()) {
    output.err += QStringLiteral("bxw: no such file: ") + path + QLatin1Char('\n');
    return 2;
  }
  XmlLoadResult result = LoadDialogXmlFile(schema, path);
  // The error text is kept even for a loaded design, where it holds the import warnings.
  output.err += ToolLines(result.errorText);
  switch (result.status) {
    case XmlLoadStatus::NotReadable:
    case XmlLoadStatus::ParseError:
      return 2;
    case XmlLoadStatus::NotDialogs:
    case XmlLoadStatus::TooDeep:
      return 1;
    case XmlLoadStatus::Loaded:
      design = std::move(result.design);
      break;
  }
  // A design that loaded with warnings answers 1 but is still handed out in design.
  return result.errorText.isEmpty() ? 0 : 1;
}

struct ToolArguments {
  QString file;
  QString out;
  bool force = false;
};

bool ParseArguments(const QStringList& args, ToolArguments& parsed, ToolOutput& output,
                    bool forXml) {
  // Only with forXml are -o and --force options; a second -o or a second FILE falls to the error
  // branch, as does any word starting with '-'.
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (forXml && args[i] == QLatin1String("-o") && i + 1 < args.size() && parsed.out.isEmpty()) {
      parsed.out = args[++i];
    } else if (forXml && args[i] == QLatin1String("--force")) {
      parsed.force = true;
    } else if (parsed.file.isEmpty() && !args[i].startsWith(QLatin1Char('-'))) {
      parsed.file = args[i];
    } else {
      output.err += QStringLiteral("bxw: unexpected argument: ") + args[i] + QLatin1Char('\n');
      return false;
    }
  }
  if (parsed.file.isEmpty()) {
    output.err += QStringLiteral("bxw: missing FILE\n");
    return false;
  }
  return true;
}

// False while either path does not exist yet, so a new OUT never counts as FILE itself.
bool IsSameFile(const QString& a, const QString& b) {
  const QFileInfo x(a), y(b);
  if (!x.exists() || !y.exists()) return false;
  return x.canonicalFilePath() == y.canonicalFilePath();
}

}  // namespace

int XmlCommand(const QStringList& args, ToolOutput& output) {
  ToolArguments parsed;
  if (!ParseArguments(args, parsed, output, true)) return 2;
  ClassSchema schema;
  std::unique_ptr<DesignTree> design;
  const int code = ImportForTool(parsed.file, design, schema, output);
  // A file that was read but holds no design (NotDialogs, TooDeep) ends here with 2, not the 1
  // from ImportForTool.
  if (!design) return 2;
  if (!parsed.out.isEmpty() && code != 0 && !parsed.force && IsSameFile(parsed.out, parsed.file)) {
    output.err += QStringLiteral("bxw: ") + parsed.out +
                  QStringLiteral(
                      " not replaced: its import had warnings (--force replaces it "
                      "anyway)\n");
    return 2;
  }
  if (parsed.out.isEmpty()) {
    // Only collected here; the caller writes output.out and decides whether it counted as written.
    output.out += DesignFileBytes(*design, schema);
    return code;
  }
  QString reason;
  if (!WriteDesignFile(parsed.out, *design, schema, &reason)) {
    output.err += QStringLiteral("Can't save XML to ") + parsed.out + QLatin1Char('\n') + reason +
                  QLatin1Char('\n');
    return 2;
  }
  return code;
}

}  // namespace bxw
