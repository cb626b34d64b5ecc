// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/design_edit.h"

#include <gtest/gtest.h>

#include <functional>

#include "test_support.h"

using namespace bxw;

namespace {

// Every object of the tree as one line: key, class, parent, children, attributes in list order,
// comments and the generated-name mark. Two trees with the same dump are the same design.
QStringList Dump(const DesignTree& tree) {
  QStringList out;
  tree.WalkTree(QStringLiteral("dialogs"), [&](const DesignObject& o) {
    // Each object becomes one line with its key, class, parent key and child keys, so a child that
    // moves to another place changes the dump even when every object's own data stays the same.
    QString line = o.key + QLatin1Char(' ') + o.cls + QStringLiteral(" parent=") + o.parentKey +
                   QStringLiteral(" children=") + o.children.join(QLatin1Char(','));
    // Attributes go out in stored order, and a kept attribute gets a leading '+'. Reordering the
    // attributes or flipping the kept mark therefore changes the dump.
    for (const Attribute& a : o.attributes)
      line += QLatin1Char(' ') + (a.kept ? QStringLiteral("+") : QString()) + a.name +
              QLatin1Char('=') + a.value;
    // Comment lists are joined with '|' and the generated-name mark shows only when it is set. An
    // undo that drops a comment or the mark would fail the comparison.
    line += QStringLiteral(" before=") + o.commentsBefore.join(QLatin1Char('|')) +
            QStringLiteral(" inside=") + o.commentsInside.join(QLatin1Char('|')) +
            (o.generatedName ? QStringLiteral(" generated") : QString());
    out << line;
    // Returning false keeps the walk going into every subtree. The WalkTree test shows that
    // returning true skips the children of that object.
    return false;
  });
  // The walk covers only objects reachable from the root, while Size counts the whole store. An
  // object left in the store but cut off from the root therefore still changes the dump.
  out << QStringLiteral("objects=%1").arg(tree.Size());
  return out;
}

// A design with a bit of everything: two windows, nested boxes, kept attributes and comments.
std::unique_ptr<DesignTree> Sample() {
  // The first add names "dialogs" as its parent and creates no root, so this builder is used with
  // the root already in place.
  DesignBuilder b;
  auto add = [&](const char* parent, const char* cls, const char* name = "") {
    // Every object is created with no copy source, last under its parent, with renaming allowed
    // and the empty-text flag off, as in TreeTest's Add.
    return b.CreateObject(parent, cls, name, nullptr, kLast, true, false);
  };
  // Keys are the lowercase of the name, so "Main" gets the key "main" that the next line uses as a
  // parent. Unnamed objects get keys such as "vbox1".
  add("dialogs", "window", "Main");
  add("main", "vbox");
  DesignObject* hbox = add("vbox1", "hbox");
  hbox->commentsBefore = QStringList{" the buttons "};
  // The mark is set by hand so that the dump shows it, a rename must restore it on undo, and a
  // paste must copy it.
  hbox->generatedName = true;
  add("hbox1", "button", "OK");
  add("hbox1", "button", "Cancel");
  DesignObject* text = add("vbox1", "text");
  // The attribute name is used as written. It stands here only as a kept attribute for the clear
  // and add cases below.
  text->attributes.push_back({QStringLiteral("colums"), QStringLiteral("3"), true});
  text->commentsInside = QStringList{" end "};
  add("dialogs", "window", "Other");
  add("other", "gridbox");
  return b.Take();
}

class EditTest : public ::testing::Test {
protected:
  // Every test starts from the sample design with "/tmp/a.xml" as its file. The import test relies
  // on this when its undo restores both.
  void SetUp() override { editor.Apply(ReplaceDesignEdit{Sample(), QStringLiteral("/tmp/a.xml")}); }
  DesignEditor editor;
  // The reference is bound once. ReplacingTheDesignKeepsEveryReaderOfTheTree checks that Tree()
  // stays the same object across an import, which keeps this reference valid.
  const DesignTree& tree = editor.Tree();
};

// Builds an attribute edit on the object with key `key`. Whether an empty value clears the
// attribute is judged by the editor, as the no-change cases show.
SetAttributeEdit Attr(const char* key, const char* name, std::optional<QString> value,
                      bool kept = false) {
  SetAttributeEdit e;
  e.key = QString::fromLatin1(key);
  e.name = QString::fromLatin1(name);
  e.value = std::move(value);
  e.kept = kept;
  return e;
}

// Every kind of edit, applied, undone and redone: the undo gives back the very same tree and the
// redo the edited one.
TEST_F(EditTest, EveryEditAndItsUndoGiveBackTheSameTree) {
  struct Case {
    const char* what;
    // A factory rather than a ready edit, because an edit is moved into Apply and a paste must
    // read the live tree when its case runs.
    std::function<Edit()> make;
    EditKind kind;
  };
  const std::vector<Case> cases = {
      {"add",
       [] {
         // The fourth field is the empty-text flag that the next case names. Adding under hbox1
         // lands after OK and Cancel.
         return Edit(AddObjectEdit{"hbox1", "string", QString(), false});
       },
       EditKind::Add},
      {"add with empty text",
       [] {
         return Edit(AddObjectEdit{"vbox1", "button", QString(), true});
       },
       EditKind::Add},
      {"delete a subtree", [] { return Edit(DeleteEdit{"vbox1"}); }, EditKind::Delete},
      {"delete the first child", [] { return Edit(DeleteEdit{"ok"}); }, EditKind::Delete},
      {"move into another window",
       [] {
         // An index of -1 places the object last. Here hbox1 and its two buttons leave Main's
         // column for the Other window's grid.
         return Edit(MoveEdit{"hbox1", "gridbox1", -1});
       },
       EditKind::Move},
      {"move to the front",
       [] {
         return Edit(MoveEdit{"text1", "vbox1", 0});
       },
       EditKind::Move},
      {"move a window",
       [] {
         // Puts "other" at index 0 of the root, ahead of "main". The undo must restore the window
         // order.
         return Edit(MoveEdit{"other", "dialogs", 0});
       },
       EditKind::Move},
      {"rename a parent",
       [] {
         // vbox1 has children, so their parent keys follow the new key "column". The undo must
         // point them back at "vbox1".
         return Edit(RenameEdit{"vbox1", "Column"});
       },
       EditKind::Rename},
      {"rename a generated name",
       [] {
         // hbox1 carries the generated-name mark. After the undo the dump must show the mark
         // again.
         return Edit(RenameEdit{"hbox1", "Buttons"});
       },
       EditKind::Rename},
      {"rename letter case only",
       [] {
         // The key stays "ok" because keys are lowercase, but the stored name goes from "OK" to
         // "Ok". The dump differs only in that attribute.
         return Edit(RenameEdit{"ok", "Ok"});
       },
       EditKind::Rename},
      {"set a new attribute", [] { return Edit(Attr("ok", "width", "80")); },
       EditKind::SetAttribute},
      {"change an attribute", [] { return Edit(Attr("ok", "text", "Fine")); },
       EditKind::SetAttribute},
      {"empty an attribute", [] { return Edit(Attr("ok", "text", "")); }, EditKind::SetAttribute},
      {"clear a kept attribute", [] { return Edit(Attr("text1", "colums", "", true)); },
       EditKind::SetAttribute},
      {"add a kept attribute", [] { return Edit(Attr("text1", "note", "x", true)); },
       EditKind::SetAttribute},
      {"paste over taken names",
       [&] {
         InsertSubtreeEdit e;
         e.parentKey = "gridbox1";
         // The copy's names are all taken in the sample, so the pasted objects get new keys such
         // as "hbox1_c1".
         e.entries = CopySubtree(tree, "hbox1");
         return Edit(std::move(e));
       },
       EditKind::InsertSubtree},
      {"replace the design",
       [] {
         return Edit(ReplaceDesignEdit{NewEmptyDesign(), QString()});
       },
       EditKind::ReplaceDesign},
  };
  for (const Case& c : cases) {
    const QStringList before = Dump(tree);
    const QString fileBefore = editor.FilePath();
    // Each outcome carries its own inverse edit. Undo is applying that inverse, and redo is
    // applying the inverse that the undo returns.
    EditOutcome done = editor.Apply(c.make());
    ASSERT_TRUE(done.changed) << c.what;
    EXPECT_EQ(done.kind, c.kind) << c.what;
    const QStringList after = Dump(tree);
    // Guards the case itself, since an edit that changes nothing would pass the undo check
    // trivially.
    EXPECT_NE(after, before) << c.what;
    EditOutcome undone = editor.Apply(std::move(done.inverse));
    ASSERT_TRUE(undone.changed) << c.what;
    EXPECT_EQ(Dump(tree), before) << c.what;
    EXPECT_EQ(editor.FilePath(), fileBefore) << c.what;
    EditOutcome redone = editor.Apply(std::move(undone.inverse));
    ASSERT_TRUE(redone.changed) << c.what;
    EXPECT_EQ(Dump(tree), after) << c.what;
    editor.Apply(std::move(redone.inverse));
    // ASSERT rather than EXPECT, because every later case takes the sample as its starting point.
    ASSERT_EQ(Dump(tree), before) << c.what;
  }
}

// Both changes that are no-ops and edits the rules refuse end with `changed` false and the tree
// unchanged. Several of these cases come back with a reason in the refusal test.
TEST_F(EditTest, EditsThatChangeNothingAreNotEdits) {
  const QStringList before = Dump(tree);
  struct Case {
    const char* what;
    std::function<Edit()> make;
  } cases[] = {
      {"delete the root", [] { return Edit(DeleteEdit{"dialogs"}); }},
      {"delete an absent key", [] { return Edit(DeleteEdit{"nosuch"}); }},
      {"move to where it is",
       [] {
         // "cancel" already stands at index 1 under hbox1.
         return Edit(MoveEdit{"cancel", "hbox1", 1});
       }},
      {"move to the end where it is",
       [] {
         // "cancel" is already hbox1's last child, so -1 puts it where it is.
         return Edit(MoveEdit{"cancel", "hbox1", -1});
       }},
      {"move into its own subtree",
       [] {
         // hbox1 lies below vbox1. This edit is refused with OwnSubtree in the refusal test.
         return Edit(MoveEdit{"vbox1", "hbox1", -1});
       }},
      {"rename to the same name",
       [] {
         // "OK" is ok's current name, so nothing would change.
         return Edit(RenameEdit{"ok", "OK"});
       }},
      {"rename to a taken name",
       [] {
         // Names collide without regard to case, so "CANCEL" is taken by "cancel".
         return Edit(RenameEdit{"ok", "CANCEL"});
       }},
      {"rename the root",
       [] {
         return Edit(RenameEdit{"dialogs", "top"});
       }},
      {"set the value it has", [] { return Edit(Attr("ok", "text", "OK")); }},
      {"set an absent attribute empty", [] { return Edit(Attr("ok", "width", "")); }},
      {"remove an absent kept attribute", [] { return Edit(Attr("ok", "colums", "", true)); }},
      {"the name as an attribute", [] { return Edit(Attr("ok", "name", "Other")); }},
      {"add under an absent parent",
       [] {
         return Edit(AddObjectEdit{"nosuch", "button", QString(), false});
       }},
      {"paste nothing",
       [] {
         // The fields are parent key, index, entries and a flag. With no entries there is nothing
         // to insert.
         return Edit(InsertSubtreeEdit{"vbox1", -1, {}, true});
       }},
      {"no edit at all", [] { return Edit(); }},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(editor.Apply(c.make()).changed) << c.what;
    EXPECT_EQ(Dump(tree), before) << c.what;
  }
}

TEST_F(EditTest, OutcomesSayWhatToSelectAndWhereThingsStand) {
  // A new object is selected; it stands last under its parent.
  EditOutcome add = editor.Apply(AddObjectEdit{"hbox1", "button", QString(), false});
  // hbox1's buttons are named OK and Cancel, so the button counter is still free at 1.
  EXPECT_EQ(add.select, QStringLiteral("button1"));
  EXPECT_EQ(add.newParent, QStringLiteral("hbox1"));
  // Index 2 follows ok at 0 and cancel at 1.
  EXPECT_EQ(add.newIndex, 2);
  EXPECT_TRUE(add.structural);
  // A deleted object hands the selection to its next sibling, else the one before, else its parent.
  EXPECT_EQ(editor.Apply(DeleteEdit{"ok"}).select, QStringLiteral("cancel"));
  // button1 is now last after cancel, so the selection falls back to the sibling before it.
  EXPECT_EQ(editor.Apply(DeleteEdit{"button1"}).select, QStringLiteral("cancel"));
  // cancel is then hbox1's only child, so the selection goes to the parent, and the old place is
  // index 0 under hbox1.
  EditOutcome last = editor.Apply(DeleteEdit{"cancel"});
  EXPECT_EQ(last.select, QStringLiteral("hbox1"));
  EXPECT_EQ(last.oldParent, QStringLiteral("hbox1"));
  EXPECT_EQ(last.oldIndex, 0);
  // A rename answers both keys; an attribute edit is not structural.
  EditOutcome rename = editor.Apply(RenameEdit{"text1", "Caption"});
  EXPECT_EQ(rename.oldKey, QStringLiteral("text1"));
  // The key is the lowercase of the new name, so "Caption" becomes "caption". The next edit must
  // use that key.
  EXPECT_EQ(rename.key, QStringLiteral("caption"));
  EditOutcome set = editor.Apply(Attr("caption", "text", "Hello"));
  EXPECT_FALSE(set.structural);
  EXPECT_EQ(set.attribute, QStringLiteral("text"));
  // A move answers where the object went, as ResolveMove computes it from the drop rules.
  std::optional<MoveEdit> move = ResolveMove(tree, "caption", "hbox1", false, kBefore);
  ASSERT_TRUE(move);
  EditOutcome moved = editor.Apply(std::move(*move));
  EXPECT_EQ(moved.newParent, QStringLiteral("vbox1"));
  EXPECT_EQ(tree.Find("vbox1")->children, (QStringList{"caption", "hbox1"}));
  // Dropping vbox1 onto hbox1 would put it below itself, so no move comes back.
  EXPECT_FALSE(ResolveMove(tree, "vbox1", "hbox1", true, kLast));  // into its own subtree
}

TEST_F(EditTest, APasteRenamesAndARestoreKeepsTheVeryRecords) {
  InsertSubtreeEdit paste;
  paste.parentKey = QStringLiteral("gridbox1");
  // CopySubtree returns the subtree as a list of entries: hbox1 and its two buttons.
  paste.entries = CopySubtree(tree, QStringLiteral("hbox1"));
  EditOutcome out = editor.Apply(std::move(paste));
  // Every copied key is taken, so each one gets the copy counter _c1. The pasted top object's key
  // is reported back.
  EXPECT_EQ(out.key, QStringLiteral("hbox1_c1"));
  EXPECT_EQ(tree.Find("hbox1_c1")->children, (QStringList{"ok_c1", "cancel_c1"}));
  // The copy carries the original's comments and its unwritten name.
  EXPECT_EQ(tree.Find("hbox1_c1")->commentsBefore, QStringList{" the buttons "});
  EXPECT_TRUE(tree.Find("hbox1_c1")->generatedName);
  // Undoing a delete puts the subtree back at its place, with its keys, even between siblings.
  const QStringList before = Dump(tree);
  // hbox1 stands first under vbox1, ahead of text1. The undo must put it back at index 0, not
  // append it.
  EditOutcome deleted = editor.Apply(DeleteEdit{"hbox1"});
  // The delete takes hbox1's children with it.
  ASSERT_FALSE(tree.Contains("ok"));
  editor.Apply(std::move(deleted.inverse));
  EXPECT_EQ(Dump(tree), before);
  EXPECT_EQ(tree.Find("vbox1")->children, (QStringList{"hbox1", "text1"}));
}

TEST_F(EditTest, ReplacingTheDesignKeepsEveryReaderOfTheTree) {
  const DesignTree* live = &editor.Tree();
  EditOutcome out = editor.Apply(ReplaceDesignEdit{NewEmptyDesign(), QStringLiteral("/x/b.xml")});
  EXPECT_EQ(&editor.Tree(), live);  // the same tree object, with the new contents
  // One object remains: the root of the empty design.
  EXPECT_EQ(tree.Size(), 1);
  EXPECT_EQ(editor.FilePath(), QStringLiteral("/x/b.xml"));
  // After an import the root is selected.
  EXPECT_EQ(out.select, QStringLiteral("dialogs"));
  // The history after an import: its undo is the design before, with its file.
  editor.Apply(std::move(out.inverse));
  // Nine is the count of the sample: root, two windows, vbox1, hbox1, ok, cancel, text1 and
  // gridbox1.
  EXPECT_EQ(tree.Size(), 9);
  EXPECT_EQ(editor.FilePath(), QStringLiteral("/tmp/a.xml"));
  EXPECT_TRUE(tree.Contains("cancel"));
}

// The edits the rules refuse, each with its reason, and the design stays as it was. The menus,
// the drop rules and paste ask CheckEdit, which answers the same before anything changes.
TEST_F(EditTest, IllegalEditsAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    std::function<Edit()> make;
    EditRule rule;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a button under a button",
       [] {
         return Edit(AddObjectEdit{"ok", "button", QString(), false});
       },
       EditRule::NotAContainer, "'OK' (button) cannot hold other objects."},
      {"a tab under a vbox",
       [] {
         return Edit(AddObjectEdit{"vbox1", "tab", QString(), false});
       },
       EditRule::OnlyParent, "A tab can only be placed in a panel."},
      {"a button under the root",
       [] {
         return Edit(AddObjectEdit{"dialogs", "button", QString(), false});
       },
       EditRule::OnlyChild, "Only a window can be placed in the dialogs root."},
      {"a second child into a window",
       [] {
         return Edit(AddObjectEdit{"main", "hbox", QString(), false});
       },
       EditRule::Full, "'Main' (window) holds one object and has it already."},
      {"an object of an unknown class",
       [] {
         return Edit(AddObjectEdit{"vbox1", "gadget", QString(), false});
       },
       EditRule::UnknownClass, "There is no object class 'gadget'."},
      {"a second root",
       [] {
         // Using "dialogs" as the class to add is refused as a second root, not as an unknown
         // class.
         return Edit(AddObjectEdit{"vbox1", "dialogs", QString(), false});
       },
       EditRule::RootFixed, "A design has one dialogs root only."},
      {"a window moved into a vbox",
       [] {
         return Edit(MoveEdit{"other", "vbox1", -1});
       },
       EditRule::OnlyParent, "A window can only be placed in the dialogs root."},
      {"a button moved under the root",
       [] {
         return Edit(MoveEdit{"ok", "dialogs", -1});
       },
       EditRule::OnlyChild, "Only a window can be placed in the dialogs root."},
      {"a box moved into a full window",
       [] {
         return Edit(MoveEdit{"gridbox1", "main", -1});
       },
       EditRule::Full, "'Main' (window) holds one object and has it already."},
      {"a box moved into a button",
       [] {
         return Edit(MoveEdit{"gridbox1", "cancel", -1});
       },
       EditRule::NotAContainer, "'Cancel' (button) cannot hold other objects."},
      {"a box moved into its own subtree",
       [] {
         return Edit(MoveEdit{"vbox1", "hbox1", -1});
       },
       EditRule::OwnSubtree, "An object cannot be moved into itself or below itself."},
      {"the root moved",
       [] {
         return Edit(MoveEdit{"dialogs", "main", -1});
       },
       EditRule::RootFixed, "The dialogs root cannot be moved."},
      {"a window pasted into a box",
       [&] {
         // The paste is judged by what it holds: a window, which may stand only under the root.
         return Edit(InsertSubtreeEdit{"gridbox1", -1, CopySubtree(tree, "main"), true});
       },
       EditRule::OnlyParent, "A window can only be placed in the dialogs root."},
      {"a paste holding an unknown class",
       [&] {
         std::vector<DesignObject> entries = CopySubtree(tree, "hbox1");
         // The last entry of hbox1's copy is cancel. A refused class anywhere in the paste refuses
         // the whole paste, not just when it is on the top object.
         entries.back().cls = QStringLiteral("gadget");
         return Edit(InsertSubtreeEdit{"gridbox1", -1, std::move(entries), true});
       },
       EditRule::UnknownClass, "There is no object class 'gadget'."},
      {"the root deleted", [] { return Edit(DeleteEdit{"dialogs"}); }, EditRule::RootFixed,
       "The dialogs root cannot be deleted."},
      {"an absent object deleted", [] { return Edit(DeleteEdit{"nosuch"}); },
       EditRule::NoSuchObject, "There is no object 'nosuch' in the design."},
      {"a taken name in other letters",
       [] {
         // "CANCEL" differs from "cancel" only in letter case and is still refused.
         return Edit(RenameEdit{"ok", "CANCEL"});
       },
       EditRule::NameTaken, "This name is already used by another object."},
      {"an empty name",
       [] {
         return Edit(RenameEdit{"ok", ""});
       },
       EditRule::NameEmpty, "An object needs a name."},
      {"a button named as no identifier",
       [] {
         return Edit(RenameEdit{"ok", "2ok"});
       },
       EditRule::NameNotIdentifier, "This object name must start with a-Z or _ character"},
      {"a window named with a space",
       [] {
         return Edit(RenameEdit{"main", "main window"});
       },
       EditRule::NameNotIdentifier, "Only the following characters may pass:\r\na-z_A-Z_0-9"},
      {"the root renamed",
       [] {
         return Edit(RenameEdit{"dialogs", "top"});
       },
       EditRule::RootFixed, "The dialogs root cannot be renamed."},
      {"the name as an attribute", [] { return Edit(Attr("ok", "name", "Other")); },
       EditRule::NameIsNoAttribute, "An object's name changes by renaming the object."},
      {"several edits, one of them illegal",
       [] {
         CompoundEdit e;
         e.edits.push_back(Attr("ok", "text", "Fine"));
         e.edits.push_back(DeleteEdit{"cancel"});
         e.edits.push_back(AddObjectEdit{"text1", "button", QString(), false});
         e.edits.push_back(Attr("text1", "text", "never"));
         return Edit(std::move(e));
       },
       EditRule::NotAContainer, "'text1' (text) cannot hold other objects."},
      {"an import among several edits",
       [] {
         CompoundEdit e;
         e.edits.push_back(Attr("ok", "text", "Fine"));
         e.edits.push_back(ReplaceDesignEdit{NewEmptyDesign(), QString()});
         return Edit(std::move(e));
       },
       EditRule::NotInACompound,
       "An import replaces the whole design and cannot be one of several edits."},
  };
  const QStringList before = Dump(tree);
  for (const Case& c : cases) {
    Edit edit = c.make();
    // A compound's parts are judged as they are applied; CheckEdit judges single edits ahead.
    const bool severalParts =
        std::holds_alternative<CompoundEdit>(edit) && c.rule != EditRule::NotInACompound;
    // An empty check means allowed. A filled one carries the rule.
    const EditCheck asked = editor.Check(edit);
    if (!severalParts) {
      ASSERT_TRUE(asked) << c.what;
      EXPECT_EQ(asked->rule, c.rule) << c.what;
    }
    const EditOutcome out = editor.Apply(std::move(edit));
    EXPECT_FALSE(out.changed) << c.what;
    ASSERT_TRUE(out.refusal) << c.what;
    EXPECT_EQ(out.refusal->rule, c.rule) << c.what;
    EXPECT_EQ(out.refusal->reason, QString::fromUtf8(c.reason)) << c.what;
    // A refused edit returns an empty inverse, so there is nothing to undo.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(out.inverse)) << c.what;
    EXPECT_EQ(Dump(tree), before) << c.what;
  }
  // What the rules allow passes the same check and applies.
  EXPECT_FALSE(editor.Check(AddObjectEdit{"dialogs", "window", QString(), false}));
  EXPECT_FALSE(editor.Check(MoveEdit{"text1", "hbox1", 0}));
  EXPECT_FALSE(editor.Check(RenameEdit{"ok", "Ok"}));
  EXPECT_TRUE(editor.Apply(AddObjectEdit{"gridbox1", "panel", QString(), false}).changed);
  EXPECT_TRUE(editor.Apply(AddObjectEdit{"panel1", "tab", QString(), false}).changed);
  // Once panel1 exists, only a tab may go into it. A button is refused with the panel's wording.
  EXPECT_EQ(editor.Apply(AddObjectEdit{"panel1", "button", QString(), false}).refusal->reason,
            QStringLiteral("Only a tab can be placed in a panel."));
}

// A hand-written file may nest objects as no edit may (the reader checks no capacities): the undo
// of an edit there puts back what stood, names the file gave included.
TEST_F(EditTest, UndoRestoresWhatAHandWrittenFileNested) {
  // This builder is used, like Sample's, with the root already in place.
  DesignBuilder b;
  auto add = [&](const char* parent, const char* cls, const char* name) {
    return b.CreateObject(parent, cls, name, nullptr, kLast, true, false);
  };
  add("dialogs", "window", "w");
  add("w", "vbox", "first");
  add("w", "vbox", "second");            // a second child of a window
  add("first", "tab", "stray");          // a tab outside a panel
  // The key is the lowercase name, space included, so the next line names "left column" as its
  // parent.
  add("second", "hbox", "left column");  // a name that generated code could not use
  add("left column", "button", "my button");
  // The import path is empty, so the file path is not at issue here.
  editor.Apply(ReplaceDesignEdit{b.Take(), QString()});
  const QStringList before = Dump(tree);
  std::vector<Edit> edits;
  edits.push_back(DeleteEdit{"second"});             // its undo meets a full window
  edits.push_back(DeleteEdit{"stray"});              // its undo puts a tab into a box
  edits.push_back(MoveEdit{"second", "first", -1});  // its undo too meets a full window
  edits.push_back(RenameEdit{"my button", "ok"});    // its undo gives the name back
  for (Edit& e : edits) {
    EditOutcome done = editor.Apply(std::move(e));
    // Each edit is legal on its own. Only its undo has to recreate a layout that the rules would
    // refuse.
    ASSERT_TRUE(done.changed);
    EditOutcome undone = editor.Apply(std::move(done.inverse));
    EXPECT_TRUE(undone.changed);
    // The undo puts back what stood, even past capacity and parent rules, without a refusal.
    EXPECT_FALSE(undone.refusal);
    EXPECT_EQ(Dump(tree), before);
  }
  // A new edit obeys the rules all the same.
  EditOutcome out = editor.Apply(MoveEdit{"stray", "second", -1});
  ASSERT_TRUE(out.refusal);
  EXPECT_EQ(out.refusal->rule, EditRule::OnlyParent);
  EXPECT_EQ(Dump(tree), before);
}

// Several edits applied as one and taken back as one.
TEST_F(EditTest, ACompoundIsUndoneAndRedoneAsOneStep) {
  const QStringList before = Dump(tree);
  CompoundEdit e;
  e.edits.push_back(DeleteEdit{"ok"});
  e.edits.push_back(DeleteEdit{"cancel"});
  e.edits.push_back(Attr("text1", "text", "Done"));
  e.edits.push_back(Attr("text1", "text", "Done"));  // changes nothing: no part of the step
  e.edits.push_back(RenameEdit{"text1", "Caption"});
  // Parts apply in order, so the move uses "caption", the key set by the rename just before it.
  e.edits.push_back(MoveEdit{"caption", "hbox1", -1});
  EditOutcome done = editor.Apply(std::move(e));
  ASSERT_TRUE(done.changed);
  EXPECT_EQ(done.kind, EditKind::Compound);
  EXPECT_TRUE(done.structural);
  // Six parts were pushed. The repeated attribute set changes nothing and is dropped, leaving
  // five.
  ASSERT_EQ(done.parts.size(), 5u);
  EXPECT_EQ(done.parts[0].kind, EditKind::Delete);
  EXPECT_EQ(done.parts[4].kind, EditKind::Move);
  // The selection comes from the last part, the move of caption.
  EXPECT_EQ(done.select, QStringLiteral("caption"));
  // ok and cancel were deleted, so caption is hbox1's only child.
  EXPECT_EQ(tree.Find("hbox1")->children, QStringList{"caption"});
  const QStringList after = Dump(tree);

  EditOutcome undone = editor.Apply(std::move(done.inverse));
  ASSERT_TRUE(undone.changed);
  EXPECT_EQ(undone.kind, EditKind::Compound);
  EXPECT_EQ(Dump(tree), before);
  EXPECT_EQ(undone.select, QStringLiteral("ok"));  // where the first part stood
  // The undo's own inverse redoes the whole compound at once.
  EditOutcome redone = editor.Apply(std::move(undone.inverse));
  EXPECT_EQ(Dump(tree), after);
  editor.Apply(std::move(redone.inverse));
  EXPECT_EQ(Dump(tree), before);

  // Nothing to do is no step; a compound inside a compound is one more part.
  EXPECT_FALSE(editor.Apply(CompoundEdit{}).changed);
  CompoundEdit outer;
  CompoundEdit inner;
  inner.edits.push_back(DeleteEdit{"ok"});
  outer.edits.push_back(std::move(inner));
  // This second part runs after the nested compound has deleted ok, so it deletes hbox1 together
  // with cancel.
  outer.edits.push_back(DeleteEdit{"hbox1"});
  EditOutcome nested = editor.Apply(std::move(outer));
  ASSERT_TRUE(nested.changed);
  EXPECT_FALSE(tree.Contains("hbox1"));
  // One inverse takes back both the nested part and the outer part.
  editor.Apply(std::move(nested.inverse));
  EXPECT_EQ(Dump(tree), before);
}

}  // namespace
