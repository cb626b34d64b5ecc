// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/runtime_state.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <algorithm>

#include "platform/value_forms.h"
#include "platform/widgets/control_factory.h"
#include "platform/xml_document.h"

namespace bxw::dialog {

namespace {

// Case-insensitive comparison against a Latin-1 literal, so attribute names and values such as
// "yes" or "#PB_Any" match in any letter case.
bool Is(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

using namespace event_code;

// Mouse and focus events of one bound control, relayed to its procedure. Lives as a child of
// the watched widget, so it goes away with it.
class EventRelay : public QObject {
public:
  // Parented to the watched widget and installed as its event filter. A type of -1 relays every
  // event type. The three flags choose which events go through: mouse events, left clicks taken
  // from button releases, and focus changes.
  EventRelay(QWidget* watched, int type, SymbolRegistry::Procedure proc, int control, bool mouse,
             bool leftClicks, bool focus)
      : QObject(watched),
        type_(type),
        proc_(std::move(proc)),
        control_(control),
        mouse_(mouse),
        leftClicks_(leftClicks),
        focus_(focus) {
    // The object name is how Teardown and DropUntaken find the relays with findChildren and delete
    // them before any widget is destroyed.
    setObjectName(QLatin1String(kName));
    watched->installEventFilter(this);
  }
  // Teardown removes relays by this name before the widgets go: deleting widgets moves focus,
  // and no procedure may run for a dialog that is being destroyed.
  static constexpr const char* kName = "bxw_event_relay";
  // Never consumes an event: it always returns false, so the widget still handles everything it
  // would without the relay.
  bool eventFilter(QObject*, QEvent* e) override {
    int t = -1;
    const bool isFocus = e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut;
    // Focus events pass only when focus_ is set; every other event, including ones that map to no
    // code, passes only when mouse_ is set.
    if (isFocus ? !focus_ : !mouse_) return false;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
        // Right clicks are reported on press, left clicks on release.
        if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) t = kRightClick;
        break;
      case QEvent::MouseButtonRelease:
        // Left clicks come from releases only when leftClicks_ is set. ConnectEvent clears it for
        // buttons, whose clicked signal already reports left clicks, so no click is reported
        // twice.
        if (leftClicks_ && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
          t = kLeftClick;
        break;
      case QEvent::MouseButtonDblClick:
        // A double click with any button other than the right one counts as a left double click.
        t = static_cast<QMouseEvent*>(e)->button() == Qt::RightButton ? kRightDoubleClick
                                                                      : kLeftDoubleClick;
        break;
      case QEvent::FocusIn:
        t = kFocus;
        break;
      case QEvent::FocusOut:
        t = kLostFocus;
        break;
      default:
        break;
    }
    // -1 means the event matched no code. The procedure gets the control number and the event
    // code.
    if (t != -1 && (type_ == -1 || type_ == t)) proc_(control_, t);
    return false;
  }

private:
  int type_;
  SymbolRegistry::Procedure proc_;
  int control_;
  bool mouse_;
  bool leftClicks_;
  bool focus_;
};

// Delivers the control's signals and events that correspond to an event type to a bound
// procedure. Drag starts are not relayed.
void ConnectEvent(QWidget* w, int control, int type, const SymbolRegistry::Procedure& proc) {
  // A bound type of -1 accepts every event code.
  auto wants = [type](int t) { return type == -1 || type == t; };
  // The procedure is copied into the lambda, so the connections keep it alive after this call
  // returns.
  auto fire = [proc, control](int t) { proc(control, t); };
  auto* button = qobject_cast<QAbstractButton*>(w);
  auto* view = qobject_cast<QAbstractItemView*>(w);
  if (button && wants(kLeftClick))
    QObject::connect(button, &QAbstractButton::clicked, button, [fire] { fire(kLeftClick); });
  // The first matching class wins, and only one change signal is connected per control. Item views
  // are tried last, and only when they already have a selection model at binding time.
  if (wants(kChange)) {
    auto change = [fire] { fire(kChange); };
    // textEdited is emitted for user edits only, so setting the text from code does not fire the
    // change event.
    if (auto* e = qobject_cast<QLineEdit*>(w))
      QObject::connect(e, &QLineEdit::textEdited, e, change);
    else if (auto* c = qobject_cast<QComboBox*>(w))
      QObject::connect(c, &QComboBox::currentIndexChanged, c, change);
    else if (auto* s = qobject_cast<QSpinBox*>(w))
      QObject::connect(s, &QSpinBox::valueChanged, s, change);
    else if (auto* d = qobject_cast<QDateTimeEdit*>(w))
      QObject::connect(d, &QDateTimeEdit::dateTimeChanged, d, change);
    else if (auto* p = dynamic_cast<PanelControl*>(w))
      QObject::connect(p->TabBar(), &QTabBar::currentChanged, p, change);
    else if (view && view->selectionModel())
      QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view, change);
  }
  // Item clicks come through the view's clicked signal. The viewport relay below is built with
  // leftClicks false, so releases there do not report a second left click.
  if (view && wants(kLeftClick))
    QObject::connect(view, &QAbstractItemView::clicked, view, [fire] { fire(kLeftClick); });
  if (view) {
    // Mouse events of item views arrive at their viewport, focus at the view itself.
    new EventRelay(view->viewport(), type, proc, control, true, false, false);
    new EventRelay(view, type, proc, control, false, false, true);
  } else {
    // Any other widget gets one relay for both mouse and focus events; it takes left clicks from
    // releases only when the widget is not a button.
    new EventRelay(w, type, proc, control, true, !button, true);
  }
}

// The element as the control sees it: its name and every attribute, in order.
QString ElementText(const XmlNode& element) {
  // The size is worked out in advance: the name, plus per attribute two separator characters and
  // its name and value. For <button text="OK"> that is 6 + 2 + 4 + 2 = 14 units.
  qsizetype size = element.Name().size();
  for (const XmlAttribute& a : element.Attributes()) size += 2 + a.name.size() + a.value.size();
  QString text;
  text.reserve(size);
  text += element.Name();
  // Each attribute is written as one separator, its name, a second separator and its value, so two
  // elements differing only in attribute order give different texts.
  for (const XmlAttribute& a : element.Attributes()) {
    text += QChar(0x1f);
    text += a.name;
    text += QChar(0x1e);
    text += a.value;
  }
  return text;
}

// FNV-1a over the text's UTF-16 units: cheaper than Qt's seeded string hash for these texts.
size_t TextHash(const QString& text) {
  uint64_t h = 14695981039346656037ull;
  for (const QChar c : text) {
    h ^= c.unicode();
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h);
}

// A control bound to procedures carries its number in its connections: it is never taken over.
bool BindsEvents(const XmlNode& element) {
  // Any attribute that FindEvent recognizes as an event counts, even one whose procedure lookup
  // later fails. TakeOver then refuses the element, so its control is always created anew.
  EventInfo info;
  for (const XmlAttribute& a : element.Attributes())
    if (FindEvent(a.name, &info)) return true;
  return false;
}

}  // namespace

// Resizes of bound windows and splitter panes go to OnResized; the event itself is never consumed.
bool RuntimeEventFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) rt_.OnResized(watched);
  return false;
}

// The filter keeps a reference to this state, so it must not outlive it.
RuntimeState::RuntimeState() : filter_(*this) {}

// Each dialog is torn down before the map is cleared, so its numbers leave the tables and its
// relays go before its widgets are deleted.
RuntimeState::~RuntimeState() {
  for (auto& [number, dialog] : dialogs) Teardown(*dialog);
  dialogs.clear();
}

// Only the first error of an opening is kept; errors raised while nothing is opening are ignored.
// Cutting to 511 bytes leaves one byte of the 512-byte buffer free.
void RuntimeState::Error(const QString& message) {
  if (!opening_ || opening_->hasError) return;
  opening_->hasError = true;
  // Messages are 8-bit texts formatted into a 512-byte buffer.
  opening_->error = message.toLatin1().left(511);
}

// ---- controls ----

void RuntimeState::RegisterControl(DialogObject& object, QWidget* control) {
  // A control taken over keeps the number it had (object.control was set to it).
  int number = object.requestedId;
  // An explicit id wins, then a number carried over by TakeOver, then the next free counter value.
  // With requestedId -1, control -1 and nextGadget 5, the control gets 5 and nextGadget becomes 6.
  if (number < 0) number = object.control >= 0 ? object.control : nextGadget++;
  if (auto it = gadgets.find(number); it == gadgets.end() || it->second != control)
    gadgets[number] = control;
  object.control = number;
  object.widget = control;
  ForgetPolishRequests(control);
  // The number is recorded in the opening dialog's list, which Teardown and DropUntaken use to
  // release it from gadgets.
  if (opening_) opening_->controls.push_back(number);
  // Any control other than a radio button ends the current run, so option buttons separated by
  // another control land in different exclusive groups.
  if (!qobject_cast<QRadioButton*>(control)) BreakOptionRun();
}

// Consecutive option buttons with the same parent widget share one exclusive group. A new group
// starts when no run is open or the parent differs. The group is a child of the list widget and is
// recorded in the dialog, so Update can delete it.
void RuntimeState::JoinOptionRun(QWidget* option) {
  auto* button = qobject_cast<QAbstractButton*>(option);
  if (!button) return;
  QWidget* list = option->parentWidget();
  if (!optionGroup_ || optionList_ != list) {
    optionGroup_ = new QButtonGroup(list);
    optionGroup_->setExclusive(true);
    optionList_ = list;
    if (opening_) opening_->optionGroups.emplace_back(optionGroup_);
  }
  optionGroup_->addButton(button);
}

// ---- attribute evaluation ----

void RuntimeState::EvaluateCommon(DialogObject& o, const XmlNode& element) {
  // Names are matched case-insensitively and other attributes are ignored here. When an attribute
  // repeats, the last id, name, text or size wins, while flags accumulate by OR.
  o.elementName = element.Name();
  for (const XmlAttribute& a : element.Attributes()) {
    const QString& v = a.value;
    if (Is(a.name, "id")) {
      // -1 leaves the number to RegisterControl, which takes it from TakeOver or the counter.
      if (Is(v, "#PB_Any")) {
        o.requestedId = -1;
        continue;
      }
      // The error is recorded but evaluation goes on; with an empty value the id falls through to
      // the integer parse below.
      if (v.isEmpty())
        Error(QStringLiteral("<%1> '%2' can't have empty value.").arg(element.Name(), a.name));
      // An id starting with '#' must be a runtime symbol. On failure requestedId keeps its earlier
      // value.
      if (v.startsWith(QLatin1Char('#'))) {
        if (auto r = symbols.Value(v))
          o.requestedId = *r;
        else
          Error(QStringLiteral("'%1' constant is not found or not declared as runtime.").arg(v));
      } else {
        // A bare id is first looked up as a symbol and otherwise read as integer text.
        o.requestedId = symbols.Value(v).value_or(IntegerText(v));
      }
    } else if (Is(a.name, "name")) {
      o.hasName = true;
      o.name = v;
    } else if (Is(a.name, "text")) {
      o.hasText = true;
      o.text = v;
    } else if (Is(a.name, "width") || Is(a.name, "height")) {
      if (v.isEmpty())
        Error(QStringLiteral("<%1> '%2' can't have empty value.").arg(element.Name(), a.name));
      const int n = symbols.Value(v).value_or(IntegerText(v));
      (Is(a.name, "width") ? o.width : o.height) = n;
    } else if (Is(a.name, "folded")) {
      // Only "yes" sets folded; no other value clears it.
      if (Is(v, "yes")) o.folded = true;
    } else if (Is(a.name, "flags")) {
      // Each unsupported flag is reported through the callback, and the supported ones are OR'ed
      // into the flags already collected.
      o.flags |= EvaluateFlags(o.kind, v, symbols, [&](const QString& flagName) {
        Error(QStringLiteral("'#%1' flag is not supported for the following gadget: %2")
                  .arg(flagName, element.Name()));
      });
    }
  }
}

// The margin is the kind's default passed to ParsePlacement: 5 for frames, 8 for windows, 10 for
// the other placed kinds here.
void RuntimeState::EvaluatePlacement(SingleChildObject& o, const XmlNode& element, int margin) {
  EvaluateCommon(o, element);
  o.placement = ParsePlacement(element, margin);
}

// Needs a known control number: -1 means none was assigned yet, as for a deferred option without
// an id. Each event attribute is checked for capability, then for a runtime procedure. Each
// failure records an error and moves to the next attribute.
void RuntimeState::BindEvents(DialogObject& o, const XmlNode& element, uint32_t capabilities) {
  if (o.control == -1) return;
  for (const XmlAttribute& a : element.Attributes()) {
    EventInfo info;
    if (!FindEvent(a.name, &info)) continue;
    if (info.capability && !(capabilities & info.capability)) {
      Error(QStringLiteral("'%1' is not supported for the following gadget: %2")
                .arg(a.name, element.Name()));
      continue;
    }
    SymbolRegistry::Procedure proc = symbols.Lookup(a.value);
    if (!proc) {
      Error(QStringLiteral("'%1' is not a runtime procedure.").arg(a.value));
      continue;
    }
    // Without a widget the checks still run but nothing is connected.
    if (o.widget) ConnectEvent(o.widget, o.control, info.eventType, proc);
  }
}

// Only attributes whose value is "yes" take effect; disabled and invisible are applied to the
// control itself. Walk calls this after the object has been added to its parent.
void RuntimeState::ApplyState(DialogObject& o, const XmlNode& element) {
  if (!o.widget) return;
  for (const XmlAttribute& a : element.Attributes()) {
    if (!Is(a.value, "yes")) continue;
    if (Is(a.name, "disabled"))
      o.widget->setEnabled(false);
    else if (Is(a.name, "invisible"))
      o.widget->hide();
  }
}

// Groups are created in order of first appearance, each group's buttons in document order and as a
// run of its own. Pending groups 1, 2, 1 create items 0 and 2 on the first pass and item 1 on the
// second.
void RuntimeState::CreatePendingOptions(DialogObject& parent) {
  // The list is moved out and then cleared, because a moved-from vector is left in an unspecified
  // state.
  std::vector<PendingOption> pending = std::move(parent.pendingOptions);
  parent.pendingOptions.clear();
  size_t done = 0;
  std::vector<bool> created(pending.size(), false);
  // The loop ends once every entry is created; while any remains uncreated, first stays within
  // range.
  for (size_t first = 0; done < pending.size(); ++first) {
    if (created[first]) continue;
    const int group = pending[first].group;
    // A new run of option buttons starts here, whatever was created before.
    BreakOptionRun();
    for (size_t i = first; i < pending.size(); ++i) {
      if (created[i] || pending[i].group != group) continue;
      DialogObject& o = *pending[i].object;
      ControlParams params;
      params.text = o.text;
      // Every button goes into the list that is current at this point.
      QWidget* w = CreateLeafControl(Kind::Option, CurrentList(), params);
      RegisterControl(o, w);
      JoinOptionRun(w);
      ApplyState(o, *pending[i].element);
      created[i] = true;
      ++done;
    }
  }
}

// ---- object creation ----

std::unique_ptr<DialogObject> RuntimeState::CreateObject(Kind kind, const XmlNode& element,
                                                         DialogObject* parent) {
  // Read before creation, because containers open a list of their own while being created.
  QWidget* list = CurrentList();
  switch (kind) {
    case Kind::HBox:
    case Kind::VBox:
      return CreateBox(kind, element);
    case Kind::MultiBox:
      return CreateMultiBox(element);
    case Kind::SingleBox:
      return CreateSingleBox(element);
    case Kind::GridBox:
      return CreateGrid(element);
    case Kind::Empty:
      return CreateEmpty(element);
    case Kind::Container:
      return CreateContainer(element, list);
    case Kind::Frame:
      return CreateFrame(element, list);
    case Kind::Canvas:
      return CreateCanvas(element, list);
    case Kind::Panel:
      return CreatePanel(element, list);
    case Kind::Tab:
      return CreateTab(element);
    case Kind::ScrollArea:
      return CreateScrollArea(element, list);
    case Kind::Splitter:
      return CreateSplitter(element, list);
    case Kind::Option:
      return CreateOption(element, parent, list);
    case Kind::Window:
    // Neither produces an object; Walk skips these kinds before getting here.
    case Kind::None:
      return nullptr;
    default:
      return CreateLeaf(kind, element, list);
  }
}

std::unique_ptr<DialogObject> RuntimeState::CreateBox(Kind kind, const XmlNode& element) {
  // Boxes create no control: they only get evaluated attributes and box parameters.
  auto box = std::make_unique<BoxObject>(*this, kind);
  EvaluateCommon(*box, element);
  box->params = ParseBoxParams(element);
  return box;
}

std::unique_ptr<DialogObject> RuntimeState::CreateMultiBox(const XmlNode& element) {
  auto box = std::make_unique<MultiBoxObject>(*this, Kind::MultiBox);
  EvaluateCommon(*box, element);
  return box;
}

std::unique_ptr<DialogObject> RuntimeState::CreateSingleBox(const XmlNode& element) {
  auto box = std::make_unique<SingleBoxObject>(*this);
  EvaluatePlacement(*box, element, 10);
  return box;
}

std::unique_ptr<DialogObject> RuntimeState::CreateGrid(const XmlNode& element) {
  // Cells are located by dividing by the column count: fewer than one column is taken as one
  // (GridObject clamps).
  auto grid = std::make_unique<GridObject>(*this, ParseGridParams(element));
  EvaluateCommon(*grid, element);
  return grid;
}

std::unique_ptr<DialogObject> RuntimeState::CreateEmpty(const XmlNode& element) {
  auto o = std::make_unique<DialogObject>(*this, Kind::Empty);
  EvaluateCommon(*o, element);
  return o;
}

// During an update a control made from an identical element is reused; otherwise a new one is
// created. Opening its list makes the children's controls go inside it.
std::unique_ptr<DialogObject> RuntimeState::CreateContainer(const XmlNode& element, QWidget* list) {
  auto o = std::make_unique<ContainerObject>(*this);
  EvaluatePlacement(*o, element, 10);
  QWidget* w = TakeOver(*o, element, list);
  if (!w) w = CreateContainerControl(list, o->flags);
  RegisterControl(*o, w);
  OpenList(w);
  return o;
}

std::unique_ptr<DialogObject> RuntimeState::CreateFrame(const XmlNode& element, QWidget* list) {
  auto o = std::make_unique<FrameObject>(*this);
  EvaluatePlacement(*o, element, 5);
  QWidget* w = TakeOver(*o, element, list);
  // A frame opens no list, so its children are created in the enclosing list.
  RegisterControl(*o, w ? w : CreateFrameControl(list, o->text, o->flags));
  return o;
}

std::unique_ptr<DialogObject> RuntimeState::CreateCanvas(const XmlNode& element, QWidget* list) {
  // The container flag decides the family; the evaluation proper (with its messages) follows in
  // the object's own attribute pass.
  if (IsCanvasContainer(element, symbols)) {
    // Only the container form opens a list for children; neither form is ever taken over.
    auto o = std::make_unique<CanvasContainerObject>(*this);
    EvaluatePlacement(*o, element, 10);
    RegisterControl(*o, CreateCanvasControl(list, o->flags));
    BindEvents(*o, element, EventCapabilities(Kind::Canvas));
    OpenList(o->widget);
    return o;
  }
  auto o = std::make_unique<NaturalLeaf>(*this, Kind::Canvas);
  EvaluateCommon(*o, element);
  RegisterControl(*o, CreateCanvasControl(list, o->flags));
  BindEvents(*o, element, EventCapabilities(Kind::Canvas));
  return o;
}

std::unique_ptr<DialogObject> RuntimeState::CreatePanel(const XmlNode& element, QWidget* list) {
  if (static_cast<int>(panelStack.size()) >= kPanelStackSize) {
    // The PanelStack holds 32 open panels; deeper nesting is refused.
    Error(QStringLiteral("<panel> nodes can only be nested 32 deep."));
    return nullptr;
  }
  auto* control = new PanelControl(list);
  auto o = std::make_unique<PanelObject>(*this, control, true);
  EvaluateCommon(*o, element);
  RegisterControl(*o, control);
  BindEvents(*o, element, EventCapabilities(Kind::Panel));
  // A failed object is dropped by the walk: it must leave no entry behind.
  if (HasError()) return o;
  // Each entry pairs the panel with the index its next tab will take, starting at 0.
  panelStack.push_back({o.get(), 0});
  OpenList(control);
  return o;
}

// Tabs attach to the innermost open panel and take its next page index.
std::unique_ptr<DialogObject> RuntimeState::CreateTab(const XmlNode& element) {
  if (panelStack.empty()) {
    Error(QStringLiteral("<tab> node requiers a parent <panel> node."));
    return nullptr;
  }
  PanelEntry& top = panelStack.back();
  PanelControl* panel = top.panel->Control();
  auto o = std::make_unique<TabObject>(*this, panel, top.nextTab);
  EvaluatePlacement(*o, element, 10);
  QWidget* page = panel->AddPage(top.nextTab, o->text);
  ForgetPolishRequests(page);
  o->list = page;  // the tab is laid out in its page's coordinates
  ++top.nextTab;
  // The page becomes the current list through ReplaceList rather than OpenList.
  ReplaceList(page);
  // Option buttons on a new page start a new run.
  BreakOptionRun();
  return o;
}

std::unique_ptr<DialogObject> RuntimeState::CreateScrollArea(const XmlNode& element,
                                                             QWidget* list) {
  // Children are created in the scroll area's inner widget, not in the area itself.
  auto o = std::make_unique<ScrollAreaObject>(*this);
  EvaluatePlacement(*o, element, 10);
  o->params = ParseScrollAreaParams(element);
  const ScrollAreaParams& p = o->params;
  o->area = CreateScrollAreaControl(list, p.innerW, p.innerH, p.step, o->flags);
  RegisterControl(*o, o->area);
  OpenList(bxw::ScrollAreaInner(o->area));
  return o;
}

std::unique_ptr<DialogObject> RuntimeState::CreateSplitter(const XmlNode& element, QWidget* list) {
  auto o = std::make_unique<SplitterObject>(*this);
  EvaluateCommon(*o, element);
  // A splitter is never taken over; its two panes come back from CreateSplitterControl.
  o->vertical = o->flags & flag::SplitterVertical;
  QWidget* panes[2];
  o->splitter = CreateSplitterControl(list, o->vertical, o->flags & flag::SplitterSeparator,
                                      &panes[0], &panes[1]);
  o->panes[0] = panes[0];
  o->panes[1] = panes[1];
  RegisterControl(*o, o->splitter);
  const SplitterParams p = ParseSplitterParams(element);
  for (int pane = 0; pane < 2; ++pane) o->autoMin[pane] = p.autoMin[pane];
  for (const SplitterParams::Minimum& m : p.minimums)
    SetSplitterMinimum(o->splitter, m.pane, m.size);
  // Only the first pane is opened as a list here.
  OpenList(o->panes[0]);
  // Both panes are watched, so their resizes reach PaneResized through OnResized.
  BindPane(o.get(), o->panes[0]);
  BindPane(o.get(), o->panes[1]);
  return o;
}

// Options with a group attribute inside a parent are deferred to CreatePendingOptions. Others are
// created at once and join the current run.
std::unique_ptr<DialogObject> RuntimeState::CreateOption(const XmlNode& element,
                                                         DialogObject* parent, QWidget* list) {
  auto o = std::make_unique<NaturalLeaf>(*this, Kind::Option);
  EvaluateCommon(*o, element);
  const std::optional<int> group = ParseOptionGroup(element, symbols);
  if (group && parent && !HasError()) {
    // Created with the parent's option groups, once all its children exist.
    o->control = o->requestedId;
    parent->pendingOptions.push_back({o.get(), *group, &element});
    // With an id the control number is known already: its event attributes are checked now
    // (the button itself exists only later, so nothing is connected).
    BindEvents(*o, element, EventCapabilities(Kind::Option));
    return o;
  }
  ControlParams params;
  params.text = o->text;
  QWidget* w = CreateLeafControl(Kind::Option, list, params);
  RegisterControl(*o, w);
  JoinOptionRun(w);
  BindEvents(*o, element, EventCapabilities(Kind::Option));
  return o;
}

// The listed kinds become NaturalLeaf, ListView becomes ListViewLeaf, and any other kind a plain
// DialogObject.
std::unique_ptr<DialogObject> RuntimeState::NewLeafObject(Kind kind) {
  switch (kind) {
    case Kind::Button:
    case Kind::CheckBox:
    case Kind::Image:
    case Kind::ComboBox:
    case Kind::Text:
    case Kind::String:
    case Kind::ExplorerCombo:
    case Kind::Shortcut:
    case Kind::ButtonImage:
    case Kind::Calendar:
    case Kind::Date:
    case Kind::Spin:
    case Kind::HyperLink:
    case Kind::IPAddress:
      return std::make_unique<NaturalLeaf>(*this, kind);
    case Kind::ListView:
      return std::make_unique<ListViewLeaf>(*this, kind);
    default:
      return std::make_unique<DialogObject>(*this, kind);
  }
}

// When no control can be made the result is null; Walk then skips the element together with its
// children.
std::unique_ptr<DialogObject> RuntimeState::CreateLeaf(Kind kind, const XmlNode& element,
                                                       QWidget* list) {
  std::unique_ptr<DialogObject> o = NewLeafObject(kind);
  EvaluateCommon(*o, element);
  QWidget* w = TakeOver(*o, element, list);
  if (!w) {
    const ControlParams params = ParseLeafParams(kind, element, symbols, o->text, o->flags);
    w = CreateLeafControl(kind, list, params);
  }
  if (!w) return nullptr;
  RegisterControl(*o, w);
  BindEvents(*o, element, EventCapabilities(kind));
  return o;
}

// The element text and hash are stored on every call that is not refused, even outside an update,
// so the next Update can offer the control.
QWidget* RuntimeState::TakeOver(DialogObject& o, const XmlNode& element, QWidget* list) {
  if (BindsEvents(element)) return nullptr;
  o.madeFrom = ElementText(element);
  o.madeFromHash = TextHash(o.madeFrom);
  if (!updating_) return nullptr;
  // Of equal elements, the first takes the first control.
  auto it = std::lower_bound(offered_.begin(), offered_.end(), std::make_pair(o.madeFromHash, 0));
  for (; it != offered_.end() && it->first == o.madeFromHash; ++it) {
    const size_t at = static_cast<size_t>(it->second);
    const DialogObject* old = offeredFrom_[at];
    QWidget* w = old->widget;
    if (offerTaken_[at] || !w || old->madeFrom != o.madeFrom) continue;
    // Each old control is taken once. Of two identical <button text="OK"> elements, the first new
    // one takes the first old control and the second takes the second.
    offerTaken_[at] = true;
    // The old number carries over only when neither element has an explicit id; otherwise
    // RegisterControl uses requestedId.
    if (o.requestedId < 0 && old->requestedId < 0) o.control = old->control;
    // Same element, same control: its natural size is known already.
    o.natural = old->natural;
    o.naturalCarried = old->natural.isValid();
    // A control that lands in another gadget list moves there.
    if (w->parentWidget() != list) w->setParent(list);
    taken_.insert(w);
    return w;
  }
  return nullptr;
}

// ---- maps and handlers ----

void RuntimeState::BindWindow(WindowObject* object, QWidget* window) {
  // The window widget is the map key, and the filter makes its resizes lay the window out again.
  windowMap[window] = object;
  object->mapKey = window;
  window->installEventFilter(&filter_);
}

// Key and widget are passed apart because the widget may already be gone.
void RuntimeState::UnbindWindow(QObject* key, QWidget* window) {
  windowMap.erase(key);
  if (window) window->removeEventFilter(&filter_);
}

void RuntimeState::BindPane(SplitterObject* splitter, QWidget* pane) {
  splitterMap[pane] = splitter;
  // The key goes in slot 0 for the first pane and slot 1 otherwise.
  splitter->paneKeys[pane == splitter->panes[0].data() ? 0 : 1] = pane;
  pane->installEventFilter(&filter_);
}

void RuntimeState::UnbindPane(QObject* key, QWidget* pane) {
  splitterMap.erase(key);
  if (pane) pane->removeEventFilter(&filter_);
}

// layoutGuard_ is raised while this state resizes or places controls itself, so those resizes
// cause no second layout.
void RuntimeState::OnResized(QObject* watched) {
  if (layoutGuard_) return;
  ++layoutPass_;  // natural sizes are measured again
  if (auto it = windowMap.find(watched); it != windowMap.end()) {
    auto* w = static_cast<QWidget*>(watched);
    WindowObject* window = it->second;
    int cw = w->width(), ch = w->height();
    if (const auto& laid = window->lastRect) {
      // A side that Qt got cut to the largest side still has its laid-out length.
      if (cw == kMaxControlSide && laid->w > cw) cw = laid->w;
      if (ch == kMaxControlSide && laid->h > ch) ch = laid->h;
      // Showing a window delivers the resize it got while hidden: its layout is done already.
      if (cw == laid->w && ch == laid->h) return;
    }
    ++layoutGuard_;
    window->Place(0, 0, cw, ch);
    --layoutGuard_;
    return;
  }
  // A pane resize goes to its splitter object.
  if (auto it = splitterMap.find(watched); it != splitterMap.end())
    it->second->PaneResized(static_cast<QWidget*>(watched));
}

// ---- opening ----

std::unique_ptr<WindowObject> RuntimeState::NewWindowObject(const XmlNode& element) {
  // A window fills the rectangle it is given, so expanding is switched off. madeFrom lets Update
  // tell whether the window element itself changed.
  auto win = std::make_unique<WindowObject>(*this);
  EvaluatePlacement(*win, element, 8);
  win->placement.expandH = win->placement.expandV = false;
  const WindowBoundsParams bounds = ParseWindowBounds(element);
  win->minW = bounds.minW;
  win->minH = bounds.minH;
  win->maxW = bounds.maxW;
  win->maxH = bounds.maxH;
  win->windowFlags = win->flags;
  win->madeFrom = ElementText(element);
  return win;
}

// Returns 1 on success and 0 on any error. An error while evaluating the window element returns
// before any widget exists; a later one tears the dialog down.
int RuntimeState::Open(Dialog& dialog, const XmlNode* element, int x, int y, int w, int h,
                       QWidget* parentWindow) {
  std::unique_ptr<WindowObject> win = NewWindowObject(*element);
  if (HasError()) return 0;

  QWidget* window = CreateWindowControl(parentWindow, win->text, win->flags);
  const int number = win->requestedId >= 0 ? win->requestedId : nextWindow++;
  windows[number] = window;
  win->windowNumber = number;
  win->windowWidget = window;
  dialog.window = window;
  dialog.windowNumber = number;
  ForgetPolishRequests(window);
  window->move(x, y);
  // A first size only: LayoutWindow below may grow the window to the root's request.
  window->resize(BoundedSide(w), BoundedSide(h));
  WindowObject* root = BuildWindow(dialog, std::move(win), window, *element);
  if (HasError()) {
    Teardown(dialog);
    return 0;
  }

  dialog.openW = w;
  dialog.openH = h;
  LayoutWindow(dialog, w, h);
  const uint32_t f = root->windowFlags;
  // Centering runs after layout, so it uses the final size. With a screen center of (960, 540) and
  // a 400x300 window, the window moves to (760, 390).
  if (f & (flag::WindowScreenCentered | flag::WindowWindowCentered)) {
    QRect area;
    // Window centering needs a parent window; otherwise the window's screen, or the primary
    // screen, is used.
    if ((f & flag::WindowWindowCentered) && parentWindow)
      area = parentWindow->window()->geometry();
    else if (QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
      area = s->availableGeometry();
    if (area.isValid())
      window->move(area.center().x() - window->width() / 2,
                   area.center().y() - window->height() / 2);
  }
  if (!(f & flag::WindowInvisible)) window->show();
  return 1;
}

// The list stack restarts at the window and any option run is ended. Root children are finished
// only when the walk raised no error.
WindowObject* RuntimeState::BuildWindow(Dialog& dialog, std::unique_ptr<WindowObject> win,
                                        QWidget* window, const XmlNode& element) {
  BindWindow(win.get(), window);
  WindowObject* root = win.get();
  dialog.root = std::move(win);
  lists_.clear();
  lists_.emplace_back(window);
  BreakOptionRun();
  Walk(element, *root);
  if (!HasError()) root->FinishChildren();
  return root;
}

// Frames own the objects under construction until they are finished. The loop stops at the first
// error, leaving the unfinished frames to be destroyed with the stack.
void RuntimeState::Walk(const XmlNode& windowElement, WindowObject& window) {
  struct Frame {
    std::unique_ptr<DialogObject> owned;  // null for the window
    DialogObject* self;
    const XmlNode* element;
    const XmlNode* cursor;  // next child node to visit
  };
  // Children are finished before the object joins its parent, and state is applied after that.
  auto finish = [this](std::unique_ptr<DialogObject> object, const XmlNode& element,
                       DialogObject* parent) {
    object->FinishChildren();
    DialogObject* raw = object.get();
    parent->AddChild(std::move(object), element);
    ApplyState(*raw, element);
  };

  // An explicit stack instead of recursion: the file decides how deep it goes.
  std::vector<Frame> stack;
  stack.push_back({nullptr, &window, &windowElement, windowElement.FirstChild()});
  while (!stack.empty() && !HasError()) {
    const XmlNode* node = stack.back().cursor;
    if (!node) {
      // The window's own frame is never finished here; BuildWindow does that.
      if (stack.size() == 1) break;
      Frame done = std::move(stack.back());
      stack.pop_back();
      finish(std::move(done.owned), *done.element, stack.back().self);
      continue;
    }
    stack.back().cursor = node->NextSibling();
    if (!node->IsElement()) continue;
    const Kind kind = KindOfElement(node->Name());
    // Unknown elements are skipped with their subtree; so is a window inside a window.
    if (kind == Kind::None || kind == Kind::Window) continue;
    // Depth is the stack size, so the window's direct children are at depth 1.
    const int depth = static_cast<int>(stack.size());
    if (depth > kMaxNesting) {
      Error(QStringLiteral("Dialog elements can only be nested %1 levels deep.").arg(kMaxNesting));
      continue;
    }
    DialogObject* parent = stack.back().self;
    QWidget* list = CurrentList();
    std::unique_ptr<DialogObject> object = CreateObject(kind, *node, parent);
    // A failed or null object is dropped, and its children are not visited.
    if (!object || HasError()) continue;
    // A tab set its list to its page itself.
    if (kind != Kind::Tab) object->list = list;
    object->depth = depth;
    object->elementName = ElementName(kind);
    // Every created object is recorded, deferred options included, for OfferControls and
    // StackAndShow.
    opening_->created.push_back(object.get());
    if (node->FirstChild()) {
      DialogObject* self = object.get();
      stack.push_back({std::move(object), self, node, node->FirstChild()});
    } else {
      finish(std::move(object), *node, parent);
    }
  }
  // On an error the unfinished objects of the stack are dropped here; the caller tears down
  // the rest.
}

// ---- updating in place ----

int RuntimeState::Update(Dialog& dialog, const XmlNode* element) {
  // Returns 0 without touching the dialog when it cannot be updated in place.
  if (!dialog.root || !dialog.window || !element) return 0;
  // The window itself is made from its element: any change there opens it anew.
  if (ElementText(*element) != dialog.root->madeFrom) return 0;
  QWidget* window = dialog.window;
  std::unique_ptr<WindowObject> win = NewWindowObject(*element);
  win->windowNumber = dialog.windowNumber;
  win->windowWidget = window;

  // Old controls are offered before the old tree is detached, while their objects are still
  // readable.
  OfferControls(dialog);
  // The old objects leave the maps now; their controls stay until the new version has taken
  // what it keeps.
  std::unique_ptr<WindowObject> old = std::move(dialog.root);
  std::vector<DialogObject*> oldCreated = std::move(dialog.created);
  std::vector<int> oldControls = std::move(dialog.controls);
  std::vector<QPointer<QButtonGroup>> oldGroups = std::move(dialog.optionGroups);
  dialog.created.clear();
  dialog.controls.clear();
  dialog.optionGroups.clear();
  old->mapKey = nullptr;
  // The window entry is erased so BuildWindow can bind it to the new root.
  windowMap.erase(window);
  // TakeOver reuses old controls only while this is set.
  updating_ = true;
  BuildWindow(dialog, std::move(win), window, *element);
  updating_ = false;
  offered_.clear();
  offeredFrom_.clear();
  // Runs while the old objects still exist, because it reads them through oldCreated.
  DropUntaken(dialog, oldCreated, oldControls);
  // Option buttons are always made anew, and with them their groups.
  for (const QPointer<QButtonGroup>& g : oldGroups) delete g.data();
  oldCreated.clear();
  // Destroyed only after DropUntaken, since oldCreated points into this tree.
  old.reset();
  if (HasError()) {
    Teardown(dialog);
    return 0;
  }
  StackAndShow(dialog);
  // Controls that were taken over keep their measured natural sizes for this one layout.
  carryNatural_ = true;
  LayoutWindow(dialog, dialog.openW, dialog.openH);
  carryNatural_ = false;
  return 1;
}

// Only objects with a widget and an element text are offered; event-bound elements never got a
// text. Sorting by hash, then index, keeps document order among equal hashes.
void RuntimeState::OfferControls(const Dialog& dialog) {
  offered_.clear();
  offeredFrom_.assign(dialog.created.begin(), dialog.created.end());
  offerTaken_.assign(offeredFrom_.size(), false);
  taken_.clear();
  for (size_t i = 0; i < offeredFrom_.size(); ++i) {
    const DialogObject* o = offeredFrom_[i];
    if (o->widget && !o->madeFrom.isEmpty())
      offered_.emplace_back(o->madeFromHash, static_cast<int>(i));
  }
  std::sort(offered_.begin(), offered_.end());
}

void RuntimeState::DropUntaken(Dialog& dialog, const std::vector<DialogObject*>& oldCreated,
                               const std::vector<int>& oldControls) {
  // Collected as guarded pointers first, because deleting one control deletes the controls inside
  // it.
  std::vector<QPointer<QWidget>> gone;
  for (const DialogObject* o : oldCreated)
    if (o->widget && !taken_.contains(o->widget)) gone.emplace_back(o->widget);
  for (const QPointer<QWidget>& w : gone) {
    if (!w) continue;  // went with a control it was inside
    qDeleteAll(w->findChildren<QObject*>(QLatin1String(EventRelay::kName)));
    // Relays are deleted and signals blocked before deletion, so no procedure runs for controls
    // being removed.
    w->blockSignals(true);
    delete w.data();
  }
  // Numbers the new version did not register again leave the table.
  std::vector<int> kept = dialog.controls;
  std::sort(kept.begin(), kept.end());
  // An old number that was not registered again is erased, unless its entry now points at a widget
  // outside this window.
  for (int number : oldControls) {
    if (std::binary_search(kept.begin(), kept.end(), number)) continue;
    auto it = gadgets.find(number);
    if (it != gadgets.end() &&
        (!it->second || !dialog.window || dialog.window->isAncestorOf(it->second)))
      gadgets.erase(it);
  }
  taken_.clear();
}

// Controls are grouped by parent widget, with the parents in order of first appearance.
void RuntimeState::StackAndShow(const Dialog& dialog) {
  // The controls of each gadget list in creation order, as a window opened anew stacks them.
  QHash<QWidget*, std::vector<QWidget*>> lists;
  std::vector<QWidget*> order;
  for (const DialogObject* o : dialog.created) {
    QWidget* w = o->widget;
    if (!w || !w->parentWidget()) continue;
    auto& in = lists[w->parentWidget()];
    if (in.empty()) order.push_back(w->parentWidget());
    in.push_back(w);
    // A control made (or moved) into a shown list waits for show(); one hidden on purpose stays.
    if (w->isHidden() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
        w->parentWidget()->isVisible())
      w->show();
  }
  for (QWidget* list : order) {
    const std::vector<QWidget*>& want = lists[list];
    QHash<const QObject*, int> at;
    auto index = [&] {
      at.clear();
      const QObjectList& children = list->children();
      for (int i = 0; i < children.size(); ++i) at.insert(children[i], i);
    };
    index();
    // Backwards: everything after the control is in order already when it is looked at.
    for (size_t i = want.size(); i-- > 1;) {
      if (at.value(want[i - 1]) < at.value(want[i])) continue;
      want[i - 1]->stackUnder(want[i]);
      index();
    }
  }
}

// A natural size is cached for one layout pass. During an Update layout, a size carried over from
// a taken control is also reused; measuring again clears the carried mark.
QSize RuntimeState::Natural(DialogObject& o) {
  if (!o.widget) return QSize(0, 0);
  if (o.natural.isValid() && (o.naturalPass == layoutPass_ || (carryNatural_ && o.naturalCarried)))
    return o.natural;
  o.natural = NaturalSize(o.widget);
  o.naturalPass = layoutPass_;
  o.naturalCarried = false;
  return o.natural;
}

// The window is never made smaller than the root's request: w 200 with a requested width of 260
// lays out at 260. The guard keeps this resize from starting a layout in OnResized, and the new
// pass makes natural sizes be measured again.
void RuntimeState::LayoutWindow(Dialog& dialog, int w, int h) {
  if (!dialog.root || !dialog.window) return;
  ++layoutPass_;
  ++layoutGuard_;
  const Size r = dialog.root->Request();
  const int W = std::max(w, r.w), H = std::max(h, r.h);
  // Sized first: the controls are placed against the client area they will have.
  dialog.window->resize(BoundedSide(W), BoundedSide(H));
  dialog.root->Place(0, 0, W, H);
  --layoutGuard_;
}

// Lays out again at the window's current size.
void RuntimeState::Refresh(Dialog& dialog) {
  if (!dialog.root || !dialog.window) return;
  LayoutWindow(dialog, dialog.window->width(), dialog.window->height());
}

// Numbers are released first, and the windows entry only when it still names this window. Relays
// are deleted and signals blocked before the objects and the window go, so no procedure runs
// during destruction.
void RuntimeState::Teardown(Dialog& dialog) {
  for (int number : dialog.controls) {
    // A number taken over by another dialog's control stays with it.
    auto it = gadgets.find(number);
    if (it != gadgets.end() &&
        (!it->second || !dialog.window || dialog.window->isAncestorOf(it->second)))
      gadgets.erase(it);
  }
  if (dialog.windowNumber != -1) {
    auto it = windows.find(dialog.windowNumber);
    if (it != windows.end() && it->second == dialog.window) windows.erase(it);
  }
  dialog.created.clear();
  dialog.controls.clear();
  dialog.optionGroups.clear();
  // The whole panel stack is cleared, not just this dialog's entries.
  panelStack.clear();
  if (dialog.window) {
    qDeleteAll(dialog.window->findChildren<QObject*>(QLatin1String(EventRelay::kName)));
    for (QWidget* w : dialog.window->findChildren<QWidget*>()) w->blockSignals(true);
  }
  // The object tree is destroyed before the window widget is deleted.
  dialog.root.reset();
  delete dialog.window.data();
  dialog.window = nullptr;
  dialog.windowNumber = -1;
}

}  // namespace bxw::dialog
