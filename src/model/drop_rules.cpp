// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/drop_rules.h"

#include "model/design_edit.h"

namespace bxw {

namespace {

// The move the drop would make, asked of the edit layer's rules.
DropDecision Decided(const DesignTree& tree, const QString& sourceKey, const QString& targetKey,
                     bool asChild, int position) {
  DropDecision d;
  d.asChild = asChild;
  d.position = position;
  std::optional<MoveEdit> move = ResolveMove(tree, sourceKey, targetKey, asChild, position);
  // No move to resolve (into its own subtree): the edit layer says why all the same.
  const QString parent =
      asChild ? targetKey : (tree.Find(targetKey) ? tree.Find(targetKey)->parentKey : QString());
  d.refusal = CheckEdit(tree, move ? Edit(*move) : Edit(MoveEdit{sourceKey, parent, -1}));
  d.move = move && !d.refusal;
  return d;
}

}  // namespace

DropDecision DecideDrop(const DesignTree& tree, const QString& sourceKey,
                        const QString& targetKey) {
  const DesignObject* source = tree.Find(sourceKey);
  const DesignObject* target = tree.Find(targetKey);
  if (!source || !target || source == target) return {};
  const QLatin1String dialogs("dialogs");
  // Dragging the root, or dropping on it: the tree's own rule, not an edit's.
  if (source->cls == dialogs || target->cls == dialogs) return {};

  // Into an empty container as its only child; a window never goes into one.
  if (IsContainerClass(target->cls) && source->cls != QLatin1String("window") &&
      source->parentKey != target->key && target->children.isEmpty())
    return Decided(tree, sourceKey, targetKey, true, kLast);

  // Otherwise next to the target: after it, or before it when it comes first among siblings.
  const DesignObject* parent = tree.Find(target->parentKey);
  if (!parent) return {};
  int position = kAfter;
  if (source->parentKey == target->parentKey) {
    if (parent->children.size() < 2) return {};
    const qsizetype s = parent->children.indexOf(source->key);
    const qsizetype t = parent->children.indexOf(target->key);
    position = s < t ? kAfter : kBefore;
  }
  return Decided(tree, sourceKey, targetKey, false, position);
}

}  // namespace bxw
