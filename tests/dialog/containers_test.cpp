// SPDX-License-Identifier: GPL-3.0-or-later
// Grids, panels and tabs, scroll areas and splitters with real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>

#include "platform/widgets/control_factory.h"
#include "runtime_support.h"

namespace bxw::dialog {
namespace {

using test::Opened;

// Grid defaults (two columns, five pixels between columns and between rows) put A and B in row 0
// and C, spanning both columns, in row 1. Row 0 is max(20, 25) = 25 high, so the request height is
// 25 + 5 + 30 = 60 and C starts at y 30. Laid out 300 wide, the columns share the width as 167 + 5
// + 127 = 299. C covers both columns and the spacing between them, and A is stretched to its row's
// 25.
TEST(Grid, WorkedExampleInsideAWindow) {
  Opened o(
      "<window margin='0'><gridbox name='g'>"
      "<listicon name='A' width='80' height='20'/><listicon name='B' width='40' height='25'/>"
      "<listicon name='C' colspan='2' width='200' height='30'/></gridbox></window>",
      QString(), 300, 0);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.Req(QStringLiteral("g")), (Size{199, 60}));
  EXPECT_EQ(o.At(QStringLiteral("A")), (Rect{0, 0, 167, 25}));
  EXPECT_EQ(o.At(QStringLiteral("B")), (Rect{172, 0, 127, 25}));
  EXPECT_EQ(o.At(QStringLiteral("C")), (Rect{0, 30, 299, 30}));
  EXPECT_EQ(o.Widget(QStringLiteral("C"))->geometry(), QRect(0, 30, 299, 30));
  // Asked again: the same request.
  o.rt.RefreshDialog(o.dialog);
  EXPECT_EQ(o.Req(QStringLiteral("g")), (Size{199, 60}));
}

// columns='0' is kept by the parser and clamped here by the grid, so a and b stack in one column
// as wide as the wider child, 20. With no spacing, b starts at y 10, right under a, and a is
// widened to 20.
TEST(Grid, ColumnsBelowOneAreTakenAsOne) {
  Opened o(
      "<window margin='0'><gridbox columns='0' colspacing='0' rowspacing='0'>"
      "<empty name='a' width='10' height='10'/><empty name='b' width='20' height='5'/>"
      "</gridbox></window>");
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.At(QStringLiteral("a")), (Rect{0, 0, 20, 10}));
  EXPECT_EQ(o.At(QStringLiteral("b")), (Rect{0, 10, 20, 5}));
}

// Each tab's content sits at the default tab margin of 10. The page area is 100 + 2·10 = 120 wide
// and 70 + 2·10 = 90 high, taking the largest child in each direction. The panel asks 4 more in
// width and the tab row height plus 2 in height. Both children are stretched to the page area
// minus the margins, 100 × 70.
TEST(Panel, TwoTabsRequestAndPlacement) {
  Opened o(
      "<window margin='0'><panel name='p'>"
      "<tab name='t1' text='One'><empty name='c1' width='100' height='50'/></tab>"
      "<tab name='t2' text='Two'><empty name='c2' width='80' height='70'/></tab>"
      "</panel></window>");
  ASSERT_TRUE(o.ok);
  auto* panel = dynamic_cast<PanelControl*>(o.Widget(QStringLiteral("p")));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->PageCount(), 2);
  // The tab row height is read from the widget rather than fixed, so the expected request height
  // is built from it.
  const int th = panel->TabRowHeight();
  EXPECT_GT(th, 0);
  EXPECT_EQ(o.Req(QStringLiteral("p")), (Size{124, 90 + th + 2}));
  EXPECT_EQ(o.rt.DialogGadget(o.dialog, QStringLiteral("t1")), -1);  // a tab has no control
  // Each tab gets the page area; its child sits at the tab margins from the page corner.
  EXPECT_EQ(o.At(QStringLiteral("t1")), (Rect{0, 0, 120, 90}));
  EXPECT_EQ(o.At(QStringLiteral("t2")), (Rect{0, 0, 120, 90}));
  EXPECT_EQ(o.At(QStringLiteral("c1")), (Rect{10, 10, 100, 70}));
  EXPECT_EQ(o.At(QStringLiteral("c2")), (Rect{10, 10, 100, 70}));
  EXPECT_EQ(panel->Page(0)->size(), QSize(120, 90));
}

// Tabs X and Y must attach to the inner panel, and tab B, which comes after the inner panel
// closes, must attach back to the outer one. The runtime's stack of open panels must be empty once
// the file is read.
TEST(Panel, NestedPanelsAttachTabsToTheInnermostOpenPanel) {
  Opened o(
      "<window><panel name='outer'>"
      "<tab text='A'><panel name='inner'><tab text='X'><button name='x' text='x'/></tab>"
      "<tab text='Y'/></panel></tab>"
      "<tab text='B'><button name='b' text='b'/></tab>"
      "</panel></window>");
  ASSERT_TRUE(o.ok);
  auto* outer = dynamic_cast<PanelControl*>(o.Widget(QStringLiteral("outer")));
  auto* inner = dynamic_cast<PanelControl*>(o.Widget(QStringLiteral("inner")));
  ASSERT_TRUE(outer && inner);
  EXPECT_EQ(outer->PageCount(), 2);
  EXPECT_EQ(inner->PageCount(), 2);
  EXPECT_EQ(inner->parentWidget(), outer->Page(0));
  EXPECT_EQ(o.Widget(QStringLiteral("x"))->parentWidget(), inner->Page(0));
  EXPECT_EQ(o.Widget(QStringLiteral("b"))->parentWidget(), outer->Page(1));
  EXPECT_EQ(o.rt.PanelStackDepth(), 0);
}

// With vertical scrolling and no inner height given, the inner area takes the child's request plus
// the default margin of 10 on each side: 150 + 20 = 170 by 400 + 20 = 420. The area asks its own
// height attribute, 100, and a width above the inner 170.
TEST(ScrollArea, VerticalWithAutomaticInnerHeight) {
  Opened o(
      "<window margin='0'><scrollarea name='sa' scrolling='vertical' height='100'>"
      "<empty name='c' width='150' height='400'/></scrollarea></window>");
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.Req(QStringLiteral("sa")), (Size{192, 100}));
  EXPECT_EQ(o.At(QStringLiteral("sa")), (Rect{0, 0, 192, 100}));
  EXPECT_EQ(o.At(QStringLiteral("c")), (Rect{10, 10, 150, 400}));
  auto* area = qobject_cast<QScrollArea*>(o.Widget(QStringLiteral("sa")));
  ASSERT_TRUE(area);
  EXPECT_EQ(area->widget()->size(), QSize(170, 420));
}

// innerwidth fixes the inner width at 300, while innerheight='auto' takes the child's 60. With
// margin 0 the child fills the whole inner area, 300 × 60, which is wider than its own 50 request.
// The area's request is just its width and height attributes.
TEST(ScrollArea, FixedInnerSizeAndBothDirections) {
  Opened o(
      "<window margin='0'><scrollarea name='sa' width='120' height='90' innerwidth='300' "
      "innerheight='auto' margin='0'><empty name='c' width='50' "
      "height='60'/></scrollarea></window>");
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.Req(QStringLiteral("sa")), (Size{120, 90}));
  EXPECT_EQ(o.At(QStringLiteral("c")), (Rect{0, 0, 300, 60}));
  auto* area = qobject_cast<QScrollArea*>(o.Widget(QStringLiteral("sa")));
  EXPECT_EQ(area->widget()->size(), QSize(300, 60));
}

// The vertical flag puts the panes side by side, so the request width is 120 + 80 plus a 4-pixel
// handle = 204, and the height is the taller child's 60. firstmin='auto' makes the first pane's
// minimum its child's requested 120, while the second pane, given no minimum, keeps 0.
TEST(Splitter, AutomaticFirstMinimumWithAndWithoutSeparator) {
  const char* plain =
      "<window margin='0'><splitter name='s' flags='#PB_Splitter_Vertical' firstmin='auto'>"
      "<listicon name='a' width='120' height='40'/><listicon name='b' width='80' height='60'/>"
      "</splitter></window>";
  Opened o(plain);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.Req(QStringLiteral("s")), (Size{204, 60}));
  auto* splitter = qobject_cast<QSplitter*>(o.Widget(QStringLiteral("s")));
  ASSERT_TRUE(splitter);
  EXPECT_EQ(splitter->widget(0)->minimumWidth(), 120);
  EXPECT_EQ(splitter->widget(1)->minimumWidth(), 0);
  // The panes' children fill their panes, in pane coordinates.
  const Rect a = o.At(QStringLiteral("a")), b = o.At(QStringLiteral("b"));
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(b.x, 0);
  // The two panes and the handle between them take the whole request width.
  EXPECT_EQ(a.w + b.w + 4, 204);
  EXPECT_GE(a.w, 120);
  EXPECT_EQ(a.h, 60);

  Opened sep(
      "<window margin='0'><splitter name='s' flags='#PB_Splitter_Vertical|#PB_Splitter_Separator' "
      "firstmin='auto'><listicon width='120' height='40'/><listicon width='80' height='60'/>"
      "</splitter></window>");
  ASSERT_TRUE(sep.ok);
  // The separator flag grows the request by 3 pixels, 207 instead of 204.
  EXPECT_EQ(sep.Req(QStringLiteral("s")), (Size{207, 60}));
}

// Without the vertical flag the panes are stacked, so each child is as wide as the splitter and as
// high as its pane. After setSizes the bottom pane is 40 high, above its secondmin of 30, and the
// top pane takes the rest.
TEST(Splitter, DraggingTheSeparatorLaysBothPanesOutAgain) {
  Opened o(
      "<window margin='0'><splitter name='s' secondmin='30'>"
      "<button name='top' text='Top'/><listicon name='bottom' width='100' height='100'/>"
      "</splitter></window>");
  ASSERT_TRUE(o.ok);
  auto* splitter = qobject_cast<QSplitter*>(o.Widget(QStringLiteral("s")));
  ASSERT_TRUE(splitter && o.Window()->isVisible());
  QApplication::processEvents();
  auto* top = qobject_cast<QPushButton*>(o.Widget(QStringLiteral("top")));
  const Size requested = o.Req(QStringLiteral("top"));
  // Its natural size changes, but a drag must not ask for sizes again.
  top->setText(QStringLiteral("A far longer caption than before, to change the natural size"));
  // Sum of both pane heights, so the new sizes only move the split and keep the total.
  const int total = splitter->sizes()[0] + splitter->sizes()[1];
  splitter->setSizes({total - 40, 40});
  QApplication::processEvents();
  EXPECT_EQ(o.At(QStringLiteral("top")), (Rect{0, 0, splitter->width(), total - 40}));
  EXPECT_EQ(o.At(QStringLiteral("bottom")), (Rect{0, 0, splitter->width(), 40}));
  EXPECT_EQ(o.Widget(QStringLiteral("bottom"))->height(), 40);
  // The request is still the one from before the caption change, so the drag only placed the panes
  // and asked no control for its size.
  EXPECT_EQ(o.Req(QStringLiteral("top")), requested);
}

// A splitter with a single child must still close its open pane at its end; otherwise the next
// sibling would be parented to that pane.
TEST(Splitter, FewerThanTwoChildrenCloseTheirPane) {
  Opened o(
      "<window><vbox><splitter name='s'><button name='only' text='x'/></splitter>"
      "<button name='after' text='y'/></vbox></window>");
  ASSERT_TRUE(o.ok);
  // The sibling after the splitter lives in the window, not in the splitter's open pane.
  EXPECT_EQ(o.Widget(QStringLiteral("after"))->parentWidget(), o.Window());
  auto* splitter = qobject_cast<QSplitter*>(o.Widget(QStringLiteral("s")));
  EXPECT_EQ(o.Widget(QStringLiteral("only"))->parentWidget(), splitter->widget(0));
}

}  // namespace
}  // namespace bxw::dialog
