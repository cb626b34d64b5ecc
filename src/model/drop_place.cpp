// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/drop_place.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <climits>

#include "model/class_schema.h"

namespace bxw {

namespace {

// How near the edge of a box inside a box the pointer must be to mean the outer box's gap.
constexpr int kEdgeZone = 4;
// The marker line's thickness.
constexpr int kLine = 2;

bool IsLine(const QString& cls) {
  return cls == QLatin1String("vbox") || cls == QLatin1String("hbox");
}

// The inside of a container, as the place for its first child.
DropPlace InsideOf(const DesignObject& o, const QRect& rect) {
  DropPlace place;
  place.kind = DropKind::Inside;
  place.parentKey = o.key;
  place.index = 0;
  place.marker = rect;
  return place;
}

// The children of the object that the layout shows, with their index among all its children.
struct Shown {
  int index;
  QRect rect;
};

std::vector<Shown> ShownChildren(const DesignObject& parent, const SurfaceLayout& layout,
                                 int parentItem) {
  QHash<QString, int> itemOf;
  const int n = static_cast<int>(layout.items.size());
  for (int i = 0; i < n; ++i) {
    const SurfaceItem& it = layout.items[static_cast<size_t>(i)];
    if (it.parent == parentItem && it.visible && !it.rect.isEmpty()) itemOf.insert(it.key, i);
  }
  std::vector<Shown> out;
  for (int c = 0; c < parent.children.size(); ++c) {
    auto found = itemOf.constFind(parent.children[c]);
    if (found != itemOf.constEnd())
      out.push_back({c, layout.items[static_cast<size_t>(*found)].rect});
  }
  return out;
}

// The gap of a vbox or hbox nearest the point along the box's axis, and the line that marks it.
DropPlace GapIn(const DesignObject& box, const QRect& boxRect, const std::vector<Shown>& shown,
                QPoint p) {
  if (shown.empty()) return InsideOf(box, boxRect);
  DropPlace place;
  place.parentKey = box.key;
  place.kind = DropKind::Gap;
  const bool vertical = box.cls == QLatin1String("vbox");
  auto lead = [&](const QRect& r) { return vertical ? r.top() : r.left(); };
  auto trail = [&](const QRect& r) { return vertical ? r.bottom() + 1 : r.right() + 1; };
  auto centre = [&](const QRect& r) { return vertical ? r.center().y() : r.center().x(); };
  const int along = vertical ? p.y() : p.x();
  size_t next = 0;  // the first shown child whose middle lies beyond the point
  while (next < shown.size() && centre(shown[next].rect) <= along) ++next;
  int at;
  if (next == 0) {
    place.index = shown.front().index;
    at = lead(shown.front().rect);
  } else if (next == shown.size()) {
    place.index = shown.back().index + 1;
    at = trail(shown.back().rect);
  } else {
    place.index = shown[next].index;
    at = (trail(shown[next - 1].rect) + lead(shown[next].rect)) / 2;
  }
  // The line spans the box across its axis, centred on the gap and kept inside the box.
  if (vertical) {
    const int y = std::clamp(at - kLine / 2, boxRect.top(), boxRect.bottom() + 1 - kLine);
    place.marker = QRect(boxRect.left(), y, boxRect.width(), kLine);
  } else {
    const int x = std::clamp(at - kLine / 2, boxRect.left(), boxRect.right() + 1 - kLine);
    place.marker = QRect(x, boxRect.top(), kLine, boxRect.height());
  }
  return place;
}

int Distance(const QRect& r, QPoint p) {
  const int dx = p.x() < r.left() ? r.left() - p.x() : p.x() > r.right() ? p.x() - r.right() : 0;
  const int dy = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
  return dx + dy;
}

// The cell of a gridbox under the point: the cell of the child there (its right half: the next
// cell), and after the last child the cell that follows it.
DropPlace CellIn(const DesignObject& grid, const QRect& gridRect, const std::vector<Shown>& shown,
                 QPoint p) {
  if (shown.empty()) return InsideOf(grid, gridRect);
  DropPlace place;
  place.parentKey = grid.key;
  place.kind = DropKind::Cell;
  // The nearest child in the row of the point; without one, the nearest of all.
  size_t nearest = 0;
  int best = INT_MAX;
  bool inRow = false;
  for (size_t i = 0; i < shown.size(); ++i) {
    const QRect& r = shown[i].rect;
    const bool row = p.y() >= r.top() && p.y() <= r.bottom();
    const int d = row ? std::abs(p.x() - std::clamp(p.x(), r.left(), r.right()))
                      : Distance(r, p);
    if ((row && !inRow) || (row == inRow && d < best)) {
      best = d;
      nearest = i;
      inRow = row;
    }
  }
  const size_t cell = p.x() > shown[nearest].rect.center().x() ? nearest + 1 : nearest;
  if (cell < shown.size()) {
    place.index = shown[cell].index;
    place.marker = shown[cell].rect;
    return place;
  }
  // After the last child: beside it when the row has room, else at the start of the next row.
  const QRect last = shown.back().rect;
  place.index = shown.back().index + 1;
  // The spacing between columns, from the first two children that share a row.
  int gapX = 0;
  for (size_t i = 1; i < shown.size(); ++i)
    if (shown[i].rect.top() == shown[i - 1].rect.top()) {
      gapX = std::max(0, shown[i].rect.left() - shown[i - 1].rect.right() - 1);
      break;
    }
  QRect next = last.translated(last.width() + gapX, 0);
  if (next.right() > gridRect.right())
    next = QRect(shown.front().rect.left(), last.bottom() + 1, last.width(), last.height());
  place.marker = next.intersected(gridRect);
  if (place.marker.isEmpty()) place.marker = QRect(last.right() + 1 - kLine, last.top(), kLine,
                                                   last.height());
  return place;
}

// A splitter's free pane: before its one child or after it, by the side of the point.
DropPlace PaneIn(const DesignObject& splitter, const QRect& rect, const std::vector<Shown>& shown,
                 QPoint p) {
  DropPlace place = InsideOf(splitter, rect);
  if (splitter.children.isEmpty()) return place;
  place.index = static_cast<int>(splitter.children.size());
  if (shown.empty()) return place;
  const QRect child = shown.front().rect;
  // The panes lie side by side when the child is narrower than the splitter, else one above the
  // other.
  const bool sideBySide = child.width() < rect.width() * 3 / 4;
  const bool before = sideBySide ? p.x() < child.center().x() : p.y() < child.center().y();
  if (splitter.children.size() == 1) place.index = before ? 0 : 1;
  if (sideBySide)
    place.marker = before ? QRect(rect.left(), rect.top(), rect.width() / 2, rect.height())
                          : QRect(rect.left() + rect.width() / 2, rect.top(),
                                  rect.width() - rect.width() / 2, rect.height());
  else
    place.marker = before ? QRect(rect.left(), rect.top(), rect.width(), rect.height() / 2)
                          : QRect(rect.left(), rect.top() + rect.height() / 2, rect.width(),
                                  rect.height() - rect.height() / 2);
  return place;
}

// The place inside the container that item shows, by its kind of layout.
DropPlace PlaceIn(const DesignObject& o, const SurfaceLayout& layout, int item, QPoint p) {
  const QRect rect = layout.items[static_cast<size_t>(item)].rect;
  const std::vector<Shown> shown = ShownChildren(o, layout, item);
  if (IsLine(o.cls)) return GapIn(o, rect, shown, p);
  if (o.cls == QLatin1String("gridbox")) return CellIn(o, rect, shown, p);
  if (o.cls == QLatin1String("splitter")) return PaneIn(o, rect, shown, p);
  // Single-child containers, panel pages, a panel (its tabs), a multibox (its stack): inside, last.
  DropPlace place = InsideOf(o, rect);
  place.index = static_cast<int>(o.children.size());
  return place;
}

bool NearEdgeAlong(const QRect& r, QPoint p, const QString& parentCls) {
  if (parentCls == QLatin1String("vbox"))
    return p.y() - r.top() < kEdgeZone || r.bottom() - p.y() < kEdgeZone;
  if (parentCls == QLatin1String("hbox"))
    return p.x() - r.left() < kEdgeZone || r.right() - p.x() < kEdgeZone;
  return false;
}

// Whether the dragged objects may go to the place, by the edit layer's rules.
EditCheck Judge(const DesignTree& tree, const DropPlace& place, const DragPayload& payload) {
  if (payload.IsNew()) return CheckPlacement(tree, payload.cls, place.parentKey, 1, true);
  for (const QString& key : payload.keys)
    if (EditCheck c = CheckEdit(tree, MoveEdit{key, place.parentKey, place.index}))
      return c;
  return std::nullopt;
}

DropAnswer Answer(const DesignTree& tree, DropPlace place, const DragPayload& payload) {
  DropAnswer a;
  a.refusal = Judge(tree, place, payload);
  if (!a.refusal) a.place = std::move(place);
  return a;
}

}  // namespace

int SurfaceItemAt(const SurfaceLayout& layout, QPoint point) {
  const auto& items = layout.items;
  if (items.empty() || !items.front().rect.contains(point)) return -1;
  std::vector<int> depth(items.size(), 0);
  int best = 0;
  for (size_t i = 1; i < items.size(); ++i) {
    const SurfaceItem& it = items[i];
    depth[i] = it.parent >= 0 && static_cast<size_t>(it.parent) < i
                   ? depth[static_cast<size_t>(it.parent)] + 1
                   : 1;
    if (it.visible && depth[i] >= depth[static_cast<size_t>(best)] && it.rect.contains(point))
      best = static_cast<int>(i);
  }
  return best;
}

DropAnswer FindDropPlace(const DesignTree& tree, const SurfaceLayout& layout, QPoint point,
                         const DragPayload& payload) {
  int item = SurfaceItemAt(layout, point);
  if (item < 0) return {};
  auto parentOf = [&](int i) { return layout.items[static_cast<size_t>(i)].parent; };
  auto objectOf = [&](int i) { return tree.Find(layout.items[static_cast<size_t>(i)].key); };
  // Over a dragged object (or inside one): the place is where it stands, never inside itself.
  for (int i = item; i >= 0; i = parentOf(i)) {
    const DesignObject* o = objectOf(i);
    if (o && payload.keys.contains(o->key)) item = parentOf(i);
  }
  for (int i = item; i >= 0; i = parentOf(i)) {
    const DesignObject* o = objectOf(i);
    if (!o) continue;
    const ClassFacts& facts = FactsOfClass(o->cls);
    if (facts.capacity == 0) continue;  // a gadget: its container decides
    // The edge of a box standing in a box means the outer box's gap.
    const int up = parentOf(i);
    const DesignObject* outer = up >= 0 ? objectOf(up) : nullptr;
    if (outer && IsLine(outer->cls) &&
        NearEdgeAlong(layout.items[static_cast<size_t>(i)].rect, point, outer->cls))
      continue;
    return Answer(tree, PlaceIn(*o, layout, i, point), payload);
  }
  return {};
}

DropAnswer FindTreeDropPlace(const DesignTree& tree, const QString& targetKey,
                             const DragPayload& payload) {
  const DesignObject* target = tree.Find(targetKey);
  if (!target) return {};
  DropPlace into = InsideOf(*target, QRect());
  into.index = static_cast<int>(target->children.size());
  const bool container = target->parentKey.isEmpty() || FactsOfClass(target->cls).capacity != 0;
  DropAnswer inside;
  if (container) {
    inside = Answer(tree, into, payload);
    if (inside.place) return inside;
  }
  const DesignObject* parent = tree.Find(target->parentKey);
  if (!parent) return inside;
  DropPlace after;
  after.kind = DropKind::Gap;
  after.parentKey = parent->key;
  after.index = static_cast<int>(parent->children.indexOf(target->key)) + 1;
  DropAnswer beside = Answer(tree, after, payload);
  // Both refused: the container's own reason says more than its parent's.
  if (!beside.place && container) return inside;
  return beside;
}

Edit DropEdit(const DesignTree& tree, const DropPlace& place, const DragPayload& payload,
              bool noCaptions) {
  if (payload.IsNew()) {
    AddObjectEdit add{place.parentKey, payload.cls, QString(), noCaptions, place.index};
    return add;
  }
  const DesignObject* parent = tree.Find(place.parentKey);
  if (!parent || payload.keys.isEmpty()) return std::monostate{};
  // The moved objects go, in their order, before the first child at or after the gap that stays
  // where it is; each move's index is counted in the list as the moves before it left it.
  const QSet<QString> moved(payload.keys.begin(), payload.keys.end());
  QString anchor;
  for (qsizetype c = std::max(place.index, 0); c < parent->children.size(); ++c)
    if (!moved.contains(parent->children[c])) {
      anchor = parent->children[c];
      break;
    }
  QStringList list = parent->children;
  CompoundEdit all;
  QString previous;
  for (const QString& key : payload.keys) {
    list.removeOne(key);
    const int index = previous.isEmpty()
                          ? (anchor.isEmpty() ? static_cast<int>(list.size())
                                              : static_cast<int>(list.indexOf(anchor)))
                          : static_cast<int>(list.indexOf(previous)) + 1;
    list.insert(index, key);
    all.edits.emplace_back(MoveEdit{key, parent->key, index});
    previous = key;
  }
  if (all.edits.size() == 1) return std::move(all.edits.front());
  return all;
}

}  // namespace bxw
