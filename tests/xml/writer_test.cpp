// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/value_text.h"
#include "test_support.h"
#include "xml/design_fixture.h"
#include "xml/dialog_xml_writer.h"
#include "xml/xml_export.h"

namespace bxw::test {
namespace {

// Leading whitespace is skipped and reading stops at the first character that does not fit: "42x"
// gives 42, "12.7" gives 12, "%102" reads binary 10 and gives 2. A sign may precede "$" ("-$10" is
// -16). With no digits ("$", or " - 3" with a space after the sign) the result is 0.
TEST(ValueText, ValueOfText) {
  const struct {
    const char* text;
    qint64 value;
  } cases[] = {{"", 0},      {"abc", 0},        {"  \t42x", 42}, {"-17", -17}, {"+5", 5},
               {"$FF", 255}, {"$1a2b", 0x1a2b}, {"%101", 5},     {"%102", 2},  {"-$10", -16},
               {"12.7", 12}, {"$", 0},          {" - 3", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(ValueOfText(QString::fromLatin1(c.text)), c.value) << c.text;
}

// A lone "-" counts as integer text, but a sign only counts in front, and spaces count nowhere.
// Identifiers start with a letter or underscore; the check after the loop shows that non-ASCII
// letters are refused.
TEST(ValueText, IntegerAndIdentifierTexts) {
  const struct {
    const char* text;
    bool integer;
    bool identifier;
  } cases[] = {{"", false, false},    {"-", true, false},    {"0", true, false},
               {"-12", true, false},  {"1-2", false, false}, {"1.5", false, false},
               {"auto", false, true}, {"_a9", false, true},  {"9a", false, false},
               {"a b", false, false}, {" 1", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsIntegerText(QString::fromLatin1(c.text)), c.integer) << c.text;
    EXPECT_EQ(IsIdentifierText(QString::fromLatin1(c.text)), c.identifier) << c.text;
  }
  EXPECT_FALSE(IsIdentifierText(QStringLiteral("na\u00efve")));
}

// Stricter than ValueOfText: at least one digit is needed, every digit must fit its base ("%12",
// "$G"), a trailing space is refused, and "+1" is refused although ValueOfText reads "+5".
// DirectoryPart keeps the trailing slash and is empty for a bare name; a dot in a directory name
// does not confuse either part.
TEST(ValueText, NumberLiteralsAndPathParts) {
  for (const char* yes : {"0", "-12", "$FF", "$00aBc", "%101", "-$1"})
    EXPECT_TRUE(IsNumberLiteral(QString::fromLatin1(yes))) << yes;
  for (const char* no : {"", "-", "$", "%", "%12", "$G", "1 ", "1) : End", "#PB_Any", "+1"})
    EXPECT_FALSE(IsNumberLiteral(QString::fromLatin1(no))) << no;
  EXPECT_EQ(DirectoryPart("/a/b.c/file.xml"), "/a/b.c/");
  EXPECT_EQ(DirectoryPart("file.xml"), "");
  EXPECT_EQ(FilePart("/a/b.c/file.xml"), "file.xml");
}

// Each Add names the child after its type and a counter, so the calls build dialogs, window1,
// vbox1, button1, and the bytes must equal the stored example file.
TEST(Writer, DesignExampleIsWrittenByteForByte) {
  DesignFixture f;
  f.Add("dialogs", "window");
  f.Add("window1", "vbox");
  f.Add("vbox1", "button");
  EXPECT_EQ(DesignFileBytes(f.tree, f.schema),
            ReadFileBytes(DataPath("xml/example_design.xml")));
  // The clipboard form differs only in its declaration; the source form has none and starts
  // with the line break before the root.
  ASSERT_TRUE(f.writer.BuildDialogXml({f.tree, f.schema}, XmlBuildMode::Design, {}));
  // The clipboard text declares UTF-16, while the file form checked in the next test declares
  // UTF-8; both use CRLF.
  const QString clip = ComposeForClipboard(*f.writer.Document());
  EXPECT_TRUE(clip.startsWith("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<dialogs>\r\n"));
  EXPECT_TRUE(ComposeForSource(*f.writer.Document()).startsWith("\r\n<dialogs>\r\n  <window "));
}

// With no children the root closes itself, and nothing follows it, not even a line end.
TEST(Writer, EmptyDesignIsTheBareRoot) {
  DesignFixture f;
  EXPECT_EQ(DesignFileBytes(f.tree, f.schema),
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<dialogs/>"));
}

// The expected text shows what is dropped: width "0" is dropped but "00" is kept, so text is
// compared, not value; disabled "no" and button2's onevent "no" write nothing; rowspan is dropped
// under a vbox but kept under the gridbox. font, tooltip and variable come out with the bxw
// prefix, and button1 gets bxwevents="yes" though nothing was set for it.
TEST(Writer, DefaultsSpansAndDesignerOnlyNames) {
  DesignFixture f;
  f.Add("dialogs", "window");
  f.Add("window1", "vbox");
  f.Add("vbox1", "button");
  f.Add("vbox1", "gridbox");
  f.Add("gridbox1", "button");
  f.Set("dialogs", "font", "Arial|10|256");
  f.Set("button1", "rowspan", "2");
  f.Set("button1", "width", "0");
  f.Set("button1", "height", "00");
  f.Set("button1", "disabled", "no");
  f.Set("button1", "variable", "yes");
  f.Set("button1", "tooltip", "a \"b\" & <c>\nd'");
  f.Set("button1", "frobnicate", "x");  // not a button attribute: never written
  f.Set("button2", "rowspan", "2");
  f.Set("button2", "onevent", "no");
  f.Set("button2", "id", "#B2");
  f.Set("vbox1", "spacing", "5");
  ASSERT_TRUE(f.writer.BuildDialogXml({f.tree, f.schema}, XmlBuildMode::Design, {}));
  // Compact shows each output line after a '|'. In the tooltip, quotes, ampersand, angle brackets,
  // the newline (&#10;) and the apostrophe are all escaped.
  EXPECT_EQ(Compact(f.writer),
            "|<dialogs bxwfont=\"Arial|10|256\">"
            "|  <window name=\"window1\" text=\"window1\" flags=\"#PB_Window_SystemMenu\">"
            "|    <vbox name=\"vbox1\" spacing=\"5\">"
            "|      <button name=\"button1\" height=\"00\" text=\"button1\" bxwevents=\"yes\" "
            "bxwtooltip=\"a &quot;b&quot; &amp; &lt;c&gt;&#10;d&apos;\" bxwvariable=\"yes\"/>"
            "|      <gridbox name=\"gridbox1\">"
            "|        <button name=\"button2\" id=\"#B2\" rowspan=\"2\" text=\"button2\"/>"
            "|      </gridbox>|    </vbox>|  </window>|</dialogs>");
}

// "#PB_Window_Invisible" is appended with '|' unless the stored flags already hold it in any
// letter case. The id "#W" is not written. The check after the build shows that the tree keeps its
// stored flags.
TEST(Writer, PreviewWritesOnlyTheRequestedWindowAndHidesIt) {
  const struct {
    const char* stored;
    const char* written;
  } cases[] = {{"", "#PB_Window_Invisible"},
               {"#PB_Window_SystemMenu", "#PB_Window_SystemMenu|#PB_Window_Invisible"},
               {"#pb_window_invisible", "#pb_window_invisible"}};
  for (const auto& c : cases) {
    DesignFixture f;
    f.Add("dialogs", "window");
    f.Add("dialogs", "window");
    f.Add("window2", "button");
    f.Set("window2", "flags", c.stored);
    f.Set("window2", "id", "#W");
    ASSERT_TRUE(f.writer.BuildDialogXml({f.tree, f.schema}, XmlBuildMode::Preview, "window2"));
    EXPECT_EQ(Compact(f.writer), QStringLiteral("|<dialogs>|  <window name=\"window2\" "
                                                "text=\"window2\" flags=\"%1\">|    <button "
                                                "name=\"button1\" text=\"button1\"/>|  </window>|"
                                                "</dialogs>")
                                     .arg(QLatin1String(c.written)));
    EXPECT_EQ(GetAttribute(*f.tree.Find("window2"), "flags"), QLatin1String(c.stored));
  }
  DesignFixture f;
  f.Add("dialogs", "window");
  // A window name that matches nothing still builds successfully, giving only the bare root.
  ASSERT_TRUE(f.writer.BuildDialogXml({f.tree, f.schema}, XmlBuildMode::Preview, "nowhere"));
  EXPECT_EQ(Compact(f.writer), "|<dialogs/>");
}

// Writes down what a Preview build hands over, one line per call.
struct RecordingStyleSink final : PreviewStyleSink {
  // Calls are kept in arrival order; the test sorts them before comparing, so the order of sink
  // calls is not part of what it checks.
  QStringList calls;
  void Font(const QString& gadget, const QString& face, int size, int style) override {
    calls << QStringLiteral("font %1 %2 %3 %4").arg(gadget, face).arg(size).arg(style);
  }
  void Colour(const QString& gadget, qint64 colour, int which) override {
    calls << QStringLiteral("colour %1 %2 %3").arg(gadget).arg(colour).arg(which);
  }
  void Tooltip(const QString& gadget, const QString& tooltip) override {
    calls << QStringLiteral("tooltip %1 %2").arg(gadget, tooltip);
  }
};

// With a sink set, font, colour and tooltip are passed to it, not written as attributes; the XML
// keeps only structure, names, text and flags.
TEST(Writer, PreviewHandsStylingOverInsteadOfAttributes) {
  DesignFixture f;
  AddStyledWindow(f);
  RecordingStyleSink sink;
  XmlBuildInputs in{f.tree, f.schema};
  in.preview = &sink;
  ASSERT_TRUE(f.writer.BuildDialogXml(in, XmlBuildMode::Preview, "window1"));
  EXPECT_EQ(Compact(f.writer),
            "|<dialogs>|  <window name=\"window1\" text=\"window1\" "
            "flags=\"#PB_Window_SystemMenu|#PB_Window_Invisible\">|    <vbox name=\"vbox1\">"
            "|      <string name=\"string1\" text=\"string1\"/>|      <editor name=\"editor1\"/>"
            "|    </vbox>|  </window>|</dialogs>");
  sink.calls.sort();
  EXPECT_EQ(sink.calls, QStringList({"colour editor1 255 2", "colour string1 255 1",
                                     "font dialogs Courier 0 0", "font editor1 Arial 12 256",
                                     "font string1 Arial 12 256", "tooltip editor1 tip"}));
}

TEST(Writer, PreviewScalesSizesWithTheDpiPatch) {
  const struct {
    const char* attribute;
    const char* value;
    double scale;
    const char* written;
  } cases[] = {{"width", "100", 1.25, "125"}, {"minwidth", "auto", 1.25, "auto"},
               {"width", "-", 1.25, "0"},     {"width", "1.5", 1.25, "1.5"},
               {"width", "1", 1.5, "2"},      {"width", "3", 1.5, "4"},
               {"width", "5", 1.5, "8"},      {"height", "-3", 1.5, "-4"},
               {"margin", "10", 1.5, "15"},   {"height", "10", 2.0, "20"}};
  for (const auto& c : cases) {
    DesignFixture f;
    f.Add("dialogs", "window");
    f.Set("window1", c.attribute, c.value);
    // After the tree and schema come a flag and the horizontal and vertical factors; the 2.0 and
    // 3.0 check below shows which factor applies to width.
    XmlBuildInputs in{f.tree, f.schema, true, c.scale, c.scale};
    ASSERT_TRUE(f.writer.BuildDialogXml(in, XmlBuildMode::Preview, "window1"));
    // The main element is the dialogs root; its first child is the only window.
    const XmlNode* w = f.writer.Document()->MainElement()->FirstChildElement();
    EXPECT_EQ(w->Attribute(c.attribute), QLatin1String(c.written)) << c.attribute << c.value;
  }
  // Only width is horizontal here; trackbar min stays as stored.
  DesignFixture f;
  f.Add("dialogs", "window");
  f.Add("window1", "trackbar");
  f.Set("trackbar1", "min", "10");
  f.Set("trackbar1", "width", "10");
  XmlBuildInputs in{f.tree, f.schema, true, 2.0, 3.0};
  ASSERT_TRUE(f.writer.BuildDialogXml(in, XmlBuildMode::Preview, "window1"));
  const XmlNode* t = f.writer.Document()->MainElement()->FirstChildElement()->FirstChildElement();
  EXPECT_EQ(t->Attribute("min"), "10");
  EXPECT_EQ(t->Attribute("width"), "20");
}

// Each scaled size becomes a placeholder named by its axis plus a counter that runs across windows
// in document order: x goes 1, 2, 3 over window1, vbox1 and trackbar1, while spacing uses a
// separate y counter. minwidth "auto" and trackbar min stay literal.
TEST(Writer, CodeExportNumbersPlaceholdersAcrossWindows) {
  DesignFixture f;
  f.Add("dialogs", "window");
  f.Add("window1", "vbox");
  f.Add("dialogs", "window");
  f.Add("window2", "trackbar");
  f.Set("window1", "width", "300");
  f.Set("window1", "minwidth", "auto");
  f.Set("vbox1", "width", "50");
  f.Set("vbox1", "spacing", "4");
  f.Set("trackbar1", "width", "7");
  f.Set("trackbar1", "min", "1");
  XmlBuildInputs in{f.tree, f.schema, true};
  ASSERT_TRUE(f.writer.BuildDialogXml(in, XmlBuildMode::CodeExport, {}));
  EXPECT_EQ(Compact(f.writer),
            "|<dialogs>|  <window name=\"window1\" text=\"window1\" width=\"DPIx1\" "
            "flags=\"#PB_Window_SystemMenu\" minwidth=\"auto\">"
            "|    <vbox name=\"vbox1\" width=\"DPIx2\" spacing=\"DPIy1\"/>|  </window>"
            "|  <window name=\"window2\" text=\"window2\" flags=\"#PB_Window_SystemMenu\">"
            "|    <trackbar name=\"trackbar1\" width=\"DPIx3\" min=\"1\"/>|  </window>|</dialogs>");
  // Each placeholder is paired with ScaleX or ScaleY of the stored value, in the order the
  // placeholders were made.
  const std::vector<std::pair<QString, QString>> expected = {{"DPIx1", "ScaleX(300)"},
                                                             {"DPIx2", "ScaleX(50)"},
                                                             {"DPIy1", "ScaleY(4)"},
                                                             {"DPIx3", "ScaleX(7)"}};
  EXPECT_EQ(f.writer.DpiPlaceholders(), expected);
  // The next build starts counting again; a Design build has no placeholders at all.
  ASSERT_TRUE(f.writer.BuildDialogXml(in, XmlBuildMode::CodeExport, {}));
  EXPECT_EQ(f.writer.DpiPlaceholders().front().first, "DPIx1");
  ASSERT_TRUE(f.writer.BuildDialogXml(in, XmlBuildMode::Design, {}));
  EXPECT_TRUE(f.writer.DpiPlaceholders().empty());
  EXPECT_EQ(f.writer.Document()->MainElement()->FirstChildElement()->Attribute("width"), "300");
}

}  // namespace
}  // namespace bxw::test
