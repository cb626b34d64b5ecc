// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QSet>
#include <QString>

#include "model/design_edit.h"
#include "model/design_tree.h"
#include "platform/random_source.h"

class QTreeWidgetItem;

namespace bxw {

class DesignTreeWidget;

// In an expanded-state set (Rebuild): expand every item, as at start-up. The set otherwise
// holds object keys, which are lower case, so this mixed-case text is never taken for one.
inline const QString kExpandAllMarker = QStringLiteral("WhoWantsToLiveForever");

// The "Interface Tree": one item per object, labelled with its name, carrying its key. Rebuilt
// from the design on import and Refresh UI; an edit is followed in place, touching only the items
// it changed, so expanded items and the scroll position stay as they are. The items below an
// item that was never opened are made when it opens or when one of them is asked for: a large
// design shows its windows at once.
class TreeView {
public:
  TreeView(DesignTreeWidget* control, const DesignTree& tree, RandomSource& random);

  DesignTreeWidget* Control() const { return control_; }

  // Rebuilds every item, expanding those whose key is in the set (or all, with the marker), and
  // makes nameToSelect the current item.
  void Rebuild(const QSet<QString>& expanded, const QString& nameToSelect);
  QSet<QString> CollectExpandedState() const;
  // Brings the items in step with an edit that was just applied to the design.
  void Follow(const EditOutcome& outcome);
  // Makes the item of key current, opening its ancestors; no selection signal reaches the
  // designer (the designer decided the selection itself).
  void SetCurrent(const QString& key);
  void Expand(const QString& key);

  // The object's item, made (with its ancestors' children) if it was not made yet; null when the
  // object is not in the design.
  QTreeWidgetItem* ItemForKey(const QString& key) const;
  static QString KeyOf(const QTreeWidgetItem* item);
  // True while the view changes items itself; selection signals then are not the user's.
  bool Changing() const { return changing_ > 0; }

  QIcon IconForClass(const QString& cls) const;

private:
  // Without a parent, the item becomes a top-level item of the view when `attach` is set.
  QTreeWidgetItem* MakeItem(const DesignObject& o, QTreeWidgetItem* parent, int index,
                            bool attach = true) const;
  void AddSubtree(const QString& key);
  void FollowMove(const EditOutcome& out);
  void FollowCompound(const EditOutcome& out);
  void Forget(QTreeWidgetItem* item);
  // Makes the items of the object's children if they were not made yet.
  void Populate(QTreeWidgetItem* item) const;
  bool Populated(const QTreeWidgetItem* item) const;
  // An item whose children are not made shows that it has some.
  void ShowChildIndicator(QTreeWidgetItem* item) const;

  DesignTreeWidget* control_;
  const DesignTree& tree_;
  RandomSource& random_;
  QObject context_;  // ends the view's connections with it
  // Made on demand, also while the view is only read.
  mutable QHash<QString, QTreeWidgetItem*> items_;
  mutable QHash<QString, QIcon> icons_;  // root, window, container, gadget; made on first use
  mutable QHash<QString, QIcon> iconOfClass_;
  // Qt keeps no expanded state for items without children; what was asked for them is kept here
  // so a box that gets its first child opens as it would have.
  QSet<QString> expandedLeaves_;
  // Items that were open when their object went: an undo that brings it back opens them again.
  QSet<QString> openWhenRemoved_;
  int changing_ = 0;
};

}  // namespace bxw
