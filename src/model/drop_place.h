// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a dragged object lands when it is dropped on the laid-out window of the preview: the gap
// between two children of a box, a cell of a gridbox, the inside of a single-child container or
// a panel page. One function answers it from the rectangles the dialog runtime laid out; the
// insertion marker and the drop both ask it, so the marker shows exactly where the drop puts the
// object. The rules are the edit layer's: a place they refuse answers their reason.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "model/design_edit.h"
#include "model/design_tree.h"
#include "model/edit_rules.h"

namespace bxw {

// One object of the laid-out window, as the preview shows it.
struct SurfaceItem {
  QString key;       // the design object it shows
  int parent = -1;   // index of the item that holds it; -1 for the window
  QRect rect;        // in the window's client coordinates, the part that can be seen
  bool visible = true;
};

// The window first, then its objects, every item after the item that holds it.
struct SurfaceLayout {
  std::vector<SurfaceItem> items;
};

// What is dragged: a new object of a class (from the palette), or objects of the design.
struct DragPayload {
  QString cls;       // a new object of this class; empty when keys are dragged
  QStringList keys;  // objects of the design, in tree order
  bool IsNew() const { return !cls.isEmpty(); }
};

enum class DropKind {
  Gap,     // between two children of a box (or before the first, after the last)
  Cell,    // a cell of a gridbox: the new object takes the cell, the ones after it move on
  Inside,  // the inside of an empty single-child container, a panel page, a splitter's pane
};

struct DropPlace {
  DropKind kind = DropKind::Inside;
  QString parentKey;
  int index = 0;  // the gap in the parent's children as they stand now, 0 .. child count
  QRect marker;   // a line two pixels thick for a gap, else the cell or the inside
};

// The answer for one point: a place, or the reason the place under the point refuses the drop,
// or neither (the point is outside the window, or nothing there takes objects).
struct DropAnswer {
  std::optional<DropPlace> place;
  EditCheck refusal;
};

// The object under the point, the deepest visible one, the later of two equally deep (-1 outside
// the window).
int SurfaceItemAt(const SurfaceLayout& layout, QPoint point);

// Where dropping at the point puts what is dragged, judged by the edit layer's rules.
DropAnswer FindDropPlace(const DesignTree& tree, const SurfaceLayout& layout, QPoint point,
                         const DragPayload& payload);

// Where a drop on the item of the Interface Tree that shows targetKey puts a new object: into it
// when it is a container that takes the class, else after it among its siblings.
DropAnswer FindTreeDropPlace(const DesignTree& tree, const QString& targetKey,
                             const DragPayload& payload);

// The one edit that makes the drop: an add at the place, a move, or for several objects one
// compound of moves that keeps their order.
Edit DropEdit(const DesignTree& tree, const DropPlace& place, const DragPayload& payload,
              bool noCaptions);

}  // namespace bxw
