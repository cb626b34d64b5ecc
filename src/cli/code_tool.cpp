// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/code_tool.h"

#include <QFileInfo>

#include "codegen/source_export.h"
#include "xml/dialog_xml_reader.h"
#include "xml/xml_export.h"

namespace bxw {

namespace {

struct CodeArguments {
  QString file;
  QString out;
  SourceOptions options;
};

// Reads the command's arguments; false with the message in output when they are not usable.
bool ParseCodeArguments(const QStringList& args, CodeArguments& parsed, ToolOutput& output) {
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("-o") && i + 1 < args.size() && parsed.out.isEmpty()) {
      parsed.out = args[++i];
    } else if (a == QLatin1String("--dpi-patch")) {
      parsed.options.dpiPatch = true;
    } else if (a == QLatin1String("--no-loop")) {
      parsed.options.noLoop = true;
    } else if (parsed.file.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
      parsed.file = a;
    } else {
      output.err += QStringLiteral("bxw: unexpected argument: ") + a + QLatin1Char('\n');
      return false;
    }
  }
  if (parsed.file.isEmpty()) {
    output.err += QStringLiteral("bxw: missing FILE\n");
    return false;
  }
  const QFileInfo info(parsed.file);
  if (!info.exists() || info.isDir()) {
    output.err += QStringLiteral("bxw: no such file: ") + parsed.file + QLatin1Char('\n');
    return false;
  }
  return true;
}

QString UnixLines(QString text) {
  return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Imports the file as the designer does; the warnings go to output, and a design that could not
// be read answers false with the reason there.
bool ImportForCode(const ClassSchema& schema, const QString& file, XmlLoadResult& loaded,
                   ToolOutput& output) {
  loaded = LoadDialogXmlFile(schema, file);
  if (loaded.status != XmlLoadStatus::Loaded) {
    // The reason as the import states it, one line per warning.
    const QString why = UnixLines(loaded.errorText);
    output.err += why.endsWith(QLatin1Char('\n')) ? why : why + QLatin1Char('\n');
    return false;
  }
  if (!loaded.errorText.isEmpty()) output.err += UnixLines(loaded.errorText);
  return true;
}

}  // namespace

int CodeCommand(const QStringList& args, const Clock& clock, ToolOutput& output) {
  return CodeCommand(args, clock, output,
                     [&output](const QByteArray& piece) { output.out += piece; });
}

int CodeCommand(const QStringList& args, const Clock& clock, ToolOutput& output,
                const SourceSink& standardOutput, std::unique_ptr<DesignTree>* keepDesign) {
  CodeArguments parsed;
  ClassSchema schema;
  XmlLoadResult loaded;
  if (!ParseCodeArguments(args, parsed, output) ||
      !ImportForCode(schema, parsed.file, loaded, output))
    return 2;
  const DesignTree& design = *loaded.design;
  if (keepDesign) *keepDesign = std::move(loaded.design);

  DialogXmlWriter writer;
  const SourceBuild build =
      design.ChildCount(QStringLiteral("dialogs")) == 0
          ? SourceBuild{}
          : BuildCheckedSourceWithoutDocument(design, schema, writer, parsed.options);
  if (!build.built || !build.refusal.isEmpty()) {
    output.err += build.refusal.isEmpty() ? QStringLiteral("bxw: the design has no window\n")
                                          : UnixLines(build.refusal) + QLatin1Char('\n');
    return 2;
  }
  // The text goes out as it is composed: a design of many windows makes a text many times the
  // size of its file, which is never held whole, nor is the document beside the design.
  if (parsed.out.isEmpty()) {
    StreamSourceText(design, schema, writer, parsed.options, clock.Now(), build, standardOutput);
    return 0;
  }
  QString reason;
  if (WriteSourceFile(parsed.out, design, schema, writer, parsed.options, clock.Now(), build,
                      &reason))
    return 0;
  output.err += QStringLiteral("Can't save results to ") + parsed.out + QLatin1Char('\n') + reason +
                QLatin1Char('\n');
  return 2;
}

}  // namespace bxw
