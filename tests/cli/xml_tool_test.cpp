// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/xml_tool.h"

#include <gtest/gtest.h>

#include "dialog/dialog_runtime.h"
#include "test_support.h"
#include "xml/design_fixture.h"
#include "xml/dialog_xml_reader.h"
#include "xml/xml_export.h"

namespace bxw::test {
namespace {

// The runtime opens a window with 128 levels of elements below it and no more; an import takes
// what it can open and refuses anything deeper whole, however deep, without recursing.
TEST(Reader, NestingIsBoundedByWhatTheRuntimeOpens) {
  // The window holds levels-1 nested vboxes with a button inside the last one, so the button lies
  // levels elements below the window.
  auto nested = [](int levels) {
    return "<dialogs><window name='w'>" + QByteArray("<vbox>").repeated(levels - 1) + "<button/>" +
           QByteArray("</vbox>").repeated(levels - 1) + "</window></dialogs>";
  };
  ClassSchema schema;
  XmlLoadResult deepest = LoadDialogXml(schema, nested(128));
  ASSERT_EQ(deepest.status, XmlLoadStatus::Loaded);
  // The window and the 127 vboxes above the button give it a Depth of 129.
  EXPECT_EQ(deepest.design->Depth("button1"), 129);
  DialogXmlWriter writer;
  // The loaded design is written out for Preview and handed to the runtime. OpenXMLDialog
  // returning 1 shows the runtime accepts the deepest design the import allows.
  ASSERT_TRUE(writer.BuildDialogXml({*deepest.design, schema}, XmlBuildMode::Preview, "w"));
  dialog::DialogRuntime runtime;
  const int dialog = runtime.CreateDialog(dialog::kAny);
  EXPECT_EQ(runtime.OpenXMLDialog(dialog, *writer.Document(), "w"), 1)
      << runtime.DialogErrorText(dialog).toStdString();
  runtime.DestroyDialog(dialog);
  // One level more is what the runtime refuses.
  const XmlParseResult deeper = ParseXml(nested(129));
  ASSERT_TRUE(deeper.ok);
  EXPECT_EQ(runtime.OpenXMLDialog(runtime.CreateDialog(dialog::kAny), *deeper.document, "w"), 0);

  // 129 is just past the limit and 100000 is far beyond it. Both give TooDeep with no design and a
  // message that starts "Nothing was imported".
  for (int levels : {129, 100000}) {
    XmlLoadResult refused = LoadDialogXml(schema, nested(levels));
    EXPECT_EQ(refused.status, XmlLoadStatus::TooDeep) << levels;
    EXPECT_FALSE(refused.design);
    EXPECT_TRUE(refused.errorText.startsWith("Nothing was imported: "));
  }
}

// XmlCommand writes to stdout without -o. The example design comes back byte for byte, so writing
// it over its own file leaves that file unchanged.
TEST(Tool, XmlReplacesItsOwnInputOnlyWhenTheImportWasClean) {
  ImportFixture f;
  // The import warns about the unknown <what/> and drops it. The saved form has an XML
  // declaration, CR LF line ends and double quotes, and no <what/>.
  const QByteArray warnBytes = "<dialogs><window name='w' x='1'/><what/></dialogs>";
  const QString good = f.Write("good.xml", ReadFileBytes(DataPath("xml/example_design.xml")));
  const QString warn = f.Write("warn.xml", warnBytes);
  const QByteArray warnSaved =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<dialogs>\r\n  <window name=\"w\" "
      "x=\"1\"/>\r\n"
      "</dialogs>";

  ToolOutput toStdout;
  EXPECT_EQ(XmlCommand({good}, toStdout), 0);
  EXPECT_EQ(toStdout.out, ReadFileBytes(DataPath("xml/example_design.xml")));
  ToolOutput overGood;
  EXPECT_EQ(XmlCommand({good, "-o", good}, overGood), 0);
  EXPECT_EQ(ReadFileBytes(good), ReadFileBytes(DataPath("xml/example_design.xml")));

  // Another file may take a design whose import warned; its own file is not replaced by it.
  ToolOutput toOther;
  const QString out = f.dir.path() + "/out.xml";
  // Exit code 1 reports the warnings, but the design is still written to another file.
  EXPECT_EQ(XmlCommand({warn, "-o", out}, toOther), 1);
  EXPECT_EQ(ReadFileBytes(out), warnSaved);
  ToolOutput refused;
  // The path goes through "/./" and is still recognised as the input itself. It is refused with
  // exit code 2, and the input's bytes stay as they were.
  EXPECT_EQ(XmlCommand({warn, "-o", f.dir.path() + "/./warn.xml"}, refused), 2);
  EXPECT_TRUE(refused.err.endsWith("bxw: " + f.dir.path() +
                                   "/./warn.xml not replaced: its import had warnings (--force "
                                   "replaces it anyway)\n"));
  EXPECT_EQ(ReadFileBytes(warn), warnBytes);
  ToolOutput forced;
  // --force allows the replacement, and the exit code stays 1 for the warnings.
  EXPECT_EQ(XmlCommand({warn, "-o", warn, "--force"}, forced), 1);
  EXPECT_EQ(ReadFileBytes(warn), warnSaved);

  // Nothing imported: nothing written, wherever it would go.
  const QString other = f.Write("other.xml", "<other/>");
  ToolOutput nothing;
  // <other/> yields no design, so even --force writes nothing, to the file or to stdout.
  EXPECT_EQ(XmlCommand({other, "-o", other, "--force"}, nothing), 2);
  EXPECT_EQ(ReadFileBytes(other), "<other/>");
  EXPECT_TRUE(nothing.out.isEmpty());

  ToolOutput unwritable;
  const QString missing = f.dir.path() + "/missing/out.xml";
  // A target in a folder that does not exist is exit code 2. The message carries the system's
  // error text on its own line.
  EXPECT_EQ(XmlCommand({good, "-o", missing}, unwritable), 2);
  EXPECT_EQ(unwritable.err, "Can't save XML to " + missing + "\nNo such file or directory\n");
}

}  // namespace
}  // namespace bxw::test
