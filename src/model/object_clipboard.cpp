// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/object_clipboard.h"

#include "model/design_edit.h"

#include <algorithm>
#include <iterator>

namespace bxw {

void ObjectClipboard::Copy(const DesignTree& tree, const QString& key) {
  CopySeveral(tree, {key});
}

void ObjectClipboard::CopySeveral(const DesignTree& tree, const QStringList& keys) {
  // Earlier contents are dropped first, so if every key is missing the clipboard ends up empty.
  entries_.clear();
  tops_.clear();
  height_ = 0;
  for (const QString& key : keys) {
    std::vector<DesignObject> subtree = CopySubtree(tree, key);
    // An empty copy records no top, so only copied objects get a slice.
    if (subtree.empty()) continue;
    // The offset is taken before the insert, so it points at this subtree's top object.
    tops_.push_back(entries_.size());
    entries_.insert(entries_.end(), std::make_move_iterator(subtree.begin()),
                    std::make_move_iterator(subtree.end()));
    height_ = std::max(height_, tree.SubtreeHeight(key));
  }
}

std::vector<std::vector<DesignObject>> ObjectClipboard::Subtrees() const {
  std::vector<std::vector<DesignObject>> out;
  for (size_t i = 0; i < tops_.size(); ++i) {
    // Each slice ends where the next top begins, or at the end for the last one. Example: tops
    // {0,3} with 5 entries give [0,3) and [3,5).
    const size_t end = i + 1 < tops_.size() ? tops_[i + 1] : entries_.size();
    out.emplace_back(entries_.begin() + static_cast<std::ptrdiff_t>(tops_[i]),
                     entries_.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return out;
}

}  // namespace bxw
