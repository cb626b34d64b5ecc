// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/preview_host.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "dialog/file_symbols.h"
#include "model/settings.h"
#include "platform/widgets/qt_values.h"

namespace bxw {

// ---- frame -------------------------------------------------------------------------------------

PreviewSubWindow::PreviewSubWindow(QPoint anchor, QWidget* parent)
    : QMdiSubWindow(parent), anchor_(anchor) {
  // No close, minimise or maximise buttons: the preview goes away with the next rebuild only.
  setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setOption(QMdiSubWindow::RubberBandMove, false);
}

void PreviewSubWindow::moveEvent(QMoveEvent* event) {
  QMdiSubWindow::moveEvent(event);
  // A move, or a drag on the top or left edges, never shifts the window from its anchor.
  if (pos() != anchor_) move(anchor_);
}

void PreviewSubWindow::mousePressEvent(QMouseEvent* event) {
  // Dragging by the caption is swallowed; the edges stay free for resizing.
  const int titleHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  if (event->position().y() < titleHeight && event->button() == Qt::LeftButton) {
    event->accept();
    return;
  }
  QMdiSubWindow::mousePressEvent(event);
}

bool PreviewSubWindow::event(QEvent* event) {
  const bool handled = QMdiSubWindow::event(event);
  // Activation puts it back behind the tool windows.
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::FocusIn) lower();
  return handled;
}

// ---- host --------------------------------------------------------------------------------------

PreviewHost::PreviewHost(Inputs inputs) : in_(std::move(inputs)) {}

PreviewHost::~PreviewHost() {
  CloseTestWindow();
  testFilter_.reset();
  if (dialog_) runtime_.DestroyDialog(dialog_);
  delete frame_.data();
  delete message_.data();
}

QString PreviewHost::ShownMessage() const {
  return message_ ? message_->text() : QString();
}

void PreviewHost::ShowMessage(const QString& text) {
  if (text.isEmpty()) {
    delete message_.data();
    return;
  }
  if (!in_.area) return;
  QWidget* client = in_.area->viewport();
  if (!message_) {
    message_ = new QLabel(client);
    message_->setObjectName(QStringLiteral("previewMessage"));
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  message_->setText(text);
  const int width = std::max(120, client->width() - 2 * in_.offset.x());
  message_->setFixedWidth(width);
  message_->adjustSize();
  message_->move(in_.offset);
  message_->show();
}

void PreviewHost::ShowSelection(const QString& name) {
  selection_ = name;
  if (surface_) surface_->SetSelected(name);
}

void PreviewHost::ShowAlsoSelected(const QStringList& names) {
  alsoSelected_ = names;
  if (surface_) surface_->SetAlsoSelected(names);
}

QWidget* PreviewHost::Window() const {
  return dialog_ ? runtime_.WindowID(runtime_.DialogWindow(dialog_)) : nullptr;
}

int PreviewHost::LoadedFonts() const {
  int n = 0;
  for (const PreviewFontEntry& e : tables_.PreviewFont) n += e.font.isValid() ? 1 : 0;
  return n;
}

QFont PreviewHost::LoadFont(PreviewFontEntry& entry) {
  if (!entry.font.isValid()) {
    QFont f(entry.face);
    if (entry.size > 0) f.setPointSize(entry.size);
    ApplyFontStyle(f, entry.style);
    entry.font = f;
    ++fontLoads_;
  }
  return entry.font.value<QFont>();
}

bool PreviewHost::ApplyStyles(PreviewTables& tables, int dialog) {
  bool fonts = false;
  for (auto it = tables.PreviewStyle.begin(); it != tables.PreviewStyle.end(); ++it) {
    QWidget* gadget = runtime_.GadgetID(runtime_.DialogGadget(dialog, it.key()));
    if (!gadget) continue;
    const PreviewStyleEntry& style = it.value();
    if (!style.fontKey.isEmpty()) {
      auto font = tables.PreviewFont.find(style.fontKey);
      if (font != tables.PreviewFont.end()) {
        gadget->setFont(LoadFont(*font));
        fonts = true;
      }
    }
    QPalette palette = gadget->palette();
    if (style.hasFrontColour) {
      const QColor c = QColorOfPlatformColour(style.frontColour);
      for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, c);
    }
    if (style.hasBackColour) {
      const QColor c = QColorOfPlatformColour(style.backColour);
      for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, c);
      gadget->setAutoFillBackground(true);
    }
    if (style.hasFrontColour || style.hasBackColour) gadget->setPalette(palette);
    if (!style.tooltip.isEmpty()) gadget->setToolTip(style.tooltip);
  }
  return fonts;
}

// The frame stays for the next window: only a preview that ends without one drops it.
void PreviewHost::DropFrame() {
  if (!frame_) return;
  frame_->setWidget(nullptr);
  delete frame_.data();
}

bool PreviewHost::OpenWindow(const DesignObject& window, const QString& name) {
  XmlBuildInputs build{in_.tree,   in_.schema, in_.settings.DPIPatch,
                       in_.scaleX, in_.scaleY, &tables_};
  if (!in_.writer.BuildDialogXml(build, XmlBuildMode::Preview, name)) return false;
  const XmlDocument* doc = in_.writer.Document();
  if (!doc) {
    if (in_.setStatus) in_.setStatus(QStringLiteral("(error: cannot generate XML)"));
    return false;
  }
  // The document is built in memory, never parsed, so there is no parse error to report here.

  // A hand-written file names its program's constants and procedures: the preview shows it as
  // its program would.
  dialog::RegisterFileSymbols(*doc, runtime_.Symbols());
  dialog_ = runtime_.CreateDialog(dialog::kAny);
  if (!runtime_.OpenXMLDialog(dialog_, *doc, name)) {
    const QString error = runtime_.DialogErrorText(dialog_);
    if (in_.setStatus) in_.setStatus(QStringLiteral("(error: ") + error + QLatin1Char(')'));
    // The title alone is easily missed: the client area says it where the window would be.
    ShowMessage(QStringLiteral("The dialog runtime cannot open the window '") + name +
                QStringLiteral("':\n") + error);
    runtime_.DestroyDialog(dialog_);
    dialog_ = 0;
    return false;
  }
  previewedKey_ = window.key;
  return true;
}

void PreviewHost::ApplyDesignStyles(QWidget* w) {
  // The whole document's font is the default for every control of the preview.
  bool fonts = false;
  auto docStyle = tables_.PreviewStyle.find(QStringLiteral("dialogs"));
  if (docStyle != tables_.PreviewStyle.end() && !docStyle->fontKey.isEmpty()) {
    auto font = tables_.PreviewFont.find(docStyle->fontKey);
    if (font != tables_.PreviewFont.end()) {
      w->setFont(LoadFont(*font));
      fonts = true;
    }
  }
  fonts = ApplyStyles(tables_, dialog_) || fonts;
  // Fonts no longer used by any control are dropped.
  for (auto it = tables_.PreviewFont.begin(); it != tables_.PreviewFont.end();) {
    if (!it->inUse)
      it = tables_.PreviewFont.erase(it);
    else
      ++it;
  }
  if (fonts) runtime_.RefreshDialog(dialog_);  // fonts change natural sizes
}

void PreviewHost::ShowInFrame(QWidget* w) {
  const bool fresh = !frame_;
  if (fresh) frame_ = new PreviewSubWindow(in_.offset);
  // The size the runtime laid the window out at: the frame is made to fit it exactly, never
  // the other way round (the frame still has the last window's size here).
  const QSize size = w->size();
  if (frame_->widget() == w) {
    // Built again in place: only a new size is news to the frame.
    if (decoration_.isValid() && frame_->size() != size + decoration_) {
      frame_->resize(size + decoration_);
      if (w->size() != size) w->resize(size);
    }
    return;
  }
  frame_->setWidget(w);
  if (fresh) in_.area->addSubWindow(frame_);
  frame_->setWindowTitle(w->windowTitle());
  w->show();
  frame_->show();
  if (fresh || !decoration_.isValid()) {
    // Title bar and borders, measured once the frame has laid its first widget out.
    if (QLayout* layout = frame_->layout()) layout->activate();
    decoration_ = frame_->size() - w->size();
  }
  frame_->resize(size + decoration_);
  if (w->size() != size) w->resize(size);
  frame_->move(in_.offset);
  frame_->lower();
}

void PreviewHost::KeepSurfaceOnTop() {
  QWidget* w = Window();
  if (!w || !surface_) return;
  // Controls made in place land above it; they go under it one by one, in their order.
  const QObjectList children = w->children();
  for (qsizetype i = children.indexOf(surface_.data()) + 1; i < children.size(); ++i)
    if (QWidget* above = qobject_cast<QWidget*>(children[i]); above && !above->isWindow())
      above->stackUnder(surface_);
}

int PreviewHost::Follow(const DesignObject* window) {
  QWidget* w = Window();
  if (!inPlace_ || !window || !w || failed_ || window->key != previewedKey_ || !surface_ ||
      !message_.isNull())
    return Rebuild(window);
  const QString name = GetAttribute(*window, QStringLiteral("name"));
  PreviewTables next;
  XmlBuildInputs build{in_.tree,   in_.schema, in_.settings.DPIPatch,
                       in_.scaleX, in_.scaleY, &next};
  if (!in_.writer.BuildDialogXml(build, XmlBuildMode::Preview, name) || !in_.writer.Document())
    return Rebuild(window);
  // Fonts, colours and tooltips are set on the controls from outside: a change there is built
  // from scratch.
  if (next.PreviewStyle != tables_.PreviewStyle) return Rebuild(window);
  const XmlDocument& doc = *in_.writer.Document();
  dialog::RegisterFileSymbols(doc, runtime_.Symbols());
  if (!runtime_.UpdateXMLDialog(dialog_, doc, name)) {
    // The dialog is as it was when nothing was done, or closed by the failure.
    if (!runtime_.Root(dialog_)) {
      runtime_.DestroyDialog(dialog_);
      dialog_ = 0;
    }
    return Rebuild(window);
  }
  // Controls made in place get the design's styles as a fresh window's do.
  if (!tables_.PreviewStyle.isEmpty()) ApplyDesignStyles(w);
  ShowInFrame(w);
  KeepSurfaceOnTop();
  surface_->Relaid();
  return 0;
}

int PreviewHost::Rebuild(const DesignObject* window) {
  ++rebuilds_;
  if (in_.setStatus) in_.setStatus(QString());
  ShowMessage(QString());
  if (dialog_) {
    runtime_.DestroyDialog(dialog_);
    dialog_ = 0;
    previewedKey_.clear();
  }
  for (PreviewFontEntry& e : tables_.PreviewFont) e.inUse = false;
  tables_.PreviewStyle.clear();
  failed_ = false;
  if (!window) {
    DropFrame();
    return 1;
  }

  QWidget* focus = QApplication::focusWidget();
  QMdiSubWindow* active = in_.area ? in_.area->activeSubWindow() : nullptr;
  const QString name = GetAttribute(*window, QStringLiteral("name"));
  if (!OpenWindow(*window, name)) {
    DropFrame();
    failed_ = true;
    return 0;
  }
  if (in_.setStatus) in_.setStatus(QLatin1Char('\'') + name + QLatin1Char('\''));

  if (QWidget* w = Window()) {
    // A window that grows or shrinks with an edit paints only what it uncovers; its controls
    // paint where they moved.
    w->setAttribute(Qt::WA_StaticContents);
    ApplyDesignStyles(w);
    if (in_.area) ShowInFrame(w);
    surface_ = new PreviewSurface(runtime_, dialog_, w);
    surface_->onPick = in_.onPick;
    surface_->SetSelected(selection_);
    surface_->SetAlsoSelected(alsoSelected_);
    if (in_.onSurface) in_.onSurface(surface_);
  }
  // Keyboard focus goes back to where it was (the tree or the Properties panel).
  if (active && in_.area) in_.area->setActiveSubWindow(active);
  if (focus) focus->setFocus();
  return 0;
}

}  // namespace bxw

namespace bxw {

namespace {

// Closes the test window on Esc, and tells the host once it was closed.
class TestWindowFilter final : public QObject {
public:
  explicit TestWindowFilter(std::function<void()> closed) : closed_(std::move(closed)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      static_cast<QWidget*>(watched)->close();
      return true;
    }
    if (event->type() == QEvent::Close) {
      // The window's own teardown must not run inside its close event.
      QTimer::singleShot(0, this, [this] {
        if (closed_) closed_();
      });
    }
    return false;
  }

private:
  std::function<void()> closed_;
};

}  // namespace

QWidget* PreviewHost::TestWindow() const {
  return testDialog_ ? runtime_.WindowID(runtime_.DialogWindow(testDialog_)) : nullptr;
}

void PreviewHost::CloseTestWindow() {
  if (!testDialog_) return;
  if (QWidget* w = TestWindow()) w->removeEventFilter(testFilter_.get());
  runtime_.DestroyDialog(testDialog_);
  testDialog_ = 0;
  testTables_ = PreviewTables{};
  // The filter may be the one reporting the close right now.
  if (testFilter_) testFilter_.release()->deleteLater();
}

bool PreviewHost::OpenTestWindow(const DesignObject* window, QWidget* over) {
  CloseTestWindow();
  if (!window) return false;
  const QString name = GetAttribute(*window, QStringLiteral("name"));
  XmlBuildInputs build{in_.tree,   in_.schema, in_.settings.DPIPatch,
                       in_.scaleX, in_.scaleY, &testTables_};
  if (!in_.writer.BuildDialogXml(build, XmlBuildMode::Preview, name) || !in_.writer.Document())
    return false;
  testDialog_ = runtime_.CreateDialog(dialog::kAny);
  if (!runtime_.OpenXMLDialog(testDialog_, *in_.writer.Document(), name)) {
    runtime_.DestroyDialog(testDialog_);
    testDialog_ = 0;
    return false;
  }
  QWidget* w = TestWindow();
  if (!w) {
    CloseTestWindow();
    return false;
  }
  auto doc_style = testTables_.PreviewStyle.find(QStringLiteral("dialogs"));
  if (doc_style != testTables_.PreviewStyle.end() && !doc_style->fontKey.isEmpty()) {
    auto font = testTables_.PreviewFont.find(doc_style->fontKey);
    if (font != testTables_.PreviewFont.end()) w->setFont(LoadFont(*font));
  }
  ApplyStyles(testTables_, testDialog_);
  runtime_.RefreshDialog(testDialog_);
  testFilter_ = std::make_unique<TestWindowFilter>([this] { CloseTestWindow(); });
  w->installEventFilter(testFilter_.get());
  // Over the designer, which waits until it is closed.
  w->setWindowModality(Qt::ApplicationModal);
  if (over) {
    const QPoint centre = over->mapToGlobal(over->rect().center());
    w->move(centre - QPoint(w->width() / 2, w->height() / 2));
  }
  w->show();
  w->raise();
  w->activateWindow();
  return true;
}

}  // namespace bxw
