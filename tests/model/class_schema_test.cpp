// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/class_schema.h"

using namespace bxw;

namespace {

// Each test gets a freshly built schema.
class SchemaTest : public ::testing::Test {
protected:
  ClassSchema schema;
};

// Builds a QStringList from Latin-1 literals, so that whole expected lists fit on one line.
QStringList L(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out << QString::fromLatin1(s);
  return out;
}

// Scans add-command numbers 0–69. Numbers without a class return an empty string and are skipped.
// Every class reached must be known, and together they must give 39 distinct classes: all 40
// except the root 'dialogs'.
TEST_F(SchemaTest, HoldsFortyClassesAndEveryButTheRootHasAnAddCommand) {
  EXPECT_EQ(schema.ClassCount(), 40);
  QSet<QString> added;
  for (int n = 0; n < 70; ++n) {
    const QString cls = ClassForAddCommand(n);
    if (cls.isEmpty()) continue;
    EXPECT_TRUE(schema.IsKnownClass(cls)) << cls.toStdString();
    added.insert(cls);
  }
  // 39 distinct classes means no two numbers map to the same class.
  EXPECT_EQ(added.size(), 39);
  EXPECT_FALSE(added.contains(QStringLiteral("dialogs")));
  EXPECT_EQ(ClassForAddCommand(13), QString());
  EXPECT_EQ(ClassForAddCommand(53), QString());
  EXPECT_EQ(ClassForAddCommand(51), QStringLiteral("tab"));
  EXPECT_EQ(ClassForAddCommand(14), QStringLiteral("window"));
  EXPECT_EQ(ClassForAddCommand(52), QStringLiteral("empty"));
}

// Each class keeps its own attribute order rather than a shared one. The comparisons below use
// exact positions and whole lists.
TEST_F(SchemaTest, AttributeOrdersKeepTheirClassSpecificPlaces) {
  EXPECT_EQ(schema.ClassAttributes(QStringLiteral("dialogs")), L({"font"}));
  EXPECT_EQ(schema.ClassAttributes(QStringLiteral("tab")), L({"name", "height", "width", "text"}));
  EXPECT_EQ(schema.ClassAttributes(QStringLiteral("editor")).at(2), QStringLiteral("text"));
  const QStringList frame = schema.ClassAttributes(QStringLiteral("frame"));
  EXPECT_LT(frame.indexOf(QStringLiteral("text")), frame.indexOf(QStringLiteral("flags")));
  const QStringList button = schema.ClassAttributes(QStringLiteral("button"));
  // Button puts text after flags, while frame puts text before flags.
  EXPECT_GT(button.indexOf(QStringLiteral("text")), button.indexOf(QStringLiteral("flags")));
  // Attributes 4 to 8 of progressbar, in exactly this order.
  EXPECT_EQ(schema.ClassAttributes(QStringLiteral("progressbar")).mid(4, 5),
            L({"height", "width", "max", "min", "value"}));
  EXPECT_EQ(schema.ClassAttributes(QStringLiteral("window")),
            L({"name", "id", "text", "height", "width", "flags", "minwidth", "maxwidth",
               "minheight", "maxheight", "margin"}));
}

// Class names are case-sensitive, and an unknown class answers false rather than failing.
TEST_F(SchemaTest, MembershipQueriesAreExactAndSafeForUnknownClasses) {
  struct Case {
    const char* cls;
    const char* attribute;
    bool expected;
  } cases[] = {
      {"window", "rowspan", false}, {"empty", "id", false},      {"multibox", "tooltip", true},
      {"multibox", "disabled", false}, {"explorercombo", "tooltip", false},
      {"canvas", "font", false},    {"scintilla", "onevent", false}, {"web", "onevent", false},
      {"Window", "name", false},    {"nosuch", "name", false},  {"option", "group", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(schema.ClassHasAttribute(QString::fromLatin1(c.cls), QString::fromLatin1(c.attribute)),
              c.expected)
        << c.cls << "." << c.attribute;
  EXPECT_FALSE(schema.IsKnownClass(QStringLiteral("Window")));
  EXPECT_TRUE(schema.IsKnownClass(QStringLiteral("window")));

  // The out-parameter form empties the list for an unknown class, instead of leaving the earlier
  // contents.
  QStringList out{QStringLiteral("stale")};
  schema.ClassAttributes(QStringLiteral("nosuch"), out);
  EXPECT_TRUE(out.isEmpty());
  out = QStringList{QStringLiteral("stale")};
  // The same holds for an unknown attribute of a known class.
  schema.SuggestedValues(QStringLiteral("window"), QStringLiteral("nosuch"), out);
  EXPECT_TRUE(out.isEmpty());
}

// Suggested values depend on the class: 'expand' differs between singlebox and hbox, and option
// has no flag suggestions.
TEST_F(SchemaTest, SuggestedValuesAndFlags) {
  EXPECT_EQ(schema.SuggestedValues(QStringLiteral("singlebox"), QStringLiteral("expand")),
            L({"yes", "no", "vertical", "horizontal"}));
  EXPECT_EQ(schema.SuggestedValues(QStringLiteral("hbox"), QStringLiteral("expand")),
            L({"yes", "no", "equal"}));
  EXPECT_TRUE(schema.SuggestedValues(QStringLiteral("option"), QStringLiteral("flags")).isEmpty());
  EXPECT_EQ(schema.SuggestedValues(QStringLiteral("button"), QStringLiteral("onevent")), L({"yes"}));
  EXPECT_TRUE(schema.SuggestedValues(QStringLiteral("scintilla"), QStringLiteral("onevent")).isEmpty());
  const QStringList windowFlags = schema.SuggestedValues(QStringLiteral("window"), QStringLiteral("flags"));
  EXPECT_EQ(windowFlags.size(), 13);
  EXPECT_EQ(windowFlags.first(), QStringLiteral("#PB_Window_SystemMenu"));
  EXPECT_EQ(windowFlags.last(), QStringLiteral("#PB_Window_NoActivate"));
  EXPECT_TRUE(schema.IsSuggestedValue(QStringLiteral("window"), QStringLiteral("flags"),
                                      QStringLiteral("#PB_Window_Tool")));
  // Matching a suggested value is case-sensitive.
  EXPECT_FALSE(schema.IsSuggestedValue(QStringLiteral("window"), QStringLiteral("flags"),
                                       QStringLiteral("#pb_window_tool")));
  EXPECT_TRUE(schema.IsSuggestedValue(QStringLiteral("calendar"), QStringLiteral("flags"),
                                      QStringLiteral("#PB_Calendar_Borderless")));
  EXPECT_TRUE(schema.IsSuggestedValue(QStringLiteral("container"), QStringLiteral("flags"),
                                      QStringLiteral("#PB_Container_BorderLess")));
  EXPECT_FALSE(schema.IsSuggestedValue(QStringLiteral("nosuch"), QStringLiteral("flags"),
                                       QStringLiteral("x")));
  EXPECT_EQ(schema.SuggestedValues(QStringLiteral("splitter"), QStringLiteral("firstmin")), L({"auto"}));
}

// Event lists per class: button has none, and tree and listicon share an identical list.
TEST_F(SchemaTest, Events) {
  EXPECT_TRUE(schema.ClassEvents(QStringLiteral("button")).isEmpty());
  const QStringList web = schema.ClassEvents(QStringLiteral("web"));
  ASSERT_EQ(web.size(), 7);
  EXPECT_EQ(web.first(), QStringLiteral("#PB_EventType_TitleChange"));
  EXPECT_EQ(schema.ClassEvents(QStringLiteral("window")).size(), 18);
  EXPECT_EQ(schema.ClassEvents(QStringLiteral("canvas")).size(), 19);
  EXPECT_EQ(schema.ClassEvents(QStringLiteral("tree")), schema.ClassEvents(QStringLiteral("listicon")));
  EXPECT_EQ(schema.ClassEvents(QStringLiteral("explorertree")),
            L({"#PB_EventType_Change", "#PB_EventType_LeftClick", "#PB_EventType_RightClick",
               "#PB_EventType_LeftDoubleClick", "#PB_EventType_RightDoubleClick",
               "#PB_EventType_DragStart"}));
}

}  // namespace
