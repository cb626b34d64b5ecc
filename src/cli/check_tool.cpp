// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/check_tool.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "xml/dialog_xml_reader.h"

namespace bxw {

namespace {

// One line of the import's warning text with where it points; `error` is set for every line of a
// file whose load failed as not readable or not XML.
struct Finding {
  TextPosition at;  // line 0: the finding is about the whole file
  bool error = false;
  QString message;
};

// Imports one file and answers its findings and its status (0, 1 or 2).
int CheckFile(const ClassSchema& schema, const QString& path, std::vector<Finding>& findings,
              std::vector<std::unique_ptr<DesignTree>>* designs) {
  const QFileInfo info(path);
  if (!info.exists() || info.isDir()) {
    findings.push_back({{}, true, QStringLiteral("no such file")});
    return 2;
  }
  XmlLoadResult result = LoadDialogXmlFile(schema, path);
  // The design is handed over only when the load made one.
  if (designs && result.design) designs->push_back(std::move(result.design));
  const bool error =
      result.status == XmlLoadStatus::NotReadable || result.status == XmlLoadStatus::ParseError;
  const QStringView text(result.errorText);
  size_t index = 0;
  for (qsizetype at = 0; at < text.size(); ++index) {
    qsizetype end = text.indexOf(QLatin1String("\r\n"), at);
    const qsizetype next = end < 0 ? text.size() : end + 2;
    if (end < 0) end = text.size();
    const TextPosition where = index < result.positions.size() ? result.positions[index]
                                                               : TextPosition{};
    findings.push_back({where, error, text.mid(at, end - at).toString()});
    at = next;
  }
  // A failed load answers 2 even when its text gave no finding line.
  if (error) return 2;
  return findings.empty() ? 0 : 1;
}

void AppendText(const QString& file, const std::vector<Finding>& findings, QString& out) {
  for (const Finding& f : findings) {
    out += file;
    if (f.at.line > 0)
      out += QLatin1Char(':') + QString::number(f.at.line) + QLatin1Char(':') +
             QString::number(f.at.column);
    out += f.error ? QLatin1String(": error: ") : QLatin1String(": warning: ");
    out += f.message;
    out += QLatin1Char('\n');
  }
}

// A JSON string literal, escaped as QJsonDocument escapes it.
QByteArray JsonString(const QString& text) {
  // Compact JSON of a one-element array is ["…"]; dropping its first and last bytes leaves the
  // escaped, quoted string.
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2);
}

// One object per line, its members in a fixed order: a reader may parse it or grep it.
void AppendJson(const QString& file, const std::vector<Finding>& findings, QByteArray& out) {
  const QByteArray name = JsonString(file);
  for (const Finding& f : findings) {
    // `out` is shared by every file of the run, so only the run's first finding opens the array.
    out += out.isEmpty() ? "[\n  " : ",\n  ";
    out += "{\"file\": " + name;
    if (f.at.line > 0)
      out += ", \"line\": " + QByteArray::number(f.at.line) +
             ", \"column\": " + QByteArray::number(f.at.column);
    else
      out += ", \"line\": null, \"column\": null";
    out += f.error ? ", \"severity\": \"error\"" : ", \"severity\": \"warning\"";
    out += ", \"message\": " + JsonString(f.message) + '}';
  }
}

}  // namespace

int CheckCommand(const QStringList& args, ToolOutput& output,
                 std::vector<std::unique_ptr<DesignTree>>* designs) {
  QStringList files;
  bool json = false;
  // A later --format overrides an earlier one. Any other argument starting with '-' stops the
  // command with status 2 before any file is read.
  for (const QString& a : args) {
    if (a == QLatin1String("--format=json")) {
      json = true;
    } else if (a == QLatin1String("--format=text")) {
      json = false;
    } else if (!a.startsWith(QLatin1Char('-'))) {
      files << a;
    } else {
      output.err += QStringLiteral("bxw: unexpected argument: ") + a + QLatin1Char('\n');
      return 2;
    }
  }
  if (files.isEmpty()) {
    output.err += QStringLiteral("bxw: missing FILE\n");
    return 2;
  }
  ClassSchema schema;
  int worst = 0;
  for (const QString& file : files) {
    std::vector<Finding> findings;
    // Each file is still checked after a missing or broken one; the status is the highest seen.
    worst = std::max(worst, CheckFile(schema, file, findings, designs));
    if (json)
      AppendJson(file, findings, output.out);
    else
      AppendText(file, findings, output.err);
  }
  // With no finding in any file the JSON is an empty array; otherwise this closes the array opened
  // for the first finding.
  if (json) output.out += output.out.isEmpty() ? "[]\n" : "\n]\n";
  return worst;
}

}  // namespace bxw
