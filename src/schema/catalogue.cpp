// SPDX-License-Identifier: GPL-3.0-or-later
#include "schema/catalogue.h"

#include <QHash>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace bxw::schema {
namespace {

// ---- flags, per class: the Properties panel's order; the values are the platform's ----

constexpr FlagEntry kWindowFlags[] = {
    {"#PB_Window_SystemMenu", 0xC80000, true},
    {"#PB_Window_MinimizeGadget", 0xCA0000, true},
    {"#PB_Window_SizeGadget", 0xC40000, true},
    {"#PB_Window_MaximizeGadget", 0xC90000, true},
    {"#PB_Window_Invisible", 0x10000000, true},
    {"#PB_Window_TitleBar", 0xC00000, true},
    {"#PB_Window_Tool", 0x4, true},
    {"#PB_Window_BorderLess", 0x80000000, true},
    {"#PB_Window_ScreenCentered", 0x1, true},
    {"#PB_Window_WindowCentered", 0x2, true},
    // PureBasic's own windows know these two; the dialog runtime refuses them.
    {"#PB_Window_Maximize", 0, false},
    {"#PB_Window_Minimize", 0, false},
    {"#PB_Window_NoActivate", 0x2000000, true},
};
// Each table is one class's flag list, hooked into the flags column of its row in kClasses.
// FindFlag walks a table in the order written here. The same name, such as #PB_Button_Toggle here
// and in kButtonImageFlags, can appear in several tables, because a lookup only ever searches the
// table of the class it is given.
constexpr FlagEntry kButtonFlags[] = {
    {"#PB_Button_Default", 0x1, true},      {"#PB_Button_Left", 0x100, true},
    {"#PB_Button_MultiLine", 0x2000, true}, {"#PB_Button_Right", 0x200, true},
    {"#PB_Button_Toggle", 0x1003, true},
};
// ButtonImage's only flag is the same name and value as button's toggle entry, kept in a table of
// its own so the buttonimage row can offer just this one.
constexpr FlagEntry kButtonImageFlags[] = {{"#PB_Button_Toggle", 0x1003, true}};
// A single-entry table: the calendar class offers exactly this flag in its Properties panel.
constexpr FlagEntry kCalendarFlags[] = {{"#PB_Calendar_Borderless", 0x800000, true}};
// Canvas flags, in panel order; all are accepted by the dialog runtime, so RefusedFlags never
// reports any of them.
constexpr FlagEntry kCanvasFlags[] = {
    {"#PB_Canvas_Border", 0x1, true},     {"#PB_Canvas_ClipMouse", 0x2, true},
    {"#PB_Canvas_Keyboard", 0x4, true},   {"#PB_Canvas_DrawFocus", 0x8, true},
    {"#PB_Canvas_Container", 0x20, true},
};
// CheckBox flags in panel order; the values are kept exactly as the platform defines them.
constexpr FlagEntry kCheckBoxFlags[] = {
    {"#PB_CheckBox_Right", 0x200, true},
    {"#PB_CheckBox_Center", 0x300, true},
    {"#PB_CheckBox_ThreeState", 0x5, true},
};
// ComboBox flags; the combobox row pairs this table with the shared kEditEvents list.
constexpr FlagEntry kComboBoxFlags[] = {
    {"#PB_ComboBox_Editable", 0x42, true},
    {"#PB_ComboBox_LowerCase", 0x4000, true},
    {"#PB_ComboBox_UpperCase", 0x2000, true},
    {"#PB_ComboBox_Image", 0x10000000, true},
};
// Container flags. BorderLess carries the value zero, so it is looked up and offered by name like
// the others, while adding no bit of its own to a value.
constexpr FlagEntry kContainerFlags[] = {
    {"#PB_Container_BorderLess", 0x0, true}, {"#PB_Container_Flat", 0x1, true},
    {"#PB_Container_Raised", 0x2, true},     {"#PB_Container_Single", 0x4, true},
    {"#PB_Container_Double", 0x8, true},
};
// Date gadget flags; both are accepted by the runtime.
constexpr FlagEntry kDateFlags[] = {{"#PB_Date_UpDown", 0x1, true},
                                    {"#PB_Date_CheckBox", 0x2, true}};
// Editor flags; the editor row also lists text third in its attribute order, unlike the other
// gadgets.
constexpr FlagEntry kEditorFlags[] = {
    {"#PB_Editor_ReadOnly", 0x800, true},
    {"#PB_Editor_WordWrap", 0x10000000, true},
};
// #PB_Explorer_NoMyDocuments appears in all three explorer tables with the same value. Each table
// is searched alone, so the repetition causes no ambiguity.
constexpr FlagEntry kExplorerComboFlags[] = {
    {"#PB_Explorer_DrivesOnly", 0x80, true},
    {"#PB_Explorer_Editable", 0x100, true},
    {"#PB_Explorer_NoMyDocuments", 0x200, true},
};
// The explorer list's table has one entry marked false, #PB_Explorer_HiddenFiles. FindFlag still
// finds it, so the panel can show it, but RefusedFlags reports it whenever it appears in an
// explorerlist's flags value.
constexpr FlagEntry kExplorerListFlags[] = {
    {"#PB_Explorer_BorderLess", 0x100000, true},
    {"#PB_Explorer_AlwaysShowSelection", 0x1000000, true},
    {"#PB_Explorer_MultiSelect", 0x200000, true},
    {"#PB_Explorer_GridLines", 0x400000, true},
    {"#PB_Explorer_HeaderDragDrop", 0x800000, true},
    {"#PB_Explorer_FullRowSelect", 0x2000000, true},
    {"#PB_Explorer_NoFolders", 0x4, true},
    {"#PB_Explorer_NoParentFolder", 0x2, true},
    {"#PB_Explorer_NoSort", 0x20, true},
    {"#PB_Explorer_NoDriveRequester", 0x10, true},
    {"#PB_Explorer_NoMyDocuments", 0x200, true},
    {"#PB_Explorer_AutoSort", 0x40, true},
    {"#PB_Explorer_HiddenFiles", 0, false},
    {"#PB_Explorer_NoFiles", 0x1, true},
    {"#PB_Explorer_NoDirectoryChange", 0x8, true},
};
// Explorer tree flags; they partly overlap the explorer list's names and values, but this list is
// shorter.
constexpr FlagEntry kExplorerTreeFlags[] = {
    {"#PB_Explorer_BorderLess", 0x100000, true},
    {"#PB_Explorer_AlwaysShowSelection", 0x1000000, true},
    {"#PB_Explorer_NoLines", 0x4000000, true},
    {"#PB_Explorer_NoButtons", 0x8000000, true},
    {"#PB_Explorer_NoFiles", 0x1, true},
    {"#PB_Explorer_NoDriveRequester", 0x10, true},
    {"#PB_Explorer_NoMyDocuments", 0x200, true},
    {"#PB_Explorer_AutoSort", 0x40, true},
};
// Frame flags, in the panel's order, which is not the order of their values.
constexpr FlagEntry kFrameFlags[] = {
    {"#PB_Frame_Single", 0x2, true},
    {"#PB_Frame_Double", 0x1, true},
    {"#PB_Frame_Flat", 0x3, true},
};
// HyperLink has one flag; the hyperlink row also carries the single LeftClick event.
constexpr FlagEntry kHyperLinkFlags[] = {{"#PB_HyperLink_Underline", 0x1, true}};
// Image gadget flags in panel order.
constexpr FlagEntry kImageFlags[] = {
    {"#PB_Image_Border", 0x200, true},
    {"#PB_Image_Raised", 0x1, true},
};
// ListIcon flags, searched case-insensitively by FindFlag like every other table.
constexpr FlagEntry kListIconFlags[] = {
    {"#PB_ListIcon_CheckBoxes", 0x1, true},
    {"#PB_ListIcon_ThreeState", 0x40, true},
    {"#PB_ListIcon_MultiSelect", 0x4, true},
    {"#PB_ListIcon_GridLines", 0x10000, true},
    {"#PB_ListIcon_FullRowSelect", 0x40000000, true},
    {"#PB_ListIcon_HeaderDragDrop", 0x10000000, true},
    {"#PB_ListIcon_AlwaysShowSelection", 0x8, true},
};
// ListView flags; the listview row uses its own three-event list rather than kListEvents.
constexpr FlagEntry kListViewFlags[] = {
    {"#PB_ListView_MultiSelect", 0x800, true},
    {"#PB_ListView_ClickSelect", 0x8, true},
};
// ProgressBar flags; progressbar is one of the range gadgets that use BXW_RANGE_HEAD.
constexpr FlagEntry kProgressBarFlags[] = {
    {"#PB_ProgressBar_Smooth", 0x1, true},
    {"#PB_ProgressBar_Vertical", 0x4, true},
};
// ScrollArea flags; the scrollarea row pairs them with choice hints for scrolling and inner sizes.
constexpr FlagEntry kScrollAreaFlags[] = {
    {"#PB_ScrollArea_Flat", 0x1, true},    {"#PB_ScrollArea_Raised", 0x2, true},
    {"#PB_ScrollArea_Single", 0x4, true},  {"#PB_ScrollArea_BorderLess", 0x8, true},
    {"#PB_ScrollArea_Center", 0x10, true},
};
// ScrollBar's single flag, for a range gadget whose row adds a page attribute.
constexpr FlagEntry kScrollBarFlags[] = {{"#PB_ScrollBar_Vertical", 0x1, true}};
// Spin flags; the spin row lists Change, Up and Down under the #PB_EventType_ prefix.
constexpr FlagEntry kSpinFlags[] = {
    {"#PB_Spin_ReadOnly", 0x1, true},
    {"#PB_Spin_Numeric", 0x2, true},
};
// Splitter flags; the splitter row gives the class a capacity of 2, matching its first and second
// minimum attributes.
constexpr FlagEntry kSplitterFlags[] = {
    {"#PB_Splitter_Vertical", 0x1, true},
    {"#PB_Splitter_Separator", 0x2, true},
    {"#PB_Splitter_FirstFixed", 0x4, true},
    {"#PB_Splitter_SecondFixed", 0x8, true},
};
// String gadget flags, two to a line to keep the table short; every one is accepted by the
// runtime.
constexpr FlagEntry kStringFlags[] = {
    {"#PB_String_Numeric", 0x2000, true},          {"#PB_String_Password", 0x20, true},
    {"#PB_String_ReadOnly", 0x800, true},          {"#PB_String_LowerCase", 0x10, true},
    {"#PB_String_UpperCase", 0x8, true},           {"#PB_String_BorderLess", 0x20000, true},
    {"#PB_String_AutoComplete", 0x10000000, true}, {"#PB_String_AutoInsert", 0x40000000, true},
};
// Text gadget flags; the text row has no onevent attribute and no events.
constexpr FlagEntry kTextFlags[] = {
    {"#PB_Text_Center", 0x1, true},
    {"#PB_Text_Right", 0x2, true},
    {"#PB_Text_Border", 0x20000, true},
};
// TrackBar flags, in the panel's order.
constexpr FlagEntry kTrackBarFlags[] = {
    {"#PB_TrackBar_Ticks", 0x1, true},
    {"#PB_TrackBar_Vertical", 0x2, true},
};
// Tree flags; the tree row shares kListEvents with listicon.
constexpr FlagEntry kTreeFlags[] = {
    {"#PB_Tree_AlwaysShowSelection", 0x20, true},
    {"#PB_Tree_NoLines", 0x2, true},
    {"#PB_Tree_NoButtons", 0x1, true},
    {"#PB_Tree_CheckBoxes", 0x100, true},
    {"#PB_Tree_ThreeState", 0x10000, true},
};

// ---- the attributes every gadget shares, and the events several classes share ----

#define BXW_GADGET_HEAD "name, id, disabled, invisible, height, width, rowspan, colspan, flags"
// Same head as BXW_GADGET_HEAD with max, min and value placed before rowspan. The progressbar,
// scrollbar, spin and trackbar rows get that order from this macro alone.
#define BXW_RANGE_HEAD \
  "name, id, disabled, invisible, height, width, max, min, value, rowspan, colspan, flags"

// Event-name prefix for the window row. Each row's event column is a comma-separated list of
// suffixes; a prefix is set exactly where a list is set, and both are empty in the other rows.
constexpr const char* kEvent = "#PB_Event_";
// Prefix used by the gadget rows that list events. Canvas's "MouseEnter" becomes
// #PB_EventType_MouseEnter once this prefix is put in front.
constexpr const char* kType = "#PB_EventType_";
// Shared by the listicon and tree rows.
constexpr const char* kListEvents =
    "LeftClick, LeftDoubleClick, RightClick, RightDoubleClick, Change, DragStart";
// The same six names as kListEvents in a different order; shared by explorerlist and explorertree.
constexpr const char* kExplorerEvents =
    "Change, LeftClick, RightClick, LeftDoubleClick, RightDoubleClick, DragStart";
// Shared by combobox, editor and string, the editable classes.
constexpr const char* kEditEvents = "Change, Focus, LostFocus";

// All-default facts, used only by the empty row.
constexpr ClassFacts kLeaf{};
// Preset for gadgets with a caption: sets newTextIsName and newOnEvent. It is used by button,
// buttonimage, checkbox, hyperlink, listicon, option and string.
constexpr ClassFacts kLeafWithText{.newTextIsName = true, .newOnEvent = true};
// Preset that sets only newOnEvent; most gadgets without a caption use it.
constexpr ClassFacts kLeafWithEvent{.newOnEvent = true};
// Preset that sets only newVariable; used by progressbar and web.
constexpr ClassFacts kLeafWithVariable{.newVariable = true};
// Preset for hbox, vbox, gridbox and multibox, which carry the same -1 capacity as the dialogs
// root and panel.
constexpr ClassFacts kBox{.capacity = -1};

// One-letter aliases keep the rows short; the dialogs and window rows spell their icon kinds out.
constexpr IconKind G = IconKind::Gadget;
constexpr IconKind C = IconKind::Container;

// One row per class. The attribute orders differ between classes on purpose (editor has text
// third, frame text before flags, the range gadgets max/min/value before rowspan).
constexpr ClassEntry kClasses[] = {
    {"dialogs",
     "font",
     {.capacity = -1, .onlyChild = "window"},
     {},
     "",
     "",
     "",
     0,
     IconKind::Root,
     {},
     0},
    {"window",
     "name, id, text, height, width, flags, minwidth, maxwidth, minheight, maxheight, margin",
     {.capacity = 1,
      .onlyParent = "dialogs",
      .newFlags = "#PB_Window_SystemMenu",
      .newTextIsName = true},
     kWindowFlags,
     kEvent,
     "Menu, Gadget, SysTray, Timer, CloseWindow, Repaint, SizeWindow, MoveWindow, MinimizeWindow, "
     "MaximizeWindow, RestoreWindow, ActivateWindow, DeactivateWindow, WindowDrop, GadgetDrop, "
     "RightClick, LeftClick, LeftDoubleClick",
     "minwidth=auto; maxwidth=auto; minheight=auto; maxheight=auto",
     14,
     IconKind::Window,
     {"Window\t1", nullptr, 10, false},
     1},
    {"hbox",
     "name, height, width, rowspan, colspan, align, expand, spacing",
     kBox,
     {},
     "",
     "",
     "align=top/left|top/right|bottom/left|bottom/right|center; expand=yes|no|equal",
     15,
     C,
     {"HBox", "Container", 20, false},
     102},
    {"vbox",
     "name, height, width, rowspan, colspan, align, expand, spacing",
     kBox,
     {},
     "",
     "",
     "align=top/left|top/right|bottom/left|bottom/right|center; expand=yes|no|equal",
     16,
     C,
     {"VBox", "Container", 21, false},
     101},
    {"gridbox",
     "name, height, width, rowspan, colspan, columns, colspacing, rowspacing, colexpand, "
     "rowexpand",
     kBox,
     {},
     "",
     "",
     "colexpand=yes|no|equal; rowexpand=yes|no|equal",
     17,
     C,
     {"GridBox", "Container", 22, false},
     105},
    {"multibox",
     "name, id, height, width, rowspan, colspan, tooltip",
     kBox,
     {},
     "",
     "",
     "",
     18,
     C,
     {"MultiBox", "Container", 24, true},
     103},
    {"singlebox",
     "name, height, width, rowspan, colspan, align, expand, expandheight, expandwidth, margin",
     {.capacity = 1},
     {},
     "",
     "",
     "align=top/left|top/right|bottom/left|bottom/right|center; expand=yes|no|vertical|horizontal",
     19,
     C,
     {"SingleBox\t1", "Container", 25, true},
     104},
    {"button",
     BXW_GADGET_HEAD ", text, onevent, tooltip, variable, font",
     kLeafWithText,
     kButtonFlags,
     "",
     "",
     "",
     25,
     G,
     {"Button", "Button / Input", 40, true},
     3},
    {"buttonimage",
     BXW_GADGET_HEAD ", text, onevent, tooltip, variable, font",
     kLeafWithText,
     kButtonImageFlags,
     "",
     "",
     "",
     26,
     G,
     {"ButtonImage", "Button / Input", 41, false},
     29},
    {"calendar",
     BXW_GADGET_HEAD ", onevent, tooltip, variable, backcolor, frontcolor, font",
     kLeafWithEvent,
     kCalendarFlags,
     "",
     "",
     "",
     48,
     G,
     {"Calendar", "Text / String", 68, false},
     32},
    {"canvas",
     BXW_GADGET_HEAD ", onevent, tooltip, variable",
     kLeafWithEvent,
     kCanvasFlags,
     kType,
     "MouseEnter, MouseLeave, MouseMove, MouseWheel, LeftButtonDown, LeftButtonUp, LeftClick, "
     "LeftDoubleClick, RightButtonDown, RightButtonUp, RightClick, RightDoubleClick, "
     "MiddleButtonDown, MiddleButtonUp, Focus, LostFocus, KeyDown, KeyUp, Input",
     "",
     35,
     G,
     {"Canvas", "Image / Display", 50, false},
     31},
    {"checkbox",
     BXW_GADGET_HEAD ", text, onevent, tooltip, variable, font",
     kLeafWithText,
     kCheckBoxFlags,
     "",
     "",
     "",
     27,
     G,
     {"CheckBox", "Button / Input", 42, true},
     4},
    {"combobox",
     BXW_GADGET_HEAD ", onevent, tooltip, variable, font",
     kLeafWithEvent,
     kComboBoxFlags,
     kType,
     kEditEvents,
     "",
     37,
     G,
     {"ListCombo", "List", 70, false},
     11},
    {"container",
     BXW_GADGET_HEAD ", onevent, tooltip, variable, backcolor",
     {.capacity = 1, .newVariable = true},
     kContainerFlags,
     kType,
     "Resize",
     "",
     20,
     C,
     {"Container\t1", "Container", 26, false},
     10},
    {"date",
     BXW_GADGET_HEAD ", onevent, tooltip, variable, backcolor, frontcolor, font",
     kLeafWithEvent,
     kDateFlags,
     kType,
     "Change",
     "",
     47,
     G,
     {"Date", "Text / String", 67, true},
     33},
    {"editor",
     "name, id, text, disabled, invisible, height, width, rowspan, colspan, flags, onevent, "
     "tooltip, variable, backcolor, frontcolor, font",
     kLeafWithEvent,
     kEditorFlags,
     kType,
     kEditEvents,
     "",
     29,
     G,
     {"Editor", "Text / String", 60, false},
     20},
    {"empty",
     "name, height, width, rowspan, colspan",
     kLeaf,
     {},
     "",
     "",
     "",
     52,
     G,
     {"Empty", nullptr, 90, true},
     106},
    {"explorercombo",
     BXW_GADGET_HEAD ", onevent, variable, font",
     kLeafWithEvent,
     kExplorerComboFlags,
     "",
     "",
     "",
     41,
     G,
     {"ExplorerCombo", "List", 74, true},
     26},
    {"explorerlist",
     BXW_GADGET_HEAD ", onevent, tooltip, variable, backcolor, frontcolor, font",
     kLeafWithEvent,
     kExplorerListFlags,
     kType,
     kExplorerEvents,
     "",
     42,
     G,
     {"ExplorerList", "List", 75, false},
     24},
    {"explorertree",
     BXW_GADGET_HEAD ", onevent, tooltip, variable, backcolor, frontcolor, font",
     kLeafWithEvent,
     kExplorerTreeFlags,
     kType,
     kExplorerEvents,
     "",
     43,
     G,
     {"ExplorerTree", "List", 76, false},
     25},
    {"frame",
     "name, id, disabled, invisible, height, width, rowspan, colspan, text, flags, variable, font",
     {.capacity = 1, .newTextIsName = true, .newVariable = true},
     kFrameFlags,
     "",
     "",
     "",
     22,
     C,
     {"Frame\t1", "Container", 27, false},
     17},
    {"hyperlink",
     BXW_GADGET_HEAD ", text, onevent, tooltip, variable, backcolor, frontcolor, font",
     kLeafWithText,
     kHyperLinkFlags,
     kType,
     "LeftClick",
     "",
     34,
     G,
     {"Hyperlink", "Text / String", 65, false},
     36},
    {"image",
     BXW_GADGET_HEAD ", onevent, tooltip, variable, font",
     kLeafWithEvent,
     kImageFlags,
     kType,
     "LeftClick, RightClick, LeftDoubleClick, RightDoubleClick, DragStart",
     "",
     36,
     G,
     {"Image", "Image / Display", 51, false},
     5},
    {"ipaddress",
     BXW_GADGET_HEAD ", onevent, tooltip, variable, font",
     kLeafWithEvent,
     {},
     "",
     "",
     "",
     33,
     G,
     {"IP address", "Text / String", 64, true},
     37},
    {"listicon",
     BXW_GADGET_HEAD ", text, onevent, tooltip, variable, backcolor, frontcolor, font",
     kLeafWithText,
     kListIconFlags,
     kType,
     kListEvents,
     "",
     38,
     G,
     {"ListIcon", "List", 71, false},
     8},
    {"listview",
     BXW_GADGET_HEAD ", onevent, tooltip, variable, backcolor, frontcolor, font",
     kLeafWithEvent,
     kListViewFlags,
     kType,
     "LeftClick, LeftDoubleClick, RightClick",
     "",
     39,
     G,
     {"ListView", "List", 72, false},
     7},
    {"option",
     BXW_GADGET_HEAD ", text, onevent, group, tooltip, variable, font",
     kLeafWithText,
     {},
     "",
     "",
     "",
     28,
     G,
     {"OptionBox", "Button / Input", 43, false},
     6},
    {"panel",
     BXW_GADGET_HEAD ", onevent, tooltip, variable, font",
     {.capacity = -1, .onlyChild = "tab", .newOnEvent = true},
     {},
     kType,
     "Change, Resize",
     "",
     24,
     C,
     {"Panel", "Container", 29, true},
     14},
    {"progressbar",
     BXW_RANGE_HEAD ", tooltip, variable, backcolor, frontcolor, font",
     kLeafWithVariable,
     kProgressBarFlags,
     "",
     "",
     "",
     49,
     G,
     {"ProgressBar", "Image / Display", 52, true},
     23},
    {"scintilla",
     BXW_GADGET_HEAD,
     kLeafWithEvent,
     {},
     "",
     "",
     "",
     32,
     G,
     {"Scintilla", "Text / String", 63, false},
     21},
    {"scrollarea",
     BXW_GADGET_HEAD ", onevent, scrolling, innerheight, innerwidth, step, tooltip, variable, "
                     "backcolor",
     {.capacity = 1, .newOnEvent = true},
     kScrollAreaFlags,
     kType,
     "Resize",
     "scrolling=vertical|horizontal|both; innerheight=auto; innerwidth=auto",
     21,
     C,
     {"ScrollArea\t1", "Container", 28, false},
     16},
    {"scrollbar",
     BXW_RANGE_HEAD ", onevent, page, tooltip, variable",
     kLeafWithEvent,
     kScrollBarFlags,
     "",
     "",
     "",
     44,
     G,
     {"ScrollBar", "Button / Input", 44, true},
     22},
    {"spin",
     BXW_RANGE_HEAD ", onevent, tooltip, variable, backcolor, frontcolor, font",
     kLeafWithEvent,
     kSpinFlags,
     kType,
     "Change, Up, Down",
     "",
     46,
     G,
     {"SpinBox", "Button / Input", 46, false},
     34},
    {"splitter",
     BXW_GADGET_HEAD ", firstmin, secondmin, tooltip, variable",
     {.capacity = 2, .newVariable = true},
     kSplitterFlags,
     "",
     "",
     "firstmin=auto; secondmin=auto",
     23,
     C,
     {"Splitter\t2", "Container", 23, false},
     27},
    {"string",
     BXW_GADGET_HEAD ", text, onevent, tooltip, variable, backcolor, frontcolor, font",
     kLeafWithText,
     kStringFlags,
     kType,
     kEditEvents,
     "",
     30,
     G,
     {"String", "Text / String", 61, false},
     13},
    {"tab",
     "name, height, width, text",
     {.capacity = 1, .onlyParent = "panel", .newTextIsName = true, .newVariable = true},
     {},
     "",
     "",
     "",
     51,
     C,
     {"Tab", "Container", 30, false},
     15},
    {"text",
     BXW_GADGET_HEAD ", text, variable, backcolor, frontcolor, font",
     {.newTextIsName = true, .newVariable = true},
     kTextFlags,
     "",
     "",
     "",
     31,
     G,
     {"Text", "Text / String", 62, false},
     12},
    {"trackbar",
     BXW_RANGE_HEAD ", onevent, tooltip, variable",
     kLeafWithEvent,
     kTrackBarFlags,
     "",
     "",
     "",
     45,
     G,
     {"TrackBar", "Button / Input", 45, false},
     30},
    {"tree",
     BXW_GADGET_HEAD ", onevent, tooltip, variable, backcolor, frontcolor, font",
     kLeafWithEvent,
     kTreeFlags,
     kType,
     kListEvents,
     "",
     40,
     G,
     {"TreeView", "List", 73, true},
     9},
    {"web",
     BXW_GADGET_HEAD ", variable",
     kLeafWithVariable,
     {},
     kType,
     "TitleChange, StatusChange, DownloadStart, DownloadProgress, DownloadEnd, PopupWindow, "
     "PopupMenu",
     "",
     50,
     G,
     {"Web", "Text / String", 66, false},
     35},
};

#undef BXW_GADGET_HEAD
#undef BXW_RANGE_HEAD

// One row per attribute: file spelling, designer-only spelling, default, axis, editor, the panel's
// order group, grid-only, help line, and for a designer-only one what source export makes of it.
// The help texts keep their own wording, odd spellings too.
constexpr AttributeEntry kAttributes[] = {
    {"name", nullptr, Default::Empty, Axis::None, EditorKind::Info, "0", false,
     "A string identifying the object name. Used with DialogGadget() function to get control "
     "identifier (ID property)"},
    {"parent", nullptr, Default::Empty, Axis::None, EditorKind::Info, "0", false,
     "A name of object parent"},
    {"class", nullptr, Default::Empty, Axis::None, EditorKind::Info, "0", false, "Object type"},
    {"childs", nullptr, Default::Empty, Axis::None, EditorKind::Info, "0", false,
     "Number of nested controls object has"},
    {"id", nullptr, Default::Empty, Axis::None, EditorKind::Number, "11", false,
     "#Number identifier of object. Can be a runtime constant. Is set to #PB_Any if empty"},
    {"text", nullptr, Default::Empty, Axis::None, EditorKind::Text, "2", false,
     "Control caption / default text"},
    {"tooltip", "bxwtooltip", Default::Empty, Axis::None, EditorKind::Text, "2", false,
     "A tooltip for this control. Displayed on mouse hover (code)",
     SourceUse::Tooltip},
    {"font", "bxwfont", Default::Empty, Axis::None, EditorKind::Picker, "22", false,
     "A font used by this object (code)",
     SourceUse::Font},
    {"backcolor", "bxwbackcolor", Default::Empty, Axis::None, EditorKind::Picker, "222", false,
     "Default background color (code)",
     SourceUse::BackColour},
    {"frontcolor", "bxwfrontcolor", Default::Empty, Axis::None, EditorKind::Picker, "222", false,
     "Default text color (code)",
     SourceUse::FrontColour},
    {"invisible", nullptr, Default::No, Axis::None, EditorKind::YesNo, "3", false,
     "Creates the object invisible"},
    {"disabled", nullptr, Default::No, Axis::None, EditorKind::YesNo, "3", false,
     "Creates the object disabled"},
    {"onevent", "bxwevents", Default::No, Axis::None, EditorKind::Event, "33", false,
     "Generate event callback (code). Can be auto-generated (yes) or custom proc. name, also "
     "several controls may bind to the same proc.",
     SourceUse::Callback},
    {"variable", "bxwvariable", Default::No, Axis::None, EditorKind::YesNo, "33", false,
     "Force variable declaration for this control (code)",
     SourceUse::Variable},
    {"innerwidth", nullptr, Default::Empty, Axis::Horizontal, EditorKind::Size, "444444", false,
     "Internal size of scroll area: integer value or 'auto' (default)"},
    {"minwidth", nullptr, Default::Zero, Axis::Horizontal, EditorKind::Size, "444444", false,
     "Min allowed window width. Can be empty, '0', 'auto' or set to fixed positive value"},
    {"innerheight", nullptr, Default::Empty, Axis::Vertical, EditorKind::Size, "44444", false,
     "Internal size of scroll area: integer value or 'auto' (default)"},
    {"minheight", nullptr, Default::Zero, Axis::Vertical, EditorKind::Size, "44444", false,
     "Min allowed window height. Can be empty, '0', 'auto' or set to fixed positive value"},
    {"maxwidth", nullptr, Default::Zero, Axis::Horizontal, EditorKind::Size, "4444", false,
     "Max allowed window width. Can be empty, '0', 'auto' or set to fixed positive value"},
    {"maxheight", nullptr, Default::Zero, Axis::Vertical, EditorKind::Size, "444", false,
     "Max allowed window height. Can be empty, '0', 'auto' or set to fixed positive value"},
    {"width", nullptr, Default::Zero, Axis::Horizontal, EditorKind::Number, "44", false,
     "Defines 'minimum size' of a control, can be '0'"},
    {"height", nullptr, Default::Zero, Axis::Vertical, EditorKind::Number, "4", false,
     "Defines 'minimum size' of a control, can be '0'"},
    {"min", nullptr, Default::Zero, Axis::None, EditorKind::Number, "55", false, "Min value"},
    {"max", nullptr, Default::Zero, Axis::None, EditorKind::Number, "5", false, "Max value"},
    {"value", nullptr, Default::Zero, Axis::None, EditorKind::Number, "5", false,
     "Default value of control"},
    {"firstmin", nullptr, Default::Empty, Axis::Vertical, EditorKind::Size, "666", false,
     "Sets the minimum size (in pixels) of the first child. Default is 'auto'"},
    {"secondmin", nullptr, Default::Empty, Axis::Vertical, EditorKind::Size, "666", false,
     "Sets the minimum size (in pixels) of the second child. Default is 'auto'"},
    {"group", nullptr, Default::Zero, Axis::None, EditorKind::Number, "666", false,
     "Items with same 'group' number have radio communication between them (what a joke :)"},
    {"step", nullptr, Default::Empty, Axis::None, EditorKind::Number, "666", false,
     "Scrolling step: integer"},
    {"page", nullptr, Default::Empty, Axis::None, EditorKind::Number, "666", false, "Page length"},
    {"scrolling", nullptr, Default::Empty, Axis::None, EditorKind::Choice, "666", false,
     "Scrollbar: vertical,horizontal or both (default)"},
    {"columns", nullptr, Default::Empty, Axis::None, EditorKind::Number, "66", false,
     "Number of columns inside this control"},
    {"align", nullptr, Default::Empty, Axis::None, EditorKind::Choice, "6", false,
     "Defines how nested control is aligned inside container"},
    {"expand", nullptr, Default::Empty, Axis::None, EditorKind::Choice, "6", false,
     "Automatically changes size of nested controls to fit all free space. 'yes' - enable resizing "
     "for all childs (default), 'no' - disabled, 'equal' - force all childs to have same size, "
     "'item:<number>' - resize only one specified child"},
    {"margin", nullptr, Default::Empty, Axis::Vertical, EditorKind::Number, "6", false,
     "Extra free space around nested controls (pixels)"},
    {"colexpand", nullptr, Default::Empty, Axis::None, EditorKind::Choice, "6", false,
     "Automatically changes size of nested controls to fit all free space. 'yes' - enable resizing "
     "for all childs (default), 'no' - disabled, 'equal' - force all childs to have same size, "
     "'item:<number>' - resize only one specified child"},
    {"rowexpand", nullptr, Default::Empty, Axis::None, EditorKind::Choice, "6", false,
     "Automatically changes size of nested controls to fit all free space. 'yes' - enable resizing "
     "for all childs, 'no' - disabled (default), 'equal' - force all childs to have same size, "
     "'item:<number>' - resize only one specified child"},
    {"colspacing", nullptr, Default::Empty, Axis::Horizontal, EditorKind::Number, "777", false,
     "Free space between columns (pixels)"},
    {"rowspacing", nullptr, Default::Empty, Axis::Vertical, EditorKind::Number, "777", false,
     "Free space between rows (pixels)"},
    {"spacing", nullptr, Default::Empty, Axis::Vertical, EditorKind::Number, "777", false,
     "Space to add between the packed childs (pixels)"},
    {"expandwidth", nullptr, Default::Zero, Axis::Horizontal, EditorKind::Number, "77", false,
     "Max width used to expand the child item"},
    {"expandheight", nullptr, Default::Zero, Axis::Vertical, EditorKind::Number, "7", false,
     "Max height used to expand the child item"},
    {"rowspan", nullptr, Default::Empty, Axis::None, EditorKind::Number, "8", true,
     "Used inside 'gridbox' only, allows an element to span multiple rows"},
    {"colspan", nullptr, Default::Empty, Axis::None, EditorKind::Number, "8", true,
     "Used inside 'gridbox' only, allows an element to span multiple columns"},
    {"flags", nullptr, Default::Empty, Axis::None, EditorKind::Flag, "zzz", false,
     "Specific set of flags for this object"},
};

// The entries by the length of one spelling: names are looked up for every attribute written or
// read, and few entries share a length, so a lookup compares a handful of names at most.
class ByLength {
public:
  // Builds buckets from whichever spelling the member pointer selects, so one class serves both
  // file names and designer-only names. Entries whose spelling is null (most rows have no
  // designer-only spelling) are skipped. A spelling of kLongest characters or more is left out and
  // can never be found.
  explicit ByLength(const char* AttributeEntry::*field) {
    // Walks kAttributes in table order, so within a bucket the earlier row comes first and wins if
    // two spellings ever match.
    for (const AttributeEntry& a : kAttributes)
      if (const char* spelling = a.*field; spelling && std::strlen(spelling) < kLongest)
        buckets_[std::strlen(spelling)].push_back({QLatin1StringView(spelling), &a});
  }
  // Returns the entry whose spelling matches exactly, case included, or nullptr. For "font" it
  // looks only in the four-character bucket, which holds name, text, font, step and page in table
  // order, and stops at the third comparison. The designer-only spellings all differ in length, so
  // each of them costs one comparison.
  const AttributeEntry* Find(QStringView name) const {
    // Guards the bucket index the same way the constructor did, so a long or unknown name returns
    // nullptr instead of reading past the array.
    if (name.size() >= qsizetype(kLongest)) return nullptr;
    for (const auto& [spelling, entry] : buckets_[size_t(name.size())])
      if (name == spelling) return entry;
    // No spelling of this length matched.
    return nullptr;
  }

private:
  // One bucket per length from 0 to 23; the longest attribute name, expandheight, has 12
  // characters.
  static constexpr size_t kLongest = 24;
  // Each pair holds a view of the static string in kAttributes and a pointer into that table, so
  // both stay valid for the whole run.
  std::array<std::vector<std::pair<QLatin1StringView, const AttributeEntry*>>, kLongest> buckets_;
};

}  // namespace

namespace {

// Elements the dialog runtime makes that are never designed: no class, no row, no menu item.
struct RuntimeOnlyElement {
  // Element name as the runtime writes it; ElementIndex matches it without regard to case.
  const char* name;
  // Shares its code space with ClassEntry's kindCode, and both indexes take it from this field.
  uint8_t kindCode;
};
// Added to both indexes after every class, so a class row with the same code or name would be
// found first.
constexpr RuntimeOnlyElement kRuntimeOnly[] = {{"shortcut", 28}};

}  // namespace

namespace {

// The runtime's elements by the length of their names: a lookup compares only names as long.
class ElementIndex {
public:
  // Registers each class whose kindCode is not zero, which leaves out only the dialogs root, and
  // then the runtime-only elements. Because of this, zero is never a stored code, and Find can
  // return it to mean "not an element".
  ElementIndex() {
    for (const ClassEntry& c : kClasses)
      if (c.kindCode != 0) Add(c.name, c.kindCode);
    // Runtime-only names go in after the classes, so they come last in their buckets.
    for (const RuntimeOnlyElement& e : kRuntimeOnly) Add(e.name, e.kindCode);
  }
  // Looks for the name without regard to case, only among names of the same length. "VBox" and
  // "vbox" both give 101; an unknown name, or one of 24 characters or more, gives 0.
  uint8_t Find(QStringView name) const {
    if (name.size() >= qsizetype(kLongest)) return 0;
    // The first match in bucket order wins, which puts classes ahead of runtime-only elements.
    for (const auto& [spelling, code] : buckets_[size_t(name.size())])
      if (name.compare(spelling, Qt::CaseInsensitive) == 0) return code;
    return 0;
  }

private:
  // Names of kLongest characters or more are dropped silently rather than stored in a bucket that
  // does not exist.
  void Add(const char* name, uint8_t code) {
    const QLatin1StringView spelling(name);
    if (spelling.size() < qsizetype(kLongest))
      buckets_[size_t(spelling.size())].emplace_back(spelling, code);
  }
  // One bucket per length below 24; every class and element name here is far shorter.
  static constexpr size_t kLongest = 24;
  // Stores views of the static names, so no string is copied.
  std::array<std::vector<std::pair<QLatin1StringView, uint8_t>>, kLongest> buckets_;
};

}  // namespace

// Built on first use; C++ makes the initialisation of a function-local static happen once, even
// when several threads call at the same time. Returns 0 for any name that is not a runtime
// element, including "dialogs".
uint8_t ElementKindCode(QStringView name) {
  static const ElementIndex index;
  return index.Find(name);
}

// Inverse of ElementKindCode, giving the lower-case name stored in the tables. Any code no entry
// uses, zero included, gives an empty string.
QString ElementOfKindCode(uint8_t code) {
  // Made once: every object of a kind shares its element's name.
  static const std::array<QString, 256> names = [] {
    // 256 slots cover every uint8_t, so the lookup at the end can never go out of range.
    std::array<QString, 256> out;
    // Runtime-only names are written first so that a class with the same code overwrites them,
    // which matches the order Find prefers.
    for (const RuntimeOnlyElement& e : kRuntimeOnly) out[e.kindCode] = QLatin1String(e.name);
    // Goes through the class rows from last to first, so the earliest row is written last and wins
    // for a shared code, the same row ElementIndex::Find would return.
    for (auto c = std::rbegin(kClasses); c != std::rend(kClasses); ++c)
      if (c->kindCode != 0) out[c->kindCode] = QLatin1String(c->name);
    return out;
  }();
  // Returns a copy of the stored string.
  return names[code];
}

// Lists the classes in table order, then the runtime-only elements; the dialogs root is left out
// because its kindCode is zero.
QStringList RuntimeElementNames() {
  QStringList out;
  for (const ClassEntry& c : kClasses)
    if (c.kindCode != 0) out << QLatin1String(c.name);
  // Runtime-only names always come after every class name.
  for (const RuntimeOnlyElement& e : kRuntimeOnly) out << QLatin1String(e.name);
  return out;
}

// A view of the static table, valid for the whole run; rows appear in the order written above.
std::span<const ClassEntry> Classes() {
  return kClasses;
}

// Exact, case-sensitive match on a class name, returning nullptr when there is none. Each call
// builds a QString from the view to use as the hash key.
const ClassEntry* FindClass(QStringView name) {
  static const QHash<QString, const ClassEntry*> byName = [] {
    QHash<QString, const ClassEntry*> h;
    // If two rows ever shared a name, insert would keep the later one; every name in the table is
    // different.
    for (const ClassEntry& c : kClasses) h.insert(QString::fromLatin1(c.name), &c);
    return h;
  }();
  return byName.value(name.toString(), nullptr);
}

// A view of the static attribute table in its written order.
std::span<const AttributeEntry> Attributes() {
  return kAttributes;
}

// Finds an attribute by the spelling written in dialog files, case included; the index is built on
// first call.
const AttributeEntry* FindAttribute(QStringView name) {
  static const ByLength byName(&AttributeEntry::name);
  return byName.Find(name);
}

// Finds an attribute by its designer-only spelling, such as bxwfont for font. Rows with no such
// spelling never match.
const AttributeEntry* FindDesignerOnly(QStringView spelling) {
  static const ByLength bySpelling(&AttributeEntry::designerOnly);
  return bySpelling.Find(spelling);
}

// Linear search of one class's own table, without regard to case, in the panel's order. A class
// with an empty table, such as option or tab, always gives nullptr.
const FlagEntry* FindFlag(const ClassEntry& cls, QStringView name) {
  for (const FlagEntry& f : cls.flags)
    if (name.compare(QLatin1StringView(f.name), Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

// Joins class and flag with a backslash. For a window with #PB_Window_Maximize this gives "Flag
// not supported by the dialog runtime: window\#PB_Window_Maximize".
QString RefusedFlagMessage(const QString& cls, const QString& flag) {
  return QStringLiteral("Flag not supported by the dialog runtime: ") + cls + QLatin1Char('\\') +
         flag;
}

// Returns the flags in a '|'-separated value that the class knows but the runtime refuses. For
// window and "#PB_Window_SystemMenu | #PB_Window_Maximize" the result is just #PB_Window_Maximize.
QStringList RefusedFlags(const QString& cls, const QString& flagsValue) {
  QStringList out;
  const ClassEntry* c = FindClass(cls);
  // An unknown class name yields an empty list rather than an error.
  if (!c) return out;
  // An empty value splits into one empty part, which the next steps skip, so it also yields an
  // empty list.
  for (const QString& part : flagsValue.split(QLatin1Char('|'))) {
    const QString name = part.trimmed();
    // Empty parts, as from "a||b" or a trailing '|', are skipped without a lookup.
    const FlagEntry* f = name.isEmpty() ? nullptr : FindFlag(*c, name);
    // Names the class does not know are left out as well; only known entries marked false are
    // reported, in the spelling the user wrote, trimmed.
    if (f && !f->runtime) out << name;
  }
  // Keeps the order in which the flags appear in the value, duplicates included.
  return out;
}

}  // namespace bxw::schema
