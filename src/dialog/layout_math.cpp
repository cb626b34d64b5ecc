// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/layout_math.h"

#include <algorithm>
#include <climits>

namespace bxw::dialog {

// Hostile files can ask for sizes near the limits of 32 bits: the arithmetic runs in 64 bits
// and results saturate to 32.
namespace {
using L = long long;
}  // namespace

int Saturate(long long v) {
  return static_cast<int>(std::clamp<L>(v, INT_MIN, INT_MAX));
}

// Sums the child sizes along the axis and takes the largest across it. Example, horizontal,
// spacing 5, mode yes, children 30x20 and 50x10: axis total 80 + 5 = 85, size 85x20, then each
// side is raised to its attribute minimum.
BoxRequestResult BoxRequest(const BoxParams& p, const std::vector<Size>& childRequests, int attrW,
                            int attrH, int previousTotal) {
  BoxRequestResult out;
  const L n = static_cast<L>(childRequests.size());
  L axisTotal = 0;
  int cross = 0, maxAxis = 0;
  out.axis.reserve(childRequests.size());
  for (const Size& s : childRequests) {
    const int a = p.horizontal ? s.w : s.h;
    const int c = p.horizontal ? s.h : s.w;
    out.axis.push_back(a);
    axisTotal += a;
    maxAxis = std::max(maxAxis, a);
    cross = std::max(cross, c);
  }
  // Equal mode reserves the largest child's size for every child: 30 and 50 give 100 before
  // spacing.
  if (p.mode == kExpandEqual) axisTotal = n * maxAxis;
  if (n > 0) {
    axisTotal += static_cast<L>(p.spacing) * (n - 1);
    out.axisTotal = Saturate(axisTotal);
  } else {
    // With no children the stored total stays as before, but the size below still counts 0 along
    // the axis.
    out.axisTotal = previousTotal;
  }
  const int axisSize = Saturate(axisTotal);
  const int w = p.horizontal ? axisSize : cross;
  const int h = p.horizontal ? cross : axisSize;
  out.size = {std::max(w, attrW), std::max(h, attrH)};
  return out;
}

std::vector<std::optional<Rect>> BoxPlace(const BoxParams& p, const std::vector<int>& axis,
                                          const std::vector<bool>& folded, int axisTotal, Rect r) {
  const L n = static_cast<L>(axis.size());
  std::vector<std::optional<Rect>> out(axis.size());
  if (n == 0) return out;
  const L avail = p.horizontal ? r.w : r.h;
  const int crossSize = p.horizontal ? r.h : r.w;
  const int crossPos = p.horizontal ? r.y : r.x;
  const L T = axisTotal;
  const L s = p.spacing;
  L pos = p.horizontal ? r.x : r.y;

  const bool equal = p.mode == kExpandEqual;
  // Squeezed means there is some room but less than requested; children then shrink in proportion
  // and alignment is ignored.
  const bool squeezed = !equal && avail > 0 && avail < T;
  if (!equal && !squeezed && p.mode == kExpandNo) {
    // Alignment applies only in mode no with enough room: avail 100, total 60 and centre alignment
    // move the start by 20.
    if (p.align == kAlignCenter)
      pos += (avail - T) / 2;
    else if (p.align == kAlignEnd)
      pos += avail - T;
  }
  for (L i = 0; i < n; ++i) {
    // A folded child gets no rectangle and takes no spacing, yet it still counts in n for the
    // equal and yes shares.
    if (i < static_cast<L>(folded.size()) && folded[i]) continue;
    const L a = axis[i];
    L z;
    if (equal) {
      // Avail 100, three children and spacing 5 give (100 - 10) / 3 = 30 each.
      z = (avail - (n - 1) * s) / n;
    } else if (squeezed) {
      // A child asking 40 of a total of 100 gets 20 when 50 is available; the spacings are not
      // shrunk.
      z = a * avail / T;
    } else if (p.mode == kExpandYes) {
      // The surplus is split evenly and integer division drops the remainder; a negative surplus
      // shrinks every child.
      z = a + (avail - T) / n;
    } else if (p.mode == kExpandItem) {
      // Only the chosen child takes the surplus; a zero-based item past the last child leaves
      // every child at its request.
      z = (i == p.item) ? a + (avail - T) : a;
    } else {
      z = a;
    }
    const int zp = Saturate(z), pp = Saturate(pos);
    out[i] = p.horizontal ? Rect{pp, crossPos, zp, crossSize} : Rect{crossPos, pp, crossSize, zp};
    pos = std::clamp<L>(pos + z + s, INT_MIN, INT_MAX);
  }
  return out;
}

namespace {
// One axis of the placement rule: answers (offset added to the position, size).
std::pair<L, L> PlaceAxis(L W, L c, bool expand, L limit, int align) {
  // When the request does not fit, the child gets the whole extent at offset 0, whatever the flags
  // say.
  if (W <= c) return {0, W};
  L size;
  if (expand) {
    // A positive expand limit smaller than the extent caps the growth, but never below the
    // request.
    size = (limit > 0 && limit < W) ? std::max(c, limit) : W;
  } else {
    size = c;
  }
  L offset = 0;
  // Align 2 centres and 3 ends; 0 and 1 both leave the child at the start.
  if (align == 2)
    offset = (W - size) / 2;
  else if (align == 3)
    offset = W - size;
  return {offset, size};
}
}  // namespace

// Subtracts the margins, then places each axis. Example: area 200x100 at 0,0, margins 10, child
// 50x20, no expansion, both aligns 2: inner size 180x80, giving the rectangle 75,40 50x20.
Rect PlaceChild(const Placement& p, Rect area, Size child) {
  const L x = L{area.x} + p.left;
  const L y = L{area.y} + p.top;
  const L W = L{area.w} - (L{p.left} + p.right);
  const L H = L{area.h} - (L{p.top} + p.bottom);
  auto [dx, w] = PlaceAxis(W, child.w, p.expandH, p.expandWidth, p.alignH);
  auto [dy, h] = PlaceAxis(H, child.h, p.expandV, p.expandHeight, p.alignV);
  return {Saturate(x + dx), Saturate(y + dy), Saturate(w), Saturate(h)};
}

WindowBoundsResult WindowBounds(Size request, int minW, int minH, int maxW, int maxH) {
  WindowBoundsResult out;
  out.request = request;
  if (minW == kBoundUnset && minH == kBoundUnset && maxW == kBoundUnset && maxH == kBoundUnset)
    return out;
  auto axis = [](int& req, int mn, int mx, std::optional<int>& outMin, std::optional<int>& outMax) {
    // An auto minimum freezes the request as it stands. An explicit minimum is applied and raises
    // the request to it, and an auto maximum then takes the possibly raised request.
    if (mn == kBoundAuto) {
      outMin = req;
    } else if (mn != kBoundUnset) {
      outMin = mn;
      req = std::max(req, mn);
    }
    if (mx == kBoundAuto)
      outMax = req;
    else if (mx != kBoundUnset)
      outMax = mx;
  };
  axis(out.request.w, minW, maxW, out.minW, out.maxW);
  axis(out.request.h, minH, maxH, out.minH, out.maxH);
  return out;
}

// Example: h 100, item height 18, edges 4: five rows fit in 96, but 4 + 90 = 94 leaves a gap, so
// the height becomes 4 + 108 = 112. An exact fit, or itemHeight <= 0, keeps h.
int ListHeight(int h, int itemHeight, int edges) {
  if (itemHeight <= 0) return h;
  const L n = (L{h} - edges) / itemHeight;
  if (edges + itemHeight * n < h) return Saturate(edges + itemHeight * (n + 1));
  return h;
}

std::pair<int, int> TextOffset(int y, int h, int attrHeight, int naturalHeight) {
  const int t = std::max(attrHeight, naturalHeight);
  // Moves the text down two pixels only when the taller of the two heights still fits in h - 2;
  // the height shrinks by the same two pixels.
  if (t <= L{h} - 2) return {Saturate(L{y} + 2), h - 2};
  return {y, h};
}

// ---- gridbox ----

GridTable::GridTable(int columns)
    : columns_(std::clamp(columns, 1, kGridMaxColumns)),
      cells_(static_cast<size_t>(kGridRows) * columns_),
      colW_(columns_, 0) {}

// Scans forward from next_ for the first empty cell, so cells covered by earlier spans are
// skipped. The span's area is marked covered first, and its anchor cell is then overwritten as the
// child; next_ moves just past the anchor.
GridTable::AddResult GridTable::Add(int index, int colspan, int rowspan) {
  const int total = kGridRows * columns_;
  int cell = next_;
  while (cell < total && cells_[cell].content != GridCell::Empty) ++cell;
  if (cell >= total) return AddResult::TableFull;
  const int r = cell / columns_;
  const int c = cell % columns_;
  int cs = std::max(colspan, 1);
  int rs = std::max(rowspan, 1);
  // For example, three columns, a child at column 2 and colspan 4: the span is cut to 1.
  if (cs > columns_ - c) cs = columns_ - c;
  // The table ends at its last row: a span reaching past it is cut there.
  if (rs > kGridRows - r) rs = kGridRows - r;
  for (int rr = r; rr < r + rs; ++rr)
    for (int cc = c; cc < c + cs; ++cc) cells_[rr * columns_ + cc] = {GridCell::Covered, -1, 1, 1};
  cells_[cell] = {GridCell::Child, index, cs, rs};
  next_ = cell + 1;
  return AddResult::Ok;
}

// Rows end at the first row holding neither a child nor a covered cell; a full table counts all
// 70.
void GridTable::CountRows() {
  rows_ = kGridRows;
  for (int r = 0; r < kGridRows; ++r) {
    bool empty = true;
    for (int c = 0; c < columns_ && empty; ++c)
      if (cells_[r * columns_ + c].content != GridCell::Empty) empty = false;
    if (empty) {
      rows_ = r;
      break;
    }
  }
}

namespace {
// Grows the sizes of a span that asks for more than its tracks hold.
void GrowSpan(int* sizes, int first, int span, int spacing, int want, int mode, int item) {
  // have counts the span's tracks plus the spacings between them. Example, two tracks of 40,
  // spacing 5, want 100, so have is 85. Mode yes adds 7 to each, giving 99 with the remainder
  // lost. Equal raises each to 47. Item gives all 15 to the item's track; otherwise the last track
  // takes it.
  L have = L{span - 1} * spacing;
  for (int i = first; i < first + span; ++i) have += sizes[i];
  if (have >= want) return;
  if (mode == kExpandEqual) {
    const L share = (want - L{span - 1} * spacing) / span;
    for (int i = first; i < first + span; ++i) sizes[i] = Saturate(std::max<L>(sizes[i], share));
  } else if (mode == kExpandYes) {
    const L grow = (want - have) / span;
    for (int i = first; i < first + span; ++i) sizes[i] = Saturate(sizes[i] + grow);
  } else if (mode == kExpandItem && item >= first && item < first + span) {
    sizes[item] = Saturate(sizes[item] + (want - have));
  } else {
    sizes[first + span - 1] = Saturate(sizes[first + span - 1] + (want - have));
  }
}

// Track sizes for a placement extent.
std::vector<L> TrackSizes(const int* req, int count, int spacing, L total, L extent, int mode,
                          int item) {
  // Follows the BoxPlace rules: equal ignores the requests, a squeezed extent shares in
  // proportion, yes spreads the surplus, item gives the surplus to one track, and no keeps the
  // requests.
  std::vector<L> out(count);
  for (int i = 0; i < count; ++i) {
    if (mode == kExpandEqual) {
      out[i] = (extent - L{count - 1} * spacing) / count;
    } else if (extent > 0 && extent < total) {
      out[i] = extent * req[i] / total;
    } else if (mode == kExpandYes) {
      out[i] = req[i] + (extent - total) / count;
    } else if (mode == kExpandItem) {
      out[i] = req[i] + (i == item ? extent - total : 0);
    } else {
      out[i] = req[i];
    }
  }
  return out;
}

// starts[i] = sum of sizes[0 .. i-1] + i * spacing: where track i begins.
std::vector<L> TrackStarts(const std::vector<L>& sizes, int spacing) {
  std::vector<L> starts(sizes.size() + 1, 0);
  for (size_t i = 0; i < sizes.size(); ++i) starts[i + 1] = starts[i] + sizes[i] + spacing;
  return starts;
}
}  // namespace

Size GridTable::Request(const GridParams& p, const std::vector<Size>& first,
                        const std::vector<Size>& second, int attrW, int attrH) {
  // An empty table asks only for its attribute size, never a negative one.
  if (rows_ == 0) return {std::max(0, attrW), std::max(0, attrH)};
  // Track sizes only grow: colW_ and rowH_ keep their earlier values and are raised by max, never
  // reset here. Single-cell children set the tracks first; spanning children then widen their
  // tracks with their second request.
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) {
      const GridCell& cell = Cell(r, c);
      if (cell.content != GridCell::Child) continue;
      const Size s = first[cell.child];
      if (cell.colspan == 1) colW_[c] = std::max(colW_[c], s.w);
      if (cell.rowspan == 1) rowH_[r] = std::max(rowH_[r], s.h);
    }
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) {
      const GridCell& cell = Cell(r, c);
      if (cell.content != GridCell::Child || (cell.colspan == 1 && cell.rowspan == 1)) continue;
      const Size s = second[cell.child];
      if (cell.colspan > 1)
        GrowSpan(colW_.data(), c, cell.colspan, p.colSpacing, s.w, p.colMode, p.colItem);
      if (cell.rowspan > 1)
        GrowSpan(rowH_.data(), r, cell.rowspan, p.rowSpacing, s.h, p.rowMode, p.rowItem);
    }
  L w = L{columns_ - 1} * p.colSpacing;
  for (int c = 0; c < columns_; ++c) w += colW_[c];
  L h = L{rows_ - 1} * p.rowSpacing;
  for (int r = 0; r < rows_; ++r) h += rowH_[r];
  totalW_ = Saturate(w);
  totalH_ = Saturate(h);
  return {std::max(totalW_, attrW), std::max(totalH_, attrH)};
}

std::vector<std::optional<Rect>> GridTable::Place(const GridParams& p, Rect r,
                                                  int childCount) const {
  std::vector<std::optional<Rect>> out(childCount);
  if (rows_ == 0) return out;
  const std::vector<L> cols =
      TrackSizes(colW_.data(), columns_, p.colSpacing, totalW_, r.w, p.colMode, p.colItem);
  const std::vector<L> rows =
      TrackSizes(rowH_.data(), rows_, p.rowSpacing, totalH_, r.h, p.rowMode, p.rowItem);
  const std::vector<L> colStart = TrackStarts(cols, p.colSpacing);
  const std::vector<L> rowStart = TrackStarts(rows, p.rowSpacing);
  for (int row = 0; row < rows_; ++row)
    for (int c = 0; c < columns_; ++c) {
      const GridCell& cell = Cell(row, c);
      // Children beyond childCount, or never placed in the table, keep an empty entry.
      if (cell.content != GridCell::Child || cell.child < 0 || cell.child >= childCount) continue;
      const int lastRow = std::min(row + cell.rowspan, rows_);
      // A span's extent: its tracks and the spacings between them.
      const L w = colStart[c + cell.colspan] - colStart[c] - p.colSpacing;
      const L h = rowStart[lastRow] - rowStart[row] - p.rowSpacing;
      out[cell.child] = Rect{Saturate(r.x + colStart[c]), Saturate(r.y + rowStart[row]),
                             Saturate(w), Saturate(h)};
    }
  return out;
}

// ---- splitter / scroll area ----

Size SplitterRequest(bool vertical, bool separator, Size first, Size second, int attrW, int attrH) {
  // The split adds 7 pixels with a separator and 4 without; vertical lays the two side by side and
  // so adds their widths.
  const L s = separator ? 7 : 4;
  const Size out = vertical
                       ? Size{Saturate(L{first.w} + second.w + s), std::max(first.h, second.h)}
                       : Size{std::max(first.w, second.w), Saturate(L{first.h} + second.h + s)};
  return {std::max(out.w, attrW), std::max(out.h, attrH)};
}

Size ScrollAreaRequest(int mode, const Placement& p, Size child, int attrW, int attrH) {
  // Vertical scrolling needs width for the child, its margins and 22 pixels of scroll bar, while
  // its height comes only from the attribute. Scrolling both ways asks for just the attribute
  // size.
  if (mode == kScrollVertical)
    return {std::max(attrW, Saturate(L{child.w} + p.left + p.right + kScrollBarRoom)), attrH};
  if (mode == kScrollHorizontal)
    return {attrW, std::max(attrH, Saturate(L{child.h} + p.top + p.bottom + kScrollBarRoom))};
  return {attrW, attrH};
}

ScrollInner ScrollAreaInner(int mode, const Placement& p, Size child, int innerW, int innerH, int w,
                            int h) {
  ScrollInner out;
  out.iw = std::max(Saturate(L{child.w} + p.left + p.right), innerW);
  out.ih = std::max(Saturate(L{child.h} + p.top + p.bottom), innerH);
  // The inner size is at least the child plus its margins, but each scroll mode fixes the other
  // side to the outer size less the scroll-bar room.
  if (mode == kScrollVertical) out.iw = Saturate(L{w} - kScrollBarRoom);
  if (mode == kScrollHorizontal) out.ih = Saturate(L{h} - kScrollBarRoom);
  return out;
}

}  // namespace bxw::dialog
