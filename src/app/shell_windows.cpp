// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell_windows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/windows.h"
#include "model/app_info.h"

namespace bxw {

namespace {
constexpr int kRelayoutDelayMs = 24;
const QSize kUsualFrame(8, 32);
}  // namespace

ShellWindows::ShellWindows(const LayoutMetrics& metrics) : metrics_(metrics) {
  for (QTimer* t : {&mainTimer_, &treeTimer_, &propsTimer_}) {
    t->setSingleShot(true);
    t->setInterval(kRelayoutDelayMs);
  }
  connect(&mainTimer_, &QTimer::timeout, this, &ShellWindows::MainRelayout);
  connect(&treeTimer_, &QTimer::timeout, this, &ShellWindows::TreeRelayout);
  connect(&propsTimer_, &QTimer::timeout, this, &ShellWindows::PropertiesRelayout);
  helpFont_ = QFont(QStringLiteral("Tahoma"));
  helpFont_.setPointSize(9);
  editorFont_ = QFont(QStringLiteral("Arial"));
  editorFont_.setPointSize(8);
}

ShellWindows::~ShellWindows() {
  Close();
}

QMdiArea* ShellWindows::Area() const {
  return main_ ? main_->Area() : nullptr;
}

void ShellWindows::ShowFirstHint(bool show) {
  if (!hint_) return;
  hint_->setVisible(show);
  if (show) hint_->lower();  // behind the tool windows and the preview
}

void ShellWindows::Close() {
  if (!main_) return;
  hint_ = nullptr;
  for (QTimer* t : {&mainTimer_, &treeTimer_, &propsTimer_}) t->stop();
  main_->Area()->viewport()->removeEventFilter(this);
  main_->removeEventFilter(this);
  treeWindow_->onResize = nullptr;
  propsWindow_->onResize = nullptr;
  main_->onCloseRequest = nullptr;
  main_->onDrop = nullptr;
  MainWindow* doomed = main_;
  main_ = nullptr;
  treeWindow_ = propsWindow_ = nullptr;
  followers_.clear();
  treeControl_ = nullptr;
  propsArea_ = nullptr;
  helpText_ = nullptr;
  delete doomed;
}

void ShellWindows::OpenMain() {
  const LayoutMetrics& m = metrics_;
  main_ = new MainWindow;
  main_->setWindowTitle(kTitleBase);
  // Nobody has framed the window yet: it starts small enough for an ordinary title bar and
  // border to fit on the screen too (asking for the whole screen makes some window managers
  // leave the frame off, others put the title bar off screen); the real frame is fitted once
  // known.
  QSize start = m.main;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect avail = screen->availableGeometry();
    start = CapToScreen(m.main, avail.size(), kUsualFrame);
    main_->move(avail.center() - QPoint(start.width() / 2, start.height() / 2));
  }
  main_->Area()->setMinimumSize(start);
  main_->resize(start);
  main_->Area()->viewport()->installEventFilter(this);
  main_->installEventFilter(this);
  hint_ = new QLabel(
      QStringLiteral(
          "Right-click 'dialogs' in the Interface Tree and choose New > Window to start."),
      main_->Area()->viewport());
  hint_->setObjectName(QStringLiteral("firstHint"));
  hint_->move(m.previewOffset + QPoint(8, 8));
  hint_->adjustSize();
  hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
  hint_->hide();
}

void ShellWindows::OpenTreeWindow() {
  const LayoutMetrics& m = metrics_;
  auto* treeClient = new QWidget;
  treeClient->setFixedSize(m.tree);
  treeControl_ = new DesignTreeWidget(treeClient);
  PlaceTreeControl(m.tree);
  QFont treeFont(QStringLiteral("Tahoma"));
  treeFont.setPointSize(9);
  treeControl_->setFont(treeFont);
  treeWindow_ = new ToolSubWindow;
  treeWindow_->setWidget(treeClient);
  treeWindow_->setWindowTitle(QStringLiteral("Interface Tree"));
  treeWindow_->onResize = [this] { treeTimer_.start(); };
}

// Scroll area above, help text below.
void ShellWindows::OpenPropertiesWindow() {
  const LayoutMetrics& m = metrics_;
  auto* propsClient = new QWidget;
  propsClient->setFixedSize(m.properties);
  propsArea_ = new QScrollArea(propsClient);
  auto* inner = new QWidget;
  inner->resize(qRound(m.properties.width() * 0.8), 0);
  propsArea_->setWidget(inner);
  propsArea_->verticalScrollBar()->setSingleStep(m.propertiesRowHeight);
  helpText_ = new QLabel(propsClient);
  helpText_->setWordWrap(true);
  helpText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  helpText_->setFont(helpFont_);
  PlacePropertiesControls(m.properties);
  propsWindow_ = new ToolSubWindow;
  propsWindow_->setWidget(propsClient);
  propsWindow_->setWindowTitle(QStringLiteral("Properties"));
  propsWindow_->onResize = [this] { propsTimer_.start(); };
}

// The client sizes are the metrics; the frames add whatever the style draws around them. On a
// screen too small for them (a high scale) they shrink to what the client area can show.
void ShellWindows::FitToolWindows() {
  const QSize room = main_->Area()->viewport()->size();
  for (ToolSubWindow* w : {treeWindow_, propsWindow_}) {
    w->show();
    QWidget* client = w->widget();
    const QSize frame = w->size() - client->size();
    const QSize base = CapToScreen(client->size(), room, frame);
    client->setMinimumSize(base);
    client->setMaximumSize(2 * base.width(), QWIDGETSIZE_MAX);
    client->resize(base);
    w->resize(base + frame);
    w->setMinimumSize(base + frame);
    w->setMaximumSize(2 * base.width() + frame.width(), QWIDGETSIZE_MAX);
  }
  PlaceTreeControl(treeWindow_->widget()->size());
  PlacePropertiesControls(propsWindow_->widget()->size());
}

void ShellWindows::Open() {
  OpenMain();
  OpenTreeWindow();
  OpenPropertiesWindow();
  main_->Area()->addSubWindow(treeWindow_);
  main_->Area()->addSubWindow(propsWindow_);
  main_->show();
  FitToScreen();
  FitToolWindows();
  // The tree against the right edge, the properties window beside it at the bottom, so that
  // neither covers the other.
  const QSize client = main_->Area()->viewport()->size();
  treeWindow_->move(std::max(0, client.width() - treeWindow_->width()), 0);
  propsWindow_->move(std::max(0, client.width() - (propsWindow_->width() + treeWindow_->width())),
                     std::max(0, client.height() - propsWindow_->height()));
  main_->Area()->setActiveSubWindow(treeWindow_);
  treeControl_->setFocus();
  mainTimer_.start();
}

void ShellWindows::AddToolWindow(ToolSubWindow* window, bool followBottom) {
  followers_.emplace_back(window, followBottom);
}

void ShellWindows::FitToScreen() {
  if (!main_ || !main_->isVisible()) return;
  const QScreen* screen = main_->screen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  // Around the client area: the window manager's frame (known once it has framed the window) and
  // whatever the main window draws besides its client area.
  const QSize decoration = main_->frameGeometry().size() - main_->Area()->size();
  // Until the window manager has framed the window (or where there is none) its frame is taken
  // to be an ordinary one; a window as large as the screen would be left unframed.
  main_->Area()->setMinimumSize(
      CapToScreen(metrics_.main, avail.size(), decoration.expandedTo(kUsualFrame)));
  if (QLayout* layout = main_->layout()) layout->activate();  // the window's own minimum follows
  if (decoration == fittedDecoration_) return;  // the user's own moves are theirs
  fittedDecoration_ = decoration;
  const QSize frameExtra = main_->frameGeometry().size() - main_->size();
  const QSize fits = (avail.size() - frameExtra).expandedTo(QSize(1, 1));
  if (main_->width() > fits.width() || main_->height() > fits.height())
    main_->resize(main_->size().boundedTo(fits));
  const QRect frame = main_->frameGeometry();
  const int x = std::clamp(frame.x(), avail.left(),
                           std::max(avail.left(), avail.right() + 1 - frame.width()));
  const int y = std::clamp(frame.y(), avail.top(),
                           std::max(avail.top(), avail.bottom() + 1 - frame.height()));
  if (QPoint(x, y) != frame.topLeft()) main_->move(x, y);
}

void ShellWindows::PlaceTreeControl(QSize client) {
  const QSize mg = metrics_.treeMargin;
  treeControl_->setGeometry(mg.width(), mg.height(), client.width() - 2 * mg.width(),
                            client.height() - 2 * mg.height());
}

void ShellWindows::PlacePropertiesControls(QSize client) {
  const QSize mg = metrics_.propertiesMargin;
  const int help = metrics_.helpHeight;
  propsArea_->setGeometry(mg.width(), mg.height(), client.width() - 2 * mg.width(),
                          client.height() - (help + 2 * mg.height()));
  helpText_->setGeometry(mg.width(), client.height() - (help + mg.height()),
                         client.width() - 2 * mg.width(), help);
}

bool ShellWindows::eventFilter(QObject* watched, QEvent* event) {
  if (main_ && watched == main_->Area()->viewport() && event->type() == QEvent::Resize)
    mainTimer_.start();
  // The window manager's frame is known only once it has framed the window.
  if (main_ && watched == main_ && (event->type() == QEvent::Move || event->type() == QEvent::Show))
    FitToScreen();
  return QObject::eventFilter(watched, event);
}

void ShellWindows::MainRelayout() {
  mainTimer_.stop();
  if (!main_) return;
  const QSize now = main_->Area()->viewport()->size();
  if (now == lastMain_) return;
  if (lastMain_.width() != 0 && lastMain_.height() != 0) {
    treeWindow_->move(FollowMainWindow(treeWindow_->pos(), lastMain_, now, false));
    propsWindow_->move(FollowMainWindow(propsWindow_->pos(), lastMain_, now, true));
    for (const auto& [w, bottom] : followers_)
      w->move(FollowMainWindow(w->pos(), lastMain_, now, bottom));
  }
  lastMain_ = now;
}

int ShellWindows::GrowMainBy(int dx) {
  if (!main_ || dx <= 0) return 0;
  const QScreen* screen = main_->screen();
  if (!screen) return 0;
  const QRect avail = screen->availableGeometry();
  const int grow = std::min(dx, std::max(0, avail.width() - main_->frameGeometry().width()));
  if (grow <= 0) return 0;
  // The tool windows follow the area's right edge from where they stand now.
  MainRelayout();
  if (main_->frameGeometry().right() + grow > avail.right())
    main_->move(std::max(avail.left(), avail.right() + 1 - main_->frameGeometry().width() - grow),
                main_->y());
  main_->resize(main_->width() + grow, main_->height());
  return grow;
}

void ShellWindows::MakeRoomFor(const QRect& preview) {
  if (!main_ || !preview.isValid()) return;
  std::vector<ToolSubWindow*> tools{treeWindow_, propsWindow_};
  for (const auto& [w, bottom] : followers_) tools.push_back(w);
  int left = INT_MAX;
  for (ToolSubWindow* w : tools) {
    if (!w || !w->isVisible()) continue;
    const QRect r = w->geometry();
    if (r.top() <= preview.bottom() && r.bottom() >= preview.top()) left = std::min(left, r.x());
  }
  constexpr int kGap = 8;
  if (left != INT_MAX) GrowMainBy(preview.right() + 1 + kGap - left);
}

void ShellWindows::TreeRelayout() {
  treeTimer_.stop();
  QWidget* client = treeWindow_ ? treeWindow_->widget() : nullptr;
  if (!client) return;
  const QSize now = client->size();
  if (now != lastTree_ && lastTree_.width() != 0 && lastTree_.height() != 0) PlaceTreeControl(now);
  lastTree_ = now;
}

void ShellWindows::PropertiesRelayout() {
  propsTimer_.stop();
  QWidget* client = propsWindow_ ? propsWindow_->widget() : nullptr;
  if (!client) return;
  const QSize now = client->size();
  if (now != lastProps_ && lastProps_.width() != 0 && lastProps_.height() != 0)
    PlacePropertiesControls(now);
  if (now != lastProps_ && onPropertiesResized) onPropertiesResized();
  lastProps_ = now;
}

}  // namespace bxw
