// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/drop_place.h"

#include <gtest/gtest.h>

#include "test_support.h"

using namespace bxw;

namespace {

// A laid-out window with one of each kind of place, and its rectangles as the runtime would
// report them: a vbox of two buttons, a gridbox of three cells in two columns, an hbox holding a
// full splitter, an empty frame, a full frame, an empty scroll area, a splitter with one pane
// taken and a panel whose second (hidden) page holds a button.
class DropPlaceTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto add = [&](const char* parent, const char* cls, const char* name, QRect r,
                   bool visible = true) {
      ASSERT_FALSE(editor.Add(QLatin1String(parent), QLatin1String(cls), QLatin1String(name))
                       .isEmpty())
          << name;
      int parentItem = -1;
      for (size_t i = 0; i < layout.items.size(); ++i)
        if (layout.items[i].key == QLatin1String(parent)) parentItem = static_cast<int>(i);
      layout.items.push_back({QLatin1String(name), parentItem, r, visible});
    };
    add("dialogs", "window", "win", {0, 0, 400, 600});
    add("win", "vbox", "v", {10, 10, 380, 580});
    add("v", "button", "b1", {10, 10, 380, 30});
    add("v", "button", "b2", {10, 50, 380, 30});
    add("v", "gridbox", "g", {10, 90, 380, 60});
    add("g", "button", "g1", {10, 90, 180, 25});
    add("g", "button", "g2", {200, 90, 180, 25});
    add("g", "button", "g3", {10, 120, 180, 25});
    add("v", "hbox", "h", {10, 160, 380, 40});
    add("h", "button", "hb1", {10, 160, 100, 40});
    add("h", "splitter", "sp2", {120, 160, 270, 40});
    add("sp2", "button", "s1", {120, 160, 130, 40});
    add("sp2", "button", "s2", {260, 160, 130, 40});
    add("v", "frame", "fr", {10, 210, 380, 40});
    add("v", "frame", "fs", {10, 260, 380, 40});
    add("fs", "button", "inner", {15, 270, 370, 25});
    add("v", "scrollarea", "sc", {10, 310, 380, 60});
    add("v", "splitter", "sp", {10, 380, 380, 60});
    add("sp", "button", "left", {10, 380, 180, 60});
    add("v", "panel", "p", {10, 450, 380, 100});
    add("p", "tab", "t1", {12, 475, 376, 73});
    add("p", "tab", "t2", {12, 475, 376, 73}, false);
    add("t2", "button", "deep", {20, 480, 100, 25}, false);
  }

  DesignEditor editor;
  SurfaceLayout layout;
};

DragPayload New(const char* cls) {
  return DragPayload{QLatin1String(cls), {}};
}
DragPayload Existing(QStringList keys) {
  return DragPayload{QString(), std::move(keys)};
}

}  // namespace

TEST_F(DropPlaceTest, APointGivesTheParentAndIndexOrTheRulesReason) {
  struct Case {
    const char* what;
    QPoint at;
    DragPayload payload;
    const char* parent;  // null: refused or nothing
    int index;
    DropKind kind;
    QRect marker;
    const char* reason = nullptr;  // the refusal's reason, when refused
  };
  const Case cases[] = {
      // Boxes: the nearest gap along the box's axis, marked by a line across the box.
      {"between two buttons", {50, 45}, New("button"), "v", 1, DropKind::Gap, {10, 44, 380, 2}},
      {"upper half of the first", {50, 15}, New("button"), "v", 0, DropKind::Gap,
       {10, 10, 380, 2}},
      {"lower half of the second", {50, 75}, New("string"), "v", 2, DropKind::Gap,
       {10, 84, 380, 2}},
      {"in an hbox between its children", {115, 180}, New("button"), "h", 1, DropKind::Gap,
       {114, 160, 2, 40}},
      {"the edge of a box in a box means the outer gap", {50, 92}, New("button"), "v", 2,
       DropKind::Gap, {10, 84, 380, 2}},
      // A gridbox: the cell under the point, the next one in a cell's right half, and after the
      // last child the cell beside it.
      {"a cell's left half", {50, 100}, New("button"), "g", 0, DropKind::Cell, {10, 90, 180, 25}},
      {"a cell's right half", {300, 100}, New("button"), "g", 2, DropKind::Cell,
       {10, 120, 180, 25}},
      {"the free cell after the last", {300, 130}, New("button"), "g", 3, DropKind::Cell,
       {200, 120, 180, 25}},
      // Single-child containers: inside when empty, refused when full.
      {"an empty frame", {50, 230}, New("button"), "fr", 0, DropKind::Inside, {10, 210, 380, 40}},
      {"a full frame's border", {12, 280}, New("button"), nullptr, 0, DropKind::Inside, {},
       "'fs' (frame) holds one object and has it already."},
      {"the child of a full frame", {100, 280}, New("button"), nullptr, 0, DropKind::Inside, {},
       "'fs' (frame) holds one object and has it already."},
      {"an empty scroll area", {50, 330}, New("editor"), "sc", 0, DropKind::Inside,
       {10, 310, 380, 60}},
      // Splitters: the free pane by the side of the point; a full one refuses.
      {"a splitter's free pane", {300, 400}, New("button"), "sp", 1, DropKind::Inside,
       {200, 380, 190, 60}},
      {"a splitter's taken pane puts it first", {50, 400}, New("button"), "sp", 0,
       DropKind::Inside, {10, 380, 190, 60}},
      {"a full splitter", {150, 180}, New("button"), nullptr, 0, DropKind::Inside, {},
       "'sp2' (splitter) holds 2 objects and has them already."},
      // Panels: the shown page takes a gadget, the panel itself only tabs.
      {"the shown page of a panel", {50, 500}, New("button"), "t1", 0, DropKind::Inside,
       {12, 475, 376, 73}},
      {"a panel's tab row", {50, 460}, New("button"), nullptr, 0, DropKind::Inside, {},
       "Only a tab can be placed in a panel."},
      {"a tab on a panel", {50, 460}, New("tab"), "p", 2, DropKind::Inside, {10, 450, 380, 100}},
      // Refusals and nothing.
      {"a window into a box", {50, 45}, New("window"), nullptr, 0, DropKind::Gap, {},
       "A window can only be placed in the dialogs root."},
      {"outside the window", {500, 500}, New("button"), nullptr, 0, DropKind::Gap, {}, nullptr},
      // Moves: over the dragged object itself, the place is among its siblings.
      {"a move between two others", {50, 85}, Existing({"b1"}), "v", 2, DropKind::Gap,
       {10, 84, 380, 2}},
      {"a frame over its own child", {200, 280}, Existing({"fs"}), "v", 6, DropKind::Gap,
       {10, 304, 380, 2}},
      {"a box over its own child stays in its place", {50, 230}, Existing({"v"}), "win", 1,
       DropKind::Inside, {0, 0, 400, 600}},
      {"a window over itself: no place", {50, 45}, Existing({"win"}), nullptr, 0, DropKind::Gap,
       {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DropAnswer a = FindDropPlace(editor.Tree(), layout, c.at, c.payload);
    if (!c.parent) {
      EXPECT_FALSE(a.place);
      if (c.reason) {
        ASSERT_TRUE(a.refusal);
        EXPECT_EQ(a.refusal->reason, QLatin1String(c.reason));
      } else {
        EXPECT_FALSE(a.refusal);
      }
      continue;
    }
    ASSERT_TRUE(a.place) << (a.refusal ? a.refusal->reason.toStdString() : "nothing");
    EXPECT_FALSE(a.refusal);
    EXPECT_EQ(a.place->parentKey, QLatin1String(c.parent));
    EXPECT_EQ(a.place->index, c.index);
    EXPECT_EQ(a.place->kind, c.kind);
    EXPECT_EQ(a.place->marker, c.marker);
  }
}

TEST_F(DropPlaceTest, TheDropEditPutsTheObjectsAtThePlaceInTheirOrder) {
  auto childrenOf = [&](const char* key) {
    return editor.Tree().Find(QLatin1String(key))->children.join(QLatin1Char(','));
  };
  auto drop = [&](QPoint at, const DragPayload& payload) {
    const DropAnswer a = FindDropPlace(editor.Tree(), layout, at, payload);
    if (!a.place) return false;
    return editor.Apply(DropEdit(editor.Tree(), *a.place, payload, false)).changed;
  };
  // A new button between the two: it is named and stands at the gap.
  ASSERT_TRUE(drop({50, 45}, New("button")));
  EXPECT_EQ(childrenOf("v"), "b1,button1,b2,g,h,fr,fs,sc,sp,p");
  // One object moves down past another (its own leaving counted).
  ASSERT_TRUE(drop({50, 85}, Existing({"b1"})));
  EXPECT_EQ(childrenOf("v"), "button1,b2,b1,g,h,fr,fs,sc,sp,p");
  // Two objects from two parents, in their order, before the empty frame.
  ASSERT_TRUE(drop({50, 205}, Existing({"button1", "hb1"})));
  EXPECT_EQ(childrenOf("v"), "b2,b1,g,h,button1,hb1,fr,fs,sc,sp,p");
  EXPECT_EQ(childrenOf("h"), "sp2");
  // A drop onto its own place changes nothing.
  EXPECT_FALSE(drop({200, 280}, Existing({"fs"})));
}

TEST_F(DropPlaceTest, ADropOnATreeItemGoesIntoItOrAfterIt) {
  struct Case {
    const char* target;
    const char* cls;
    const char* parent;
    int index;
    const char* reason;
  };
  const Case cases[] = {
      {"fr", "button", "fr", 0, nullptr},
      {"b1", "button", "v", 1, nullptr},
      {"fs", "button", "v", 6, nullptr},  // full: after it
      {"p", "button", "v", 9, nullptr},   // a panel takes tabs: after it
      {"p", "tab", "p", 2, nullptr},
      {"dialogs", "window", "dialogs", 1, nullptr},
      {"t1", "window", nullptr, 0, "A window can only be placed in the dialogs root."},
      {"s1", "button", nullptr, 0, "'sp2' (splitter) holds 2 objects and has them already."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " " + c.cls);
    const DropAnswer a =
        FindTreeDropPlace(editor.Tree(), QLatin1String(c.target), New(c.cls));
    if (!c.parent) {
      EXPECT_FALSE(a.place);
      ASSERT_TRUE(a.refusal);
      EXPECT_EQ(a.refusal->reason, QLatin1String(c.reason));
      continue;
    }
    ASSERT_TRUE(a.place) << (a.refusal ? a.refusal->reason.toStdString() : "nothing");
    EXPECT_EQ(a.place->parentKey, QLatin1String(c.parent));
    EXPECT_EQ(a.place->index, c.index);
  }
}
