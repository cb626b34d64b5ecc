// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include "model/class_schema.h"
#include "model/design_tree.h"
#include "model/edit_rules.h"

namespace bxw {

struct DropDecision {
  bool move = false;     // false: the drop is rejected, the tree stays as it is
  bool asChild = false;  // into the target, last; else next to it
  int position = kAfter;
  EditCheck refusal;  // a rejected drop that broke a rule of the edit layer: which and why
};

// Where dropping the dragged object on the target item puts it, by the tree's placement rules.
DropDecision DecideDrop(const DesignTree& tree, const QString& sourceKey, const QString& targetKey);

}  // namespace bxw
