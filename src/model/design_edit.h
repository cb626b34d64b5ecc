// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the design changes. Every change is an edit value applied through
// DesignEditor::Apply, which alone calls the tree's mutators and answers what changed together
// with the edit that undoes it. Designs made aside (an import, a test, a benchmark) are built with
// DesignBuilder and brought in whole by a ReplaceDesignEdit.
//
// Apply refuses, with a reason, every edit that breaks the rules of edit_rules.h; the edits it
// answers as inverses are marked as restoring: they put back what stood in the design before, and
// a design read from a hand-written file may nest objects in ways no edit may (the reader checks
// no capacities), so the undo of an edit there is not refused by the placement and name rules.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "model/design_tree.h"
#include "model/edit_rules.h"

namespace bxw {

// A new object named by the naming rule (class + counter, or requestedName with "_c" + counter
// when taken), at index of its parent's children (-1: last), with the class defaults.
struct AddObjectEdit {
  QString parentKey;
  QString cls;
  QString requestedName;
  bool noCaptions = false;  // "Empty text for new objects"
  int index = -1;
};

// The object and everything below it. The root cannot be deleted.
struct DeleteEdit {
  QString key;
};

// The object moves under parentKey so that it stands at index of that list afterwards (-1: last).
struct MoveEdit {
  QString key;
  QString parentKey;
  int index = -1;
  bool restores = false;  // only inverses set it (see above)
};

// A new name for the object (its key becomes the name in lower case). Refused when another
// object has the name in any letter case; a change of letter case only is a rename too.
struct RenameEdit {
  QString key;
  QString name;
  bool generatedName = false;  // only undo sets it: the name the designer once made up
  bool restores = false;       // only inverses set it (see above)
};

// One attribute of one object. A class attribute is set (absent and empty count as the same);
// a kept attribute is set, or removed by an empty value.
struct SetAttributeEdit {
  QString key;
  QString name;
  std::optional<QString> value;  // nullopt removes the entry
  bool kept = false;
  int position = -1;   // where a new entry goes (-1: last); undo puts an entry back in its place
  bool typed = false;  // typed into an editor: consecutive typed edits of one attribute merge
};

// Copies of objects placed as a new subtree under parentKey at index (-1: last). The entries
// are the top object first, then its descendants in walk order. A paste renames taken names
// ("_c" + counter); an undo of a delete puts the very same records back.
struct InsertSubtreeEdit {
  QString parentKey;
  int index = -1;
  std::vector<DesignObject> entries;
  bool renameTaken = true;
  bool restores = false;  // only inverses set it (see above)
};

// The whole design, for an import (and its undo), with the file it belongs to.
struct ReplaceDesignEdit {
  std::unique_ptr<DesignTree> design;
  QString filePath;
};

struct CompoundEdit;

using Edit = std::variant<std::monostate, AddObjectEdit, DeleteEdit, MoveEdit, RenameEdit,
                          SetAttributeEdit, InsertSubtreeEdit, ReplaceDesignEdit, CompoundEdit>;

// Several edits as one step (deleting or changing several objects at once): applied in order, each
// through the same checks against the design the earlier ones left, all or nothing. Its inverse is
// the list of the parts' inverses, last first. An import does not go into one.
struct CompoundEdit {
  std::vector<Edit> edits;
};

enum class EditKind {
  None,
  Add,
  Delete,
  Move,
  Rename,
  SetAttribute,
  InsertSubtree,
  ReplaceDesign,
  Compound
};

// What an edit changed, for the views that follow it, and the edit that undoes it.
struct EditOutcome {
  bool changed = false;
  EditKind kind = EditKind::None;
  bool structural = false;  // objects came, went, moved or were renamed; else attributes only
  QString select;           // the object to select afterwards
  QStringList expand;       // items to open besides the ancestors of select
  QString key;              // the object the edit is about (the top of a subtree)
  QString oldKey;           // a rename: the key before
  QString oldParent;        // a delete or move: where the object stood
  int oldIndex = -1;
  QString newParent;  // an add, insert or move: where it stands now
  int newIndex = -1;
  QString attribute;  // a set attribute: which one
  Edit inverse;
  EditCheck refusal;               // why nothing changed, when a rule refused the edit
  std::vector<EditOutcome> parts;  // a compound: what each part changed, in order (no inverses)
};

// Whether the live design would take the edit, by the rules Apply enforces; nullopt when it would.
// A compound's parts are checked one by one as it is applied, each against the design the parts
// before it left, so here only what refuses a compound as a whole is answered.
EditCheck CheckEdit(const DesignTree& tree, const Edit& edit);

// The live design and its file. Owns the tree; everyone else reads it through Tree().
class DesignEditor {
public:
  DesignEditor();  // an empty design: the root alone
  ~DesignEditor();
  DesignEditor(const DesignEditor&) = delete;
  DesignEditor& operator=(const DesignEditor&) = delete;

  const DesignTree& Tree() const { return *tree_; }
  // The file the design was last imported from or exported to; empty for none.
  const QString& FilePath() const { return filePath_; }
  void SetFilePath(const QString& path) { filePath_ = path; }

  // Applies the edit. Nothing changes (changed false, no inverse) when the edit is refused (the
  // outcome's refusal says why) or would change nothing.
  EditOutcome Apply(Edit edit);
  EditCheck Check(const Edit& edit) const { return CheckEdit(*tree_, edit); }

  // Shorthands for building a design edit by edit; they answer the key of the new object (empty
  // when refused) and whether the attribute changed.
  QString Add(const QString& parentKey, const QString& cls, const QString& requestedName = {},
              bool noCaptions = false);
  bool Set(const QString& key, const QString& name, const QString& value);

private:
  EditOutcome AddObject(AddObjectEdit& e);
  EditOutcome Delete(DeleteEdit& e);
  EditOutcome Move(MoveEdit& e);
  EditOutcome Rename(RenameEdit& e);
  EditOutcome SetAttributeOf(SetAttributeEdit& e);
  EditOutcome InsertSubtree(InsertSubtreeEdit& e);
  EditOutcome ReplaceDesign(ReplaceDesignEdit& e);
  EditOutcome ApplyCompound(CompoundEdit& e);

  std::unique_ptr<DesignTree> tree_;
  QString filePath_;
};

// A design made aside, object by object: imports, tests and benchmarks. Take() hands the result
// over; bringing it into the live design is a ReplaceDesignEdit.
class DesignBuilder {
public:
  explicit DesignBuilder(bool withRoot = true);
  const DesignTree& Tree() const { return *tree_; }
  DesignObject* Object(const QString& key);

  // Names, inserts and fills a new object as the designer does; null when it cannot. With a copy
  // source the object gets the source's attributes and comments and no class defaults.
  DesignObject* CreateObject(const QString& parentKey, const QString& cls,
                             const QString& requestedName, const DesignObject* copySource,
                             int position, bool renameAllowed, bool noCaptions);
  // The store operations, on this design only.
  bool InsertNode(const QString& key, const QString& parentKey, int position);
  // For readers that keep the open parents at hand: a new, empty object last under parent (an
  // object of this design, or one made aside for AdoptNode); null when key is empty or taken.
  DesignObject* AppendNode(const QString& key, DesignObject& parent);
  // An object made aside joins the design under its key; its links are the caller's. False (the
  // object stays with the caller) when the key is empty or taken.
  bool AdoptNode(DesignObjectPtr& object);
  // An empty object of this design's kind, made aside for AdoptNode.
  DesignObjectPtr NewObject();
  // A child made aside joins its parent's list before it has a name; NameChild gives the list its
  // key once it has one.
  void AppendUnnamed(DesignObject& parent, const DesignObject& child);
  void NameChild(DesignObject& parent, int index, const QString& key);
  // Room for that many objects, so that a design read from a large file is not rehashed as it
  // grows.
  void Reserve(int objects);
  bool RemoveNode(const QString& key);
  bool RekeyNode(const QString& oldKey, const QString& newKey);
  void SetWindowIsMainElement(bool on);
  void SetTrailingComments(const QStringList& comments);

  std::unique_ptr<DesignTree> Take();

  // CreateObject on any tree: the edit layer's own naming and insertion.
  static DesignObject* CreateIn(DesignTree& tree, const QString& parentKey, const QString& cls,
                                const QString& requestedName, const DesignObject* copySource,
                                int position, bool renameAllowed, bool noCaptions);

private:
  std::unique_ptr<DesignTree> tree_;
};

// A design holding the root alone.
std::unique_ptr<DesignTree> NewEmptyDesign();

// Where the tree's drop rules put an object (as a child of target, or as its sibling at
// SiblingPosition), as a parent and an index for a MoveEdit; nullopt when the move is impossible
// (into its own subtree, absent keys).
std::optional<MoveEdit> ResolveMove(const DesignTree& tree, const QString& key,
                                    const QString& targetKey, bool asChild, int position);

// Copies of the object and its descendants in walk order, as a clipboard or an undo keeps them.
std::vector<DesignObject> CopySubtree(const DesignTree& tree, const QString& key);

}  // namespace bxw
