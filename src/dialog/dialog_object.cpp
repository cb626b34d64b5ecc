// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/dialog_object.h"

#include <QGroupBox>
#include <QScrollArea>
#include <QSplitter>
#include <algorithm>

#include "dialog/runtime_state.h"
#include "platform/widgets/control_factory.h"
#include "platform/xml_document.h"
#include "platform/name_key.h"

namespace bxw::dialog {

namespace {
using L = long long;  // sizes from hostile files are added in 64 bits, then saturated
}  // namespace

// ---- defaults ----

DialogObject::DialogObject(RuntimeState& rt, Kind k) : kind(k), rt_(rt) {}

DialogObject::~DialogObject() = default;

// A folded object asks for no space at all. A width or height of -1 zeroes that axis of what
// CalculateSize returns. For example, width -1 and height 20 with the default CalculateSize give
// {0, 20}.
Size DialogObject::SizeRequest() {
  if (folded) return {0, 0};
  Size s = CalculateSize();
  if (width == -1) s.w = 0;
  if (height == -1) s.h = 0;
  return s;
}

// The default request is just the object's own width and height fields. Kinds with children
// override this to combine their children's requests.
Size DialogObject::CalculateSize() {
  return {width, height};
}

// Only an object with a control has anything to move here. HoldsControls() is passed along with
// the rectangle to PlaceControl.
void DialogObject::Resize(int x, int y, int w, int h) {
  if (widget) PlaceControl(widget, x, y, w, h, HoldsControls());
}

// The base kind has no layout slot for children. A child is still linked to its parent and kept in
// unattached_ so that it is freed, but it is never requested or placed.
void DialogObject::AddChild(std::unique_ptr<DialogObject> child, const XmlNode&) {
  child->parent = this;
  unattached_.push_back(std::move(child));
}

// Hiding always hides. Showing skips a folded object, so a folded control stays hidden when its
// parent is shown. Without a widget, nothing happens.
void DialogObject::SetHidden(bool hide) {
  if (!widget) return;
  if (hide)
    widget->hide();
  else if (!folded)
    widget->show();
}

// Only an object with a name can match, compared through SameName. The base kind checks itself
// only.
DialogObject* DialogObject::FindByName(const QString& n) {
  return hasName && SameName(name, n) ? this : nullptr;
}

// Runs once the children are in. The runtime then creates the options this object is still waiting
// for.
void DialogObject::FinishChildren() {
  rt_.CreatePendingOptions(*this);
}

void DialogObject::RefreshText() {
  if (widget && hasText) SetControlText(widget, text);
}

// Every request passes through here so that lastRequest holds the latest answer. Callers use this
// rather than SizeRequest directly.
Size DialogObject::Request() {
  const Size s = SizeRequest();
  lastRequest = s;
  return s;
}

// lastRect is recorded before Resize runs, so code reached from Resize already sees the new
// rectangle.
void DialogObject::Place(int x, int y, int w, int h) {
  lastRect = Rect{x, y, w, h};
  Resize(x, y, w, h);
}

// ---- leaves ----

Size NaturalLeaf::SizeRequest() {
  // Each axis takes the larger of the control's natural size and the field. For example, natural
  // 80x23 with width 100 and height 0 gives 100x23.
  const QSize n = rt_.Natural(*this);
  return {std::max(n.width(), width), std::max(n.height(), height)};
}

void NaturalLeaf::Resize(int x, int y, int w, int h) {
  // Only text and hyperlink controls without a text border have their y and h replaced by what
  // TextOffset derives from the height field and the natural height. Every other leaf gets the
  // rectangle unchanged.
  if (widget && (kind == Kind::Text || kind == Kind::HyperLink) && !(flags & flag::TextBorder)) {
    auto [ny, nh] = TextOffset(y, h, height, rt_.Natural(*this).height());
    y = ny;
    h = nh;
  }
  DialogObject::Resize(x, y, w, h);
}

// Without a widget, the fields are returned as they are. Otherwise the height comes from
// ListHeight, using the widget's item height and edges, and the width stays the field.
Size ListViewLeaf::SizeRequest() {
  if (!widget) return {width, height};
  return {width, ListHeight(height, ListItemHeight(widget), ListEdges(widget))};
}

// ---- multi-child family ----

void MultiChildObject::AddChild(std::unique_ptr<DialogObject> child, const XmlNode&) {
  // Children are kept in insertion order, and that is the order every hide, search and text
  // refresh walks.
  child->parent = this;
  children_.push_back(std::move(child));
}

// The object hides or shows itself first, then every child. This runs in the same order for hiding
// and for showing.
void MultiChildObject::SetHidden(bool hide) {
  DialogObject::SetHidden(hide);
  for (auto& c : children_) c->SetHidden(hide);
}

// The search is depth-first, self before children. The first hit in child order wins, so a later
// object with the same name is not found.
DialogObject* MultiChildObject::FindByName(const QString& n) {
  if (DialogObject* self = DialogObject::FindByName(n)) return self;
  for (auto& c : children_)
    if (DialogObject* hit = c->FindByName(n)) return hit;
  return nullptr;
}

void MultiChildObject::RefreshText() {
  DialogObject::RefreshText();
  for (auto& c : children_) c->RefreshText();
}

// Only an HBox lays out horizontally; any other kind given here lays out vertically.
BoxObject::BoxObject(RuntimeState& rt, Kind k) : MultiChildObject(rt, k) {
  params.horizontal = k == Kind::HBox;
}

// Every child is requested, which also records its lastRequest. BoxRequest then sizes the box from
// those requests. It also receives the previous axisTotal_, and it returns the per-child axis
// lengths and their total, which Resize uses.
Size BoxObject::CalculateSize() {
  std::vector<Size> requests;
  requests.reserve(children_.size());
  for (auto& c : children_) requests.push_back(c->Request());
  BoxRequestResult r = BoxRequest(params, requests, width, height, axisTotal_);
  axis_ = std::move(r.axis);
  axisTotal_ = r.axisTotal;
  return r.size;
}

// The folded state of each child is read at placement time, not at request time.
void BoxObject::Resize(int x, int y, int w, int h) {
  std::vector<bool> folded(children_.size());
  for (size_t i = 0; i < children_.size(); ++i) folded[i] = children_[i]->folded;
  // Placement before any request (never done by the runtime itself) uses zero requests.
  axis_.resize(children_.size(), 0);
  // BoxPlace returns one optional rectangle per child. A child without one is not placed and keeps
  // its previous lastRect.
  const auto rects = BoxPlace(params, axis_, folded, axisTotal_, {x, y, w, h});
  for (size_t i = 0; i < children_.size(); ++i)
    if (rects[i]) children_[i]->Place(rects[i]->x, rects[i]->y, rects[i]->w, rects[i]->h);
}

// Children lie on top of each other, so each axis is the largest child request, raised to the
// fields. For example, children 50x20 and 30x40 with width 60 give 60x40.
Size MultiBoxObject::CalculateSize() {
  Size out;
  for (auto& c : children_) {
    const Size s = c->Request();
    out.w = std::max(out.w, s.w);
    out.h = std::max(out.h, s.h);
  }
  return {std::max(out.w, width), std::max(out.h, height)};
}

// Every child gets the whole rectangle.
void MultiBoxObject::Resize(int x, int y, int w, int h) {
  for (auto& c : children_) c->Place(x, y, w, h);
}

// The table is built from the requested column count. params.columns is then overwritten with the
// count the table actually uses, so later readers agree with the table.
GridObject::GridObject(RuntimeState& rt, const GridParams& p)
    : MultiChildObject(rt, Kind::GridBox), params(p), table_(p.columns) {
  params.columns = table_.Columns();
}

// The span comes from the child's element. A rowspan above kGridMaxRowSpan is reported and cut
// down to that maximum.
void GridObject::AddChild(std::unique_ptr<DialogObject> child, const XmlNode& element) {
  const GridSpan span = ParseGridSpan(element);
  const int colspan = span.colspan;
  int rowspan = span.rowspan;
  if (rowspan > kGridMaxRowSpan) {
    rt_.Error(QStringLiteral("A gridbox can only have a maximum of 65 rows (%1 was specified).")
                  .arg(rowspan));
    rowspan = kGridMaxRowSpan;
  }
  child->parent = this;
  // ChildCount() before the push is the index the child will have in children_. Because a refused
  // child never enters children_, table indices and children_ indices stay in step.
  if (table_.Add(ChildCount(), colspan, rowspan) == GridTable::AddResult::TableFull) {
    // The cell table has 70 rows; a child that finds no free cell there is refused.
    rt_.Error(QStringLiteral("A gridbox can only have a maximum of 70 rows of cells."));
    unattached_.push_back(std::move(child));
    return;
  }
  children_.push_back(std::move(child));
}

// CountRows runs only after the last AddChild, once every child is in the table.
void GridObject::FinishChildren() {
  rt_.CreatePendingOptions(*this);
  table_.CountRows();
}

// The first pass requests every child found in a Child cell. The second pass asks again only for
// children spanning more than one row or column, and keeps that answer separately. Children in no
// Child cell keep {} in both lists.
Size GridObject::CalculateSize() {
  const int n = ChildCount();
  std::vector<Size> first(n), second(n);
  const int cols = table_.Columns();
  for (int r = 0; r < table_.Rows(); ++r)
    for (int c = 0; c < cols; ++c) {
      const GridCell& cell = table_.Cell(r, c);
      if (cell.content == GridCell::Child) first[cell.child] = children_[cell.child]->Request();
    }
  for (int r = 0; r < table_.Rows(); ++r)
    for (int c = 0; c < cols; ++c) {
      const GridCell& cell = table_.Cell(r, c);
      if (cell.content == GridCell::Child && (cell.colspan > 1 || cell.rowspan > 1))
        second[cell.child] = children_[cell.child]->Request();
    }
  return table_.Request(params, first, second, width, height);
}

// The table returns one optional rectangle per child index. Children without a rectangle are left
// where they were.
void GridObject::Resize(int x, int y, int w, int h) {
  const auto rects = table_.Place(params, {x, y, w, h}, ChildCount());
  for (int i = 0; i < ChildCount(); ++i)
    if (rects[i]) children_[i]->Place(rects[i]->x, rects[i]->y, rects[i]->w, rects[i]->h);
}

PanelObject::PanelObject(RuntimeState& rt, PanelControl* control, bool pushed)
    : MultiChildObject(rt, Kind::Panel), panel_(control), pushed_(pushed) {}

// Pages lie on top of each other, so the largest child request on each axis is taken. Then 4 is
// added to the width, and 2 plus the tab row height (counted only when the widget exists) to the
// height. For example, pages up to 100x50 with a 20 px tab row give 104x72.
Size PanelObject::CalculateSize() {
  Size out;
  for (auto& c : children_) {
    const Size s = c->Request();
    out.w = std::max(out.w, s.w);
    out.h = std::max(out.h, s.h);
  }
  out.w = Saturate(L{out.w} + 4);
  out.h = Saturate(L{out.h} + (widget ? panel_->TabRowHeight() : 0) + 2);
  return {std::max(out.w, width), std::max(out.h, height)};
}

void PanelObject::Resize(int x, int y, int w, int h) {
  if (!widget) return;  // the window was closed behind the runtime's back
  DialogObject::Resize(x, y, w, h);
  // The pages are laid out after the panel's control is moved, so the tab row height is read from
  // the current layout.
  panel_->LayoutPages();
  // The page area of the panel as laid out (the control itself may have been cut to the
  // largest side Qt gets).
  const L pw = std::clamp<L>(w, 0, QWIDGETSIZE_MAX), ph = std::clamp<L>(h, 0, QWIDGETSIZE_MAX);
  // For example, 200x100 with a 20 px tab row gives a 196x78 page area. Every child is placed at
  // the page's origin.
  const int pageW = Saturate(pw - 4), pageH = Saturate(ph - panel_->TabRowHeight() - 2);
  for (auto& c : children_) c->Place(0, 0, pageW, pageH);
}

// The gadget list opened for the panel is closed here. The panel stack is popped only when this
// panel pushed onto it, so a panel left off a full stack does not pop another panel's entry.
void PanelObject::FinishChildren() {
  rt_.CreatePendingOptions(*this);
  rt_.CloseList();
  if (pushed_ && !rt_.panelStack.empty()) rt_.panelStack.pop_back();
}

// ---- single-child family ----

SingleChildObject::SingleChildObject(RuntimeState& rt, Kind k, bool closesList)
    : DialogObject(rt, k), closesList_(closesList) {}

// A later child replaces the slot's child. The one it displaces moves to unattached_, so it stays
// alive but is no longer laid out.
void SingleChildObject::AddChild(std::unique_ptr<DialogObject> child, const XmlNode&) {
  child->parent = this;
  if (child_) unattached_.push_back(std::move(child_));
  child_ = std::move(child);
}

void SingleChildObject::SetHidden(bool hide) {
  DialogObject::SetHidden(hide);
  if (child_) child_->SetHidden(hide);
}

DialogObject* SingleChildObject::FindByName(const QString& n) {
  if (DialogObject* self = DialogObject::FindByName(n)) return self;
  return child_ ? child_->FindByName(n) : nullptr;
}

void SingleChildObject::FinishChildren() {
  rt_.CreatePendingOptions(*this);
  // closesList_ is set only by containers, canvas containers and scroll areas, the single-child
  // kinds that get a gadget list of their own.
  if (closesList_) rt_.CloseList();
}

void SingleChildObject::RefreshText() {
  DialogObject::RefreshText();
  if (child_) child_->RefreshText();
}

// childReq_ is saved for Resize, where PlaceChild fits the child by its own request. Margins are
// added in 64 bits and saturated. For example, a 100x30 child with margins of 5 on every side
// gives 110x40; without a child, only the margins are requested.
Size SingleChildObject::RequestChildPlusMargins() {
  childReq_ = child_ ? child_->Request() : Size{};
  return {Saturate(L{childReq_.w} + placement.left + placement.right),
          Saturate(L{childReq_.h} + placement.top + placement.bottom)};
}

WindowObject::WindowObject(RuntimeState& rt) : SingleChildObject(rt, Kind::Window, false) {}

WindowObject::~WindowObject() {
  // Children first, then leave the window map.
  child_.reset();
  // Earlier children held in unattached_ are freed as well, before the window map entry is
  // removed.
  unattached_.clear();
  if (mapKey) rt_.UnbindWindow(mapKey, windowWidget);
}

// WindowBounds applies the minW..maxH limits to the request. Each bound it returns is set on the
// Qt window: minimums through BoundedSide, maximums clamped to 0..QWIDGETSIZE_MAX.
Size WindowObject::CalculateSize() {
  const Size c = RequestChildPlusMargins();
  const Size req{std::max(width, c.w), std::max(height, c.h)};
  const WindowBoundsResult b = WindowBounds(req, minW, minH, maxW, maxH);
  if (windowWidget) {
    // A minimum is a size Qt enforces on the window: it stays within the largest side.
    if (b.minW) windowWidget->setMinimumWidth(BoundedSide(*b.minW));
    if (b.minH) windowWidget->setMinimumHeight(BoundedSide(*b.minH));
    if (b.maxW) windowWidget->setMaximumWidth(std::clamp(*b.maxW, 0, QWIDGETSIZE_MAX));
    if (b.maxH) windowWidget->setMaximumHeight(std::clamp(*b.maxH, 0, QWIDGETSIZE_MAX));
  }
  return b.request;
}

// The window's own position is ignored. The child sits at the top-left margins of the client area,
// with the margins taken off its width and height.
void WindowObject::Resize(int, int, int w, int h) {
  if (child_)
    child_->Place(placement.left, placement.top, Saturate(L{w} - placement.left - placement.right),
                  Saturate(L{h} - placement.top - placement.bottom));
}

Size SingleBoxObject::CalculateSize() {
  const Size c = RequestChildPlusMargins();
  return {std::max(width, c.w), std::max(height, c.h)};
}

// childReq_ comes from the last CalculateSize. Before any request it is {}, and PlaceChild
// receives that.
void SingleBoxObject::Resize(int x, int y, int w, int h) {
  if (!child_) return;
  const Rect r = PlaceChild(placement, {x, y, w, h}, childReq_);
  child_->Place(r.x, r.y, r.w, r.h);
}

// A flat container has a 2 px border in total on each axis. Any other flag gives twice the system
// border width, and no flags give no border. borderComputed_ records that border_ has been set by
// a request.
Size ContainerObject::CalculateSize() {
  const Size c = RequestChildPlusMargins();
  if (flags & flag::ContainerFlat)
    border_ = {2, 2};
  else if (flags)
    border_ = {2 * SystemBorderWidth(), 2 * SystemBorderWidth()};
  else
    border_ = {0, 0};
  borderComputed_ = true;
  return {std::max(width, Saturate(L{c.w} + border_.w)),
          std::max(height, Saturate(L{c.h} + border_.h))};
}

void ContainerObject::Resize(int x, int y, int w, int h) {
  DialogObject::Resize(x, y, w, h);
  if (!child_) return;
  // For example, 200x100 with a flat border gives an inner area of 198x98 starting at (1, 1) in
  // the container control's coordinates.
  const int iw = Saturate(L{w} - border_.w), ih = Saturate(L{h} - border_.h);
  const Rect area =
      borderComputed_ ? Rect{border_.w / 2, border_.h / 2, iw, ih} : Rect{0, 0, iw, ih};
  const Rect r = PlaceChild(placement, area, childReq_);
  child_->Place(r.x, r.y, r.w, r.h);
}

// The caption takes at least 10 px, even when the widget is not a group box.
int FrameObject::Caption() const {
  auto* box = qobject_cast<QGroupBox*>(widget.data());
  return std::max(10, box ? CaptionHeight(box) : 0);
}

// 4 px is added on each side horizontally, and 4 px plus the caption height vertically.
Size FrameObject::CalculateSize() {
  const Size c = RequestChildPlusMargins();
  const int t = Caption();
  return {std::max(width, Saturate(L{c.w} + 8)), std::max(height, Saturate(L{c.h} + 4 + t))};
}

void FrameObject::Resize(int x, int y, int w, int h) {
  DialogObject::Resize(x, y, w, h);
  if (!child_) return;
  const int t = Caption();
  // A frame does not hold its children, so the area is offset by x and y in the parent's
  // coordinates. For example, (10, 20, 200, 100) with a 16 px caption gives (14, 36, 192, 80).
  const Rect area{Saturate(L{x} + 4), Saturate(L{y} + t), Saturate(L{w} - 8),
                  Saturate(L{h} - 4 - t)};
  const Rect r = PlaceChild(placement, area, childReq_);
  child_->Place(r.x, r.y, r.w, r.h);
}

Size CanvasContainerObject::CalculateSize() {
  // Without a child, the canvas is sized by its control's natural size and the fields. childReq_
  // is cleared so that no stale child request remains.
  if (!child_) {
    const QSize n = widget ? NaturalSize(widget) : QSize(0, 0);
    childReq_ = {};
    return {std::max(width, n.width()), std::max(height, n.height())};
  }
  const Size c = RequestChildPlusMargins();
  return {std::max(width, c.w), std::max(height, c.h)};
}

void CanvasContainerObject::Resize(int x, int y, int w, int h) {
  DialogObject::Resize(x, y, w, h);
  if (!child_) return;
  // The child is placed in the canvas control's own coordinates, starting from its origin.
  const Rect r = PlaceChild(placement, {0, 0, w, h}, childReq_);
  child_->Place(r.x, r.y, r.w, r.h);
}

TabObject::TabObject(RuntimeState& rt, PanelControl* panel, int index)
    : SingleChildObject(rt, Kind::Tab, false), panel_(panel), index_(index) {}

Size TabObject::CalculateSize() {
  const Size c = RequestChildPlusMargins();
  return {std::max(width, c.w), std::max(height, c.h)};
}

void TabObject::Resize(int, int, int w, int h) {
  if (!child_) return;
  // The child is placed relative to the page, whatever position the tab receives.
  const Rect r = PlaceChild(placement, {0, 0, w, h}, childReq_);
  child_->Place(r.x, r.y, r.w, r.h);
}

void TabObject::RefreshText() {
  // A tab has no control of its own to label: its text becomes the title of page index_ in the
  // panel.
  if (hasText && panel_) panel_->SetPageTitle(index_, text);
  if (child_) child_->RefreshText();
}

Size ScrollAreaObject::CalculateSize() {
  // The margins are not added here; ScrollAreaRequest gets the placement and the child request
  // separately.
  childReq_ = child_ ? child_->Request() : Size{};
  return ScrollAreaRequest(params.mode, placement, childReq_, width, height);
}

void ScrollAreaObject::Resize(int x, int y, int w, int h) {
  DialogObject::Resize(x, y, w, h);
  // The inner size is computed before the child and widget check, so it runs even when nothing
  // further is done.
  const ScrollInner in =
      ScrollAreaInner(params.mode, placement, childReq_, params.innerW, params.innerH, w, h);
  if (!child_ || !widget) return;
  const Rect r = PlaceChild(placement, {0, 0, in.iw, in.ih}, childReq_);
  QWidget* inner = bxw::ScrollAreaInner(area);
  QSize size = inner->size();
  // Only an axis whose inner size is -1 follows the child. It becomes the child's rectangle plus
  // margins, bounded to what Qt accepts. An axis with a set inner size keeps the inner widget's
  // current size.
  if (params.innerW == -1) size.setWidth(BoundedSide(L{r.w} + placement.left + placement.right));
  if (params.innerH == -1) size.setHeight(BoundedSide(L{r.h} + placement.top + placement.bottom));
  inner->resize(size);
  // The scroll area settles to the new inner size before the child is placed inside it.
  SettleScrollArea(area);
  child_->Place(r.x, r.y, r.w, r.h);
}

// ---- splitter ----

SplitterObject::SplitterObject(RuntimeState& rt) : DialogObject(rt, Kind::Splitter) {}

SplitterObject::~SplitterObject() {
  // Both children are freed before the panes leave the splitter map.
  children_[0].reset();
  children_[1].reset();
  for (int i = 0; i < 2; ++i)
    if (paneKeys[i]) rt_.UnbindPane(paneKeys[i], panes[i]);
}

Size SplitterObject::CalculateSize() {
  for (int i = 0; i < 2; ++i) {
    lastChildReq_[i] = children_[i] ? children_[i]->Request() : Size{};
    // With autoMin set on a pane that has a child and a widget, the pane's minimum follows the
    // child request: its width for a vertical splitter, its height otherwise.
    if (children_[i] && autoMin[i] && widget)
      SetSplitterMinimum(splitter, i, vertical ? lastChildReq_[i].w : lastChildReq_[i].h);
  }
  return SplitterRequest(vertical, flags & flag::SplitterSeparator, lastChildReq_[0],
                         lastChildReq_[1], width, height);
}

void SplitterObject::Resize(int x, int y, int w, int h) {
  DialogObject::Resize(x, y, w, h);
  if (!widget) return;
  // A hidden splitter gets no resize events: lay the panes out and relay them here.
  LayoutSplitterPanes(splitter);
  // Both panes are handed to PaneResized, just as their own size-change events would be.
  PaneResized(panes[0]);
  PaneResized(panes[1]);
}

void SplitterObject::PaneResized(QWidget* pane) {
  // Anything other than one of the two panes is ignored, and so is an empty child slot.
  const int i = pane == panes[0].data() ? 0 : pane == panes[1].data() ? 1 : -1;
  if (i < 0 || !pane || !children_[i]) return;
  int w = pane->width(), h = pane->height();
  // Across the split a pane is as long as the splitter, which may be longer than the control Qt
  // got (cut to the largest side). Along the split, Qt's splitter shares its own length out.
  if (lastRect && widget) {
    // For example, if the control's height equals kMaxControlSide while lastRect asks for more
    // than the pane got, the pane's height becomes lastRect->h.
    if (vertical && widget->height() == kMaxControlSide && lastRect->h > h) h = lastRect->h;
    if (!vertical && widget->width() == kMaxControlSide && lastRect->w > w) w = lastRect->w;
  }
  children_[i]->Place(0, 0, w, h);
}

void SplitterObject::AddChild(std::unique_ptr<DialogObject> child, const XmlNode&) {
  child->parent = this;
  if (count_ >= 2) {
    // Two panes, two children: a third has nowhere to go.
    rt_.Error(QStringLiteral("<splitter> node can only have two children."));
    unattached_.push_back(std::move(child));
    return;
  }
  // Slots fill in order: 0, then 1. The current list is closed for each accepted child. Only after
  // the first is pane 1's list opened, so the next child created goes into pane 1.
  const int i = count_++;
  rt_.CloseList();
  if (count_ < 2) rt_.OpenList(panes[1]);
  children_[i] = std::move(child);
}

// Empty slots are skipped. Pane 0's child is searched before pane 1's.
DialogObject* SplitterObject::FindByName(const QString& n) {
  if (DialogObject* self = DialogObject::FindByName(n)) return self;
  for (auto& c : children_)
    if (c)
      if (DialogObject* hit = c->FindByName(n)) return hit;
  return nullptr;
}

void SplitterObject::FinishChildren() {
  rt_.CreatePendingOptions(*this);
  // With fewer than two children a pane's list is still open: close it, so that the
  // splitter's following siblings are not created inside the pane.
  if (count_ < 2) rt_.CloseList();
}

// A splitter has no text of its own; only its children are refreshed.
void SplitterObject::RefreshText() {
  for (auto& c : children_)
    if (c) c->RefreshText();
}

}  // namespace bxw::dialog
