// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/design_edit.h"
#include "platform/name_key.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace bxw {

namespace {

// kDialogs is both the class and the name of the root object that NewEmptyDesign makes. It is also
// the selection after a whole-design replace, or when no compound part leaves a selectable object.
const QString kDialogs = QStringLiteral("dialogs");
const QString kName = QStringLiteral("name");

// The object that takes the selection when key goes: the next sibling, else the one before,
// else the parent (as a tree control moves its current item).
QString NeighbourOf(const DesignTree& tree, const QString& key) {
  // Answers the empty text when the key is unknown or has no parent. Example, with children [a, b,
  // c]: removing b selects c, removing c selects b, and removing an only child selects its parent.
  // It must be asked while the object is still in its parent's list.
  const DesignObject* o = tree.Find(key);
  if (!o) return QString();
  const DesignObject* parent = tree.Find(o->parentKey);
  if (!parent) return QString();
  const qsizetype at = parent->children.indexOf(key);
  if (at + 1 < parent->children.size()) return parent->children[at + 1];
  if (at > 0) return parent->children[at - 1];
  return parent->key;
}

// Levels of a subtree given as copies in walk order (every entry after its parent).
int EntriesHeight(const std::vector<DesignObject>& entries) {
  // The first entry is the subtree's top and counts as level 1 whatever its parentKey says, since
  // that parent lies outside the copies. An entry whose parent is not among the earlier ones also
  // restarts at 1. Example: r, then a under r, then b under a gives 3.
  std::unordered_map<QString, int> depth;
  int deepest = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    auto parent = depth.find(entries[i].parentKey);
    const int d = i == 0 || parent == depth.end() ? 1 : parent->second + 1;
    depth[entries[i].key] = d;
    deepest = std::max(deepest, d);
  }
  return deepest;
}

// Kept and class attributes of one name are separate entries, told apart by the kept flag. Answers
// the first match's index, or -1.
int AttributeIndex(const DesignObject& o, const QString& name, bool kept) {
  for (size_t i = 0; i < o.attributes.size(); ++i)
    if (o.attributes[i].kept == kept && o.attributes[i].name == name) return static_cast<int>(i);
  return -1;
}

EditOutcome Refused(EditRefusal why) {
  EditOutcome out;
  out.refusal = std::move(why);
  return out;
}

// ---- the rules per kind of edit, asked before anything changes ----

EditCheck CheckAdd(const DesignTree& tree, const AddObjectEdit& e) {
  // A new object is one level high and always joins the parent.
  return CheckPlacement(tree, e.cls, e.parentKey, 1, true);
}

EditCheck CheckMove(const DesignTree& tree, const MoveEdit& e) {
  // The moved object is checked first, then the target parent, then the cycle test. So a move into
  // its own subtree is refused before any placement rule is asked.
  if (EditCheck c = CheckLeaves(tree, e.key, false)) return c;
  if (EditCheck c = CheckExists(tree, e.parentKey)) return c;
  if (tree.IsInSubtree(e.parentKey, e.key))
    return EditRefusal{EditRule::OwnSubtree,
                       QStringLiteral("An object cannot be moved into itself or below itself.")};
  const DesignObject& o = *tree.Find(e.key);
  // joins is false for a reorder among the same siblings. It is passed on as whether the object
  // comes from another parent.
  const bool joins = o.parentKey != e.parentKey;
  if (!e.restores)
    return CheckPlacement(tree, o.cls, e.parentKey, tree.SubtreeHeight(e.key), joins);
  return joins ? CheckDepth(tree, e.parentKey, tree.SubtreeHeight(e.key)) : std::nullopt;
}

EditCheck CheckRename(const DesignTree& tree, const RenameEdit& e) {
  if (EditCheck c = CheckExists(tree, e.key)) return c;
  // The name rules are asked with their last flag off when the rename is flagged restores.
  return CheckName(tree, *tree.Find(e.key), e.name, !e.restores);
}

EditCheck CheckSetAttribute(const DesignTree& tree, const SetAttributeEdit& e) {
  if (EditCheck c = CheckExists(tree, e.key)) return c;
  if (e.name.isEmpty())
    return EditRefusal{EditRule::UnnamedAttribute, QStringLiteral("An attribute needs a name.")};
  // The name belongs to the object, not to its class attribute: renames are their own edit.
  if (!e.kept && e.name == kName)
    return EditRefusal{EditRule::NameIsNoAttribute,
                       QStringLiteral("An object's name changes by renaming the object.")};
  return std::nullopt;
}

EditCheck CheckInsertSubtree(const DesignTree& tree, const InsertSubtreeEdit& e) {
  // An empty subtree only needs its parent to exist; InsertSubtree then changes nothing.
  if (e.entries.empty()) return CheckExists(tree, e.parentKey);
  for (const DesignObject& entry : e.entries)
    if (!IsKnownObjectClass(entry.cls))
      return EditRefusal{EditRule::UnknownClass,
                         QStringLiteral("There is no object class '%1'.").arg(entry.cls)};
  const int height = EntriesHeight(e.entries);
  // A restoring insert only needs the depth to fit. A paste is placed by the class of its top
  // entry, at the subtree's full height.
  EditCheck placed = e.restores
                         ? CheckDepth(tree, e.parentKey, height)
                         : CheckPlacement(tree, e.entries.front().cls, e.parentKey, height, true);
  // With renameTaken, clashing entries get fresh names in CreateIn. Only the other inserts need
  // every key free.
  if (placed || e.renameTaken) return placed;
  // The very records again: their names must all be free.
  for (const DesignObject& entry : e.entries)
    if (tree.Contains(entry.key))
      return EditRefusal{EditRule::NameTaken,
                         QStringLiteral("This name is already used by another object.")};
  return std::nullopt;
}

EditCheck CheckCompound(const CompoundEdit& e) {
  // A whole-design replace anywhere in the compound, however deeply nested, refuses all of it. The
  // other rules are asked part by part as the parts are applied.
  for (const Edit& part : e.edits) {
    if (std::holds_alternative<ReplaceDesignEdit>(part))
      return EditRefusal{EditRule::NotInACompound,
                         QStringLiteral("An import replaces the whole design and cannot be one "
                                        "of several edits.")};
    if (const auto* inner = std::get_if<CompoundEdit>(&part))
      if (EditCheck c = CheckCompound(*inner)) return c;
  }
  return std::nullopt;
}

}  // namespace

// Delete reuses CheckLeaves with its flag set. std::monostate and ReplaceDesignEdit pass
// unchecked.
EditCheck CheckEdit(const DesignTree& tree, const Edit& edit) {
  return std::visit(
      [&tree](const auto& e) -> EditCheck {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, AddObjectEdit>)
          return CheckAdd(tree, e);
        else if constexpr (std::is_same_v<T, DeleteEdit>)
          return CheckLeaves(tree, e.key, true);
        else if constexpr (std::is_same_v<T, MoveEdit>)
          return CheckMove(tree, e);
        else if constexpr (std::is_same_v<T, RenameEdit>)
          return CheckRename(tree, e);
        else if constexpr (std::is_same_v<T, SetAttributeEdit>)
          return CheckSetAttribute(tree, e);
        else if constexpr (std::is_same_v<T, InsertSubtreeEdit>)
          return CheckInsertSubtree(tree, e);
        else if constexpr (std::is_same_v<T, CompoundEdit>)
          return CheckCompound(e);
        else
          return std::nullopt;  // no edit, or a whole design (the reader's rules made it)
      },
      edit);
}

// ---- building --------------------------------------------------------------------------------

DesignObject* DesignBuilder::CreateIn(DesignTree& tree, const QString& parentKey,
                                      const QString& cls, const QString& requestedName,
                                      const DesignObject* copySource, int position,
                                      bool renameAllowed, bool noCaptions) {
  // A requested name is kept when its key is free. Otherwise, if renaming is allowed, it becomes
  // the name plus "_c" plus the first free counter for that base, e.g. a taken "Ok" becomes "Ok_c"
  // and a number. Without a requested name, the class plus "1" is tried, then the class plus its
  // first free counter. A taken name without renaming answers null before anything is inserted.
  QString candidate;
  if (!requestedName.isEmpty()) {
    candidate = requestedName;
    if (tree.Contains(NameKey(candidate))) {
      if (!renameAllowed) return nullptr;
      const QString base = requestedName + QStringLiteral("_c");
      candidate = base + QString::number(tree.FirstFreeCounter(base));
    }
  } else {
    candidate = cls + QLatin1Char('1');
    if (tree.Contains(NameKey(candidate))) {
      if (!renameAllowed) return nullptr;
      candidate = cls + QString::number(tree.FirstFreeCounter(cls));
    }
  }
  const QString key = NameKey(candidate);
  // The copy source may live in this very tree; take what we need before inserting.
  DesignObject copy;
  if (copySource) {
    copy.attributes = copySource->attributes;
    copy.commentsBefore = copySource->commentsBefore;
    copy.commentsInside = copySource->commentsInside;
    copy.generatedName = copySource->generatedName;
  }
  // A refused insert also answers null.
  if (!tree.InsertNode(key, parentKey, position)) return nullptr;
  DesignObject* object = tree.FindMutable(key);
  object->attributes = std::move(copy.attributes);
  object->commentsBefore = std::move(copy.commentsBefore);
  object->commentsInside = std::move(copy.commentsInside);
  object->generatedName = copy.generatedName;
  object->cls = cls;
  // The name is set after the copied attributes, so a copy's old name attribute is replaced by the
  // new candidate.
  SetAttribute(*object, kName, candidate);
  // Defaults go only on fresh objects; a copy keeps its source's attributes as they were.
  if (!copySource) ApplyNewObjectDefaults(*object, noCaptions);
  return object;
}

DesignBuilder::DesignBuilder(bool withRoot) : tree_(std::make_unique<DesignTree>()) {
  // The root has no parent, has kDialogs as its class and name, and may not be renamed.
  if (withRoot) CreateIn(*tree_, QString(), kDialogs, kDialogs, nullptr, kFirst, false, false);
}

DesignObject* DesignBuilder::Object(const QString& key) {
  return tree_->FindMutable(key);
}

DesignObject* DesignBuilder::CreateObject(const QString& parentKey, const QString& cls,
                                          const QString& requestedName,
                                          const DesignObject* copySource, int position,
                                          bool renameAllowed, bool noCaptions) {
  return CreateIn(*tree_, parentKey, cls, requestedName, copySource, position, renameAllowed,
                  noCaptions);
}

// These builder methods hand straight on to the tree being filled.
bool DesignBuilder::InsertNode(const QString& key, const QString& parentKey, int position) {
  return tree_->InsertNode(key, parentKey, position);
}
DesignObject* DesignBuilder::AppendNode(const QString& key, DesignObject& parent) {
  return tree_->AppendNode(key, parent);
}
DesignObjectPtr DesignBuilder::NewObject() { return tree_->NewObject(); }

bool DesignBuilder::AdoptNode(DesignObjectPtr& object) {
  return tree_->AdoptNode(object);
}
void DesignBuilder::AppendUnnamed(DesignObject& parent, const DesignObject& child) {
  DesignTree::AppendUnnamed(parent, child);
}

void DesignBuilder::NameChild(DesignObject& parent, int index, const QString& key) {
  DesignTree::NameChild(parent, index, key);
}

void DesignBuilder::Reserve(int objects) {
  tree_->Reserve(objects);
}
bool DesignBuilder::RemoveNode(const QString& key) {
  return tree_->RemoveNode(key);
}
bool DesignBuilder::RekeyNode(const QString& oldKey, const QString& newKey) {
  return tree_->RekeyNode(oldKey, newKey);
}
void DesignBuilder::SetWindowIsMainElement(bool on) {
  tree_->windowIsMain_ = on;
}
void DesignBuilder::SetTrailingComments(const QStringList& comments) {
  tree_->trailingComments_ = comments;
}

// The builder is left holding a fresh empty tree, with no root even when it was made withRoot.
std::unique_ptr<DesignTree> DesignBuilder::Take() {
  std::unique_ptr<DesignTree> out = std::move(tree_);
  tree_ = std::make_unique<DesignTree>();
  return out;
}

// A design holding only the root object.
std::unique_ptr<DesignTree> NewEmptyDesign() {
  return DesignBuilder(true).Take();
}

std::optional<MoveEdit> ResolveMove(const DesignTree& tree, const QString& key,
                                    const QString& targetKey, bool asChild, int position) {
  const DesignObject* object = tree.Find(key);
  const DesignObject* target = tree.Find(targetKey);
  // No move for an unknown object or target, for a target that is the object itself, or for a
  // target inside the object's subtree.
  if (!object || !target || key == targetKey || tree.IsInSubtree(targetKey, key))
    return std::nullopt;
  MoveEdit m;
  m.key = key;
  if (asChild) {
    m.parentKey = targetKey;
    // As a child, kFirst puts the object first; any other position appends it (-1).
    m.index = position == kFirst ? 0 : -1;
    return m;
  }
  const DesignObject* parent = tree.Find(target->parentKey);
  // The root has no parent, so nothing can go beside it.
  if (!parent) return std::nullopt;
  m.parentKey = parent->key;
  // Positions in the list as it is once the object has left it.
  QStringList list = parent->children;
  // Example: siblings [a, b, c], moving a after c. The list without a is [b, c] and c is at 1, so
  // the index is 2; that equals the size and turns into -1 (append). Moving a before c gives 1,
  // ending as [b, a, c].
  list.removeOne(key);
  const int at = static_cast<int>(list.indexOf(targetKey));
  switch (position) {
    case kSiblingFirst:
      m.index = 0;
      break;
    case kSiblingLast:
      m.index = -1;
      break;
    case kBefore:
      m.index = at;
      break;
    default:
      m.index = at + 1;
      break;
  }
  // Any index at or past the end of the shortened list means append.
  if (m.index >= list.size()) m.index = -1;
  return m;
}

// The copies come in WalkTree's order. EntriesHeight and InsertSubtree rely on every entry coming
// after its parent.
std::vector<DesignObject> CopySubtree(const DesignTree& tree, const QString& key) {
  std::vector<DesignObject> out;
  tree.WalkTree(key, [&](const DesignObject& o) {
    out.push_back(o);
    return false;
  });
  return out;
}

// ---- editing ---------------------------------------------------------------------------------

DesignEditor::DesignEditor() : tree_(NewEmptyDesign()) {}
DesignEditor::~DesignEditor() = default;

// The edit is taken by value so the handlers can move its contents into the tree and into the
// inverse. std::monostate changes nothing.
EditOutcome DesignEditor::Apply(Edit edit) {
  return std::visit(
      [this](auto& e) -> EditOutcome {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return EditOutcome{};
        else if constexpr (std::is_same_v<T, AddObjectEdit>)
          return AddObject(e);
        else if constexpr (std::is_same_v<T, DeleteEdit>)
          return Delete(e);
        else if constexpr (std::is_same_v<T, MoveEdit>)
          return Move(e);
        else if constexpr (std::is_same_v<T, RenameEdit>)
          return Rename(e);
        else if constexpr (std::is_same_v<T, SetAttributeEdit>)
          return SetAttributeOf(e);
        else if constexpr (std::is_same_v<T, InsertSubtreeEdit>)
          return InsertSubtree(e);
        else if constexpr (std::is_same_v<T, ReplaceDesignEdit>)
          return ReplaceDesign(e);
        else
          return ApplyCompound(e);
      },
      edit);
}

QString DesignEditor::Add(const QString& parentKey, const QString& cls,
                          const QString& requestedName, bool noCaptions) {
  // The key of the new object, or the empty text when it was refused or nothing was made.
  const EditOutcome out = Apply(AddObjectEdit{parentKey, cls, requestedName, noCaptions});
  return out.changed ? out.key : QString();
}

bool DesignEditor::Set(const QString& key, const QString& name, const QString& value) {
  SetAttributeEdit e;
  e.key = key;
  e.name = name;
  e.value = value;
  // True only when the value actually changed.
  return Apply(std::move(e)).changed;
}

EditOutcome DesignEditor::AddObject(AddObjectEdit& e) {
  EditOutcome out;
  if (EditCheck refused = CheckAdd(*tree_, e)) return Refused(std::move(*refused));
  const DesignObject* made = DesignBuilder::CreateIn(*tree_, e.parentKey, e.cls, e.requestedName,
                                                     nullptr, kLast, true, e.noCaptions);
  if (!made) return out;
  // The object is always made last. An index of an earlier place moves it there; a negative index,
  // or one at or past the end, leaves it last. Example: with three siblings plus the new one, last
  // is 3; index 1 moves it to 1, while index 3 or 7 leaves it at 3.
  const int last = tree_->ChildCount(made->parentKey) - 1;
  if (e.index >= 0 && e.index < last) tree_->MoveNodeTo(made->key, made->parentKey, e.index);
  out.changed = true;
  out.kind = EditKind::Add;
  out.structural = true;
  out.key = out.select = made->key;
  out.newParent = made->parentKey;
  out.newIndex = tree_->IndexInParent(made->key);
  // Undoing an add deletes the object under its final key, which may differ from the requested
  // name.
  out.inverse = DeleteEdit{made->key};
  return out;
}

EditOutcome DesignEditor::Delete(DeleteEdit& e) {
  EditOutcome out;
  if (EditCheck refused = CheckLeaves(*tree_, e.key, true)) return Refused(std::move(*refused));
  const DesignObject* o = tree_->Find(e.key);
  // The undo is built before removal: renameTaken off and restores on bring the same keys back at
  // the same index, with the whole subtree copied.
  InsertSubtreeEdit undo;
  undo.parentKey = o->parentKey;
  undo.index = tree_->IndexInParent(e.key);
  undo.renameTaken = false;
  undo.restores = true;
  undo.entries = CopySubtree(*tree_, e.key);
  // Chosen while the object is still in its parent's list.
  out.select = NeighbourOf(*tree_, e.key);
  out.oldParent = undo.parentKey;
  out.oldIndex = undo.index;
  if (!tree_->RemoveNode(e.key)) return EditOutcome{};
  out.changed = true;
  out.kind = EditKind::Delete;
  out.structural = true;
  out.key = e.key;
  out.inverse = std::move(undo);
  return out;
}

EditOutcome DesignEditor::Move(MoveEdit& e) {
  EditOutcome out;
  if (EditCheck refused = CheckMove(*tree_, e)) return Refused(std::move(*refused));
  const DesignObject* o = tree_->Find(e.key);
  const DesignObject* parent = tree_->Find(e.parentKey);
  const QString oldParent = o->parentKey;
  const int oldIndex = tree_->IndexInParent(e.key);
  // Within the same parent, the object itself is counted among the children, so the last place is
  // one lower. Another parent can take it after all its children. Example: in [a, b, c], moving a
  // with index -1 or 9 ends at 2; moving an object in from elsewhere ends at 3.
  const int lastIndex =
      static_cast<int>(parent->children.size()) - (oldParent == e.parentKey ? 1 : 0);
  const int index = e.index < 0 || e.index > lastIndex ? lastIndex : e.index;
  // A move onto its own place changes nothing and gives no inverse.
  if (oldParent == e.parentKey && oldIndex == index) return out;  // already there
  if (!tree_->MoveNodeTo(e.key, e.parentKey, index)) return out;
  out.changed = true;
  out.kind = EditKind::Move;
  out.structural = true;
  out.key = out.select = e.key;
  out.oldParent = oldParent;
  out.oldIndex = oldIndex;
  out.newParent = e.parentKey;
  out.newIndex = tree_->IndexInParent(e.key);
  // The inverse sends the object back to its old parent and index.
  out.inverse = MoveEdit{e.key, oldParent, oldIndex, true};
  return out;
}

EditOutcome DesignEditor::Rename(RenameEdit& e) {
  EditOutcome out;
  if (EditCheck refused = CheckRename(*tree_, e)) return Refused(std::move(*refused));
  DesignObject* o = tree_->FindMutable(e.key);
  const QString oldName = GetAttribute(*o, kName);
  const bool oldGenerated = o->generatedName;
  const QString newKey = NameKey(e.name);
  // When the new name maps to the same key, only the name text and the generated flag can change.
  // If both are unchanged, there is no edit.
  if (newKey == o->key) {
    if (e.name == oldName && e.generatedName == oldGenerated) return out;  // nothing to change
  } else if (!tree_->RekeyNode(o->key, newKey)) {
    return out;  // the check above found the name free
  }
  // After a rekey, the object is looked up again under its new key.
  o = tree_->FindMutable(newKey);
  SetAttribute(*o, kName, e.name);
  o->generatedName = e.generatedName;
  out.changed = true;
  out.kind = EditKind::Rename;
  out.structural = true;
  out.key = out.select = newKey;
  out.oldKey = e.key;
  // The inverse renames the new key back to the old name text and generated flag.
  out.inverse = RenameEdit{newKey, oldName, oldGenerated, true};
  return out;
}

EditOutcome DesignEditor::SetAttributeOf(SetAttributeEdit& e) {
  EditOutcome out;
  if (EditCheck refused = CheckSetAttribute(*tree_, e)) return Refused(std::move(*refused));
  DesignObject* o = tree_->FindMutable(e.key);
  const int at = AttributeIndex(*o, e.name, e.kept);
  SetAttributeEdit undo;
  undo.key = e.key;
  undo.name = e.name;
  undo.kept = e.kept;
  undo.typed = e.typed;
  // A kept attribute set to the empty text goes; a class attribute keeps an entry.
  std::optional<QString> value = e.value;
  if (e.kept && value && value->isEmpty()) value.reset();
  if (at < 0) {
    // Removing an absent attribute, or setting an absent class attribute to the empty text, leaves
    // everything as it was.
    if (!value || (!e.kept && value->isEmpty())) return out;  // absent stays absent
    // The position is clamped to the end, so -1 or a position too large appends.
    const int position = e.position < 0 || e.position > static_cast<int>(o->attributes.size())
                             ? static_cast<int>(o->attributes.size())
                             : e.position;
    o->attributes.insert(o->attributes.begin() + position, Attribute{e.name, *value, e.kept});
    // Undoing an insertion removes the attribute again.
    undo.value.reset();
  } else {
    Attribute& a = o->attributes[static_cast<size_t>(at)];
    if (value && a.value == *value) return out;
    // The old value and place let the undo put an erased attribute back where it stood.
    undo.value = a.value;
    undo.position = at;
    if (value)
      a.value = *value;
    else
      o->attributes.erase(o->attributes.begin() + at);
  }
  // Attribute changes leave out.structural false.
  out.changed = true;
  out.kind = EditKind::SetAttribute;
  out.key = out.select = e.key;
  out.attribute = e.name;
  out.inverse = std::move(undo);
  return out;
}

EditOutcome DesignEditor::InsertSubtree(InsertSubtreeEdit& e) {
  EditOutcome out;
  if (EditCheck refused = CheckInsertSubtree(*tree_, e)) return Refused(std::move(*refused));
  if (e.entries.empty()) return out;
  QString top;
  // Each entry's key maps to the key of its copy. An entry whose parent has no copy is skipped,
  // and so in turn are all its descendants. The top is made last among its siblings, then moved to
  // e.index when that is not negative.
  if (e.renameTaken) {
    // A paste: every entry named by CreateObject's rule, under the copy of its parent.
    std::unordered_map<QString, QString> translation;
    for (size_t i = 0; i < e.entries.size(); ++i) {
      const DesignObject& entry = e.entries[i];
      QString parent = e.parentKey;
      if (i > 0) {
        auto it = translation.find(entry.parentKey);
        if (it == translation.end()) continue;  // its parent could not be made
        parent = it->second;
      }
      const DesignObject* made = DesignBuilder::CreateIn(
          *tree_, parent, entry.cls, GetAttribute(entry, kName), &entry, kLast, true, false);
      // With renaming allowed, CreateIn fails only when the insert is refused.
      if (!made) continue;
      if (i == 0) {
        top = made->key;
        if (e.index >= 0) tree_->MoveNodeTo(top, e.parentKey, e.index);
      }
      translation[entry.key] = made->key;
    }
  } else {
    // The very records again: keys, names and order as they were.
    for (size_t i = 0; i < e.entries.size(); ++i) {
      // The records are moved out of the edit. The top goes to e.index, and each other entry is
      // appended under its recorded parent in entry order. An entry whose insert is refused is
      // skipped.
      DesignObject& entry = e.entries[i];
      const QString parent = i == 0 ? e.parentKey : entry.parentKey;
      if (!tree_->InsertNodeAt(entry.key, parent, i == 0 ? e.index : -1)) continue;
      DesignObject* made = tree_->FindMutable(entry.key);
      made->cls = std::move(entry.cls);
      made->attributes = std::move(entry.attributes);
      made->commentsBefore = std::move(entry.commentsBefore);
      made->commentsInside = std::move(entry.commentsInside);
      made->generatedName = entry.generatedName;
      if (i == 0) top = entry.key;
    }
  }
  // Without a top, nothing counts as changed and there is no inverse.
  if (top.isEmpty()) return out;
  out.changed = true;
  out.kind = EditKind::InsertSubtree;
  out.structural = true;
  out.key = out.select = top;
  out.newParent = e.parentKey;
  out.newIndex = tree_->IndexInParent(top);
  // Undoing the insert deletes the top object under its actual key.
  out.inverse = DeleteEdit{top};
  return out;
}

EditOutcome DesignEditor::ReplaceDesign(ReplaceDesignEdit& e) {
  EditOutcome out;
  // A missing design changes nothing.
  if (!e.design) return out;
  // The contents change places: everyone holding the tree keeps holding the live design.
  tree_->Swap(*e.design);
  // After the swap, e.design holds the old contents. The undo carries them with the old file path,
  // so applying it swaps everything back.
  ReplaceDesignEdit undo;
  undo.design = std::move(e.design);
  undo.filePath = filePath_;
  filePath_ = e.filePath;
  out.changed = true;
  out.kind = EditKind::ReplaceDesign;
  out.structural = true;
  out.key = out.select = kDialogs;
  out.inverse = std::move(undo);
  return out;
}

EditOutcome DesignEditor::ApplyCompound(CompoundEdit& e) {
  // The whole compound is checked up front for replaces; each part then runs through Apply with
  // its own checks.
  if (EditCheck refused = CheckCompound(e)) return Refused(std::move(*refused));
  EditOutcome out;
  CompoundEdit undo;
  for (Edit& part : e.edits) {
    // A part may itself be a compound, which nests through Apply.
    EditOutcome done = Apply(std::move(part));
    if (done.refusal) {
      // All or nothing: what the earlier parts did is taken back, last first.
      for (auto it = undo.edits.rbegin(); it != undo.edits.rend(); ++it) Apply(std::move(*it));
      return Refused(std::move(*done.refusal));
    }
    if (!done.changed) continue;
    // The inverse moves into undo, and the stored part keeps std::monostate in its place.
    undo.edits.push_back(std::move(done.inverse));
    done.inverse = std::monostate{};
    out.structural = out.structural || done.structural;
    out.expand << done.expand;
    out.parts.push_back(std::move(done));
  }
  if (out.parts.empty()) return out;
  // Reversed so that applying the undo takes the parts back last first. For example, parts A, B, C
  // give the inverses of C, B, A.
  std::reverse(undo.edits.begin(), undo.edits.end());
  out.changed = true;
  out.kind = EditKind::Compound;
  out.key = out.parts.front().key;
  // The selection goes where the last part that leaves an object to select put it.
  out.select = kDialogs;
  // A later part may have deleted what an earlier one selected, so the search runs from the last
  // part back, falling back to the root.
  for (auto it = out.parts.rbegin(); it != out.parts.rend(); ++it) {
    if (tree_->Contains(it->select)) {
      out.select = it->select;
      break;
    }
  }
  out.inverse = std::move(undo);
  return out;
}

}  // namespace bxw
