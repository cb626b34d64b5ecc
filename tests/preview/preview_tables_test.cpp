// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "preview/preview_tables.h"
#include "xml/design_fixture.h"

namespace bxw::test {
namespace {

TEST(PreviewTables, APreviewBuildFillsThem) {
  DesignFixture f;
  AddStyledWindow(f);
  PreviewTables tables;
  XmlBuildInputs in{f.tree, f.schema};
  in.preview = &tables;
  ASSERT_TRUE(f.writer.BuildDialogXml(in, XmlBuildMode::Preview, "window1"));
  // Two fonts are recorded: the one string1 uses and the design-wide one on "dialogs", whose key
  // is Courier|0|0.
  EXPECT_EQ(tables.PreviewFont.size(), 2);
  ASSERT_TRUE(tables.PreviewFont.contains("Arial|12|256"));
  ASSERT_TRUE(tables.PreviewFont.contains("Courier|0|0"));
  EXPECT_TRUE(tables.PreviewFont["Arial|12|256"].inUse);
  // The entry's size matches the key's middle field, 12 for "Arial|12|256".
  EXPECT_EQ(tables.PreviewFont["Arial|12|256"].size, 12);
  EXPECT_EQ(tables.PreviewStyle["dialogs"].fontKey, "Courier|0|0");
  const PreviewStyleEntry s = tables.PreviewStyle["string1"];
  EXPECT_EQ(s.fontKey, "Arial|12|256");
  // string1 has only a front colour, so its back-colour flag stays false; editor1 below is the
  // reverse case, with a back colour and a tooltip.
  EXPECT_TRUE(s.hasFrontColour);
  EXPECT_FALSE(s.hasBackColour);
  EXPECT_EQ(s.frontColour, 255);
  const PreviewStyleEntry e = tables.PreviewStyle["editor1"];
  EXPECT_TRUE(e.hasBackColour);
  EXPECT_EQ(e.backColour, 255);
  EXPECT_EQ(e.tooltip, "tip");
}

}  // namespace
}  // namespace bxw::test
