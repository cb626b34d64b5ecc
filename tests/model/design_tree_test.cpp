// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/design_edit.h"
#include "model/design_tree.h"

using namespace bxw;

namespace {

// The attribute that holds an object's name. NameOf reads it to show which name a creation got.
const QString kName = QStringLiteral("name");

// A fresh tree with the root, as the designer starts.
class TreeTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The root is created with an empty parent key, class "dialogs" and name "dialogs". Every test
    // builds under it.
    ASSERT_NE(Add(QString(), "dialogs", "dialogs"), nullptr);
  }
  DesignObject* Add(const QString& parent, const char* cls, const char* name = "",
                    bool rename = true) {
    // No copy source, and last under the parent. `rename` decides whether a taken name gets a
    // counter or the creation fails.
    return b.CreateObject(parent, QString::fromLatin1(cls), QString::fromLatin1(name), nullptr,
                          kLast, rename, noCaptions);
  }
  QString NameOf(DesignObject* o) { return o ? GetAttribute(*o, kName) : QStringLiteral("<none>"); }
  DesignBuilder b{false};
  const DesignTree& tree = b.Tree();
  // Passed as the empty-text flag on every Add. No test here sets it.
  bool noCaptions = false;
};

TEST_F(TreeTest, NamesCountFromOneAndReuseFreedCounters) {
  Add("dialogs", "window");
  Add("window1", "vbox");
  EXPECT_EQ(NameOf(Add("vbox1", "button")), QStringLiteral("button1"));
  EXPECT_EQ(NameOf(Add("vbox1", "button")), QStringLiteral("button2"));
  // Removing button1 frees counter 1 while button2 keeps 2.
  ASSERT_TRUE(b.RemoveNode(QStringLiteral("button1")));
  // The lowest free counter is used first, so this gets 1. The next skips the taken 2 and gets 3.
  EXPECT_EQ(NameOf(Add("vbox1", "button")), QStringLiteral("button1"));
  EXPECT_EQ(NameOf(Add("vbox1", "button")), QStringLiteral("button3"));
  EXPECT_EQ(tree.Find(QStringLiteral("vbox1"))->children,
            (QStringList{"button2", "button1", "button3"}));
}

TEST_F(TreeTest, TakenRequestedNamesGetACopyCounterAndCaseCollides) {
  Add("dialogs", "window");
  Add("window1", "vbox");
  Add("vbox1", "button");
  // Requested names collide without regard to case.
  EXPECT_EQ(NameOf(Add("vbox1", "button", "Button1")), QStringLiteral("Button1_c1"));
  EXPECT_EQ(NameOf(Add("vbox1", "button", "Button1")), QStringLiteral("Button1_c2"));
  // With renaming off, a taken name makes the creation fail instead of getting a counter.
  EXPECT_EQ(Add("vbox1", "button", "BUTTON1", false), nullptr);
  Add("vbox1", "button", "OK");
  EXPECT_EQ(Add("vbox1", "button", "ok", false), nullptr);
  EXPECT_TRUE(tree.Contains(QStringLiteral("button1_c2")));
  // A name like button1_c1 being freed makes its counter free again.
  ASSERT_TRUE(b.RemoveNode(QStringLiteral("button1_c1")));
  // Freeing button1_c1 frees its counter, so asking for "button1" again gets _c1 back.
  EXPECT_EQ(NameOf(Add("vbox1", "button", "button1")), QStringLiteral("button1_c1"));
  // Without renaming allowed even the automatic name fails once taken.
  EXPECT_EQ(Add("vbox1", "button", "", false), nullptr);
}

TEST_F(TreeTest, DefaultsPerClassWithAndWithoutEmptyText) {
  struct Case {
    const char* cls;
    std::vector<Attribute> expected;
  };
  const QList<Case> cases = {
      {"window", {{"name", "window1"}, {"flags", "#PB_Window_SystemMenu"}, {"text", "window1"}}},
      {"hbox", {{"name", "hbox1"}}},
      {"button", {{"name", "button1"}, {"text", "button1"}, {"onevent", "yes"}}},
      {"frame", {{"name", "frame1"}, {"text", "frame1"}, {"variable", "yes"}}},
      {"listview", {{"name", "listview1"}, {"onevent", "yes"}}},
      {"splitter", {{"name", "splitter1"}, {"variable", "yes"}}},
      {"empty", {{"name", "empty1"}}},
  };
  for (bool empty : {false, true}) {
    // A fresh builder on each pass, so every class starts at counter 1, as in "window1".
    DesignBuilder t(false);
    for (const Case& c : cases) {
      // Created with an empty parent, as the root is. Only the default attributes are under test.
      DesignObject* o = t.CreateObject(QString(), QString::fromLatin1(c.cls), QString(), nullptr,
                                       kLast, true, empty);
      ASSERT_NE(o, nullptr);
      std::vector<Attribute> want = c.expected;
      if (empty) {
        // The empty text replaces a default text in place, or comes last.
        bool had = false;
        for (Attribute& a : want)
          if (a.name == QLatin1String("text")) a.value.clear(), had = true;
        if (!had) want.push_back({QStringLiteral("text"), QString()});
      }
      EXPECT_EQ(o->attributes, want) << c.cls << " empty=" << empty;
      EXPECT_EQ(o->cls, QString::fromLatin1(c.cls));
      // Keys are always the lowercase of the name.
      EXPECT_EQ(o->key, o->key.toLower());
    }
  }
}

TEST_F(TreeTest, CopySourceKeepsAttributesAndSkipsDefaults) {
  DesignObject source;
  source.cls = QStringLiteral("button");
  source.attributes = {{"name", "b"}, {"text", "Hello"}, {"width", "80"}};
  // The last flag asks for an empty text, yet the source's "Hello" is kept.
  DesignObject* o = b.CreateObject(QStringLiteral("dialogs"), QStringLiteral("button"),
                                   QStringLiteral("b"), &source, kLast, true, true);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(GetAttribute(*o, QStringLiteral("text")), QStringLiteral("Hello"));
  EXPECT_EQ(GetAttribute(*o, QStringLiteral("width")), QStringLiteral("80"));
  // The button default "onevent" is not added when a source is given, and an absent attribute
  // reads as empty.
  EXPECT_EQ(GetAttribute(*o, QStringLiteral("onevent")), QString());
}

TEST_F(TreeTest, InsertPositionsAndStoreFailures) {
  // Traced: "a" at position 2 on an empty root goes last. "b" at 1 goes ahead of it, and "c" at 7
  // goes last, giving b, a, c.
  EXPECT_TRUE(b.InsertNode(QStringLiteral("a"), QStringLiteral("dialogs"), 2));
  EXPECT_TRUE(b.InsertNode(QStringLiteral("b"), QStringLiteral("dialogs"), 1));
  EXPECT_TRUE(b.InsertNode(QStringLiteral("c"), QStringLiteral("dialogs"), 7));
  EXPECT_EQ(tree.Find(QStringLiteral("dialogs"))->children, (QStringList{"b", "a", "c"}));
  // An empty key, a duplicate key and an absent parent each make the insert fail.
  EXPECT_FALSE(b.InsertNode(QString(), QStringLiteral("dialogs"), 2));
  EXPECT_FALSE(b.InsertNode(QStringLiteral("a"), QStringLiteral("dialogs"), 2));
  EXPECT_FALSE(b.InsertNode(QStringLiteral("d"), QStringLiteral("nosuch"), 2));
  EXPECT_FALSE(b.RemoveNode(QString()));
  EXPECT_FALSE(b.RemoveNode(QStringLiteral("nosuch")));
  EXPECT_EQ(tree.ChildCount(QStringLiteral("nosuch")), 0);
  EXPECT_EQ(tree.ChildCount(QString()), 0);
}

TEST_F(TreeTest, RemoveTakesTheWholeSubtreeOutOfTheStore) {
  Add("dialogs", "window");
  Add("window1", "vbox");
  Add("vbox1", "hbox");
  Add("hbox1", "button");
  Add("vbox1", "button");
  ASSERT_TRUE(b.RemoveNode(QStringLiteral("vbox1")));
  // Only the root and window1 remain. All four objects below vbox1 left the store.
  EXPECT_EQ(tree.Size(), 2);
  for (const char* k : {"vbox1", "hbox1", "button1", "button2"})
    EXPECT_FALSE(tree.Contains(QString::fromLatin1(k))) << k;
  EXPECT_TRUE(tree.Find(QStringLiteral("window1"))->children.isEmpty());
}

TEST_F(TreeTest, RekeyKeepsOrderAndParentLinks) {
  Add("dialogs", "window");
  Add("window1", "vbox");
  for (int i = 0; i < 3; ++i) Add("vbox1", "button");
  Add("button2", "hbox");  // not a container in the designer, but the store allows it
  // Rekeying keeps button2's place between button1 and button3 and moves hbox1's parent link to
  // the new key.
  ASSERT_TRUE(b.RekeyNode(QStringLiteral("button2"), QStringLiteral("okbutton")));
  EXPECT_EQ(tree.Find(QStringLiteral("vbox1"))->children,
            (QStringList{"button1", "okbutton", "button3"}));
  EXPECT_EQ(tree.Find(QStringLiteral("hbox1"))->parentKey, QStringLiteral("okbutton"));
  EXPECT_EQ(tree.Find(QStringLiteral("okbutton"))->key, QStringLiteral("okbutton"));
  EXPECT_FALSE(tree.Contains(QStringLiteral("button2")));
  // "button1" is taken, so the rekey fails.
  EXPECT_FALSE(b.RekeyNode(QStringLiteral("okbutton"), QStringLiteral("button1")));
  EXPECT_FALSE(b.RekeyNode(QStringLiteral("nosuch"), QStringLiteral("x")));
  EXPECT_FALSE(b.RekeyNode(QString(), QStringLiteral("x")));
  // The freed name is the next automatic one again.
  EXPECT_EQ(NameOf(Add("vbox1", "button")), QStringLiteral("button2"));
}

TEST_F(TreeTest, CapacitiesSelectionContextAndPasteRules) {
  Add("dialogs", "window");
  Add("window1", "splitter");
  Add("splitter1", "button");
  SelectionContext c;
  // A splitter with one button is not full. After a second button it is full.
  ASSERT_TRUE(ComputeSelectionContext(tree, QStringLiteral("splitter1"), c));
  EXPECT_FALSE(c.full);
  Add("splitter1", "button");
  ASSERT_TRUE(ComputeSelectionContext(tree, QStringLiteral("splitter1"), c));
  EXPECT_TRUE(c.full);
  EXPECT_TRUE(c.canAddChildren);
  ASSERT_TRUE(ComputeSelectionContext(tree, QStringLiteral("window1"), c));
  // window1 holds its splitter, its one child, and so counts as full.
  EXPECT_TRUE(c.full);
  ASSERT_TRUE(ComputeSelectionContext(tree, QStringLiteral("dialogs"), c));
  EXPECT_TRUE(c.isRoot);
  // The root's context allows neither adding children, deleting nor renaming, but it does allow
  // export.
  EXPECT_FALSE(c.canAddChildren);
  EXPECT_FALSE(CanDelete(c));
  EXPECT_FALSE(CanRename(c));
  EXPECT_TRUE(CanExport(c));
  ASSERT_TRUE(ComputeSelectionContext(tree, QStringLiteral("button1"), c));
  EXPECT_FALSE(c.canAddChildren);
  EXPECT_TRUE(CanDelete(c));
  EXPECT_FALSE(ComputeSelectionContext(tree, QString(), c));
  // An empty key fails and leaves no selected object.
  EXPECT_EQ(c.selected, nullptr);

  Add("dialogs", "window");
  Add("window2", "vbox");
  for (int i = 0; i < 50; ++i) Add("vbox1", "button");
  ASSERT_TRUE(ComputeSelectionContext(tree, QStringLiteral("vbox1"), c));
  // Fifty buttons do not fill a vbox, unlike the two-child splitter.
  EXPECT_FALSE(c.full);

  auto obj = [&](const char* k) { return tree.Find(QString::fromLatin1(k)); };
  Add("vbox1", "panel");
  Add("panel1", "tab");
  Add("vbox1", "singlebox");
  struct Case {
    const char* source;
    const char* target;
    bool ok;
  } cases[] = {
      {"button1", "dialogs", false}, {"window1", "vbox1", false}, {"tab1", "vbox1", false},
      {"button1", "panel1", false},  {"tab1", "panel1", true},    {"window1", "dialogs", true},
      {"button1", "splitter1", false}, {"button1", "window1", false},
      {"button1", "singlebox1", true}, {"button1", "vbox1", true},
  };
  for (const Case& k : cases)
    EXPECT_EQ(CanPasteInto(tree, *obj(k.source), *obj(k.target)), k.ok)
        << k.source << " into " << k.target;
  Add("singlebox1", "button");
  // The singlebox now holds a button and takes no more.
  EXPECT_FALSE(CanPasteInto(tree, *obj("button1"), *obj("singlebox1")));
  ASSERT_TRUE(ComputeSelectionContext(tree, QStringLiteral("singlebox1"), c));
  EXPECT_FALSE(CanPaste(tree, c, obj("button1")));
  ASSERT_TRUE(ComputeSelectionContext(tree, QStringLiteral("dialogs"), c));
  EXPECT_TRUE(CanPaste(tree, c, obj("window1")));
  EXPECT_FALSE(CanPaste(tree, c, obj("button1")));
  // With nothing to paste, pasting is refused.
  EXPECT_FALSE(CanPaste(tree, c, nullptr));
}

TEST_F(TreeTest, OwningWindow) {
  Add("dialogs", "window");
  Add("window1", "vbox");
  Add("vbox1", "hbox");
  Add("hbox1", "button");
  EXPECT_EQ(OwningWindow(tree, QStringLiteral("button1")), tree.Find(QStringLiteral("window1")));
  // A window is its own owning window, and the root has none.
  EXPECT_EQ(OwningWindow(tree, QStringLiteral("window1")), tree.Find(QStringLiteral("window1")));
  EXPECT_EQ(OwningWindow(tree, QStringLiteral("dialogs")), nullptr);
  EXPECT_EQ(OwningWindow(tree, QString()), nullptr);
}

TEST_F(TreeTest, WalkOrderAndSkippingASubtree) {
  Add("dialogs", "window");
  Add("window1", "vbox");
  Add("vbox1", "button");
  Add("vbox1", "hbox");
  Add("hbox1", "button");
  Add("vbox1", "text");
  QStringList seen;
  tree.WalkTree(QStringLiteral("dialogs"), [&](const DesignObject& o) {
    seen << o.key;
    // Returning true at hbox1 skips the button inside it, but the walk goes on to text1. That is
    // why button2 is missing from the list.
    return o.key == QLatin1String("hbox1");
  });
  EXPECT_EQ(seen, (QStringList{"dialogs", "window1", "vbox1", "button1", "hbox1", "text1"}));
  seen.clear();
  // A walk from an absent key visits nothing.
  tree.WalkTree(QStringLiteral("nosuch"), [&](const DesignObject& o) {
    seen << o.key;
    return false;
  });
  EXPECT_TRUE(seen.isEmpty());
}

// A design 100,000 levels deep, and one with 100,000 siblings, must be created, walked and
// removed without running out of stack.
TEST_F(TreeTest, HugeDepthAndWidthNeedNoRecursion) {
  constexpr int kCount = 100000;
  Add("dialogs", "window");
  Add("window1", "vbox");
  QString parent = QStringLiteral("vbox1");
  for (int i = 0; i < kCount; ++i) {
    // Each vbox goes under the one before it, building a chain kCount levels deep.
    DesignObject* o = Add(parent, "vbox");
    ASSERT_NE(o, nullptr);
    parent = o->key;
  }
  const QString deepest = parent;
  EXPECT_EQ(OwningWindow(tree, deepest), tree.Find(QStringLiteral("window1")));
  int visited = 0;
  tree.WalkTree(QStringLiteral("dialogs"), [&](const DesignObject&) { return ++visited, false; });
  // The chain plus the root, window1 and vbox1 gives kCount + 3 visits.
  EXPECT_EQ(visited, kCount + 3);
  ASSERT_TRUE(b.RemoveNode(QStringLiteral("vbox1")));
  // Removing vbox1 takes the whole chain, leaving the root and window1.
  EXPECT_EQ(tree.Size(), 2);

  for (int i = 0; i < kCount; ++i) ASSERT_NE(Add("window1", "button"), nullptr);
  EXPECT_EQ(tree.ChildCount(QStringLiteral("window1")), kCount);
  // With no button freed, the counter reaches kCount as a name.
  EXPECT_TRUE(tree.Contains(QStringLiteral("button100000")));
  ASSERT_TRUE(b.RemoveNode(QStringLiteral("window1")));
  EXPECT_EQ(tree.Size(), 1);
}

}  // namespace
