// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer_fixture.h"

using namespace bxw;
using bxw::test::DesignerTest;

namespace {

class ClipboardTest : public DesignerTest {
protected:
  // Builds window1 holding hbox1, which holds vbox1 (with button1 and button2) and an empty
  // singlebox1; button1's width is set to 80 so that the tests can check that a copied attribute
  // survives. The tests below rely on the designer naming each added object by its class and a
  // counter.
  void SetUp() override {
    DesignerTest::SetUp();
    Add("dialogs", "window");
    Add("window1", "hbox");
    Add("hbox1", "vbox");
    Add("vbox1", "button");
    Add("vbox1", "button");
    Add("hbox1", "singlebox");  // singlebox1, empty
    Set("button1", "width", "80");
  }
  QStringList Children(const char* key) { return designer->Tree().Find(key)->children; }
  QString Attr(const char* key, const char* a) {
    return GetAttribute(*designer->Tree().Find(key), a);
  }
};

// The copy is a snapshot: the width set to 99 after copying does not reach the paste, which still
// carries 80. Every pasted key that is already taken gets the suffix _c1, children included, and
// the name attribute follows the new key.
TEST_F(ClipboardTest, CopyAndPasteRenamesTakenNamesAndKeepsEveryAttribute) {
  Select("vbox1");
  designer->CopyCommand();
  Set("button1", "width", "99");  // after the copy
  Select("singlebox1");
  designer->PasteCommand();
  EXPECT_EQ(designer->SelectedKey(), QStringLiteral("vbox1_c1"));
  EXPECT_EQ(Children("singlebox1"), QStringList{"vbox1_c1"});
  EXPECT_EQ(Children("vbox1_c1"), (QStringList{"button1_c1", "button2_c1"}));
  EXPECT_EQ(Attr("button1_c1", "width"), QStringLiteral("80"));
  EXPECT_EQ(Attr("button1_c1", "text"), QStringLiteral("button1"));
  EXPECT_EQ(Attr("button1_c1", "onevent"), QStringLiteral("yes"));
  EXPECT_EQ(Attr("button1_c1", "name"), QStringLiteral("button1_c1"));
  EXPECT_EQ(designer->Tree().Find("button2_c1")->parentKey, QStringLiteral("vbox1_c1"));

  // A second paste into a box that holds many: counter 2.
  Select("hbox1");
  // The _c1 names are taken now, so this paste uses the counter 2; it lands after the existing
  // children of hbox1.
  designer->PasteCommand();
  EXPECT_EQ(Children("hbox1"), (QStringList{"vbox1", "singlebox1", "vbox1_c2"}));
  EXPECT_EQ(Children("vbox1_c2"), (QStringList{"button1_c2", "button2_c2"}));
}

// Cutting skips the delete confirmation even with ConfirmDelete on. Since vbox1 and its buttons
// left the tree, their names are free and the paste keeps them unchanged.
TEST_F(ClipboardTest, CutAsksNothingAndPasteKeepsTheNames) {
  designer->Config().ConfirmDelete = true;
  Select("vbox1");
  designer->CutCommand();
  EXPECT_EQ(requesters.Count("yesno"), 0);
  EXPECT_FALSE(designer->Tree().Contains("vbox1"));
  Select("singlebox1");
  designer->PasteCommand();
  EXPECT_EQ(Children("singlebox1"), QStringList{"vbox1"});
  EXPECT_EQ(Children("vbox1"), (QStringList{"button1", "button2"}));
}

// Copying the root leaves the clipboard as it was. A button is refused in the root and in a
// window, any object in a non-container, and a window anywhere but the root; none of these pastes
// changes the tree's size.
TEST_F(ClipboardTest, RefusedPastesAndRootCopy) {
  Select("button1");
  designer->CopyCommand();
  Select("dialogs");
  designer->CopyCommand();  // nothing: the clipboard keeps the button
  ASSERT_NE(designer->Clipboard().Object(), nullptr);
  EXPECT_EQ(designer->Clipboard().Object()->key, QStringLiteral("button1"));
  const int before = designer->Tree().Size();
  designer->PasteCommand();  // a button into the root
  Select("window1");
  designer->PasteCommand();  // a full window
  Select("button2");
  designer->PasteCommand();  // not a container
  EXPECT_EQ(designer->Tree().Size(), before);

  Select("window1");
  designer->CopyCommand();
  Select("vbox1");
  designer->PasteCommand();  // a window only goes to the root
  EXPECT_EQ(designer->Tree().Size(), before);
  Select("dialogs");
  designer->PasteCommand();
  EXPECT_EQ(designer->SelectedKey(), QStringLiteral("window1_c1"));
  // Size counts the root, so window1's subtree is every object but dialogs, and pasting it adds
  // before - 1. With the seven objects from SetUp (dialogs, window1, hbox1, vbox1, button1,
  // button2, singlebox1), the size goes from 7 to 13.
  EXPECT_EQ(designer->Tree().Size(), 2 * before - 1);
}

}  // namespace
