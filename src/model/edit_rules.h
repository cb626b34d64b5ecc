// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules every change of the design obeys: which classes exist, what a class takes and where it
// may stand, how deep objects nest and which names an object may have. The edit layer asks them
// before it changes anything; the menus, the drop rules and paste ask the same questions, so that
// what they offer is exactly what an edit accepts.
#include <QString>
#include <optional>

#include "model/design_tree.h"

namespace bxw {

enum class EditRule {
  NoSuchObject,       // a key the edit names is not in the design
  UnknownClass,       // no such class of objects
  RootFixed,          // the root is not deleted, moved, renamed or made twice
  NotAContainer,      // the parent takes no objects
  OnlyChild,          // the parent takes one class only
  OnlyParent,         // the class goes into one class only
  Full,               // the parent holds as many objects as its class takes
  TooDeep,            // deeper below its window than the dialog runtime opens
  OwnSubtree,         // an object cannot go into itself or below itself
  NameEmpty,          // an object needs a name
  NameNotIdentifier,  // the name is used in generated code and is no identifier
  NameTaken,          // another object has the name in some letter case
  NameIsNoAttribute,  // the name changes by renaming, not as an attribute
  UnnamedAttribute,   // an attribute edit names no attribute
  NotInACompound,     // an import replaces the design and does not go with other edits
};

// Why an edit was refused, in the words the Properties help line shows (a line break is written
// "\r\n", as in the rename's message box).
struct EditRefusal {
  EditRule rule;
  QString reason;
};

using EditCheck = std::optional<EditRefusal>;

// The object is in the design.
EditCheck CheckExists(const DesignTree& tree, const QString& key);
// The object may leave its place (deleting: go altogether): it is in the design and not the root.
EditCheck CheckLeaves(const DesignTree& tree, const QString& key, bool deleting);
// A subtree of that many levels may go under parentKey without nesting deeper below its window
// than the dialog runtime opens.
EditCheck CheckDepth(const DesignTree& tree, const QString& parentKey, int height);

// Whether an object of class cls, with a subtree of that many levels (the object counted), may
// stand under parentKey. joins: it comes from elsewhere, so it takes a place of the parent's
// capacity; an object reordered among its siblings does not.
EditCheck CheckPlacement(const DesignTree& tree, const QString& cls, const QString& parentKey,
                         int height, bool joins);

// Whether the object may be called name. An unchanged name passes (the edit then changes
// nothing). identifierRule: names that generated code uses must be identifiers; a name given back
// by an undo is not asked this, since a hand-written file may have given it.
EditCheck CheckName(const DesignTree& tree, const DesignObject& object, const QString& name,
                    bool identifierRule = true);

// Whether a class exists: an object of it can be made, pasted or read from a file.
bool IsKnownObjectClass(const QString& cls);

}  // namespace bxw
