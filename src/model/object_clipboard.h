// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "model/design_tree.h"

namespace bxw {

// Copies of a subtree, independent of later edits: the copied object first, then its
// descendants in walk order, so every entry comes after its parent. A paste hands the entries to
// an InsertSubtreeEdit.
//
// Several objects copied at once are held one after the other, each with its descendants; a
// paste inserts them in their order.
class ObjectClipboard {
public:
  void Copy(const DesignTree& tree, const QString& key);
  // The objects (none below another) in the order given.
  void CopySeveral(const DesignTree& tree, const QStringList& keys);

  const DesignObject* Object() const { return entries_.empty() ? nullptr : &entries_.front(); }
  const std::vector<DesignObject>& Entries() const { return entries_; }
  bool IsEmpty() const { return entries_.empty(); }
  int Count() const { return static_cast<int>(entries_.size()); }
  int Height() const { return height_; }  // levels of the copied subtree (the highest)
  // The copied objects one by one: each top object first, then its descendants.
  std::vector<std::vector<DesignObject>> Subtrees() const;
  int TopCount() const { return static_cast<int>(tops_.size()); }

private:
  std::vector<DesignObject> entries_;
  std::vector<size_t> tops_;  // where each copied object's entries begin
  int height_ = 0;
};

}  // namespace bxw
