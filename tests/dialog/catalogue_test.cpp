// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue against the dialog runtime: every class is an element the runtime makes, every
// flag the runtime knows is offered with the runtime's own value, and every offered flag the
// runtime refuses really stops a window from opening.
#include "schema/catalogue.h"

#include <gtest/gtest.h>

#include <QMap>
#include <algorithm>

#include "dialog/attributes.h"
#include "dialog/runtime_support.h"
#include "dialog/symbol_registry.h"

namespace bxw::dialog::test {
namespace {

// The runtime's flag tables as its documentation gives them (element: name=value ...), written
// out here on their own so that a wrong value in the catalogue cannot also be the expected one.
constexpr const char* kDocumentedFlags =
    "window: PB_Window_ScreenCentered=0x1 PB_Window_WindowCentered=0x2 PB_Window_Tool=0x4 "
    "PB_Window_TitleBar=0xC00000 PB_Window_SystemMenu=0xC80000 "
    "PB_Window_SizeGadget=0xC40000 PB_Window_MinimizeGadget=0xCA0000 "
    "PB_Window_MaximizeGadget=0xC90000 PB_Window_Invisible=0x10000000 "
    "PB_Window_BorderLess=0x80000000 PB_Window_NoActivate=0x2000000\n"
    "button: PB_Button_Right=0x200 PB_Button_Left=0x100 PB_Button_Default=0x1 "
    "PB_Button_MultiLine=0x2000 PB_Button_Toggle=0x1003\n"
    "buttonimage: PB_Button_Toggle=0x1003\n"
    "calendar: PB_Calendar_Borderless=0x800000\n"
    "canvas: PB_Canvas_ClipMouse=0x2 PB_Canvas_Border=0x1 PB_Canvas_Keyboard=0x4 "
    "PB_Canvas_DrawFocus=0x8 PB_Canvas_Container=0x20\n"
    "checkbox: PB_CheckBox_Right=0x200 PB_CheckBox_Center=0x300 "
    "PB_CheckBox_ThreeState=0x5\n"
    "combobox: PB_ComboBox_Editable=0x42 PB_ComboBox_LowerCase=0x4000 "
    "PB_ComboBox_UpperCase=0x2000 PB_ComboBox_Image=0x10000000\n"
    "container: PB_Container_BorderLess=0x0 PB_Container_Flat=0x1 PB_Container_Raised=0x2 "
    "PB_Container_Single=0x4 PB_Container_Double=0x8\n"
    "date: PB_Date_UpDown=0x1 PB_Date_CheckBox=0x2\n"
    "explorercombo: PB_Explorer_NoMyDocuments=0x200 PB_Explorer_DrivesOnly=0x80 "
    "PB_Explorer_Editable=0x100\n"
    "explorerlist: PB_Explorer_NoMyDocuments=0x200 PB_Explorer_NoFiles=0x1 "
    "PB_Explorer_NoDriveRequester=0x10 PB_Explorer_AutoSort=0x40 "
    "PB_Explorer_BorderLess=0x100000 PB_Explorer_AlwaysShowSelection=0x1000000 "
    "PB_Explorer_NoParentFolder=0x2 PB_Explorer_NoFolders=0x4 "
    "PB_Explorer_NoDirectoryChange=0x8 PB_Explorer_NoSort=0x20 "
    "PB_Explorer_MultiSelect=0x200000 PB_Explorer_GridLines=0x400000 "
    "PB_Explorer_HeaderDragDrop=0x800000 PB_Explorer_FullRowSelect=0x2000000\n"
    "explorertree: PB_Explorer_BorderLess=0x100000 "
    "PB_Explorer_AlwaysShowSelection=0x1000000 PB_Explorer_NoLines=0x4000000 "
    "PB_Explorer_NoButtons=0x8000000 PB_Explorer_NoMyDocuments=0x200 "
    "PB_Explorer_NoFiles=0x1 PB_Explorer_NoDriveRequester=0x10 PB_Explorer_AutoSort=0x40\n"
    "editor: PB_Editor_ReadOnly=0x800 PB_Editor_WordWrap=0x10000000\n"
    "frame: PB_Frame_Double=0x1 PB_Frame_Single=0x2 PB_Frame_Flat=0x3\n"
    "hyperlink: PB_HyperLink_Underline=0x1\n"
    "image: PB_Image_Raised=0x1 PB_Image_Border=0x200\n"
    "listicon: PB_ListIcon_CheckBoxes=0x1 PB_ListIcon_MultiSelect=0x4 "
    "PB_ListIcon_GridLines=0x10000 PB_ListIcon_FullRowSelect=0x40000000 "
    "PB_ListIcon_HeaderDragDrop=0x10000000 PB_ListIcon_AlwaysShowSelection=0x8 "
    "PB_ListIcon_ThreeState=0x40\n"
    "listview: PB_ListView_MultiSelect=0x800 PB_ListView_ClickSelect=0x8\n"
    "progressbar: PB_ProgressBar_Smooth=0x1 PB_ProgressBar_Vertical=0x4\n"
    "scrollarea: PB_ScrollArea_Flat=0x1 PB_ScrollArea_Raised=0x2 PB_ScrollArea_Single=0x4 "
    "PB_ScrollArea_BorderLess=0x8 PB_ScrollArea_Center=0x10\n"
    "scrollbar: PB_ScrollBar_Vertical=0x1\n"
    "spin: PB_Spin_ReadOnly=0x1 PB_Spin_Numeric=0x2\n"
    "splitter: PB_Splitter_Vertical=0x1 PB_Splitter_Separator=0x2 "
    "PB_Splitter_FirstFixed=0x4 PB_Splitter_SecondFixed=0x8\n"
    "string: PB_String_Password=0x20 PB_String_ReadOnly=0x800 PB_String_Numeric=0x2000 "
    "PB_String_LowerCase=0x10 PB_String_UpperCase=0x8 PB_String_BorderLess=0x20000 "
    "PB_String_AutoComplete=0x10000000 PB_String_AutoInsert=0x40000000\n"
    "text: PB_Text_Center=0x1 PB_Text_Right=0x2 PB_Text_Border=0x20000\n"
    "trackbar: PB_TrackBar_Ticks=0x1 PB_TrackBar_Vertical=0x2\n"
    "tree: PB_Tree_AlwaysShowSelection=0x20 PB_Tree_NoLines=0x2 PB_Tree_NoButtons=0x1 "
    "PB_Tree_CheckBoxes=0x100 PB_Tree_ThreeState=0x10000\n";

QMap<QString, QMap<QString, uint32_t>> DocumentedFlags() {
  QMap<QString, QMap<QString, uint32_t>> out;
  for (const QString& line :
       QString::fromLatin1(kDocumentedFlags).split('\n', Qt::SkipEmptyParts)) {
    const qsizetype colon = line.indexOf(':');
    auto& flags = out[line.left(colon)];
    for (const QString& item : line.mid(colon + 1).split(' ', Qt::SkipEmptyParts)) {
      const QStringList nv = item.split('=');
      flags.insert(nv[0], nv[1].toUInt(nullptr, 16));
    }
  }
  return out;
}

// The element kind codes of dialog XML, written out here independently of the catalogue: every
// class is one of the runtime's elements with its code, and shortcut is made by the runtime only.
TEST(Catalogue, ClassesAreTheRuntimesElements) {
  const QMap<QString, Kind> expected = {
      {"window", Kind::Window},       {"hbox", Kind::HBox},
      {"vbox", Kind::VBox},           {"gridbox", Kind::GridBox},
      {"multibox", Kind::MultiBox},   {"singlebox", Kind::SingleBox},
      {"empty", Kind::Empty},         {"button", Kind::Button},
      {"checkbox", Kind::CheckBox},   {"image", Kind::Image},
      {"option", Kind::Option},       {"listview", Kind::ListView},
      {"listicon", Kind::ListIcon},   {"tree", Kind::Tree},
      {"container", Kind::Container}, {"combobox", Kind::ComboBox},
      {"text", Kind::Text},           {"string", Kind::String},
      {"panel", Kind::Panel},         {"tab", Kind::Tab},
      {"scrollarea", Kind::ScrollArea}, {"frame", Kind::Frame},
      {"editor", Kind::Editor},       {"scintilla", Kind::Scintilla},
      {"scrollbar", Kind::ScrollBar}, {"progressbar", Kind::ProgressBar},
      {"explorerlist", Kind::ExplorerList}, {"explorertree", Kind::ExplorerTree},
      {"explorercombo", Kind::ExplorerCombo}, {"splitter", Kind::Splitter},
      {"shortcut", Kind::Shortcut},   {"buttonimage", Kind::ButtonImage},
      {"trackbar", Kind::TrackBar},   {"canvas", Kind::Canvas},
      {"calendar", Kind::Calendar},   {"date", Kind::Date},
      {"spin", Kind::Spin},           {"web", Kind::Web},
      {"hyperlink", Kind::HyperLink}, {"ipaddress", Kind::IPAddress}};
  QStringList classes;
  for (const schema::ClassEntry& c : schema::Classes()) {
    const QString name = QString::fromLatin1(c.name);
    classes << name;
    if (name == "dialogs") {  // the document, not an element the runtime makes
      EXPECT_EQ(KindOfElement(name), Kind::None);
      continue;
    }
    EXPECT_EQ(KindOfElement(name), expected.value(name, Kind::None)) << c.name;
    EXPECT_EQ(KindOfElement(name.toUpper()), expected.value(name, Kind::None)) << c.name;
    EXPECT_EQ(ElementName(KindOfElement(name)), name);
  }
  EXPECT_EQ(classes.size(), 40);
  EXPECT_EQ(classes.removeDuplicates(), 0);
  QStringList elements = ElementNames();
  std::sort(elements.begin(), elements.end());
  QStringList expectedNames = expected.keys();
  EXPECT_EQ(elements, expectedNames);
  EXPECT_EQ(KindOfElement("shortcut"), Kind::Shortcut);
  EXPECT_FALSE(classes.contains("shortcut"));
  EXPECT_EQ(KindOfElement("bogus"), Kind::None);
}

// Every flag the runtime knows is offered, with the runtime's value; every other offered flag is
// marked as refused.
TEST(Catalogue, FlagsAndValuesAreTheRuntimes) {
  const QMap<QString, QMap<QString, uint32_t>> documented = DocumentedFlags();
  SymbolRegistry none;
  int refused = 0;
  for (const schema::ClassEntry& c : schema::Classes()) {
    SCOPED_TRACE(c.name);
    const QString cls = QString::fromLatin1(c.name);
    const QMap<QString, uint32_t> known = documented.value(cls);
    int accepted = 0;
    for (const schema::FlagEntry& f : c.flags) {
      const QString name = QString::fromLatin1(f.name).mid(1);
      SCOPED_TRACE(f.name);
      EXPECT_EQ(f.runtime, known.contains(name));
      if (!f.runtime) {
        ++refused;
        EXPECT_FALSE(FindFlag(KindOfElement(cls), name, none).has_value());
        continue;
      }
      ++accepted;
      EXPECT_EQ(f.value, known.value(name));
      EXPECT_EQ(FindFlag(KindOfElement(cls), name, none),
                std::optional<uint32_t>(known.value(name)));
    }
    EXPECT_EQ(accepted, known.size());  // nothing the runtime knows is missing
  }
  EXPECT_EQ(refused, 3);
  for (const QString& element : documented.keys())
    EXPECT_NE(schema::FindClass(element), nullptr) << element.toStdString();
}

// A window carrying an offered flag opens exactly when the catalogue says the runtime accepts it;
// a refused one fails with the runtime's own message.
TEST(Catalogue, EveryOfferedFlagOpensOrFailsAsMarked) {
  for (const schema::ClassEntry& c : schema::Classes()) {
    const QString cls = QString::fromLatin1(c.name);
    for (const schema::FlagEntry& f : c.flags) {
      SCOPED_TRACE(f.name);
      QByteArray xml;
      if (cls == "window") {
        xml = "<window name='w' flags='" + QByteArray(f.name) + "'/>";
      } else {
        const QByteArray panes = cls == "splitter" ? "<empty/><empty/>" : "";
        xml = "<window name='w'><" + QByteArray(c.name) + " flags='" + f.name + "'>" + panes +
              "</" + c.name + "></window>";
      }
      Opened d(xml.constData(), "w");
      EXPECT_EQ(d.ok != 0, f.runtime) << d.Error().toStdString();
      if (!f.runtime)
        EXPECT_EQ(d.Error(), QStringLiteral("'") + f.name +
                                 "' flag is not supported for the following gadget: " + cls);
    }
  }
}

// Every attribute a class carries has its one record; the six designer-only spellings read back
// as the attributes they stand for.
TEST(Catalogue, EveryClassAttributeHasItsRecord) {
  for (const schema::ClassEntry& c : schema::Classes())
    for (const QString& a : QString::fromLatin1(c.attributes).split(", "))
      EXPECT_NE(schema::FindAttribute(a), nullptr) << c.name << " " << a.toStdString();
  QStringList designerOnly;
  for (const schema::AttributeEntry& a : schema::Attributes()) {
    // What source export makes of an attribute is known exactly for the designer-only ones.
    EXPECT_EQ(a.designerOnly != nullptr, a.source != schema::SourceUse::None) << a.name;
    if (!a.designerOnly) continue;
    designerOnly << a.name;
    EXPECT_EQ(schema::FindDesignerOnly(QString::fromLatin1(a.designerOnly)), &a);
  }
  EXPECT_EQ(designerOnly, (QStringList{"tooltip", "font", "backcolor", "frontcolor", "onevent",
                                       "variable"}));
  EXPECT_EQ(schema::FindDesignerOnly(u"bxwevents")->name, std::string_view("onevent"));
  EXPECT_EQ(schema::FindDesignerOnly(u"bxwtext"), nullptr);
  EXPECT_EQ(schema::FindAttribute(u"Width"), nullptr);  // file spellings are lower case
}

TEST(Catalogue, RefusedFlagsAreNamedAsTheValueSpellsThem) {
  EXPECT_EQ(schema::RefusedFlags("window",
                                 " #PB_Window_SystemMenu| #pb_window_minimize |"
                                 "#PB_Window_Maximize|#Mine"),
            (QStringList{"#pb_window_minimize", "#PB_Window_Maximize"}));
  EXPECT_TRUE(schema::RefusedFlags("button", "#PB_Window_Maximize").isEmpty());
  EXPECT_TRUE(schema::RefusedFlags("gizmo", "#PB_Window_Maximize").isEmpty());
  EXPECT_EQ(
      schema::RefusedFlagMessage("window", "#PB_Window_Maximize"),
      QStringLiteral("Flag not supported by the dialog runtime: window\\#PB_Window_Maximize"));
}

// The add sub-menu is built from these records: a class with an add command and no caption would
// be missing from it, two with one command or place would shadow each other.
TEST(Catalogue, AddMenuEntriesAreCompleteAndDistinct) {
  QMap<int, QString> commands, places;
  for (const schema::ClassEntry& cls : schema::Classes()) {
    const QString name = QString::fromLatin1(cls.name);
    EXPECT_EQ(cls.addCommand != 0, cls.addMenu.caption != nullptr) << cls.name;
    if (cls.addCommand == 0) continue;
    EXPECT_TRUE(cls.addCommand >= 14 && cls.addCommand <= 52) << cls.name;
    EXPECT_FALSE(commands.contains(cls.addCommand))
        << cls.name << " and " << commands.value(cls.addCommand).toStdString();
    EXPECT_FALSE(places.contains(cls.addMenu.place))
        << cls.name << " and " << places.value(cls.addMenu.place).toStdString();
    commands.insert(cls.addCommand, name);
    places.insert(cls.addMenu.place, name);
  }
  EXPECT_EQ(commands.size(), 52 - 14 + 1);
}

}  // namespace
}  // namespace bxw::dialog::test
