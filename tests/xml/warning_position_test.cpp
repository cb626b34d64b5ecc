// SPDX-License-Identifier: GPL-3.0-or-later
// Every warning of an import points at the start tag of the element it is about.
#include <gtest/gtest.h>

#include "xml/dialog_xml_reader.h"

namespace bxw::test {
namespace {

// One warning as the test compares it: the position recorded for it and its text line, matched up
// by index in Warnings.
struct Positioned {
  int line;
  int column;
  QString text;  // the warning line without its line end
};

// Splits errorText at CRLF, with empty pieces dropped so a trailing line end adds no entry, and
// pairs the i-th line with the i-th position. A count mismatch is reported, but the loop stops at
// the shorter list so no index runs past either.
std::vector<Positioned> Warnings(const XmlLoadResult& r) {
  std::vector<Positioned> out;
  const QStringList lines = QString(r.errorText).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  EXPECT_EQ(size_t(lines.size()), r.positions.size()) << r.errorText.toStdString();
  for (qsizetype i = 0; i < lines.size() && size_t(i) < r.positions.size(); ++i)
    out.push_back({r.positions[size_t(i)].line, r.positions[size_t(i)].column, lines[i]});
  return out;
}

TEST(WarningPositions, EachKindPointsAtItsStartTag) {
  const QByteArray tooDeep = "<dialogs>\n<window name='w'>\n" +
                             QByteArray("<vbox>").repeated(128) + "<button/>\n</window></dialogs>";
  const struct {
    const char* kind;
    QByteArray xml;
    XmlLoadStatus status;
    std::vector<Positioned> expected;
  } cases[] = {
      {"unsupported property (both attributes at their element)",
       "<?xml version='1.0'?>\n<dialogs>\n  <window name='w'>\n    <button name='b'\n"
       "            zz='1' qq='2'/>\n  </window>\n</dialogs>\n",
       XmlLoadStatus::Loaded,
       {{4, 5, "Unsupported property: button\\zz (kept)"},
        {4, 5, "Unsupported property: button\\qq (kept)"}}},
      {"unsupported object type",
       "<dialogs><window name='w'>\n\t<vbox>\n\t\t<gizmo><button/></gizmo></vbox></window></dialogs>",
       XmlLoadStatus::Loaded,
       {{3, 3, "Unsupported object type: gizmo"}}},
      {"duplicate name, also in another letter case",
       "<dialogs><window name='w'><vbox>\n<button name='ok'/>\n  <string name='OK'/>"
       "</vbox></window></dialogs>",
       XmlLoadStatus::Loaded,
       {{3, 3, "Duplicate name: OK renamed to OK_c1"}}},
      {"flags the dialog runtime refuses, as the file spells them; the others pass",
       "<dialogs>\n<window name='w' flags='#PB_Window_SystemMenu | #pb_window_maximize'>\n"
       "  <vbox><explorerlist flags='#PB_Explorer_NoFiles|#PB_Explorer_HiddenFiles'/>\n"
       "  <string flags='#PB_String_AutoComplete'/><date flags='#PB_Date_CheckBox'/>"
       "</vbox></window></dialogs>",
       XmlLoadStatus::Loaded,
       {{2, 1, "Flag not supported by the dialog runtime: window\\#pb_window_maximize"},
        {3, 9,
         "Flag not supported by the dialog runtime: explorerlist\\#PB_Explorer_HiddenFiles"}}},
      {"unsupported property on the root",
       "<dialogs version='2'/>", XmlLoadStatus::Loaded,
       {{1, 1, "Unsupported property: dialogs\\version (kept)"}}},
      {"main element neither dialogs nor window",
       "<?xml version='1.0'?>\n<!-- a form -->\n <form><window/></form>", XmlLoadStatus::NotDialogs,
       {{3, 2,
         "Nothing was imported: the main element must be \"dialogs\" or \"window\", not "
         "\"form\""}}},
      {"nested deeper than the runtime opens", tooDeep, XmlLoadStatus::TooDeep,
       {{3, 1 + 6 * 128,
         "Nothing was imported: elements are nested more than 128 levels deep below the window, "
         "deeper than a dialog can open"}}},
      {"syntax error", "<dialogs>\n<window name='w'>\n  <button text='a</window>",
       XmlLoadStatus::ParseError,
       {{3, 18, "XML line 3, pos 18: not well-formed (invalid token)"}}},  // the "<" in the value
      {"no element at all", "\n\n  ", XmlLoadStatus::ParseError,
       {{3, 3, "Nothing was imported: the file holds no element"}}},
  };
  // One schema serves every case; each LoadDialogXml call gets its own input and result.
  ClassSchema schema;
  for (const auto& c : cases) {
    // Labels any failure below with the case's kind, since all cases run in one test.
    SCOPED_TRACE(c.kind);
    const XmlLoadResult r = LoadDialogXml(schema, c.xml);
    EXPECT_EQ(r.status, c.status);
    const std::vector<Positioned> got = Warnings(r);
    // ASSERT returns from the whole test, so a count mismatch also skips the cases after it;
    // errorText is printed to show what came instead.
    ASSERT_EQ(got.size(), c.expected.size()) << r.errorText.toStdString();
    for (size_t i = 0; i < got.size(); ++i) {
      // Text is checked first, and the line and column checks print the text, so a wrong position
      // names its warning.
      EXPECT_EQ(got[i].text, c.expected[i].text);
      EXPECT_EQ(got[i].line, c.expected[i].line) << got[i].text.toStdString();
      EXPECT_EQ(got[i].column, c.expected[i].column) << got[i].text.toStdString();
    }
  }
}

// Warnings of several kinds in one file keep document order, each with its own position, also
// the duplicate names whose lines are only written once the whole file is read.
TEST(WarningPositions, MixedWarningsStayInDocumentOrder) {
  ClassSchema schema;
  const XmlLoadResult r = LoadDialogXml(
      schema,
      "<dialogs>\n"
      "<window name='a' zz='1'>\n"
      "  <vbox><button name='x'/>\n"
      "  <button name='x'/><what/>\n"
      "  <text name='x' qq='2'/></vbox>\n"
      "</window></dialogs>\n");
  // Positions are only checked on a Loaded result; other statuses report a single line.
  ASSERT_EQ(r.status, XmlLoadStatus::Loaded);
  const std::vector<Positioned> got = Warnings(r);
  const std::vector<std::tuple<int, int, QString>> expected = {
      {2, 1, "Unsupported property: window\\zz (kept)"},
      {4, 3, "Duplicate name: x renamed to x_c1"},
      {4, 21, "Unsupported object type: what"},
      {5, 3, "Unsupported property: text\\qq (kept)"},
      {5, 3, "Duplicate name: x renamed to x_c2"},
  };
  ASSERT_EQ(got.size(), expected.size()) << r.errorText.toStdString();
  for (size_t i = 0; i < got.size(); ++i) {
    // Streaming i names which entry failed.
    EXPECT_EQ(got[i].line, std::get<0>(expected[i])) << i;
    EXPECT_EQ(got[i].column, std::get<1>(expected[i])) << i;
    EXPECT_EQ(got[i].text, std::get<2>(expected[i])) << i;
  }
}

}  // namespace
}  // namespace bxw::test
