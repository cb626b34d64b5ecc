// SPDX-License-Identifier: GPL-3.0-or-later
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileSystemModel>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include "platform/widgets/control_factory.h"
#include "platform/widgets/qt_values.h"

namespace bxw {

namespace {

// Flag values of the kinds whose look depends on them.
constexpr uint32_t kButtonRight = 0x200, kButtonLeft = 0x100, kButtonDefault = 0x1,
                   kButtonToggle = 0x1003;
// Values with several bits (this one, the editable combo and the toggle button) are tested as
// whole masks, so every bit must be set: 0x4 alone does not make a check box three-state.
constexpr uint32_t kCheckBoxThreeState = 0x5;
constexpr uint32_t kComboEditable = 0x42;
constexpr uint32_t kEditorReadOnly = 0x800, kEditorWordWrap = 0x10000000;
constexpr uint32_t kTextCenter = 0x1, kTextRight = 0x2, kTextBorder = 0x20000;
constexpr uint32_t kStringPassword = 0x20, kStringReadOnly = 0x800, kStringNumeric = 0x2000,
                   kStringBorderLess = 0x20000;
// Each kind reads the flag word by its own table, so one bit can mean different things, as 0x800
// does here and for the editor and string kinds.
constexpr uint32_t kListViewMulti = 0x800;
constexpr uint32_t kListIconMulti = 0x4, kListIconGrid = 0x10000, kListIconFullRow = 0x40000000;
constexpr uint32_t kTreeNoButtons = 0x1;
constexpr uint32_t kProgressVertical = 0x4;
constexpr uint32_t kScrollBarVertical = 0x1;
constexpr uint32_t kTrackBarTicks = 0x1, kTrackBarVertical = 0x2;
constexpr uint32_t kSpinReadOnly = 0x1;
constexpr uint32_t kHyperLinkUnderline = 0x1;
constexpr uint32_t kImageBorder = 0x200, kImageRaised = 0x1;
constexpr uint32_t kCanvasBorder = 0x1;
constexpr uint32_t kContainerFlat = 0x1, kContainerRaised = 0x2, kContainerSingle = 0x4,
                   kContainerDouble = 0x8;
constexpr uint32_t kScrollAreaBorderLess = 0x8;
constexpr uint32_t kWindowTool = 0x4, kWindowBorderLess = 0x80000000;

// A drawing surface: white, optionally framed.
class CanvasControl : public QWidget {
public:
  CanvasControl(QWidget* parent, bool border) : QWidget(parent), border_(border) {
    // paintEvent fills every pixel, so Qt need not erase the background before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  // A zero hint gives the canvas no natural size; its size comes only from the geometry it is
  // placed with.
  QSize sizeHint() const override { return {0, 0}; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (border_) {
      painter.setPen(palette().color(QPalette::Mid));
      // Shrinking by one pixel keeps the right and bottom lines of the one-pixel pen inside the
      // widget.
      painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
  }

private:
  bool border_;
};

// Date masks of the dialog format (%yyyy, %mm, %dd, %hh, %ii, %ss) into Qt's display format.
QString DateFormatFromMask(const QString& mask) {
  // An empty mask shows the date as year, month and day.
  if (mask.isEmpty()) return QStringLiteral("yyyy-MM-dd");
  QString out;
  for (int i = 0; i < mask.size(); ++i) {
    const QStringView rest = QStringView(mask).mid(i);
    // On a case-insensitive match the key's Qt form is appended and i skips the rest of the key;
    // the loop's own increment supplies the last step.
    auto take = [&](const char* key, const char* fmt) {
      if (!rest.startsWith(QLatin1String(key), Qt::CaseInsensitive)) return false;
      out += QLatin1String(fmt);
      i += static_cast<int>(qstrlen(key)) - 1;
      return true;
    };
    // Longer keys must come first: tried before %yyyy, %yy would turn "%yyyy" into "yy" followed
    // by two literal letters. Traced, "%dd.%mm.%yyyy %hh:%ii" becomes "dd.MM.yyyy HH:mm".
    if (take("%yyyy", "yyyy") || take("%yy", "yy") || take("%mm", "MM") || take("%dd", "dd") ||
        take("%hh", "HH") || take("%ii", "mm") || take("%ss", "ss"))
      continue;
    const QChar c = mask[i];
    // Any other letter is quoted so Qt prints it instead of reading it as a format code ("T"
    // becomes "'T'"); other characters, an unmatched '%' among them, are copied as they are.
    if (c.isLetter())
      out += QLatin1Char('\'') + c + QLatin1Char('\'');
    else
      out += c;
  }
  return out;
}

// Qt takes the magnitude of a slider step; that of INT_MIN does not exist.
int SliderStep(int step) {
  // Every other value, negative ones too, passes through unchanged.
  return step == INT_MIN ? INT_MAX : step;
}

// ---- leaf controls, one maker per kind ----

QWidget* NewButton(QWidget* parent, const ControlParams& p) {
  auto* b = new QPushButton(p.text, parent);
  // The toggle mask is tested first because it contains the default bit 0x1; a toggle button is
  // therefore never also made the default button.
  if ((p.flags & kButtonToggle) == kButtonToggle)
    b->setCheckable(true);
  else if (p.flags & kButtonDefault)
    b->setDefault(true);
  // When both alignment bits are set, right wins.
  if (p.flags & (kButtonLeft | kButtonRight))
    b->setStyleSheet(p.flags & kButtonRight ? QStringLiteral("text-align: right")
                                            : QStringLiteral("text-align: left"));
  return b;
}

QWidget* NewCheckBox(QWidget* parent, const ControlParams& p) {
  auto* c = new QCheckBox(p.text, parent);
  if ((p.flags & kCheckBoxThreeState) == kCheckBoxThreeState) c->setTristate(true);
  return c;
}

QWidget* NewImage(QWidget* parent, const ControlParams& p) {
  auto* l = new QLabel(parent);
  // A border takes precedence over the raised look when both bits are set.
  if (p.flags & kImageBorder)
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  else if (p.flags & kImageRaised)
    l->setFrameStyle(QFrame::Panel | QFrame::Raised);
  return l;
}

QWidget* NewOption(QWidget* parent, const ControlParams& p) {
  return new QRadioButton(p.text, parent);
}

QWidget* NewListView(QWidget* parent, const ControlParams& p) {
  auto* l = new QListWidget(parent);
  if (p.flags & kListViewMulti) l->setSelectionMode(QAbstractItemView::MultiSelection);
  return l;
}

QWidget* NewListIcon(QWidget* parent, const ControlParams& p) {
  // A one-column tree without root decoration serves as the list, with the control's text as its
  // header caption.
  auto* t = new QTreeWidget(parent);
  t->setColumnCount(1);
  t->setHeaderLabels({p.text});
  t->setColumnWidth(0, 300);
  t->setRootIsDecorated(false);
  if (p.flags & kListIconMulti) t->setSelectionMode(QAbstractItemView::MultiSelection);
  // Without the full-row bit, clicking selects a single cell rather than the whole row.
  if (!(p.flags & kListIconFullRow)) t->setSelectionBehavior(QAbstractItemView::SelectItems);
  // The grid is drawn as a light border around every item.
  if (p.flags & kListIconGrid)
    t->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
  return t;
}

QWidget* NewTree(QWidget* parent, const ControlParams& p) {
  auto* t = new QTreeWidget(parent);
  t->setHeaderHidden(true);
  if (p.flags & kTreeNoButtons) t->setRootIsDecorated(false);
  return t;
}

QWidget* NewComboBox(QWidget* parent, const ControlParams& p) {
  auto* c = new QComboBox(parent);
  c->setEditable((p.flags & kComboEditable) == kComboEditable);
  return c;
}

QWidget* NewText(QWidget* parent, const ControlParams& p) {
  auto* l = new QLabel(p.text, parent);
  Qt::Alignment a = Qt::AlignTop;
  // Text is always top-aligned; of the horizontal bits, right takes precedence over centre and
  // neither gives left.
  a |= (p.flags & kTextRight)    ? Qt::AlignRight
       : (p.flags & kTextCenter) ? Qt::AlignHCenter
                                 : Qt::AlignLeft;
  l->setAlignment(a);
  if (p.flags & kTextBorder) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return l;
}

QWidget* NewString(QWidget* parent, const ControlParams& p) {
  auto* e = new QLineEdit(p.text, parent);
  if (p.flags & kStringPassword) e->setEchoMode(QLineEdit::Password);
  if (p.flags & kStringReadOnly) e->setReadOnly(true);
  // The numeric form accepts only whole numbers from 0 to INT_MAX; the validator is owned by the
  // edit and deleted with it.
  if (p.flags & kStringNumeric) e->setValidator(new QIntValidator(0, INT_MAX, e));
  if (p.flags & kStringBorderLess) e->setFrame(false);
  return e;
}

QWidget* NewEditor(QWidget* parent, const ControlParams& p) {
  auto* e = new QTextEdit(parent);
  // Any nonzero masked value counts as true.
  e->setReadOnly(p.flags & kEditorReadOnly);
  e->setLineWrapMode((p.flags & kEditorWordWrap) ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  e->setPlainText(p.text);
  return e;
}

QWidget* NewScintilla(QWidget* parent, const ControlParams&) {
  return new QsciScintilla(parent);
}

QWidget* NewScrollBar(QWidget* parent, const ControlParams& p) {
  auto* s = new QScrollBar((p.flags & kScrollBarVertical) ? Qt::Vertical : Qt::Horizontal, parent);
  // The last value a full page can start at; 64 bits, as max and page are the file's.
  const long long last = std::max<long long>(p.min, static_cast<long long>(p.max) - p.page + 1);
  // With min 0, max 100 and page 10 the bar ranges over 0..91. A page larger than the span leaves
  // the range min..min, and a result beyond int is capped at INT_MAX.
  s->setRange(p.min, static_cast<int>(std::min<long long>(last, INT_MAX)));
  s->setPageStep(SliderStep(p.page));
  // The value is applied after the range, so Qt clamps it into that range.
  s->setValue(p.value);
  return s;
}

QWidget* NewProgressBar(QWidget* parent, const ControlParams& p) {
  auto* b = new QProgressBar(parent);
  b->setRange(p.min, p.max);
  b->setValue(p.value);
  // The bar shows no percentage text.
  b->setTextVisible(false);
  if (p.flags & kProgressVertical) b->setOrientation(Qt::Vertical);
  return b;
}

// explorerlist and explorertree: a view over the file system from the text's folder.
QWidget* NewExplorerView(QAbstractItemView* view, bool foldersOnly, const ControlParams& p) {
  // The model is a child of the view and is destroyed with it.
  auto* model = new QFileSystemModel(view);
  // The tree form lists only folders and leaves out the . and .. entries.
  if (foldersOnly) model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  const QString path = p.text.isEmpty() ? QDir::rootPath() : p.text;
  view->setModel(model);
  // setRootPath returns the index of that folder; making it the root index shows the folder's
  // contents.
  view->setRootIndex(model->setRootPath(path));
  if (auto* tree = qobject_cast<QTreeView*>(view)) {
    tree->setHeaderHidden(true);
    // Columns 1 to 3 of the file-system model (size, type and date) are hidden, so only the name
    // column remains.
    for (int c = 1; c < 4; ++c) tree->hideColumn(c);
  }
  return view;
}

QWidget* NewExplorerList(QWidget* parent, const ControlParams& p) {
  return NewExplorerView(new QListView(parent), false, p);
}

QWidget* NewExplorerTree(QWidget* parent, const ControlParams& p) {
  return NewExplorerView(new QTreeView(parent), true, p);
}

QWidget* NewExplorerCombo(QWidget* parent, const ControlParams& p) {
  auto* c = new QComboBox(parent);
  // The combo holds a single entry: the starting folder, or the file-system root when the text is
  // empty.
  c->addItem(p.text.isEmpty() ? QDir::rootPath() : p.text);
  return c;
}

QWidget* NewShortcut(QWidget* parent, const ControlParams&) {
  return new QKeySequenceEdit(parent);
}

QWidget* NewButtonImage(QWidget* parent, const ControlParams& p) {
  auto* b = new QToolButton(parent);
  // The button is checkable only when every bit of the toggle mask is set.
  b->setCheckable((p.flags & kButtonToggle) == kButtonToggle);
  return b;
}

QWidget* NewTrackBar(QWidget* parent, const ControlParams& p) {
  auto* s = new QSlider((p.flags & kTrackBarVertical) ? Qt::Vertical : Qt::Horizontal, parent);
  s->setRange(p.min, p.max);
  s->setValue(p.value);
  if (p.flags & kTrackBarTicks) s->setTickPosition(QSlider::TicksBelow);
  return s;
}

QWidget* NewCanvas(QWidget* parent, const ControlParams& p) {
  return new CanvasControl(parent, p.flags & kCanvasBorder);
}

QWidget* NewCalendar(QWidget* parent, const ControlParams&) {
  return new QCalendarWidget(parent);
}

QWidget* NewDate(QWidget* parent, const ControlParams& p) {
  // The control starts at today's date and displays it in the form converted from the control's
  // text.
  auto* d = new QDateEdit(QDate::currentDate(), parent);
  d->setDisplayFormat(DateFormatFromMask(p.text));
  return d;
}

QWidget* NewSpin(QWidget* parent, const ControlParams& p) {
  auto* s = new QSpinBox(parent);
  // The range is set before the value, so QSpinBox clamps the value into it.
  s->setRange(p.min, p.max);
  s->setValue(p.value);
  s->setReadOnly(p.flags & kSpinReadOnly);
  bool ok = false;
  const int v = p.text.toInt(&ok);
  // Text that parses as an integer overrides the numeric value and is clamped the same way; empty
  // or non-numeric text leaves p.value in place.
  if (ok) s->setValue(v);
  return s;
}

QWidget* NewWeb(QWidget* parent, const ControlParams& p) {
  // No network: the page shows the address it would load.
  auto* b = new QTextBrowser(parent);
  // Clicked links are not followed, and the address is shown as plain text.
  b->setOpenLinks(false);
  b->setPlainText(p.text);
  return b;
}

QWidget* NewHyperLink(QWidget* parent, const ControlParams& p) {
  auto* l = new QLabel(p.text, parent);
  // Only the hover colour comes from the control's colour; the normal colour is the palette's link
  // colour, and the underline depends on the flag.
  const QColor hover = QColorOfPlatformColour(p.color);
  l->setCursor(Qt::PointingHandCursor);
  l->setStyleSheet(QStringLiteral("QLabel { color: palette(link); %1 } QLabel:hover { color: %2; }")
                       .arg((p.flags & kHyperLinkUnderline)
                                ? QStringLiteral("text-decoration: underline;")
                                : QString(),
                            hover.name()));
  // Without this attribute the widget receives no hover events, so the :hover rule would never
  // apply.
  l->setAttribute(Qt::WA_Hover);
  return l;
}

QWidget* NewIPAddress(QWidget* parent, const ControlParams&) {
  auto* e = new QLineEdit(parent);
  // The mask gives four groups of up to three digits, with blanks shown as underscores.
  e->setInputMask(QStringLiteral("000.000.000.000;_"));
  return e;
}

using LeafMaker = QWidget* (*)(QWidget* parent, const ControlParams& p);

struct LeafEntry {
  ControlKind kind;
  LeafMaker make;
};

// The table is searched linearly by kind; a kind that is absent has no leaf maker.
constexpr LeafEntry kLeafMakers[] = {
    {ControlKind::Button, NewButton},
    {ControlKind::CheckBox, NewCheckBox},
    {ControlKind::Image, NewImage},
    {ControlKind::Option, NewOption},
    {ControlKind::ListView, NewListView},
    {ControlKind::ListIcon, NewListIcon},
    {ControlKind::Tree, NewTree},
    {ControlKind::ComboBox, NewComboBox},
    {ControlKind::Text, NewText},
    {ControlKind::String, NewString},
    {ControlKind::Editor, NewEditor},
    {ControlKind::Scintilla, NewScintilla},
    {ControlKind::ScrollBar, NewScrollBar},
    {ControlKind::ProgressBar, NewProgressBar},
    {ControlKind::ExplorerList, NewExplorerList},
    {ControlKind::ExplorerTree, NewExplorerTree},
    {ControlKind::ExplorerCombo, NewExplorerCombo},
    {ControlKind::Shortcut, NewShortcut},
    {ControlKind::ButtonImage, NewButtonImage},
    {ControlKind::TrackBar, NewTrackBar},
    {ControlKind::Canvas, NewCanvas},
    {ControlKind::Calendar, NewCalendar},
    {ControlKind::Date, NewDate},
    {ControlKind::Spin, NewSpin},
    {ControlKind::Web, NewWeb},
    {ControlKind::HyperLink, NewHyperLink},
    {ControlKind::IPAddress, NewIPAddress},
};

}  // namespace

// Windows, containers, frames, panels, scroll areas and splitters are built by their own functions
// below; any kind missing from the table yields nullptr.
QWidget* CreateLeafControl(ControlKind kind, QWidget* parent, const ControlParams& p) {
  for (const LeafEntry& e : kLeafMakers) {
    if (e.kind != kind) continue;
    QWidget* w = e.make(parent, p);
    // Every control starts empty at the origin until it is placed.
    w->setGeometry(0, 0, 0, 0);
    return w;
  }
  return nullptr;
}

QWidget* CreateWindowControl(QWidget* parent, const QString& title, uint32_t flags) {
  Qt::WindowFlags wf = Qt::Window;
  // The tool bit replaces the plain window type; the borderless bit then adds the frameless hint
  // to either type.
  if (flags & kWindowTool) wf = Qt::Tool;
  if (flags & kWindowBorderLess) wf |= Qt::FramelessWindowHint;
  auto* w = new QWidget(parent, wf);
  w->setWindowTitle(title);
  // The window paints its background from its palette.
  w->setAutoFillBackground(true);
  return w;
}

QWidget* CreateContainerControl(QWidget* parent, uint32_t flags) {
  auto* f = new QFrame(parent);
  // Flat takes precedence over the other styles. Raised, single or double give a panel that is
  // raised only when the raised bit is set and sunken otherwise. With none of these bits the frame
  // keeps QFrame's default look.
  if (flags & kContainerFlat) {
    f->setFrameStyle(QFrame::Box | QFrame::Plain);
    f->setLineWidth(1);
  } else if (flags & (kContainerRaised | kContainerSingle | kContainerDouble)) {
    f->setFrameStyle(QFrame::Panel |
                     ((flags & kContainerRaised) ? QFrame::Raised : QFrame::Sunken));
    f->setLineWidth(SystemBorderWidth());
  }
  f->setGeometry(0, 0, 0, 0);
  return f;
}

QGroupBox* CreateFrameControl(QWidget* parent, const QString& text, uint32_t) {
  auto* g = new QGroupBox(text, parent);
  g->setGeometry(0, 0, 0, 0);
  return g;
}

QWidget* CreateCanvasControl(QWidget* parent, uint32_t flags) {
  auto* c = new CanvasControl(parent, flags & kCanvasBorder);
  c->setGeometry(0, 0, 0, 0);
  return c;
}

// ---- panel ----

PanelControl::PanelControl(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
  // The bar draws no base line because paintEvent draws the tab-widget frame beneath it.
  bar_->setDrawBase(false);
  // Switching tabs shows the matching page and hides all the others.
  QObject::connect(bar_, &QTabBar::currentChanged, this, [this](int i) { ShowPage(i); });
  setGeometry(0, 0, 0, 0);
}

QWidget* PanelControl::AddPage(int index, const QString& title) {
  // An out-of-range index is clamped, so -5 inserts at the front and a too-large index appends.
  index = std::clamp(index, 0, PageCount());
  auto* page = new QWidget(this);
  // The page is inserted before the tab because inserting the first tab changes the current index,
  // and the resulting ShowPage call must already find the page.
  pages_.insert(pages_.begin() + index, page);
  bar_->insertTab(index, title);
  // The new page stays hidden unless it is the current one.
  ShowPage(bar_->currentIndex());
  LayoutPages();
  return page;
}

void PanelControl::SetPageTitle(int index, const QString& title) {
  // An index outside the pages is ignored.
  if (index >= 0 && index < PageCount()) bar_->setTabText(index, title);
}

int PanelControl::TabRowHeight() const {
  return bar_->sizeHint().height();
}

void PanelControl::LayoutPages() {
  const int th = TabRowHeight();
  // The tab row is never wider than the panel. Pages are inset by 2 pixels on the left, right and
  // bottom below it, so a 200 by 150 panel with a 24-pixel tab row holds pages at (2, 24), 196 by
  // 124.
  bar_->setGeometry(0, 0, std::min(width(), bar_->sizeHint().width()), th);
  for (QWidget* page : pages_) page->setGeometry(2, th, width() - 4, height() - th - 2);
}

void PanelControl::ShowPage(int index) {
  // Only the page at index is visible; an index of -1 hides them all.
  for (int i = 0; i < PageCount(); ++i) pages_[i]->setVisible(i == index);
}

void PanelControl::resizeEvent(QResizeEvent*) {
  LayoutPages();
}

void PanelControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionTabWidgetFrame opt;
  opt.initFrom(this);
  const int th = TabRowHeight();
  // The frame starts one pixel above the bottom of the tab row so that the tabs join it.
  opt.rect = QRect(0, th - 1, width(), height() - th + 1);
  opt.tabBarSize = bar_->size();
  opt.shape = QTabBar::RoundedNorth;
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &painter, this);
}

// ---- scroll area ----

QScrollArea* CreateScrollAreaControl(QWidget* parent, int innerW, int innerH, int step,
                                     uint32_t flags) {
  auto* area = new QScrollArea(parent);
  auto* inner = new QWidget;
  // The inner size is bounded to 0..kMaxControlSide, and because the area does not resize its
  // widget, that size alone sets the scroll ranges.
  inner->resize(BoundedSide(innerW), BoundedSide(innerH));
  area->setWidget(inner);
  area->setWidgetResizable(false);
  // The same single step applies to both bars.
  area->horizontalScrollBar()->setSingleStep(SliderStep(step));
  area->verticalScrollBar()->setSingleStep(SliderStep(step));
  if (flags & kScrollAreaBorderLess) area->setFrameShape(QFrame::NoFrame);
  area->setGeometry(0, 0, 0, 0);
  return area;
}

QWidget* ScrollAreaInner(QScrollArea* area) {
  return area->widget();
}

void SettleScrollArea(QScrollArea* area) {
  // Resizing the area lays the viewport and bars out; resizing the viewport sets the scroll
  // ranges; the second round lays the viewport out beside the bars those ranges call for. Qt
  // queues that second round itself, for an event loop that may never run here: done now, the
  // queued one has nothing left to do.
  QWidget* viewport = area->viewport();
  for (int round = 0; round < 2; ++round) {
    QResizeEvent a(area->size(), area->size());
    QCoreApplication::sendEvent(area, &a);
    QResizeEvent v(viewport->size(), viewport->size());
    QCoreApplication::sendEvent(viewport, &v);
  }
  // Only the area's own queued meta-calls are dropped; events posted to other objects remain.
  QCoreApplication::removePostedEvents(area, QEvent::MetaCall);
}

// ---- splitter ----

QSplitter* CreateSplitterControl(QWidget* parent, bool vertical, bool separator, QWidget** first,
                                 QWidget** second) {
  // A vertical splitter has a vertical divider, so its panes sit side by side, which is Qt's
  // horizontal orientation.
  auto* s = new QSplitter(vertical ? Qt::Horizontal : Qt::Vertical, parent);
  // Neither pane can be dragged down to zero size.
  s->setChildrenCollapsible(false);
  s->setHandleWidth(separator ? 7 : 4);
  *first = new QWidget;
  *second = new QWidget;
  // Both panes, returned through first and second, become children of the splitter.
  s->addWidget(*first);
  s->addWidget(*second);
  s->setGeometry(0, 0, 0, 0);
  return s;
}

void SetSplitterMinimum(QSplitter* splitter, int pane, int size) {
  QWidget* w = splitter->widget(pane);
  // A pane index the splitter does not have changes nothing.
  if (!w) return;
  // The minimum applies along the splitter's axis only and is bounded like every other side.
  if (splitter->orientation() == Qt::Horizontal)
    w->setMinimumWidth(BoundedSide(size));
  else
    w->setMinimumHeight(BoundedSide(size));
}

void LayoutSplitterPanes(QSplitter* splitter) {
  // refresh makes the splitter lay its panes out again under their current minimums.
  splitter->refresh();
}

// ---- geometry ----

int BoundedSide(long long side) {
  // Negative sides become 0, and sides beyond kMaxControlSide are capped.
  return static_cast<int>(std::clamp<long long>(side, 0, kMaxControlSide));
}

void PlaceControl(QWidget* control, int x, int y, int w, int h, bool holdsControls) {
  using L = long long;
  // Edges are computed in 64 bits so that x + w cannot overflow int.
  L x0 = x, y0 = y;
  // A negative width or height counts as 0.
  L x1 = x0 + std::max(w, 0), y1 = y0 + std::max(h, 0);
  QWidget* parent = control->isWindow() ? nullptr : control->parentWidget();
  // Only controls that hold no other controls and have a parent widget are clipped: they may reach
  // at most kControlOverhang beyond each edge of the parent. The far edge never falls below the
  // near one, so the size stays non-negative.
  if (!holdsControls && parent) {
    x0 = std::max<L>(x0, -kControlOverhang);
    y0 = std::max<L>(y0, -kControlOverhang);
    x1 = std::max(x0, std::min<L>(x1, L{parent->width()} + kControlOverhang));
    y1 = std::max(y0, std::min<L>(y1, L{parent->height()} + kControlOverhang));
  }
  // Top-level windows and containers skip the clipping, but every position is still clamped to
  // ±kFarPosition and every side is bounded.
  control->setGeometry(static_cast<int>(std::clamp<L>(x0, -kFarPosition, kFarPosition)),
                       static_cast<int>(std::clamp<L>(y0, -kFarPosition, kFarPosition)),
                       BoundedSide(x1 - x0), BoundedSide(y1 - y0));
}

void ForgetPolishRequests(QWidget* control) {
  // Queued polish requests are removed for the control and for every widget inside it.
  QCoreApplication::removePostedEvents(control, QEvent::PolishRequest);
  // A control with no children skips the recursive search.
  if (control->children().isEmpty()) return;  // most controls have no inner widgets
  for (QWidget* inner : control->findChildren<QWidget*>())
    QCoreApplication::removePostedEvents(inner, QEvent::PolishRequest);
}

// ---- measuring ----

QSize NaturalSize(QWidget* control) {
  const QSize s = control->sizeHint();
  // An invalid hint, which Qt reports as negative, measures as 0.
  return {std::max(s.width(), 0), std::max(s.height(), 0)};
}

int ListItemHeight(QWidget* list) {
  auto* view = qobject_cast<QListWidget*>(list);
  if (!view) return 0;
  // Row height is taken from the first row. An empty list is measured with a sample item, whose
  // letters reach above and below the baseline, and that item is then removed and deleted so the
  // list stays empty.
  if (view->count() > 0) return view->sizeHintForRow(0);
  view->addItem(QStringLiteral("Xg"));
  const int h = view->sizeHintForRow(0);
  // takeItem only detaches the item, so it is deleted explicitly.
  delete view->takeItem(0);
  return h;
}

int ListEdges(QWidget* list) {
  auto* frame = qobject_cast<QFrame*>(list);
  // The frame is counted on both sides; a widget that is not a QFrame has no edges.
  return frame ? 2 * frame->frameWidth() : 0;
}

int CaptionHeight(QGroupBox* frame) {
  // A frame without a caption reserves no height.
  if (frame->title().isEmpty()) return 0;
  return frame->fontMetrics().boundingRect(frame->title()).height();
}

int SystemBorderWidth() {
  return QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

void SetControlText(QWidget* control, const QString& text) {
  // Buttons are tried first, and the window title is set only when no other form matches; a
  // control of any other kind keeps its text unchanged. A tree takes the text as its single header
  // caption.
  if (auto* b = qobject_cast<QAbstractButton*>(control))
    b->setText(text);
  else if (auto* l = qobject_cast<QLabel*>(control))
    l->setText(text);
  else if (auto* e = qobject_cast<QLineEdit*>(control))
    e->setText(text);
  else if (auto* t = qobject_cast<QTextEdit*>(control))
    t->setPlainText(text);
  else if (auto* g = qobject_cast<QGroupBox*>(control))
    g->setTitle(text);
  else if (auto* tw = qobject_cast<QTreeWidget*>(control))
    tw->setHeaderLabels({text});
  else if (auto* s = qobject_cast<QsciScintilla*>(control))
    s->setText(text);
  else if (control->isWindow())
    control->setWindowTitle(text);
}

}  // namespace bxw
