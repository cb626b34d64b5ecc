// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime with real widgets: finding the window, creation, errors and teardown, option
// groups, the size protocol and the single-child containers.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include "dialog/symbol_registry.h"
#include "platform/widgets/control_factory.h"
#include "runtime_support.h"

namespace bxw::dialog {
namespace {

using test::Opened;

// Window lookup by name ignores case, an empty name picks the first window, and a missing name
// fails without leaving a window number or a root object behind.
TEST(FindWindow, ByNameInDialogs) {
  const char* xml =
      "<dialogs><window name='a' text='first'/><window name='B' text='second'/></dialogs>";
  {
    // The request "b" finds the window named 'B', so name matching is case-insensitive.
    Opened o(xml, QStringLiteral("b"));
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.Window()->windowTitle(), QStringLiteral("second"));
  }
  {
    // With no name given, the first <window> in document order is opened.
    Opened o(xml);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.Window()->windowTitle(), QStringLiteral("first"));
  }
  {
    // When no window matches, the open fails: DialogWindow reports -1 and Root returns null, so no
    // half-built dialog remains.
    Opened o(xml, QStringLiteral("c"));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.Error(), QStringLiteral("Dialog window not found"));
    EXPECT_EQ(o.rt.DialogWindow(o.dialog), -1);
    EXPECT_EQ(o.rt.Root(o.dialog), nullptr);
  }
}

// A lone root <window> counts as the dialog only when no name is asked for, because its missing
// name attribute never matches "x". A window nested under a root other than <dialogs> is not
// searched at all.
TEST(FindWindow, RootWindowWithoutName) {
  EXPECT_TRUE(Opened("<window/>").ok);
  Opened named("<window/>", QStringLiteral("x"));
  EXPECT_FALSE(named.ok);
  EXPECT_EQ(named.Error(), QStringLiteral("Dialog window not found"));
  Opened other("<foo><window/></foo>");
  EXPECT_FALSE(other.ok);
}

// An unrecognised element such as <foo> is dropped together with everything inside it, so the
// button within it never gets a gadget number. Comments and stray text between elements are
// ignored, and creation goes on with the next sibling.
TEST(Creation, UnknownElementsAreSkippedWithTheirSubtree) {
  Opened o(
      "<window><vbox><foo><button name='inner' text='x'/></foo><!-- c -->text"
      "<button name='after' text='y'/></vbox></window>");
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.rt.DialogGadget(o.dialog, QStringLiteral("inner")), -1);
  EXPECT_NE(o.rt.DialogGadget(o.dialog, QStringLiteral("after")), -1);
}

// Every child of the window is created, but only the last one is given a rectangle and sizes the
// window.
TEST(Creation, OnlyTheLastChildOfTheWindowIsLaidOut) {
  Opened o(
      "<window margin='0'><empty name='first' width='10' height='10'/>"
      "<button name='b1' text='one'/><empty name='second' width='30' height='20'/></window>");
  ASSERT_TRUE(o.ok);
  // Created all the same, but the window searches only its laid-out child by name.
  EXPECT_NE(o.Obj(QStringLiteral("b1"))->control, -1);
  EXPECT_TRUE(o.Obj(QStringLiteral("b1"))->widget);
  EXPECT_EQ(o.rt.DialogGadget(o.dialog, QStringLiteral("b1")), -1);
  // 'first' was never laid out, so it has no stored rectangle.
  EXPECT_FALSE(o.Obj(QStringLiteral("first"))->lastRect);
  // With margin 0, the last child's 30x20 request fills the window from its origin, and the window
  // takes exactly that size.
  EXPECT_EQ(o.At(QStringLiteral("second")), (Rect{0, 0, 30, 20}));
  EXPECT_EQ(o.Window()->size(), QSize(30, 20));
}

// Explicit ids become gadget numbers, and name lookup searches the tree for controls only.
TEST(Creation, IdsAndLookup) {
  Opened o(
      "<window><vbox name='box'><button id='12' name='Twelve' text='a'/>"
      "<button id='13abc' name='dup' text='b'/><button id='#PB_Any' name='DUP' text='c'/>"
      "</vbox></window>");
  ASSERT_TRUE(o.ok);
  // The lookup "twelve" finds 'Twelve', so names are compared without regard to case.
  EXPECT_EQ(o.rt.DialogGadget(o.dialog, QStringLiteral("twelve")), 12);
  // id '13abc' yields 13, so the number comes from its leading digits. 'dup' and 'DUP' clash under
  // case-insensitive lookup.
  EXPECT_EQ(o.rt.DialogGadget(o.dialog, QStringLiteral("Dup")), 13);  // first in creation order
  EXPECT_EQ(o.rt.DialogGadget(o.dialog, QStringLiteral("box")), -1);  // a box has no control
  EXPECT_EQ(o.rt.DialogGadget(o.dialog, QStringLiteral("none")), -1);
  // A dialog number that names no dialog finds nothing.
  EXPECT_EQ(o.rt.DialogGadget(o.dialog + 1, QStringLiteral("twelve")), -1);
}

// 'disabled' and 'invisible' accept "yes" in any case, but '1' does not count as yes.
TEST(Creation, DisabledAndInvisible) {
  Opened o(
      "<window><vbox><button name='d' text='a' disabled='YES'/>"
      "<button name='i' text='b' invisible='yes'/><button name='n' text='c' disabled='1'/>"
      "</vbox></window>");
  ASSERT_TRUE(o.ok);
  EXPECT_FALSE(o.Widget(QStringLiteral("d"))->isEnabled());
  EXPECT_TRUE(o.Widget(QStringLiteral("i"))->isHidden());
  EXPECT_TRUE(o.Widget(QStringLiteral("n"))->isEnabled());
  EXPECT_FALSE(o.Widget(QStringLiteral("n"))->isHidden());
}

// One malformed document: the label names the case in failure output, and message is the exact
// error text expected.
struct ErrorCase {
  const char* label;
  const char* xml;
  const char* message;
};

// Each malformed document must fail with its exact message and roll back everything the partial
// build created, while the dialog number itself stays valid.
TEST(Errors, ExactMessagesAndNothingLeftBehind) {
  // Messages are compared character for character, so their wording must match the runtime's text
  // exactly. In 'only the first error', creation stops at the bad flag, so the later <tab> outside
  // a panel is never reported. In the last case, with one column, the three cells take rows 0–64,
  // 65–69 and 70, and row 70 lies past the 70-row limit.
  const std::vector<ErrorCase> cases = {
      {"empty width", "<window><vbox><button text='a' WIDTH=''/></vbox></window>",
       "<button> 'WIDTH' can't have empty value."},
      {"empty id", "<window><Empty id=''/></window>", "<Empty> 'id' can't have empty value."},
      {"unknown constant", "<window><button id='#MyButton'/></window>",
       "'#MyButton' constant is not found or not declared as runtime."},
      {"window flag on a button", "<window><button flags='#PB_Text_Center'/></window>",
       "'#PB_Text_Center' flag is not supported for the following gadget: button"},
      {"empty flag name", "<window><button flags='#|#PB_Button_Default'/></window>",
       "'#' flag is not supported for the following gadget: button"},
      {"flag on the window", "<window flags='#PB_Button_Default'/>",
       "'#PB_Button_Default' flag is not supported for the following gadget: window"},
      {"unsupported event", "<window><button OnLeftClick='x'/></window>",
       "'OnLeftClick' is not supported for the following gadget: button"},
      {"not a runtime procedure", "<window><button onevent='Handler()'/></window>",
       "'Handler()' is not a runtime procedure."},
      {"tab outside a panel", "<window><tab text='t'/></window>",
       "<tab> node requiers a parent <panel> node."},
      {"rowspan above 65", "<window><gridbox><button rowspan='70'/></gridbox></window>",
       "A gridbox can only have a maximum of 65 rows (70 was specified)."},
      {"only the first error",
       "<window><vbox><button text='ok'/><button text='ok'/>"
       "<button flags='#Nope'/><tab/></vbox></window>",
       "'#Nope' flag is not supported for the following gadget: button"},
      {"third splitter child", "<window><splitter><button/><button/><button/></splitter></window>",
       "<splitter> node can only have two children."},
      {"grid cells past the last row",
       "<window><gridbox columns='1'><empty rowspan='65'/><empty rowspan='5'/><empty/>"
       "</gridbox></window>",
       "A gridbox can only have a maximum of 70 rows of cells."},
  };
  // Counted before any case runs, so a widget created before the error and never deleted shows up
  // as a difference.
  const int widgetsBefore = QApplication::allWidgets().size();
  for (const ErrorCase& c : cases) {
    // Labels each failure with its case, since all cases share one loop.
    SCOPED_TRACE(c.label);
    Opened o(c.xml);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.Error(), QString::fromUtf8(c.message));
    EXPECT_EQ(o.rt.DialogWindow(o.dialog), -1);
    EXPECT_EQ(o.rt.DialogGadget(o.dialog, QStringLiteral("anything")), -1);
    // The gadget, window and splitter tables and the panel stack must all be empty again after the
    // failure.
    EXPECT_EQ(o.rt.GadgetCount(), 0u);
    EXPECT_EQ(o.rt.WindowMapSize(), 0u);
    EXPECT_EQ(o.rt.SplitterMapSize(), 0u);
    EXPECT_EQ(o.rt.PanelStackDepth(), 0);
    // A failed open leaves the dialog itself alive, ready for another OpenXMLDialog.
    EXPECT_TRUE(o.rt.DialogExists(o.dialog));
    EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
  }
}

// The error from a failed open stays readable until the next open of the same dialog clears it.
TEST(Errors, ErrorIsClearedByTheNextOpen) {
  Opened o(
      "<dialogs><window name='bad'><button flags='#X'/></window><window name='good'/></dialogs>",
      QStringLiteral("bad"));
  EXPECT_FALSE(o.ok);
  EXPECT_FALSE(o.Error().isEmpty());
  // The same parsed document is reused, and the 'good' window opens in the dialog that just
  // failed.
  EXPECT_TRUE(o.rt.OpenXMLDialog(o.dialog, *o.doc, QStringLiteral("good")));
  EXPECT_TRUE(o.Error().isEmpty());
}

// Nesting is checked against a fixed depth limit, so a document 200000 levels deep is refused with
// a message rather than exhausting the stack.
TEST(Errors, NestingTooDeepIsRefusedWithoutRecursion) {
  // Far deeper than any stack would survive if walking, layout or teardown recursed per level.
  const int depth = 200000;
  QByteArray xml = "<window>";
  for (int i = 0; i < depth; ++i) xml += "<vbox>";
  for (int i = 0; i < depth; ++i) xml += "</vbox>";
  xml += "</window>";
  Opened o(xml.constData());
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.Error(), QStringLiteral("Dialog elements can only be nested 128 levels deep."));
  // No window was registered for the refused document.
  EXPECT_EQ(o.rt.WindowMapSize(), 0u);
}

// Panels have their own limit. Each level adds two elements (<panel><tab>), so 32 levels put the
// button 66 deep and 33 levels put it 68 deep. Both stay under the general limit of 128, so only
// the panel limit can refuse the second document.
TEST(Errors, PanelsNestedDeeperThan32AreRefused) {
  auto nested = [](int n) {
    QByteArray xml = "<window>";
    for (int i = 0; i < n; ++i) xml += "<panel><tab>";
    xml += "<button name='deep' text='x'/>";
    for (int i = 0; i < n; ++i) xml += "</tab></panel>";
    return xml + "</window>";
  };
  Opened ok(nested(32).constData());
  EXPECT_TRUE(ok.ok) << ok.Error().toStdString();
  // The panel stack unwinds to empty after a successful open.
  EXPECT_EQ(ok.rt.PanelStackDepth(), 0);
  Opened deep(nested(33).constData());
  EXPECT_FALSE(deep.ok);
  EXPECT_EQ(deep.Error(), QStringLiteral("<panel> nodes can only be nested 32 deep."));
}

// Extreme margins, spacings, spans and sizes, plus a requested open size of -10 by 2147483647,
// must still open. The resulting window width must stay within Qt's widget size limit.
TEST(Errors, HostileNumbersOpenWithoutHarm) {
  Opened o(
      "<window margin='-2147483648' width='99999999999'><vbox spacing='2147483647' "
      "height='-5'><gridbox columns='2000000000' colspacing='2147483647'>"
      "<empty width='2147483647' height='2147483647' colspan='2147483647' rowspan='-3'/>"
      "<listview width='2147483647' height='2147483647'/></gridbox>"
      "<frame margin='horizontal:2147483647'><text text='x'/></frame>"
      "<scrollarea innerwidth='2147483647' innerheight='-2147483648' scrolling='horizontal'>"
      "<button text='b'/></scrollarea></vbox></window>",
      QString(), -10, 2147483647);
  EXPECT_TRUE(o.ok) << o.Error().toStdString();
  EXPECT_LE(o.Window()->width(), QWIDGETSIZE_MAX);
  // A second layout pass over the same extreme values must also complete.
  o.rt.RefreshDialog(o.dialog);
}

// Works on a bare DialogRuntime to follow one dialog from creation through destruction, alongside
// a second dialog that must survive.
TEST(Lifecycle, DestroyLeavesNothingBehind) {
  DialogRuntime rt;
  XmlParseResult parsed = ParseXmlText(
      QStringLiteral("<window><vbox><button text='a'/><splitter><button/><string/></splitter>"
                     "<panel><tab><text text='x'/></tab></panel></vbox></window>"));
  ASSERT_TRUE(parsed.ok);
  // kAny asks for a fresh number, which is never 0, while an explicit number such as 7 is used
  // exactly as given.
  const int d = rt.CreateDialog(kAny);
  EXPECT_NE(d, 0);
  EXPECT_EQ(rt.CreateDialog(7), 7);
  ASSERT_TRUE(rt.OpenXMLDialog(d, *parsed.document, QString()));
  // A QPointer becomes null when its widget is deleted, which makes the teardown observable below.
  QPointer<QWidget> window = rt.WindowID(rt.DialogWindow(d));
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_GT(rt.GadgetCount(), 0u);
  EXPECT_EQ(rt.WindowMapSize(), 1u);
  // The single splitter in the document accounts for two entries in the splitter map.
  EXPECT_EQ(rt.SplitterMapSize(), 2u);
  rt.DestroyDialog(d);
  EXPECT_FALSE(rt.DialogExists(d));
  EXPECT_TRUE(rt.DialogExists(7));
  // The window widget was deleted by DestroyDialog.
  EXPECT_FALSE(window);
  EXPECT_EQ(rt.GadgetCount(), 0u);
  EXPECT_EQ(rt.WindowMapSize(), 0u);
  EXPECT_EQ(rt.SplitterMapSize(), 0u);
  // kAny passed to DestroyDialog also removes dialog 7.
  rt.DestroyDialog(kAny);
  EXPECT_FALSE(rt.DialogExists(7));
  // Entry points on a number that names no dialog do nothing.
  EXPECT_EQ(rt.OpenXMLDialog(d, *parsed.document, QString()), 0);
  // Refreshing a destroyed dialog must do nothing, and its error text reads as empty.
  rt.RefreshDialog(d);
  EXPECT_EQ(rt.DialogErrorText(d), QString());
}

// The window is deleted directly, outside the runtime. Refresh and destroy must then cope with
// widgets that no longer exist and still empty the runtime's tables.
TEST(Lifecycle, WindowClosedBehindTheRuntimesBack) {
  Opened o(
      "<window><vbox><panel><tab><button text='a'/></tab></panel>"
      "<splitter><button/><scrollarea><string/></scrollarea></splitter></vbox></window>");
  ASSERT_TRUE(o.ok);
  // Deleting the window also deletes its child widgets through Qt's parent ownership. The
  // runtime's objects now refer to widgets that are gone.
  delete o.Window();
  o.rt.RefreshDialog(o.dialog);  // nothing to lay out, nothing touched
  o.rt.DestroyDialog(o.dialog);
  EXPECT_EQ(o.rt.SplitterMapSize(), 0u);
  EXPECT_EQ(o.rt.WindowMapSize(), 0u);
}

// #PB_Window_Invisible keeps the window hidden. A requested open size smaller than the natural
// size is raised to it, and a larger one spreads the extra space among the children.
TEST(Lifecycle, InvisibleFlagAndOpenSize) {
  const char* xml =
      "<window flags='#PB_Window_Invisible' margin='0'><hbox>"
      "<empty name='a' width='50' height='20'/><empty name='b' width='60' height='25'/>"
      "</hbox></window>";
  Opened natural(xml);
  ASSERT_TRUE(natural.ok);
  EXPECT_FALSE(natural.Window()->isVisible());
  // Natural width is 50 + 60 plus 5 of spacing, which gives 115. Height is the taller child, 25.
  EXPECT_EQ(natural.Window()->size(), QSize(115, 25));
  Opened wide(xml, QString(), 215, 10);
  // A requested width of 215 is kept, and the requested height of 10 is raised to the natural 25.
  EXPECT_EQ(wide.Window()->size(), QSize(215, 25));
  // The extra 100 pixels are split evenly. 'a' grows to 100 wide, 'b' starts at 100 + 5 = 105 and
  // grows from 60 to 110.
  EXPECT_EQ(wide.At(QStringLiteral("b")), (Rect{105, 0, 110, 25}));
}

// A centred 200x100 window sits half its size left of and above the centre of the screen's
// available area.
TEST(Lifecycle, ScreenCentered) {
  Opened o(
      "<window flags='#PB_Window_ScreenCentered' margin='0'><empty width='200' "
      "height='100'/></window>");
  ASSERT_TRUE(o.ok);
  const QRect screen = o.Window()->screen()->availableGeometry();
  EXPECT_EQ(o.Window()->x(), screen.center().x() - 100);
  EXPECT_EQ(o.Window()->y(), screen.center().y() - 50);
}

// SetHidden and RefreshText reach every descendant, including children of frames and of panel
// tabs.
TEST(Operations, SetHiddenAndRefreshTextVisitTheTree) {
  Opened o(
      "<window><vbox><button name='a' text='A'/><frame name='f' text='F'>"
      "<button name='b' text='B' folded='yes'/></frame><panel><tab name='t' text='T'>"
      "<text name='c' text='C'/></tab></panel></vbox></window>");
  ASSERT_TRUE(o.ok);
  // Root hands out a const object, and the cast allows calling its mutating tree operations.
  auto* root = const_cast<DialogObject*>(o.rt.Root(o.dialog));
  root->SetHidden(true);
  for (const char* n : {"a", "f", "b", "c"})
    EXPECT_TRUE(o.Widget(QString::fromLatin1(n))->isHidden()) << n;
  root->SetHidden(false);
  for (const char* n : {"a", "f", "c"})
    EXPECT_FALSE(o.Widget(QString::fromLatin1(n))->isHidden()) << n;
  EXPECT_TRUE(o.Widget(QStringLiteral("b"))->isHidden());  // folded objects are not shown again
  // The button's text and the tab's title are changed directly on the widgets, so that RefreshText
  // has to put back the values from the attributes.
  qobject_cast<QPushButton*>(o.Widget(QStringLiteral("a")))->setText(QStringLiteral("changed"));
  // The text control sits on a tab page, so its grandparent is the panel control. The ASSERT
  // guards against a different widget nesting.
  auto* panel =
      dynamic_cast<PanelControl*>(o.Widget(QStringLiteral("c"))->parentWidget()->parentWidget());
  ASSERT_TRUE(panel);
  panel->SetPageTitle(0, QStringLiteral("changed"));
  root->RefreshText();
  EXPECT_EQ(qobject_cast<QPushButton*>(o.Widget(QStringLiteral("a")))->text(), QStringLiteral("A"));
  EXPECT_EQ(panel->TabBar()->tabText(0), QStringLiteral("T"));
}

// Options are created after all their siblings, one group after another, and each group toggles on
// its own.
TEST(OptionGroups, CreatedAfterTheOtherChildrenEachGroupExclusive) {
  Opened o(
      "<window><vbox><option name='a' group='1' text='a'/><option name='b' group='1' text='b'/>"
      "<button name='button' text='x'/><option name='c' group='2' text='c'/>"
      "<option name='d' group='1' text='d'/></vbox></window>");
  ASSERT_TRUE(o.ok);
  auto num = [&](const char* n) { return o.rt.DialogGadget(o.dialog, QString::fromLatin1(n)); };
  // Numbers are handed out in creation order.
  EXPECT_LT(num("button"), num("a"));
  // Group 1's a, b and d are numbered before group 2's c, even though c comes before d in the
  // document.
  EXPECT_LT(num("a"), num("b"));
  EXPECT_LT(num("b"), num("d"));
  EXPECT_LT(num("d"), num("c"));
  auto radio = [&](const char* n) {
    return qobject_cast<QRadioButton*>(o.Widget(QString::fromLatin1(n)));
  };
  ASSERT_TRUE(radio("a") && radio("b") && radio("c") && radio("d"));
  radio("a")->setChecked(true);
  radio("c")->setChecked(true);
  // Checking c in group 2 leaves a checked, but checking b in group 1 unchecks a.
  radio("b")->setChecked(true);
  EXPECT_FALSE(radio("a")->isChecked());
  EXPECT_TRUE(radio("c")->isChecked());
  // d joins a and b's group even though a button and another group lie between them.
  radio("d")->setChecked(true);
  EXPECT_FALSE(radio("b")->isChecked());
  EXPECT_TRUE(radio("c")->isChecked());
  // Options are placed like other children once created.
  EXPECT_EQ(o.At(QStringLiteral("d")).x, o.At(QStringLiteral("a")).x);
}

// Options without a group attribute are grouped by adjacency. A and b form one group, and the
// button ends that run, so c starts a new group.
TEST(OptionGroups, UngroupedOptionsInARunShareAGroup) {
  Opened o(
      "<window><vbox><option name='a' text='a'/><option name='b' text='b'/>"
      "<button text='x'/><option name='c' text='c'/></vbox></window>");
  ASSERT_TRUE(o.ok);
  auto* a = qobject_cast<QRadioButton*>(o.Widget(QStringLiteral("a")));
  auto* b = qobject_cast<QRadioButton*>(o.Widget(QStringLiteral("b")));
  auto* c = qobject_cast<QRadioButton*>(o.Widget(QStringLiteral("c")));
  ASSERT_TRUE(a && b && c);
  a->setChecked(true);
  c->setChecked(true);
  // c checked in its own group leaves a untouched.
  EXPECT_TRUE(a->isChecked());
  b->setChecked(true);
  // b shares a's group, so checking it unchecks a, while c stays checked.
  EXPECT_FALSE(a->isChecked());
  EXPECT_TRUE(c->isChecked());
}

// A procedure registered in the symbol table is called with the gadget number and an event type.
// Only the events whose attributes name it trigger it.
TEST(Events, RegisteredProceduresAreBoundByEventType) {
  DialogRuntime rt;
  std::vector<std::pair<int, int>> calls;  // (gadget, event type)
  // The lambda records every call, so each check below compares exact calls and their order.
  rt.Symbols().AddProcedure(QStringLiteral("Handler"),
                            [&](int g, int t) { calls.emplace_back(g, t); });
  XmlParseResult parsed = ParseXmlText(QStringLiteral(
      "<window><vbox><button name='b' text='go' onevent='Handler'/>"
      "<canvas name='c' width='50' height='50' onrightclick='Handler' onfocus='Handler' "
      "flags='#PB_Canvas_Keyboard'/>"
      "<string name='s' onchange='Handler'/><tree name='t' width='50' height='50' "
      "onleftdoubleclick='Handler'/></vbox></window>"));
  const int d = rt.CreateDialog(kAny);
  ASSERT_TRUE(rt.OpenXMLDialog(d, *parsed.document, QString()))
      << rt.DialogErrorText(d).toStdString();
  auto gadget = [&](const char* n) { return rt.DialogGadget(d, QString::fromLatin1(n)); };
  auto widget = [&](const char* n) { return rt.GadgetID(gadget(n)); };
  QApplication::processEvents();
  calls.clear();  // showing the window may have focused the button

  // A button's onevent procedure fires once per click, with event type 0.
  qobject_cast<QPushButton*>(widget("b"))->click();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls.back(), std::make_pair(gadget("b"), 0));

  calls.clear();
  QTest::mouseClick(widget("c"), Qt::LeftButton);  // not bound: nothing
  QTest::mouseClick(widget("c"), Qt::RightButton);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls.back(), std::make_pair(gadget("c"), 1));

  calls.clear();
  // Each typed character changes the string, so two keystrokes give two calls, both with type 768.
  QTest::keyClicks(widget("s"), QStringLiteral("ab"));
  EXPECT_EQ(calls.size(), 2u);
  for (const auto& c : calls) EXPECT_EQ(c, std::make_pair(gadget("s"), 768));

  calls.clear();
  auto* tree = qobject_cast<QAbstractItemView*>(widget("t"));
  // Item views receive mouse input on their viewport, so the double-click is sent there. Only the
  // last recorded call is checked.
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), std::make_pair(gadget("t"), 2));

  // Focus leaves controls while a dialog is destroyed: no procedure runs for it any more.
  widget("b")->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(widget("b")->hasFocus());
  calls.clear();
  widget("s")->setFocus();
  QApplication::processEvents();
  // Moving focus from the button to the string gives exactly one call: the button's onevent
  // procedure, with type 14001, as focus leaves it.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{gadget("b"), 14001}}));
  widget("b")->setFocus();
  QApplication::processEvents();
  calls.clear();
  // Focus is on the button again when the dialog is destroyed. Losing that focus during teardown
  // must not call the procedure.
  rt.DestroyDialog(d);
  EXPECT_TRUE(calls.empty());
}

// Without margins, the window takes the button's size hint and places it at the origin. A width
// attribute on the window stretches the button to match.
TEST(SizeProtocol, WindowWithMarginZeroFitsItsButton) {
  Opened o("<window margin='0'><button name='b' text='Press me'/></window>");
  ASSERT_TRUE(o.ok);
  QWidget* b = o.Widget(QStringLiteral("b"));
  EXPECT_EQ(o.Window()->size(), b->sizeHint());
  EXPECT_EQ(b->geometry(), QRect(QPoint(0, 0), b->sizeHint()));
  Opened wide("<window margin='0' width='400'><button name='b' text='Press me'/></window>");
  EXPECT_EQ(wide.Window()->width(), 400);
  EXPECT_EQ(wide.Widget(QStringLiteral("b"))->width(), 400);
}

// A child's request is its size hint, raised to its width and height attributes. The requests
// below show how folding and a negative width change that.
TEST(SizeProtocol, NaturalSizeIsAtLeastTheAttributes) {
  Opened o(
      "<window><vbox><button name='plain' text='Ok'/><button name='wide' text='Ok' width='300'/>"
      "<button name='folded' text='Ok' folded='yes'/><empty name='gone' width='-1' height='7'/>"
      "<empty name='fold' width='5' height='5' folded='yes'/></vbox></window>");
  ASSERT_TRUE(o.ok);
  const QSize hint = o.Widget(QStringLiteral("plain"))->sizeHint();
  EXPECT_EQ(o.Req(QStringLiteral("plain")), (Size{hint.width(), hint.height()}));
  // width='300' widens the request, and the height still comes from the size hint.
  EXPECT_EQ(o.Req(QStringLiteral("wide")), (Size{300, hint.height()}));
  // A folded button still records its hint-based request.
  EXPECT_EQ(o.Req(QStringLiteral("folded")), (Size{hint.width(), hint.height()}));
  // width='-1' gives a width of 0, while height 7 is kept.
  EXPECT_EQ(o.Req(QStringLiteral("gone")), (Size{0, 7}));
  // A folded empty requests 0x0 despite its 5x5 attributes.
  EXPECT_EQ(o.Req(QStringLiteral("fold")), (Size{0, 0}));
  EXPECT_FALSE(o.Obj(QStringLiteral("fold"))->lastRect);  // a folded child is not placed
}

// A window resize reuses the sizes measured at the last layout. Only RefreshDialog measures the
// widgets again and may grow the window.
TEST(SizeProtocol, ResizeUsesStoredRequestsRefreshAsksAgain) {
  Opened o(
      "<window flags='#PB_Window_SizeGadget'><hbox expand='no'>"
      "<button name='b' text='Ok'/></hbox></window>");
  ASSERT_TRUE(o.ok);
  QWidget* b = o.Widget(QStringLiteral("b"));
  const int before = b->width();
  // Changing the caption grows the size hint, but nothing tells the runtime about it.
  static_cast<QPushButton*>(b)->setText(QStringLiteral("A much, much longer caption"));
  ASSERT_GT(b->sizeHint().width(), before);
  // The resize triggers a layout from the stored requests.
  o.Window()->resize(o.Window()->width() + 300, o.Window()->height() + 20);
  QApplication::processEvents();
  EXPECT_EQ(o.At(QStringLiteral("b")).w, before);  // stored request, no new size request
  // The hbox spans the window width minus 16 pixels, the space the window keeps around its child
  // when no margin attribute is given.
  EXPECT_EQ(o.Obj(QStringLiteral("b"))->parent->lastRect->w, o.Window()->width() - 16);
  const int windowWidth = o.Window()->width();
  o.rt.RefreshDialog(o.dialog);
  EXPECT_EQ(b->width(), b->sizeHint().width());
  // After the new measurement, the window widens only if the button's new hint plus 16 exceeds the
  // current width.
  EXPECT_EQ(o.Window()->width(), std::max(windowWidth, b->sizeHint().width() + 16));
}

// The 40-pixel empty makes the hbox row 40 high. A plain text taller-than-needed cell is shifted
// down by 2 and shortened by 2, unless it has a border or its own height leaves no room.
TEST(SizeProtocol, TextIsMovedDownWhenThereIsRoom) {
  Opened o(
      "<window margin='0'><hbox><empty width='5' height='40'/><text name='t' text='Label'/>"
      "<text name='framed' text='Label' flags='#PB_Text_Border'/>"
      "<text name='tall' text='Label' height='39'/></hbox></window>");
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.At(QStringLiteral("t")).h, 40);
  EXPECT_EQ(o.Widget(QStringLiteral("t"))->geometry().top(), 2);
  EXPECT_EQ(o.Widget(QStringLiteral("t"))->height(), 38);
  EXPECT_EQ(o.Widget(QStringLiteral("framed"))->geometry(),
            QRect(QPoint(o.At(QStringLiteral("framed")).x, 0),
                  QSize(o.At(QStringLiteral("framed")).w, 40)));
  // 39 exceeds 40 - 2 = 38, so 'tall' keeps the full 40-pixel cell.
  EXPECT_EQ(o.Widget(QStringLiteral("tall"))->height(), 40);  // 39 > 40 - 2: no room
}

// A listview's height request is rounded up, so that the height without its edges is a whole
// number of item rows.
TEST(SizeProtocol, ListviewRoundsUpToWholeRows) {
  Opened o("<window><listview name='l' width='100' height='61'/></window>");
  ASSERT_TRUE(o.ok);
  QWidget* l = o.Widget(QStringLiteral("l"));
  const int ih = ListItemHeight(l), e = ListEdges(l);
  ASSERT_GT(ih, 0);
  const Size r = o.Req(QStringLiteral("l"));
  EXPECT_EQ(r.w, 100);
  // The request is at least the 61 asked for and less than one extra row above it.
  EXPECT_GE(r.h, 61);
  EXPECT_LT(r.h, 61 + ih);
  EXPECT_EQ((r.h - e) % ih, 0);
}

// 'auto' bounds fix the window to its natural size on that axis, and numeric bounds raise it. An
// absent bound stays at Qt's default limit.
TEST(WindowBounds, AutoAndNumeric) {
  Opened autoBounds(
      "<window margin='0' minwidth='auto' maxwidth='AUTO'><empty width='200' "
      "height='100'/></window>");
  ASSERT_TRUE(autoBounds.ok);
  EXPECT_EQ(autoBounds.Window()->size(), QSize(200, 100));
  EXPECT_EQ(autoBounds.Window()->minimumWidth(), 200);
  EXPECT_EQ(autoBounds.Window()->maximumWidth(), 200);
  autoBounds.Window()->resize(500, 100);
  // Minimum and maximum width are both 200, so the resize to 500 is clamped back.
  EXPECT_EQ(autoBounds.Window()->width(), 200);  // cannot be resized horizontally

  Opened numeric(
      "<window margin='0' minwidth='300' minheight='auto'><empty width='200' "
      "height='100'/></window>");
  ASSERT_TRUE(numeric.ok);
  // minwidth 300 widens the 200-pixel natural size, and minheight auto pins the height at the
  // natural 100.
  EXPECT_EQ(numeric.Window()->size(), QSize(300, 100));
  EXPECT_EQ(numeric.Window()->minimumWidth(), 300);
  EXPECT_EQ(numeric.Window()->minimumHeight(), 100);
  EXPECT_EQ(numeric.Window()->maximumWidth(), QWIDGETSIZE_MAX);
}

// Opens at a width of 120, so every box in the vbox is stretched to 120 wide.
TEST(SingleChild, SingleBoxContainerFrameCanvasMultibox) {
  Opened o(
      "<window margin='0'><vbox spacing='0'>"
      "<singlebox name='sb' expand='no' align='bottom,right' width='120' height='60'>"
      "<empty name='sbc' width='40' height='20'/></singlebox>"
      "<container name='plain' width='100' height='50'><empty name='pc' width='10' "
      "height='10'/></container>"
      "<container name='flat' flags='#PB_Container_Flat' width='100' height='50'>"
      "<empty name='fc' width='10' height='10'/></container>"
      "<frame name='fr' width='100' height='60'><empty name='frc' width='10' height='10'/></frame>"
      "<canvas name='cv' flags='#PB_Canvas_Container' margin='3'><empty name='cvc' width='10' "
      "height='10'/></canvas>"
      "<canvas name='leaf' width='30' height='30'><button name='orphan' text='x'/></canvas>"
      "<multibox name='mb'><empty name='m1' width='50' height='10'/><empty name='m2' width='30' "
      "height='40'/>"
      "<empty name='m3' width='20' height='20'/></multibox>"
      "</vbox></window>",
      QString(), 120, 0);
  ASSERT_TRUE(o.ok);
  // singlebox: no control, child at the bottom right inside the margins.
  EXPECT_EQ(o.At(QStringLiteral("sb")), (Rect{0, 0, 120, 60}));
  // The margins are 10 pixels, so the child's position is 120 - 10 - 40 = 70 and 60 - 10 - 20 =
  // 30.
  EXPECT_EQ(o.At(QStringLiteral("sbc")), (Rect{70, 30, 40, 20}));
  // container: child coordinates inside it; the flat border moves it by one pixel.
  EXPECT_EQ(o.At(QStringLiteral("pc")), (Rect{10, 10, 100, 30}));
  // The flat border does not change the container's own request.
  EXPECT_EQ(o.Req(QStringLiteral("flat")), (Size{100, 50}));
  EXPECT_EQ(o.At(QStringLiteral("fc")), (Rect{11, 11, 98, 28}));
  // frame without caption text: t = 10; the child is in the frame's own list's coordinates.
  const Rect fr = o.At(QStringLiteral("fr"));
  EXPECT_EQ(o.At(QStringLiteral("frc")),
            (Rect{fr.x + 4 + 5, fr.y + 10 + 5, 120 - 8 - 10, 60 - 14 - 10}));
  // canvas with the container flag: its margins inside; without it children are never placed.
  EXPECT_EQ(o.Req(QStringLiteral("cv")), (Size{16, 16}));
  // The child fills the 120-pixel canvas width less 3 on each side, which gives 114.
  EXPECT_EQ(o.At(QStringLiteral("cvc")), (Rect{3, 3, 114, 10}));
  // Without the container flag, the canvas's child is created but never placed.
  EXPECT_TRUE(o.Obj(QStringLiteral("orphan"))->widget);
  EXPECT_FALSE(o.Obj(QStringLiteral("orphan"))->lastRect);
  // multibox: largest child, every child on the same rectangle.
  EXPECT_EQ(o.Req(QStringLiteral("mb")), (Size{50, 40}));
  const Rect mb = o.At(QStringLiteral("mb"));
  for (const char* n : {"m1", "m2", "m3"}) EXPECT_EQ(o.At(QString::fromLatin1(n)), mb);
}

// The caption height t is recovered from the child's offset, minus the margin of 5. It must be at
// least 10 and must enter the frame's height request.
TEST(SingleChild, FrameCaptionIsAtLeastTen) {
  Opened o(
      "<window><frame name='f' text='Caption'><empty name='c' width='10' "
      "height='10'/></frame></window>");
  ASSERT_TRUE(o.ok);
  const Rect f = o.At(QStringLiteral("f")), c = o.At(QStringLiteral("c"));
  const int t = c.y - f.y - 5;
  EXPECT_GE(t, 10);
  // The request is 10 for the child, 10 for the two margins, 4 for the bottom border, and t for
  // the caption.
  EXPECT_EQ(o.Req(QStringLiteral("f")).h, 10 + 10 + 4 + t);
}

}  // namespace
}  // namespace bxw::dialog
