// SPDX-License-Identifier: GPL-3.0-or-later
#include "codegen/code_tables.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "xml/design_fixture.h"
#include "xml/xml_export.h"

namespace bxw::test {
namespace {

// In a code export, font, tooltip, colour and event attributes are left out of the XML. They go to
// the collector as PureBasic lines, callbacks and variables, filed under the window each object
// belongs to.
TEST(Collection, CodeExportDivertsDesignerOnlyAttributes) {
  DesignFixture f;
  f.Add("dialogs", "window");
  f.Add("window1", "vbox");
  f.Add("vbox1", "button");  // onevent yes
  f.Add("vbox1", "button");
  f.Add("vbox1", "explorercombo");
  f.Add("vbox1", "text");  // variable yes only
  // A font on the document itself becomes the default gadget font under kDocumentWindowKey.
  f.Set("dialogs", "font", "Tahoma|9|0");
  // The quote, newline and backslash come out escaped inside a ~"..." literal.
  f.Set("button1", "tooltip", "say \"hi\"\nnow\\");
  f.Set("button1", "font", "Arial|10|768");
  f.Set("button2", "onevent", "OnClick");
  // button1 and button2 use the same font text, so they share one FontTable entry. Tahoma was met
  // first on the document and became Font64, so Arial is Font65.
  f.Set("button2", "font", "Arial|10|768");
  f.Set("explorercombo1", "onevent", "Yes");
  // The back colour line comes before the front colour line, even though front was set first.
  f.Set("text1", "frontcolor", "$FF");
  f.Set("text1", "backcolor", "123");
  CodeExportTables t;
  CodeTableCollector collector(t);
  XmlBuildInputs in{f.tree, f.schema};
  in.code = &collector;
  ASSERT_TRUE(f.writer.BuildDialogXml(in, XmlBuildMode::CodeExport, {}));
  // Compact joins the written lines with '|'. None of the diverted attributes appear here, and the
  // window gets its default flags.
  EXPECT_EQ(Compact(f.writer),
            "|<dialogs>|  <window name=\"window1\" text=\"window1\" "
            "flags=\"#PB_Window_SystemMenu\">|    <vbox name=\"vbox1\">"
            "|      <button name=\"button1\" text=\"button1\"/>"
            "|      <button name=\"button2\" text=\"button2\"/>"
            "|      <explorercombo name=\"explorercombo1\"/>"
            "|      <text name=\"text1\" text=\"text1\"/>|    </vbox>|  </window>|</dialogs>");
  EXPECT_EQ(
      t.CodeLines.value(kDocumentWindowKey),
      QStringList({"; Default UI font",
                   "If IsFont(Font64) : SetGadgetFont(#PB_Default, FontID(Font64)) : EndIf"}));
  EXPECT_EQ(t.CodeLines.value("window1"),
            QStringList({"GadgetToolTip(button1, ~\"say \\\"hi\\\"\\nnow\\\\\")",
                         "If IsFont(Font65) : SetGadgetFont(button1, FontID(Font65)) : EndIf",
                         "If IsFont(Font65) : SetGadgetFont(button2, FontID(Font65)) : EndIf",
                         "SetGadgetColor(text1, #PB_Gadget_BackColor, 123)",
                         "SetGadgetColor(text1, #PB_Gadget_FrontColor, $FF)"}));
  ASSERT_EQ(t.FontTable.size(), 2);
  EXPECT_EQ(t.FontTable["Arial|10|768"].fontName, "Font65");
  EXPECT_EQ(t.FontTable["Arial|10|768"].face, "Arial");
  EXPECT_EQ(t.FontTable["Arial|10|768"].style, 768);
  EXPECT_EQ(t.FontTable["Tahoma|9|0"].size, 9);
  const std::vector<EventCallback>& cb = t.EventCallbacks.value("window1");
  // button1 (onevent yes by default) and explorercombo1 ("Yes") get ecb_<name>(). button2 names
  // OnClick and gets ecb_OnClick() tagged [array]. Each tag is padded to 16 characters.
  ASSERT_EQ(cb.size(), 3u);
  EXPECT_EQ(cb[0].callback, "ecb_button1()");
  EXPECT_EQ(cb[0].tag, "[button]        ");
  EXPECT_EQ(cb[1].callback, "ecb_OnClick()");
  EXPECT_EQ(cb[1].tag, "[array]         ");
  EXPECT_EQ(cb[2].callback, "ecb_explorercombo1()");
  EXPECT_EQ(cb[2].tag, "[explorercombo] ");
  EXPECT_EQ(cb[2].objectKey, "explorercombo1");
  // vbox1, which received nothing, has no variable. The document key never holds variables.
  QStringList vars = t.GadgetVariables.value("window1").keys();
  vars.sort();
  EXPECT_EQ(vars, QStringList({"button1", "button2", "explorercombo1", "text1"}));
  EXPECT_FALSE(t.GadgetVariables.contains(kDocumentWindowKey));
  // Only a code export hands anything over.
  CodeExportTables none;
  CodeTableCollector nothing(none);
  in.code = &nothing;
  // Design and Preview builds leave all three tables of the collector empty.
  for (XmlBuildMode mode : {XmlBuildMode::Design, XmlBuildMode::Preview})
    ASSERT_TRUE(f.writer.BuildDialogXml(in, mode, "window1"));
  EXPECT_TRUE(none.CodeLines.isEmpty());
  EXPECT_TRUE(none.GadgetVariables.isEmpty());
  EXPECT_TRUE(none.EventCallbacks.isEmpty());
}

}  // namespace
}  // namespace bxw::test
