// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/check_tool.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "test_support.h"
#include "xml/design_fixture.h"

namespace bxw::test {
namespace {

// Each kind of file alone: its lines in the compilers' form and its status.
TEST(Check, EachFileKindGivesItsLinesAndStatus) {
  // ImportFixture gives a temporary folder, and each f.Write puts the text into a file there and
  // returns that file's path, which then stands in the expected messages.
  ImportFixture f;
  // Nothing is ever written at this path, so the check finds no file there.
  const QString none = f.dir.path() + "/none.xml";
  // Status 0 means no findings, 1 means warnings only and 2 means at least one error. The last two
  // cases show that a missing path and a folder are both reported as "no such file", with no
  // position.
  const struct {
    QString file;
    int code;
    QString err;  // with FILE standing for the file's path
  } cases[] = {
      {f.Write("good.xml", ReadFileBytes(DataPath("xml/example_design.xml"))), 0, ""},
      {f.Write("warn.xml", "<dialogs>\n <window name='w' x='1'/><what/></dialogs>"), 1,
       "FILE:2:2: warning: Unsupported property: window\\x (kept)\n"
       "FILE:2:26: warning: Unsupported object type: what\n"},
      {f.Write("refused.xml",
               "<dialogs>\n <window name='w' flags='#PB_Window_Maximize|#PB_Window_Minimize'/>"
               "</dialogs>"),
       1,
       "FILE:2:2: warning: Flag not supported by the dialog runtime: window\\#PB_Window_Maximize\n"
       "FILE:2:2: warning: Flag not supported by the dialog runtime: "
       "window\\#PB_Window_Minimize\n"},
      {f.Write("other.xml", "<DIALOGS/>"), 1,
       "FILE:1:1: warning: Nothing was imported: the main element must be \"dialogs\" or "
       "\"window\", not \"DIALOGS\"\n"},
      {f.Write("bad.xml", "<dialogs>"), 2, "FILE:1:10: error: XML line 1, pos 10: no element found\n"},
      {f.Write("empty.xml", ""), 2,
       "FILE:1:1: error: Nothing was imported: the file holds no element\n"},
      {none, 2, "FILE: error: no such file\n"},
      {f.dir.path(), 2, "FILE: error: no such file\n"},
  };
  // Each file is checked on its own. The findings go to err only, so out must stay empty even for
  // a clean file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    ToolOutput out;
    EXPECT_EQ(CheckCommand({c.file}, out), c.code);
    EXPECT_EQ(out.err, QString(c.err).replace("FILE", c.file));
    EXPECT_TRUE(out.out.isEmpty());
  }
}

// Several files: every file's lines in the order given, the highest status of them all.
TEST(Check, SeveralFilesGiveTheHighestStatus) {
  ImportFixture f;
  const QString good = f.Write("good.xml", "<dialogs><window name='w'/></dialogs>");
  const QString warn = f.Write("warn.xml", "<dialogs><window name='w' x='1'/></dialogs>");
  const QString bad = f.Write("bad.xml", "<dialogs>\n<window>");
  const struct {
    QStringList files;
    int code;
    int lines;
  } cases[] = {
      {{good, good}, 0, 0},
      {{good, warn, good}, 1, 1},
      {{warn, bad}, 2, 2},
      {{bad, warn, good}, 2, 2},  // a later clean file does not lower it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.files.join(' ').toStdString());
    ToolOutput out;
    EXPECT_EQ(CheckCommand(c.files, out), c.code);
    // SkipEmptyParts drops the empty piece after the last newline, so the count is the number of
    // findings. For {warn, bad}, warn gives its one x='1' warning and bad gives its one error,
    // which makes two lines.
    const QStringList lines = out.err.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), c.lines);
    qsizetype at = 0;  // each line names its file, in the order the files were given
    // For each file in turn, at moves past the lines that begin with that file's path. A clean
    // file moves it past nothing. If a later file's line came before an earlier file's, at would
    // stop short of the end.
    for (const QString& file : c.files)
      for (; at < lines.size() && lines[at].startsWith(file + ':'); ++at) {
      }
    EXPECT_EQ(at, lines.size()) << out.err.toStdString();
  }
  // These are a bare call, a format value other than json, and a format with no file. Each is a
  // usage fault: status 2 and a message starting "bxw: ".
  for (const QStringList& wrong : {QStringList{}, QStringList{good, "--format=xml"},
                                   QStringList{"--format=json"}}) {
    ToolOutput out;
    EXPECT_EQ(CheckCommand(wrong, out), 2);
    EXPECT_TRUE(out.err.startsWith("bxw: ")) << out.err.toStdString();
  }
}

// The JSON form read back: one array over all files, numbers where a position is known and null
// where it is not, nothing on standard error.
TEST(Check, JsonFormParsesBackToTheSameFindings) {
  ImportFixture f;
  // The space and the quotes in the file name make the JSON string escaping part of what is read
  // back.
  const QString warn = f.Write("w \"q\".xml", "<dialogs>\n  <window name='w' x='1'/>\n</dialogs>");
  const QString bad = f.Write("bad.xml", "<dialogs>\n<a b='<'/>");
  const QString none = f.dir.path() + "/none.xml";
  ToolOutput out;
  // The bad file and the missing one make the status 2, even in the JSON form.
  EXPECT_EQ(CheckCommand({"--format=json", warn, bad, none}, out), 2);
  EXPECT_TRUE(out.err.isEmpty()) << out.err.toStdString();
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(out.out, &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << out.out.toStdString();
  ASSERT_TRUE(doc.isArray());
  const QJsonArray all = doc.array();
  ASSERT_EQ(all.size(), 3);
  const struct {
    QString file;
    // QJsonValue is used so that a position can be compared with null as well as with a number.
    QJsonValue line, column;
    QString severity, message;
  } expected[] = {
      {warn, 2, 3, "warning", "Unsupported property: window\\x (kept)"},
      {bad, 2, 7, "error", "XML line 2, pos 7: not well-formed (invalid token)"},
      {none, QJsonValue::Null, QJsonValue::Null, "error", "no such file"},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QJsonObject o = all[i].toObject();
    // Each finding has exactly these five keys, no more.
    EXPECT_EQ(o.size(), 5);
    EXPECT_EQ(o["file"].toString(), expected[i].file);
    EXPECT_EQ(o["line"], expected[i].line);
    EXPECT_EQ(o["column"], expected[i].column);
    EXPECT_EQ(o["severity"].toString(), expected[i].severity);
    EXPECT_EQ(o["message"].toString(), expected[i].message);
  }
  ToolOutput clean;
  EXPECT_EQ(CheckCommand({"--format=json", f.Write("c.xml", "<dialogs/>")}, clean), 0);
  EXPECT_EQ(QJsonDocument::fromJson(clean.out).array().size(), 0);
  // array() also gives an empty array for a document that failed to parse, so the array test is
  // what proves the output was an actual empty JSON array.
  EXPECT_TRUE(QJsonDocument::fromJson(clean.out).isArray());
}

}  // namespace
}  // namespace bxw::test
