// SPDX-License-Identifier: GPL-3.0-or-later
// The layout arithmetic on plain integers: the worked examples as tables.
#include "dialog/layout_math.h"

#include <gtest/gtest.h>

#include <climits>

#include "runtime_support.h"

namespace bxw::dialog {
namespace {

// Turns each optional placement into a plain Rect so a whole layout compares in one EXPECT_EQ. A
// child that was not placed becomes {-99, -99, -99, -99}, which no expected table contains, so a
// missing placement shows up as a mismatch.
std::vector<Rect> Placed(const std::vector<std::optional<Rect>>& rs) {
  std::vector<Rect> out;
  for (const auto& r : rs) out.push_back(r.value_or(Rect{-99, -99, -99, -99}));
  return out;
}

// The widths add to 180, and with the default spacing of 5 seen in every request below they give a
// request of 190 wide. The height is 25, the tallest child.
const std::vector<Size> kThree = {{50, 20}, {60, 25}, {70, 22}};

// One row per layout mode: the request BoxRequest must return for kThree, and the rectangles
// BoxPlace must give inside at.
struct BoxCase {
  const char* label;
  int mode;
  int item;
  int align;
  Rect at;
  Size request;
  std::vector<Rect> expected;
};

// At width 250 there are 60 spare pixels. Mode yes gives 20 to each child, equal gives each (250 -
// 10) / 3 = 80, centring shifts the row by 60 / 2 = 30, and item 1 takes all of it (60 + 60 =
// 120). At width 95 every mode scales each child by 95 / 190 while the spacing stays 5. An item of
// -1 or past the last child leaves every child at its requested width.
TEST(BoxLayout, WorkedExampleInEveryMode) {
  const std::vector<BoxCase> cases = {
      {"yes",
       kExpandYes,
       0,
       kAlignStart,
       {0, 0, 250, 30},
       {190, 25},
       {{0, 0, 70, 30}, {75, 0, 80, 30}, {160, 0, 90, 30}}},
      {"equal",
       kExpandEqual,
       0,
       kAlignStart,
       {0, 0, 250, 30},
       {220, 25},
       {{0, 0, 80, 30}, {85, 0, 80, 30}, {170, 0, 80, 30}}},
      {"no, center",
       kExpandNo,
       0,
       kAlignCenter,
       {0, 0, 250, 30},
       {190, 25},
       {{30, 0, 50, 30}, {85, 0, 60, 30}, {150, 0, 70, 30}}},
      {"item:2",
       kExpandItem,
       1,
       kAlignStart,
       {0, 0, 250, 30},
       {190, 25},
       {{0, 0, 50, 30}, {55, 0, 120, 30}, {180, 0, 70, 30}}},
      {"yes squeezed",
       kExpandYes,
       0,
       kAlignStart,
       {0, 0, 95, 30},
       {190, 25},
       {{0, 0, 25, 30}, {30, 0, 30, 30}, {65, 0, 35, 30}}},
      {"no squeezed",
       kExpandNo,
       0,
       kAlignEnd,
       {0, 0, 95, 30},
       {190, 25},
       {{0, 0, 25, 30}, {30, 0, 30, 30}, {65, 0, 35, 30}}},
      {"item squeezed",
       kExpandItem,
       1,
       kAlignStart,
       {0, 0, 95, 30},
       {190, 25},
       {{0, 0, 25, 30}, {30, 0, 30, 30}, {65, 0, 35, 30}}},
      {"item:0 nobody grows",
       kExpandItem,
       -1,
       kAlignStart,
       {0, 0, 250, 30},
       {190, 25},
       {{0, 0, 50, 30}, {55, 0, 60, 30}, {120, 0, 70, 30}}},
      {"item past the last",
       kExpandItem,
       7,
       kAlignStart,
       {0, 0, 250, 30},
       {190, 25},
       {{0, 0, 50, 30}, {55, 0, 60, 30}, {120, 0, 70, 30}}},
      {"align in mode yes ignored",
       kExpandYes,
       0,
       kAlignEnd,
       {0, 0, 250, 30},
       {190, 25},
       {{0, 0, 70, 30}, {75, 0, 80, 30}, {160, 0, 90, 30}}},
      {"offset position",
       kExpandYes,
       0,
       kAlignStart,
       {10, 20, 250, 30},
       {190, 25},
       {{10, 20, 70, 30}, {85, 20, 80, 30}, {170, 20, 90, 30}}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.label);
    BoxParams p;
    p.mode = c.mode;
    p.item = c.item;
    p.align = c.align;
    // The zeros leave the width and height attributes unset, so the request comes from the
    // children alone. That is 190 in most modes, but 3 × 70 + 2 × 5 = 220 in mode equal, which
    // sizes every child like the widest.
    const BoxRequestResult req = BoxRequest(p, kThree, 0, 0, 0);
    EXPECT_EQ(req.size, c.request);
    // An empty folded list means no child is folded. The axis sizes and the total come straight
    // from the request just made, the order every test here follows.
    EXPECT_EQ(Placed(BoxPlace(p, req.axis, {}, req.axisTotal, c.at)), c.expected);
  }
}

// A vertical box is squeezed into 50 of a requested 110. Each height is scaled by 50 / 110 and cut
// down (20 → 9, 30 → 13, 40 → 18), while the 10-pixel spacing stays whole.
TEST(BoxLayout, VboxSqueezedKeepsSpacing) {
  BoxParams p;
  p.horizontal = false;
  p.spacing = 10;
  const auto req = BoxRequest(p, {{5, 20}, {5, 30}, {5, 40}}, 0, 0, 0);
  EXPECT_EQ(req.size, (Size{5, 110}));
  EXPECT_EQ(Placed(BoxPlace(p, req.axis, {}, req.axisTotal, {0, 0, 40, 50})),
            (std::vector<Rect>{{0, 0, 40, 9}, {0, 19, 40, 13}, {0, 42, 40, 18}}));
}

// The width attribute raises the request to 300, but axisTotal stays the children's own 190, and
// BoxPlace spreads the difference between them.
TEST(BoxLayout, WidthAttributeGivesEveryChildAShare) {
  BoxParams p;
  const auto req = BoxRequest(p, kThree, 300, 0, 0);
  EXPECT_EQ(req.size, (Size{300, 25}));
  EXPECT_EQ(req.axisTotal, 190);
  // (300 - 190) / 3 = 36 each; two pixels stay empty at the right.
  EXPECT_EQ(Placed(BoxPlace(p, req.axis, {}, req.axisTotal, {0, 0, 300, 25})),
            (std::vector<Rect>{{0, 0, 86, 25}, {91, 0, 96, 25}, {192, 0, 106, 25}}));
}

// A folded child still adds its size and its spacing to the request. BoxPlace returns an empty
// entry for it rather than dropping it, so indices keep matching the child list.
TEST(BoxLayout, FoldedChildCountsInRequestButIsNotPlaced) {
  BoxParams p;
  const auto req = BoxRequest(p, {{50, 20}, {0, 0}, {70, 22}}, 0, 0, 0);
  EXPECT_EQ(req.size, (Size{130, 22}));  // 50 + 0 + 70 + 2 spacings
  const auto placed = BoxPlace(p, req.axis, {false, true, false}, req.axisTotal, {0, 0, 160, 22});
  ASSERT_TRUE(placed[0] && placed[2]);
  EXPECT_FALSE(placed[1]);
  // Each of three gets (160 - 130) / 3 = 10; the two placed close up.
  EXPECT_EQ(*placed[0], (Rect{0, 0, 60, 22}));
  EXPECT_EQ(*placed[2], (Rect{65, 0, 80, 22}));
}

// With no children the request is just the attributes, and the fifth argument passes through as
// axisTotal. Placing no children returns an empty list.
TEST(BoxLayout, EmptyBoxRequestsItsAttributesAndKeepsItsTotal) {
  BoxParams p;
  auto req = BoxRequest(p, {}, 0, 0, 0);
  EXPECT_EQ(req.size, (Size{0, 0}));
  req = BoxRequest(p, {}, 40, 30, 77);
  EXPECT_EQ(req.size, (Size{40, 30}));
  EXPECT_EQ(req.axisTotal, 77);
  EXPECT_TRUE(BoxPlace(p, {}, {}, 0, {0, 0, 100, 100}).empty());
}

// One PlaceChild check: a placement rule, the area it is given, the child's request and the
// rectangle expected.
struct PlaceCase {
  const char* label;
  Placement p;
  Rect area;
  Size child;
  Rect expected;
};

// Each variant changes a copy of the default rule. With margins of 10, the area 120 × 60 leaves
// 100 × 40 inside, so right alignment puts the 40-wide child at 120 - 10 - 40 = 70. An expandWidth
// of 70 caps the stretched width at 70, while 150 is not below 100, so the full 100 stays.
// Centring 40 in the inner 101 starting at 15 gives 15 + 30 = 45.
TEST(PlacementRule, SingleBoxCases) {
  Placement base;  // margins 10
  Placement noRight = base;
  noRight.expandH = noRight.expandV = false;
  noRight.alignH = 3;
  noRight.alignV = 1;
  Placement limit70 = base;
  limit70.expandWidth = 70;
  limit70.alignH = limit70.alignV = 1;
  Placement limit70Right = limit70;
  limit70Right.alignH = 3;
  Placement limit150 = base;
  limit150.expandWidth = 150;
  Placement centred = base;
  centred.expandH = centred.expandV = false;
  centred.alignH = centred.alignV = 2;
  Placement vertical = base;
  vertical.expandH = false;
  const std::vector<PlaceCase> cases = {
      {"expand no, align right", noRight, {0, 0, 120, 60}, {40, 20}, {70, 10, 40, 20}},
      {"expandwidth 70", limit70, {0, 0, 120, 60}, {40, 20}, {10, 10, 70, 40}},
      {"expandwidth 70, align right", limit70Right, {0, 0, 120, 60}, {40, 20}, {40, 10, 70, 40}},
      {"expandwidth 150 is not below W", limit150, {0, 0, 120, 60}, {40, 20}, {10, 10, 100, 40}},
      {"centre", centred, {5, 5, 121, 61}, {40, 20}, {45, 25, 40, 20}},
      {"expand vertical", vertical, {0, 0, 120, 60}, {40, 20}, {10, 10, 40, 40}},
      {"smaller than the child", base, {0, 0, 50, 30}, {40, 20}, {10, 10, 30, 10}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(PlaceChild(c.p, c.area, c.child), c.expected);
  }
}

// The four bounds go minimum width, minimum height, maximum width, maximum height. An unset bound
// stays empty, and an auto bound takes the request's value.
TEST(WindowBoundsRule, AutoAndNumericBounds) {
  // No bounds at all: nothing is set.
  auto none = WindowBounds({200, 100}, kBoundUnset, kBoundUnset, kBoundUnset, kBoundUnset);
  EXPECT_EQ(none.request, (Size{200, 100}));
  EXPECT_FALSE(none.minW || none.maxW || none.minH || none.maxH);

  auto autoW = WindowBounds({200, 100}, kBoundAuto, kBoundUnset, kBoundAuto, kBoundUnset);
  EXPECT_EQ(autoW.request, (Size{200, 100}));
  EXPECT_EQ(autoW.minW, 200);
  EXPECT_EQ(autoW.maxW, 200);
  EXPECT_FALSE(autoW.minH || autoW.maxH);

  auto numeric = WindowBounds({200, 100}, 300, kBoundUnset, kBoundAuto, 50);
  EXPECT_EQ(numeric.request, (Size{300, 100}));  // the minimum raises the request
  EXPECT_EQ(numeric.minW, 300);
  EXPECT_EQ(numeric.maxW, 300);  // auto maximum follows the raised width
  EXPECT_EQ(numeric.maxH, 50);
}

TEST(LeafRules, ListHeightAndTextOffset) {
  EXPECT_EQ(ListHeight(60, 17, 4), 72);  // (60-4)/17 = 3 rows -> 4 rows
  EXPECT_EQ(ListHeight(55, 17, 4), 55);  // exactly 3 rows
  EXPECT_EQ(ListHeight(60, 0, 4), 60);   // no item height: unchanged
  // Only the first call moves the pair, by 2 from each end. A second value of 15, or 29 as the
  // third value, leaves 10 and 30 as given.
  EXPECT_EQ(TextOffset(10, 30, 0, 14), (std::pair<int, int>{12, 28}));
  EXPECT_EQ(TextOffset(10, 15, 0, 14), (std::pair<int, int>{10, 15}));
  EXPECT_EQ(TextOffset(10, 30, 29, 14), (std::pair<int, int>{10, 30}));
}

// ---- gridbox ----

struct GridChild {
  int colspan, rowspan;
  Size req;
};

// Adds the children in order, each with its index and spans and each expected to fit. Rows are
// then counted once after all adds, as every test here does before reading Rows or asking for a
// request.
struct GridRun {
  GridTable table;
  std::vector<Size> reqs;
  GridRun(const GridParams& p, const std::vector<GridChild>& children) : table(p.columns) {
    for (size_t i = 0; i < children.size(); ++i) {
      EXPECT_EQ(table.Add(static_cast<int>(i), children[i].colspan, children[i].rowspan),
                GridTable::AddResult::Ok);
      reqs.push_back(children[i].req);
    }
    table.CountRows();
  }
  // The same size list goes in for both size arguments, with both trailing values zero.
  Size Request(const GridParams& p) { return table.Request(p, reqs, reqs, 0, 0); }
  std::vector<Rect> Place(const GridParams& p, Rect r) {
    // Place is given the child count so it returns one entry per child, and Placed turns any
    // missing entry into the -99 marker.
    return Placed(table.Place(p, r, static_cast<int>(reqs.size())));
  }
};

// There are two columns by default: 80 and 40 plus spacing 5 make 125. Child 2 spans both and
// wants 200, so the missing 75 is split 37 per column (117 and 77), for 117 + 5 + 77 = 199. At
// width 300 the 101 spare pixels split 50 each, so the span ends at 299. The rows, 25 and 30 plus
// 5 of spacing, give the height of 60.
TEST(GridLayout, WorkedExampleAt199And300) {
  GridParams p;
  GridRun g(p, {{1, 1, {80, 20}}, {1, 1, {40, 25}}, {2, 1, {200, 30}}});
  EXPECT_EQ(g.table.Rows(), 2);
  EXPECT_EQ(g.Request(p), (Size{199, 60}));
  EXPECT_EQ(g.table.ColWidths(), (std::vector<int>{117, 77}));
  EXPECT_EQ(g.Place(p, {0, 0, 199, 60}),
            (std::vector<Rect>{{0, 0, 117, 25}, {122, 0, 77, 25}, {0, 30, 199, 30}}));
  EXPECT_EQ(g.Place(p, {0, 0, 300, 60}),
            (std::vector<Rect>{{0, 0, 167, 25}, {172, 0, 127, 25}, {0, 30, 299, 30}}));
  // Asked again without change: the same answer (columns never shrink, never grow twice).
  EXPECT_EQ(g.Request(p), (Size{199, 60}));
  g.reqs[0] = {30, 20};  // a child shrinks: its column keeps the larger width
  EXPECT_EQ(g.Request(p), (Size{199, 60}));
}

// (203 - 3 × 5) / 4 = 47 per column, so each column starts 47 + 5 = 52 after the one before it.
TEST(GridLayout, EqualColumnsAt203) {
  GridParams p;
  p.columns = 4;
  p.colMode = kExpandEqual;
  GridRun g(p, {{1, 1, {10, 10}}, {1, 1, {10, 10}}, {1, 1, {10, 10}}, {1, 1, {10, 10}}});
  g.Request(p);
  const auto r = g.Place(p, {0, 0, 203, 10});
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r[i], (Rect{i * 52, 0, 47, 10}));
}

// Cells fill left to right, row by row, skipping cells a rowspan already covers. In the second
// block, child 2 lands at row 1, column 1, because child 0 covers row 1, column 0. A colspan wider
// than the columns left in its row is cut to fit.
TEST(GridLayout, CellFlow) {
  GridParams p;
  {
    SCOPED_TRACE("five children in two columns");
    GridRun g(p, std::vector<GridChild>(5, {1, 1, {10, 10}}));
    EXPECT_EQ(g.table.Rows(), 3);
    EXPECT_EQ(g.table.Cell(2, 0).child, 4);
    EXPECT_EQ(g.table.Cell(2, 1).content, GridCell::Empty);
  }
  {
    SCOPED_TRACE("rowspan flow");
    GridRun g(p, {{1, 2, {10, 10}}, {1, 1, {10, 10}}, {1, 1, {10, 10}}, {1, 1, {10, 10}}});
    EXPECT_EQ(g.table.Rows(), 3);
    EXPECT_EQ(g.table.Cell(0, 1).child, 1);
    EXPECT_EQ(g.table.Cell(1, 1).child, 2);
    EXPECT_EQ(g.table.Cell(2, 0).child, 3);
    EXPECT_EQ(g.table.Cell(1, 0).content, GridCell::Covered);
  }
  {
    SCOPED_TRACE("colspan cut at the right edge");
    GridRun g(p, {{1, 1, {10, 10}}, {3, 1, {10, 10}}});
    EXPECT_EQ(g.table.Cell(0, 1).child, 1);
    EXPECT_EQ(g.table.Cell(0, 1).colspan, 1);
    EXPECT_EQ(g.table.Rows(), 1);
  }
}

// The spare width 125 - 105 = 20 goes 10 to each column, but the rows stay at their requested 30
// instead of filling the height of 100.
TEST(GridLayout, DefaultModesWidenColumnsAndLeaveHeightEmpty) {
  GridParams p;
  GridRun g(p, {{1, 1, {40, 20}}, {1, 1, {60, 30}}});
  EXPECT_EQ(g.Request(p), (Size{105, 30}));
  EXPECT_EQ(g.Place(p, {0, 0, 125, 100}), (std::vector<Rect>{{0, 0, 50, 30}, {55, 0, 70, 30}}));
}

TEST(GridLayout, SpanGrowthByMode) {
  // A 2-row span wanting 100 over rows of 20 and 30 (spacing 5): have 55, short by 45.
  struct Case {
    int mode, item;
    int row0, row1;
  };
  // Mode no puts the whole 45 on the last row (30 + 45 = 75). Yes adds 45 / 2 = 22 to each row,
  // equal makes both (100 - 5) / 2 = 47, and item 0 gives row 0 all 45.
  for (const Case& c : std::vector<Case>{{kExpandNo, 0, 20, 75},
                                         {kExpandYes, 0, 42, 52},
                                         {kExpandEqual, 0, 47, 47},
                                         {kExpandItem, 0, 65, 30}}) {
    SCOPED_TRACE(c.mode);
    GridParams p;
    p.rowMode = c.mode;
    p.rowItem = c.item;
    GridRun g(p, {{1, 2, {10, 100}}, {1, 1, {10, 20}}, {1, 1, {10, 30}}});
    g.Request(p);
    EXPECT_EQ(g.table.RowHeights()[0], c.row0);
    EXPECT_EQ(g.table.RowHeights()[1], c.row1);
  }
}

TEST(GridLayout, TableLimits) {
  {
    SCOPED_TRACE("columns below 1 are taken as 1");
    GridTable t(0);
    EXPECT_EQ(t.Columns(), 1);
    EXPECT_EQ(t.Add(0, 1, 1), GridTable::AddResult::Ok);
    t.CountRows();
    EXPECT_EQ(t.Rows(), 1);
  }
  {
    // The 68 one-row children fill rows 0 to 67, so child 68, starting at row 68, keeps only rows
    // 68 and 69. The table then holds 70 rows, kGridRows, and the next Add reports TableFull.
    SCOPED_TRACE("a span crossing the last row is cut there");
    GridTable t(1);
    for (int i = 0; i < 68; ++i) ASSERT_EQ(t.Add(i, 1, 1), GridTable::AddResult::Ok);
    EXPECT_EQ(t.Add(68, 1, 5), GridTable::AddResult::Ok);
    EXPECT_EQ(t.Cell(68, 0).rowspan, 2);
    t.CountRows();
    EXPECT_EQ(t.Rows(), kGridRows);
    EXPECT_EQ(t.Add(69, 1, 1), GridTable::AddResult::TableFull);
  }
}

// Sizes, spacings and positions at the int limits clamp rather than wrap. The third child still
// sits at INT_MAX, equal mode with negative spacing still returns one entry per child, and a
// column count of INT_MAX is held to kGridMaxColumns.
TEST(HostileSizes, ArithmeticSaturatesInsteadOfOverflowing) {
  BoxParams p;
  p.spacing = INT_MAX;
  const std::vector<Size> huge(3, Size{INT_MAX, INT_MAX});
  auto req = BoxRequest(p, huge, 0, 0, 0);
  EXPECT_EQ(req.size, (Size{INT_MAX, INT_MAX}));
  EXPECT_EQ(req.axisTotal, INT_MAX);
  auto placed = BoxPlace(p, req.axis, {}, req.axisTotal, {INT_MAX, 0, INT_MAX, 5});
  ASSERT_TRUE(placed[2]);
  EXPECT_EQ(placed[2]->x, INT_MAX);
  p.mode = kExpandEqual;
  p.spacing = INT_MIN;
  req = BoxRequest(p, huge, 0, 0, 0);
  EXPECT_EQ(BoxPlace(p, req.axis, {}, req.axisTotal, {0, 0, INT_MIN, 0}).size(), 3u);

  Placement m;
  m.left = m.right = m.top = m.bottom = INT_MIN;
  const Rect r = PlaceChild(m, {INT_MIN, INT_MAX, INT_MAX, INT_MIN}, {INT_MAX, INT_MAX});
  EXPECT_EQ(r.x, INT_MIN);
  EXPECT_EQ(ListHeight(INT_MAX, 17, 4), INT_MAX);
  EXPECT_EQ(SplitterRequest(true, true, {INT_MAX, 1}, {INT_MAX, 1}, 0, 0).w, INT_MAX);

  GridParams g;
  g.colSpacing = g.rowSpacing = INT_MAX;
  GridRun grid(g, {{2, 2, {INT_MAX, INT_MAX}}, {1, 1, {INT_MAX, INT_MAX}}});
  EXPECT_EQ(grid.Request(g), (Size{INT_MAX, INT_MAX}));
  EXPECT_EQ(grid.Place(g, {0, 0, INT_MAX, INT_MAX}).size(), 2u);
  EXPECT_EQ(GridTable(INT_MAX).Columns(), kGridMaxColumns);
}

// A splitter sums the two children along its direction, adding 4 between them, or 7 when the
// second flag is set, and takes the larger size across. A nonzero width and height passed last
// replace the request.
TEST(SplitterAndScrollArea, Requests) {
  EXPECT_EQ(SplitterRequest(true, false, {120, 40}, {80, 60}, 0, 0), (Size{204, 60}));
  EXPECT_EQ(SplitterRequest(true, true, {120, 40}, {80, 60}, 0, 0), (Size{207, 60}));
  EXPECT_EQ(SplitterRequest(false, false, {120, 40}, {80, 60}, 0, 0), (Size{120, 104}));
  EXPECT_EQ(SplitterRequest(false, false, {120, 40}, {80, 60}, 150, 200), (Size{150, 200}));

  Placement m;  // margins 10
  // A vertical scroll area requests 150 + 2 × 10 + 22 = 192 wide and 0 high, and the horizontal
  // one mirrors this. A width and height passed last replace the request.
  EXPECT_EQ(ScrollAreaRequest(kScrollVertical, m, {150, 400}, 0, 0), (Size{192, 0}));
  EXPECT_EQ(ScrollAreaRequest(kScrollHorizontal, m, {150, 400}, 0, 0), (Size{0, 442}));
  EXPECT_EQ(ScrollAreaRequest(kScrollBoth, m, {150, 400}, 30, 40), (Size{30, 40}));
  // At the requested width, the inner width is 192 - 22 = 170 and the inner height is the child's
  // 400 plus 20 of margins.
  const ScrollInner in = ScrollAreaInner(kScrollVertical, m, {150, 400}, -1, -1, 192, 100);
  EXPECT_EQ(in.iw, 170);
  EXPECT_EQ(in.ih, 420);
}

}  // namespace
}  // namespace bxw::dialog
