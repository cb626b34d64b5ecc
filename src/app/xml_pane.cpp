// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/xml_pane.h"

#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>
#include <Qsci/qscistyle.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <map>

#include "app/windows.h"
#include "platform/layout_metrics.h"
#include "xml/dialog_xml_reader.h"
#include "xml/dialog_xml_writer.h"

namespace bxw {

namespace {

using Sci = QsciScintillaBase;

const QString kDialogs = QStringLiteral("dialogs");
const QString kWindow = QStringLiteral("window");
const QString kName = QStringLiteral("name");
const QByteArray kShown = QByteArrayLiteral("shown");
constexpr int kFollowDelayMs = 24;

// Marker and indicator numbers of the pane's own (the XML lexer uses neither).
constexpr int kErrorMarker = 1;
constexpr int kWarningMarker = 2;
constexpr int kSelectionIndicator = 8;
constexpr int kProblemIndicator = 9;

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The end of a markup construct that starts at i: just after the first `close` from `from` on,
// or the end of the text.
qsizetype After(const char* text, qsizetype size, qsizetype from, const char* close) {
  const qsizetype n = static_cast<qsizetype>(std::strlen(close));
  for (qsizetype i = from; i + n <= size; ++i)
    if (std::memcmp(text + i, close, size_t(n)) == 0) return i + n;
  return size;
}

bool StartsWith(const char* text, qsizetype size, qsizetype at, const char* what) {
  const qsizetype n = static_cast<qsizetype>(std::strlen(what));
  return at + n <= size && std::memcmp(text + at, what, size_t(n)) == 0;
}

}  // namespace

std::vector<XmlSpan> ElementSpans(const char* text, qsizetype size) {
  std::vector<XmlSpan> spans;
  std::vector<int> open;
  qsizetype i = 0;
  while (i < size) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    if (StartsWith(text, size, i, "<!--")) {
      i = After(text, size, i + 4, "-->");
      continue;
    }
    if (StartsWith(text, size, i, "<![CDATA[")) {
      i = After(text, size, i + 9, "]]>");
      continue;
    }
    if (i + 1 < size && (text[i + 1] == '?' || text[i + 1] == '!')) {
      i = After(text, size, i + 2, ">");
      continue;
    }
    if (i + 1 < size && text[i + 1] == '/') {
      const qsizetype end = After(text, size, i + 2, ">");
      if (!open.empty()) {
        spans[size_t(open.back())].end = end;
        open.pop_back();
      }
      i = end;
      continue;
    }
    // A start tag: its attribute values may hold anything but their own quote.
    const int index = static_cast<int>(spans.size());
    spans.push_back({i, size, open.empty() ? -1 : open.back()});
    qsizetype j = i + 1;
    char quote = 0;
    for (; j < size; ++j) {
      const char c = text[j];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>' || c == '<') {
        break;
      }
    }
    if (j < size && text[j] == '>' && text[j - 1] == '/') {
      spans[size_t(index)].end = j + 1;
      i = j + 1;
      continue;
    }
    open.push_back(index);  // a tag cut short stays open too
    i = j < size && text[j] == '>' ? j + 1 : j;
  }
  return spans;
}

int ElementAt(const std::vector<XmlSpan>& spans, qsizetype pos) {
  const auto after = std::upper_bound(spans.begin(), spans.end(), pos,
                                      [](qsizetype p, const XmlSpan& s) { return p < s.start; });
  int i = static_cast<int>(after - spans.begin()) - 1;
  while (i >= 0 && spans[size_t(i)].end <= pos) i = spans[size_t(i)].parent;
  return i;
}

// The XML lexer in the designer's font; line numbers, then the warnings' markers, then folding;
// the selection's and the problems' indicators.
void XmlPane::SetUpEditor(QWidget* client) {
  editor_ = new QsciScintilla(client);
  editor_->setUtf8(true);
  lexer_ = new QsciLexerXML(editor_);
  lexer_->setDefaultFont(host_.font);
  lexer_->setFont(host_.font);  // every style
  editor_->setLexer(lexer_);
  editor_->setEolMode(QsciScintilla::EolWindows);
  editor_->setWrapMode(QsciScintilla::WrapNone);
  editor_->setTabWidth(2);
  editor_->setIndentationsUseTabs(false);
  editor_->setAutoIndent(true);
  editor_->setMarginsFont(host_.font);
  editor_->setMarginType(0, QsciScintilla::NumberMargin);
  editor_->setMarginLineNumbers(0, true);
  editor_->setMarginWidth(0, QStringLiteral("00000"));
  editor_->setMarginType(1, QsciScintilla::SymbolMargin);
  editor_->setMarginWidth(1, 14);
  editor_->setMarginMarkerMask(1, (1 << kErrorMarker) | (1 << kWarningMarker));
  editor_->setFolding(QsciScintilla::BoxedTreeFoldStyle, 2);
  editor_->markerDefine(QsciScintilla::Circle, kErrorMarker);
  editor_->setMarkerBackgroundColor(QColor(0xd0, 0x20, 0x20), kErrorMarker);
  editor_->setMarkerForegroundColor(QColor(0x80, 0x00, 0x00), kErrorMarker);
  editor_->markerDefine(QsciScintilla::RightTriangle, kWarningMarker);
  editor_->setMarkerBackgroundColor(QColor(0xf0, 0xa0, 0x00), kWarningMarker);
  editor_->setMarkerForegroundColor(QColor(0x90, 0x60, 0x00), kWarningMarker);
  editor_->setAnnotationDisplay(QsciScintilla::AnnotationBoxed);
  editor_->indicatorDefine(QsciScintilla::FullBoxIndicator, kSelectionIndicator);
  editor_->setIndicatorForegroundColor(QColor(0x30, 0x80, 0xff, 60), kSelectionIndicator);
  editor_->setIndicatorDrawUnder(true, kSelectionIndicator);
  editor_->indicatorDefine(QsciScintilla::SquiggleIndicator, kProblemIndicator);
  editor_->setIndicatorForegroundColor(QColor(0xd0, 0x20, 0x20), kProblemIndicator);
}

XmlPane::XmlPane(XmlPaneHost host) : host_(std::move(host)) {
  readTimer_.setSingleShot(true);
  readTimer_.setInterval(kReadDelayMs);
  connect(&readTimer_, &QTimer::timeout, this, [this] { ReadNow(); });
  followTimer_.setSingleShot(true);
  followTimer_.setInterval(kFollowDelayMs);
  connect(&followTimer_, &QTimer::timeout, this, &XmlPane::FollowArea);

  auto* client = new QWidget;
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  header_ = new QLabel(client);
  header_->setFont(host_.font);
  header_->setWordWrap(true);
  layout->addWidget(header_);

  SetUpEditor(client);
  editor_->installEventFilter(this);
  layout->addWidget(editor_, 1);
  connect(editor_, &QsciScintilla::textChanged, this, &XmlPane::OnTextChanged);
  connect(editor_, &QsciScintilla::cursorPositionChanged, this, &XmlPane::OnCaretMoved);

  client->resize(host_.size);
  window_ = new ToolSubWindow;
  window_->setWidget(client);
  window_->setWindowTitle(QStringLiteral("XML"));
  // It joins the main window's client area when it first opens.
  host_.area->viewport()->installEventFilter(this);

  QFile state(host_.stateFile);
  if (!host_.stateFile.isEmpty() && state.open(QIODevice::ReadOnly) &&
      state.readAll().trimmed() == kShown)
    SetShown(true);
}

XmlPane::~XmlPane() {
  readTimer_.stop();
  followTimer_.stop();
  if (host_.area) host_.area->viewport()->removeEventFilter(this);
  if (editor_) {
    editor_->removeEventFilter(this);
    editor_->disconnect(this);
  }
  if (!window_->mdiArea()) delete window_;  // never opened: nobody else owns it
}

void XmlPane::SetShown(bool shown) {
  if (shown != shown_) {
    shown_ = shown;
    if (shown) {
      // Opening the pane leaves the keyboard where it was (the tree, usually).
      QMdiSubWindow* active = host_.area->activeSubWindow();
      QWidget* focus = QApplication::focusWidget();
      if (!window_->mdiArea()) host_.area->addSubWindow(window_);
      window_->show();
      if (!placed_) Place();
      if (active && active != window_) host_.area->setActiveSubWindow(active);
      if (focus && focus != QApplication::focusWidget()) focus->setFocus(Qt::OtherFocusReason);
      Refresh();
      ShowHeader();
    } else {
      window_->hide();
    }
  }
  if (host_.stateFile.isEmpty()) return;
  // Only a preference: a folder that cannot be written just forgets it.
  QDir().mkpath(QFileInfo(host_.stateFile).absolutePath());
  QSaveFile out(host_.stateFile);
  if (out.open(QIODevice::WriteOnly)) {
    out.write(shown ? kShown + '\n' : QByteArrayLiteral("hidden\n"));
    out.commit();
  }
}

// On the left of the window it opens beside, at the bottom. The main window grows by the pane's
// width as far as the screen allows, so that the preview keeps its room and nothing is covered.
void XmlPane::Place() {
  placed_ = true;
  QWidget* client = window_->widget();
  const QSize frame = window_->size() - client->size();
  window_->resize(host_.size + frame);
  QWidget* viewport = host_.area->viewport();
  lastArea_ = viewport->size();
  const int width = window_->width();
  const int x = host_.beside ? host_.beside->x() - width : 0;
  int y = std::max(0, viewport->height() - window_->height());
  // Below the preview rather than over it, when that leaves the pane a useful height.
  const QRect clear = host_.keepClear ? host_.keepClear() : QRect();
  if (clear.isValid() && QRect(QPoint(x, y), window_->size()).intersects(clear)) {
    constexpr int kGap = 8;
    const int top = clear.bottom() + 1 + kGap;
    if (viewport->height() - top >= kMinimumHeight) {
      y = top;
      window_->resize(width, viewport->height() - top);
    }
  }
  window_->move(x, y);
  QWidget* main = host_.area->window();
  const QScreen* screen = main->screen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  const int grow = std::min(width, std::max(0, avail.width() - main->frameGeometry().width()));
  if (grow <= 0) return;
  // The area grows to the right; the tool windows and the pane follow its right edge from where
  // they stand now.
  if (host_.relayout) host_.relayout();
  if (main->frameGeometry().right() + grow > avail.right())
    main->move(std::max(avail.left(), avail.right() + 1 - main->frameGeometry().width() - grow),
               main->y());
  main->resize(main->width() + grow, main->height());
}

void XmlPane::FollowArea() {
  followTimer_.stop();
  const QSize now = host_.area->viewport()->size();
  if (now == lastArea_) return;
  if (placed_ && lastArea_.width() > 0 && lastArea_.height() > 0) {
    // The x may still be short of the area's left edge: the area is growing to make room.
    const QPoint at = window_->pos();
    QPoint p(at.x() + now.width() - lastArea_.width(), at.y() + now.height() - lastArea_.height());
    p.setY(ClampToolWindow(p, now).y());
    p.setX(std::clamp(p.x(), 0, std::max(0, now.width() - 32)));
    window_->move(p);
  }
  lastArea_ = now;
}

bool XmlPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_.area->viewport() && event->type() == QEvent::Resize) followTimer_.start();
  if (watched == editor_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && key->modifiers().testFlag(Qt::ControlModifier)) {
      ReadNow();
      return true;
    }
    if (key->key() == Qt::Key_Escape && differs_) {
      Revert();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

// ---- following the design ----------------------------------------------------------------------

void XmlPane::DesignChanged() {
  designWarnings_.reset();
  if (differs_) {
    // What was typed stays; reading it now would undo the change just made elsewhere, so it is
    // read only when the user asks or types again.
    designMovedOn_ = true;
    readTimer_.stop();
    if (shown_) ShowHeader();
    return;
  }
  Refresh();
}

void XmlPane::SelectionChanged() {
  if (!shown_) return;
  const DesignObject* window = OwningWindow(host_.tree, host_.selectedKey());
  if (!differs_ && (window ? window->key : QString()) != windowKey_)
    Refresh();
  else
    Highlight();
}

void XmlPane::Refresh() {
  if (!shown_ || differs_) return;
  const DesignObject* window = OwningWindow(host_.tree, host_.selectedKey());
  windowKey_ = window ? window->key : QString();
  const QString text =
      window ? DialogXmlWriter::ComposeDesignWindow(host_.tree, host_.schema, windowKey_)
             : QString();
  if (text != designText_) designWarnings_.reset();
  designText_ = text;
  keys_.clear();
  if (window) {
    keys_.reserve(host_.tree.Size());
    host_.tree.WalkTree(windowKey_, [this](const DesignObject& o) {
      keys_.append(o.key);
      return false;
    });
  }
  ShowText(text);
  const QByteArray shown = Bytes();
  spans_ = ElementSpans(shown.constData(), shown.size());
  editor_->setReadOnly(!window);
  designMovedOn_ = false;
  if (!findings_.empty()) {
    findings_.clear();
    ShowFindings();
  }
  ShowHeader();
  Highlight();
}

void XmlPane::ShowText(const QString& text) {
  const QByteArray want = text.toUtf8();
  const auto* now =
      reinterpret_cast<const char*>(editor_->SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
  const qsizetype size = static_cast<qsizetype>(editor_->SendScintilla(Sci::SCI_GETLENGTH));
  if (size == want.size() && (size == 0 || std::memcmp(now, want.constData(), size_t(size)) == 0))
    return;
  // What both texts start and end with stays untouched; the cut falls between characters.
  const qsizetype shorter = std::min(size, want.size());
  qsizetype prefix = 0;
  while (prefix < shorter && now[prefix] == want[prefix]) ++prefix;
  while (prefix > 0 && ((prefix < size && IsContinuation(now[prefix])) ||
                        (prefix < want.size() && IsContinuation(want[prefix]))))
    --prefix;
  qsizetype suffix = 0;
  while (suffix < shorter - prefix && now[size - 1 - suffix] == want[want.size() - 1 - suffix])
    ++suffix;
  while (suffix > 0 && IsContinuation(now[size - suffix])) --suffix;

  syncing_ = true;
  const bool readOnly = editor_->isReadOnly();
  editor_->setReadOnly(false);
  editor_->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0UL);
  editor_->SendScintilla(Sci::SCI_SETTARGETSTART, static_cast<unsigned long>(prefix));
  editor_->SendScintilla(Sci::SCI_SETTARGETEND, static_cast<unsigned long>(size - suffix));
  editor_->SendScintilla(Sci::SCI_REPLACETARGET,
                         static_cast<unsigned long>(want.size() - prefix - suffix),
                         want.constData() + prefix);
  editor_->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1UL);
  // The pane's own undo is for typing; what the design put there is not taken back by it.
  editor_->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
  editor_->setReadOnly(readOnly);
  syncing_ = false;
}

QByteArray XmlPane::Bytes() const {
  const auto* text =
      reinterpret_cast<const char*>(editor_->SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
  const auto size = static_cast<qsizetype>(editor_->SendScintilla(Sci::SCI_GETLENGTH));
  return QByteArray(text, size);
}

void XmlPane::Highlight() {
  const auto size = static_cast<long>(editor_->SendScintilla(Sci::SCI_GETLENGTH));
  editor_->SendScintilla(Sci::SCI_SETINDICATORCURRENT, kSelectionIndicator);
  editor_->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0UL, size);
  if (differs_) return;  // the typed text's elements are the design's only once read
  const int index = static_cast<int>(keys_.indexOf(host_.selectedKey()));
  if (index < 0 || size_t(index) >= spans_.size()) return;
  const XmlSpan& span = spans_[size_t(index)];
  editor_->SendScintilla(Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(span.start),
                         static_cast<long>(span.end - span.start));
  // Where the user types, the view stays where it is; a selection made elsewhere is brought in.
  if (editor_->hasFocus()) return;
  const int line = static_cast<int>(
      editor_->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(span.start)));
  editor_->SendScintilla(Sci::SCI_ENSUREVISIBLE, static_cast<unsigned long>(line));
  const int first = editor_->firstVisibleLine();
  const int lines = static_cast<int>(editor_->SendScintilla(Sci::SCI_LINESONSCREEN));
  const int shownLine =
      static_cast<int>(editor_->SendScintilla(Sci::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line)));
  if (shownLine < first || shownLine >= first + std::max(1, lines))
    editor_->setFirstVisibleLine(std::max(0, shownLine - 2));
}

void XmlPane::ShowHeader() {
  const DesignObject* window = host_.tree.Find(windowKey_);
  if (windowKey_.isEmpty()) {
    header_->setText(QStringLiteral("No window: select a window, or an object in one."));
    return;
  }
  QString text = QLatin1Char('\'') + (window ? GetAttribute(*window, kName) : windowKey_) +
                 QLatin1Char('\'');
  if (differs_ && !findings_.empty())
    text += QStringLiteral(": not read, %1 problem(s); the design is unchanged")
                .arg(findings_.size());
  else if (differs_ && designMovedOn_)
    text += QStringLiteral(
        ": the pane differs from the design, which changed since (Ctrl+Return reads the pane, "
        "Esc shows the design)");
  else if (differs_)
    text += QStringLiteral(": edited, read after a pause or at Ctrl+Return");
  header_->setText(text);
}

void XmlPane::ShowFindings() {
  editor_->clearAnnotations();
  editor_->markerDeleteAll(kErrorMarker);
  editor_->markerDeleteAll(kWarningMarker);
  const auto size = static_cast<long>(editor_->SendScintilla(Sci::SCI_GETLENGTH));
  editor_->SendScintilla(Sci::SCI_SETINDICATORCURRENT, kProblemIndicator);
  editor_->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0UL, size);
  if (findings_.empty()) return;
  const QsciStyle errorStyle(-1, QStringLiteral("error"), QColor(0x80, 0x00, 0x00),
                             QColor(0xff, 0xe4, 0xe4), host_.font);
  const QsciStyle warningStyle(-1, QStringLiteral("warning"), QColor(0x60, 0x40, 0x00),
                               QColor(0xff, 0xf4, 0xd0), host_.font);
  const int lines = editor_->lines();
  // One annotation per line, holding every finding of that line.
  std::map<int, std::pair<QStringList, bool>> byLine;
  for (const Finding& f : findings_) {
    const int line = std::clamp(f.line > 0 ? f.line - 1 : 0, 0, std::max(0, lines - 1));
    auto& [messages, error] = byLine[line];
    // An XML error names its place itself.
    messages << (f.column > 0 && !f.error ? QStringLiteral("column %1: ").arg(f.column)
                                          : QString()) +
                    f.message;
    error = error || f.error;
    if (f.column <= 0) continue;
    const auto start = static_cast<long>(editor_->SendScintilla(Sci::SCI_POSITIONFROMLINE, line));
    long at = static_cast<long>(editor_->SendScintilla(
        Sci::SCI_POSITIONRELATIVE, static_cast<unsigned long>(start), long(f.column - 1)));
    if (at < start) at = start;
    // The word that starts there (the element's name after its "<"), one character at least.
    const auto end = static_cast<long>(
        editor_->SendScintilla(Sci::SCI_WORDENDPOSITION, static_cast<unsigned long>(at + 1), 1L));
    editor_->SendScintilla(Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(at),
                           std::max(1L, end - at));
  }
  for (const auto& [line, finding] : byLine) {
    editor_->annotate(line, finding.first.join(QLatin1Char('\n')),
                      finding.second ? errorStyle : warningStyle);
    editor_->markerAdd(line, finding.second ? kErrorMarker : kWarningMarker);
  }
}

// ---- the user's side ---------------------------------------------------------------------------

void XmlPane::OnTextChanged() {
  if (syncing_) return;
  differs_ = true;
  readTimer_.start();
  ShowHeader();
  Highlight();
}

void XmlPane::OnCaretMoved() {
  if (syncing_ || differs_ || !editor_->hasFocus()) return;
  auto pos = static_cast<qsizetype>(editor_->SendScintilla(Sci::SCI_GETCURRENTPOS));
  // In a line's indentation the caret stands at the line's first tag, after its end at its last.
  const QByteArray text = Bytes();
  const auto blank = [&](qsizetype i) { return text[i] == ' ' || text[i] == '\t'; };
  const auto lineBreak = [&](qsizetype i) { return text[i] == '\n' || text[i] == '\r'; };
  qsizetype ahead = pos;
  while (ahead < text.size() && blank(ahead)) ++ahead;
  qsizetype back = pos;
  while (back > 0 && blank(back - 1)) --back;
  if (back == 0 || lineBreak(back - 1))
    pos = ahead;
  else if (ahead == text.size() || lineBreak(ahead))
    pos = back - 1;
  const int index = ElementAt(spans_, pos);
  if (index < 0 || index >= keys_.size()) return;
  if (keys_[index] != host_.selectedKey()) host_.select(keys_[index]);
}

bool XmlPane::Refuse(std::vector<Finding> findings) {
  findings_ = std::move(findings);
  ShowFindings();
  ShowHeader();
  return false;
}

QStringList XmlPane::DesignWarnings() {
  if (designWarnings_) return *designWarnings_;
  designWarnings_.emplace();
  const QString key = windowKey_;
  const DesignTree& tree = host_.tree;
  const XmlLoadResult own =
      LoadDialogXml(host_.schema, designText_.toUtf8(), [&](const QString& k) {
        return tree.Contains(k) && !tree.IsInSubtree(k, key);
      });
  if (own.status == XmlLoadStatus::Loaded)
    *designWarnings_ = own.errorText.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  return *designWarnings_;
}

void XmlPane::Revert() {
  readTimer_.stop();
  differs_ = false;
  findings_.clear();
  ShowFindings();
  Refresh();
}

// Every warning or error of a read, at the place the reader gives for it.
static std::vector<XmlPane::Finding> FindingsOf(const XmlLoadResult& read) {
  std::vector<XmlPane::Finding> found;
  const QStringList lines = read.errorText.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const TextPosition at =
        size_t(i) < read.positions.size() ? read.positions[size_t(i)] : TextPosition{};
    found.push_back({at.line, at.column, lines[i], read.status != XmlLoadStatus::Loaded});
  }
  return found;
}

// The window read from the text goes into the design as one step: in place of the window it
// replaces (old), or added at the end when there is none.
bool XmlPane::ApplyRead(const DesignTree& made, const QString& newKey, const DesignObject* old) {
  CompoundEdit edit;
  int index = -1;
  const QString name = GetAttribute(*(old ? old : made.Find(newKey)), kName);
  if (old) {
    index = host_.tree.IndexInParent(old->key);
    edit.edits.push_back(DeleteEdit{old->key});
  }
  InsertSubtreeEdit insert;
  insert.parentKey = kDialogs;
  insert.index = index;
  insert.entries = CopySubtree(made, newKey);
  insert.renameTaken = false;
  edit.edits.push_back(std::move(insert));
  differs_ = false;
  findings_.clear();
  ShowFindings();
  const EditOutcome out =
      host_.apply(std::move(edit), QStringLiteral("Edit XML of '") + name + QLatin1Char('\''));
  if (!out.changed) {
    differs_ = true;
    return Refuse({{1, 0,
                    out.refusal ? out.refusal->reason
                                : QStringLiteral("The design did not take the text."),
                    true}});
  }
  return true;
}

bool XmlPane::ReadNow() {
  readTimer_.stop();
  if (!differs_) return true;
  const QByteArray bytes = Bytes();
  const DesignTree& tree = host_.tree;
  const DesignObject* old = tree.Find(windowKey_);
  const bool replaces = old && old->cls == kWindow && old->parentKey == kDialogs;
  const QString oldKey = windowKey_;
  // The rest of the design keeps its names; the window's own are the text's to give.
  XmlLoadResult read = LoadDialogXml(host_.schema, bytes, [&](const QString& key) {
    return tree.Contains(key) && !(replaces && tree.IsInSubtree(key, oldKey));
  });

  std::vector<Finding> found = FindingsOf(read);
  if (read.status != XmlLoadStatus::Loaded) {
    if (found.empty()) found.push_back({1, 0, QStringLiteral("Not a valid XML text"), true});
    return Refuse(std::move(found));
  }
  const DesignTree& made = *read.design;
  const DesignObject* root = made.Find(kDialogs);
  if (!made.WindowIsMainElement() || !root || root->children.size() != 1)
    return Refuse({{1, 1,
                    QStringLiteral("The pane holds one window: its main element must be "
                                   "\"window\", not \"dialogs\"."),
                    true}});
  if (!made.TrailingComments().isEmpty())
    found.push_back({editor_->lines(), 0,
                     QStringLiteral("A comment after the window's end tag has no place in the "
                                    "design: put it inside the window."),
                     false});
  // What the design's own text says as well (a kept attribute) is no reason to refuse.
  QStringList known = DesignWarnings();
  std::erase_if(found, [&](const Finding& f) { return known.removeOne(f.message); });
  if (!found.empty()) return Refuse(std::move(found));

  // The element at the caret keeps the selection: the text's elements are the objects, in order.
  const std::vector<XmlSpan> typed = ElementSpans(bytes.constData(), bytes.size());
  const int caretElement =
      ElementAt(typed, static_cast<qsizetype>(editor_->SendScintilla(Sci::SCI_GETCURRENTPOS)));
  const QString newKey = root->children.front();
  auto selectAtCaret = [&] {
    if (caretElement >= 0 && caretElement < keys_.size()) host_.select(keys_[caretElement]);
  };
  const int indent = WritesWindowAsMainElement(tree, host_.schema) ? 0 : 1;
  if (replaces && DialogXmlWriter::ComposeDesignWindow(made, host_.schema, newKey, indent) ==
                      designText_) {
    Revert();  // the design holds it already: nothing to undo
    selectAtCaret();
    return true;
  }

  if (!ApplyRead(made, newKey, replaces ? old : nullptr)) return false;
  selectAtCaret();
  return true;
}

}  // namespace bxw
