// SPDX-License-Identifier: GPL-3.0-or-later
// Concatenations below build each piece in one allocation.
#define QT_USE_QSTRINGBUILDER
#include "codegen/source_export.h"

#include <QSet>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen/runtime_bindings.h"
#include "codegen/source_names.h"
#include "model/value_text.h"
#include "xml/xml_export.h"
#include "platform/atomic_file.h"
#include "platform/value_forms.h"
#include "platform/name_key.h"
#include "schema/catalogue.h"

namespace bxw {

namespace {

const QString kDialogs = QStringLiteral("dialogs");
const QString kName = QStringLiteral("name");
constexpr qsizetype kStatementLimit = 7372;

// The generated text, written line by line into one buffer; every line ends with CR LF. The
// buffer is sized ahead and written through a pointer, so a piece costs a copy and no more. With a
// sink, the buffer stays small and goes to the sink in UTF-8 each time it fills, so that the text
// of a large design is never held whole.
class Lines {
public:
  explicit Lines(qsizetype expectedSize) { Grow(expectedSize); }
  explicit Lines(const SourceSink& sink) : sink_(&sink) { Grow(kChunk); }
  template <typename Text>
  void Add(int tabs, const Text& text) {
    Indent(tabs);
    Put(text);
    Put(kLineEnd);
  }
  // A line made of several pieces, appended straight into the buffer.
  template <typename... Pieces>
  void Line(int tabs, const Pieces&... pieces) {
    Indent(tabs);
    (Put(pieces), ...);
    Put(kLineEnd);
  }
  void Blank() { Put(kLineEnd); }
  void Indent(qsizetype tabs) {
    if (tabs <= 0) return;
    Reserve(tabs);
    std::fill_n(data_ + size_, tabs, u'\t');
    size_ += tabs;
  }
  void Put(QStringView piece) {
    Reserve(piece.size());
    std::copy_n(piece.utf16(), piece.size(), data_ + size_);
    size_ += piece.size();
  }
  void Put(const QString& piece) { Put(QStringView(piece)); }
  // Kept inline at every call: the pieces are short and many.
  Q_ALWAYS_INLINE void Put(QLatin1String piece) {
    Reserve(piece.size());
    std::copy_n(reinterpret_cast<const unsigned char*>(piece.data()), piece.size(), data_ + size_);
    size_ += piece.size();
  }
  void Put(QLatin1Char c) { Put(QChar(c)); }
  void Put(QChar c) {
    Reserve(1);
    data_[size_++] = c.unicode();
  }
  // The piece with every double quote written as an apostrophe.
  void PutApostrophed(QStringView piece) {
    Reserve(piece.size());
    std::replace_copy(piece.utf16(), piece.utf16() + piece.size(), data_ + size_, u'"', u'\'');
    size_ += piece.size();
  }
  // The whole text, when there is no sink.
  QString Take() {
    text_.truncate(size_);
    data_ = nullptr;
    size_ = 0;
    return std::move(text_);
  }
  // Hands the rest to the sink.
  void Finish() {
    if (size_ > 0) (*sink_)(QStringView(data_, size_).toUtf8());
    size_ = 0;
  }

  static constexpr QStringView kLineEnd{u"\r\n"};

private:
  static constexpr qsizetype kChunk = 1 << 16;

  void Reserve(qsizetype n) {
    if (size_ + n <= text_.size()) return;
    if (sink_) {
      Flush();
      if (size_ + n <= text_.size()) return;
    }
    Grow(std::max(text_.size() * 2, size_ + n));
  }
  void Flush() {
    qsizetype n = size_;
    // A surrogate pair is converted whole: its second half may be the next piece.
    if (n > 0 && QChar::isHighSurrogate(data_[n - 1])) --n;
    if (n == 0) return;
    (*sink_)(QStringView(data_, n).toUtf8());
    std::copy(data_ + n, data_ + size_, data_);
    size_ -= n;
  }
  void Grow(qsizetype capacity) {
    text_.resize(capacity);
    data_ = reinterpret_cast<char16_t*>(text_.data());
  }

  const SourceSink* sink_ = nullptr;
  QString text_;
  char16_t* data_ = nullptr;
  qsizetype size_ = 0;
};

// Ordering without regard to letter case, as a case-folding comparison orders texts; ASCII (all
// that validated names produce) is compared directly, anything else through Qt.
bool LessNoCase(const QString& a, const QString& b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    char16_t x = a[i].unicode();
    char16_t y = b[i].unicode();
    if (x >= 128 || y >= 128) return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// Lower-cased copy of an ASCII text, in which plain byte order is the order of LessNoCase; false
// when the text holds anything else.
bool FoldAscii(const QString& s, std::string& folded) {
  folded.resize(static_cast<size_t>(s.size()));
  const char16_t* data = QStringView(s).utf16();
  for (qsizetype i = 0; i < s.size(); ++i) {
    char16_t c = data[i];
    if (c >= 128) return false;
    if (c >= 'A' && c <= 'Z') c += 32;
    folded[static_cast<size_t>(i)] = static_cast<char>(c);
  }
  return true;
}

// Stable sort by LessNoCase of the name of each item. Each name is folded once rather than on
// every comparison; a list with a name beyond ASCII is left to LessNoCase itself.
template <typename List, typename NameOf>
void StableSortNoCase(List& items, NameOf nameOf) {
  const qsizetype n = static_cast<qsizetype>(items.size());
  std::vector<std::string> keys(static_cast<size_t>(n));
  std::vector<qsizetype> order(static_cast<size_t>(n));
  for (qsizetype i = 0; i < n; ++i) {
    order[static_cast<size_t>(i)] = i;
    if (!FoldAscii(nameOf(std::as_const(items)[i]), keys[static_cast<size_t>(i)])) {
      std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
        return LessNoCase(nameOf(a), nameOf(b));
      });
      return;
    }
  }
  // Positions move during the sort, not the keys.
  std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
    return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
  });
  List sorted;
  sorted.reserve(n);
  for (qsizetype i : order) sorted.push_back(std::move(items[i]));
  items = std::move(sorted);
}

void SortNoCase(QStringList& list) {
  StableSortNoCase(list, [](const QString& s) -> const QString& { return s; });
}

QString Quoted(const QString& s) {
  return QLatin1Char('"') + s + QLatin1Char('"');
}

// A font face as a string literal: plain when it can be, the escaped form when it holds a quote
// or a control character that would end the literal or the line.
QString FaceLiteral(const QString& face) {
  const bool needsEscape = std::any_of(
      face.begin(), face.end(), [](QChar c) { return c == QLatin1Char('"') || c.unicode() < 32; });
  if (!needsEscape) return Quoted(face);
  return QStringLiteral("~\"") + EscapePureBasicString(face) + QLatin1Char('"');
}

QString FontFlags(int style) {
  const FontStyle s = FontStyleOfBits(style);
  const bool bold = s.bold;
  const bool italic = s.italic;
  if (bold && italic) return QStringLiteral(", #PB_Font_Bold | #PB_Font_Italic");
  if (bold) return QStringLiteral(", #PB_Font_Bold");
  if (italic) return QStringLiteral(", #PB_Font_Italic");
  return QString();
}

// <0, 0 or >0 as a orders before, with or after b by UTF-16 code units, a prefix first. Four code
// units are compared at a time: names of many windows share long beginnings.
int CompareCodeUnits(std::u16string_view a, std::u16string_view b) {
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 4 <= n; i += 4) {
      uint64_t x, y;
      std::memcpy(&x, a.data() + i, sizeof x);
      std::memcpy(&y, b.data() + i, sizeof y);
      if (x != y) {
        i += size_t(std::countr_zero(x ^ y) / 16);  // the first code unit that differs
        return int(a[i]) - int(b[i]);
      }
    }
  }
  for (; i < n; ++i)
    if (a[i] != b[i]) return int(a[i]) - int(b[i]);
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// The list in the order of QString's operator< (UTF-16 code units, a prefix first). The texts are
// copied side by side into one buffer, and each gets as its key the four code units after the
// beginning all of them share: most comparisons of a million window names are then one of two
// numbers held side by side, not of two texts in two places of the heap.
void SortByCodeUnits(QStringList& list) {
  struct Entry {
    uint64_t key;  // four code units from `shared` on, the first highest; 0 past the end
    std::u16string_view text;
    qsizetype index;
  };
  qsizetype total = 0;
  for (const QString& s : list) total += s.size();
  std::u16string buffer;
  buffer.reserve(size_t(total));
  for (const QString& s : list)
    buffer.append(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
  std::vector<Entry> entries;
  entries.reserve(size_t(list.size()));
  size_t at = 0;
  for (qsizetype i = 0; i < list.size(); ++i) {
    entries.push_back({0, std::u16string_view(buffer).substr(at, size_t(list[i].size())), i});
    at += size_t(list[i].size());
  }
  size_t shared = entries.empty() ? 0 : entries.front().text.size();
  for (const Entry& e : entries) {
    size_t k = 0;
    while (k < shared && k < e.text.size() && e.text[k] == entries.front().text[k]) ++k;
    shared = k;
  }
  // A text that ends is padded with zeros, so that keys order as their texts do; texts whose keys
  // tie are compared whole, and equal texts stay in the design's order.
  for (Entry& e : entries)
    for (size_t k = shared; k < shared + 4; ++k)
      e.key = e.key << 16 | (k < e.text.size() ? e.text[k] : 0);
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.key != b.key) return a.key < b.key;
    const int order = CompareCodeUnits(a.text, b.text);
    return order != 0 ? order < 0 : a.index < b.index;
  });
  QStringList sorted;
  sorted.reserve(list.size());
  for (const Entry& e : entries) sorted.push_back(std::move(list[e.index]));
  list = std::move(sorted);
}

QStringList WindowList(const DesignTree& tree) {
  QStringList windows;
  if (const DesignObject* root = tree.Find(kDialogs)) {
    windows.reserve(root->children.size());
    const bool linked = size_t(root->children.size()) == root->childLinks.size();
    for (qsizetype i = 0; i < root->children.size(); ++i) {
      const DesignObject* w = linked ? root->childLinks[size_t(i)] : tree.Find(root->children[i]);
      if (w) windows << GetAttribute(*w, kName);
    }
  }
  SortByCodeUnits(windows);
  return windows;
}

void WriteDpiSection(Lines& out, const DialogXmlWriter& writer) {
  out.Add(0, QStringLiteral(";{ DPI Patch (Windows) }"));
  out.Blank();
  out.Add(1, QStringLiteral("; Don't forget related manifest file or SetDPIAware() API call!"));
  out.Blank();
  out.Add(1, QStringLiteral("Global.f DPIXScale = 1.0, DPIYScale = 1.0"));
  out.Add(1, QStringLiteral("Procedure InitScaleDPI()"));
  out.Add(2, QStringLiteral("Protected lpx, lpy, DC = GetDC_(#Null)"));
  out.Add(2, QStringLiteral("If DC"));
  out.Add(3, QStringLiteral(
                 "lpx = GetDeviceCaps_(DC, #LOGPIXELSX) : lpy = GetDeviceCaps_(DC, #LOGPIXELSY)"));
  out.Add(3, QStringLiteral("If lpx : DPIXScale = lpx / 96.0 : EndIf"));
  out.Add(3, QStringLiteral("If lpy : DPIYScale = lpy / 96.0 : EndIf"));
  out.Add(3, QStringLiteral("ReleaseDC_(#Null, DC)"));
  out.Add(2, QStringLiteral("EndIf"));
  out.Add(1, QStringLiteral("EndProcedure"));
  out.Add(1, QStringLiteral("InitScaleDPI()"));
  out.Add(1, QStringLiteral("Macro ScaleX (x) : \t((x) * DPIXScale) :\tEndMacro"));
  out.Add(1, QStringLiteral("Macro ScaleY (y) :\t((y) * DPIYScale) :\tEndMacro"));
  out.Blank();
  for (const auto& [name, expression] : writer.DpiPlaceholders())
    out.Line(1, QLatin1String("Define "), name, QLatin1String(" = "), expression,
             QLatin1String(" : Runtime "), name);
  out.Blank();
  out.Add(0, QStringLiteral(";}"));
  out.Blank();
}

// The embedded XML as string literals, one per line of the composed document, taken from the
// serialiser as it composes: the lines are the pieces between CR LF after the first one, without
// empty or all-space pieces. A line is written once the next one is known, which decides how the
// statement goes on.
class XmlSectionLines final : public XmlTextSink {
public:
  explicit XmlSectionLines(Lines& out) : out_(out) {}

  void Write(QStringView text) override {
    while (!text.isEmpty()) {
      if (carriageReturn_) {
        carriageReturn_ = false;
        if (text.front() == u'\n') {
          EndPiece();
          text = text.mid(1);
          continue;
        }
        piece_ += u'\r';
      }
      const qsizetype cr = text.indexOf(u'\r');
      if (cr < 0) {
        piece_ += text;
        return;
      }
      piece_ += text.left(cr);
      carriageReturn_ = true;
      text = text.mid(cr + 1);
    }
  }

  void Finish() {
    if (carriageReturn_) piece_ += u'\r';
    carriageReturn_ = false;
    EndPiece();
    if (held_) WriteLine(line_, false);
    held_ = false;
  }

private:
  void EndPiece() {
    if (first_) {
      first_ = false;
    } else if (std::any_of(piece_.begin(), piece_.end(),
                           [](QChar c) { return c != QLatin1Char(' '); })) {
      if (held_) WriteLine(line_, true);
      std::swap(line_, piece_);
      held_ = true;
    }
    piece_.clear();
  }

  void WriteLine(QStringView line, bool more) {
    count_ += line.size();
    const bool endStatement = !more || count_ >= kStatementLimit;
    qsizetype spaces = 0;
    while (spaces < line.size() && line[spaces] == QLatin1Char(' ')) ++spaces;
    out_.Put(QStringView(u"\t\""));
    out_.Indent(spaces / 2);
    // Attribute values carry their quotes as entities, so only the delimiters become apostrophes.
    out_.PutApostrophed(line.mid(spaces));
    out_.Put(endStatement ? QStringView(u"\"\r\n") : QStringView(u"\" +\r\n"));
    if (endStatement && more) {
      count_ = 0;
      out_.Add(0, QStringLiteral("DialogsXML$ +"));
    }
  }

  Lines& out_;
  QString piece_;  // the text since the last CR LF
  QString line_;   // the last line, written once the next is known
  bool held_ = false;
  bool first_ = true;
  bool carriageReturn_ = false;  // the text so far ends in CR
  qsizetype count_ = 0;
};

// Hands the composed text of the CodeExport XML to a sink.
using XmlComposer = std::function<void(XmlTextSink&)>;

void WriteXmlSection(Lines& out, const XmlComposer& compose, const QDateTime& now) {
  out.Add(0, QStringLiteral(";{ Dialogs XML }"));
  out.Blank();
  out.Add(0, QStringLiteral("; Generated with ") + kTitleBase +
                 now.toString(QStringLiteral(", yyyy/MM/dd HH:mm:ss")));
  out.Add(0, QStringLiteral("Global DialogsXML$ = #Empty$ +"));
  XmlSectionLines lines(out);
  compose(lines);
  lines.Finish();
  out.Blank();
  out.Add(0, QStringLiteral(";}"));
  out.Blank();
}

QStringList SortedGadgetNames(const QHash<QString, QString>& variables) {
  QStringList names = variables.keys();
  SortNoCase(names);
  return names;
}

// Per class: each event constant with the name its Debug line prints.
using EventNames = QHash<QString, std::vector<std::pair<QString, QString>>>;

const std::vector<std::pair<QString, QString>>& EventsOf(const ClassSchema& schema,
                                                         EventNames& cache, const QString& cls) {
  auto it = cache.find(cls);
  if (it == cache.end()) {
    std::vector<std::pair<QString, QString>> events;
    for (const QString& event : schema.ClassEvents(cls)) {
      QString shortName = event;
      shortName.remove(QStringLiteral("#PB_EventType_"), Qt::CaseInsensitive);
      events.emplace_back(event, shortName);
    }
    it = cache.insert(cls, std::move(events));
  }
  return *it;
}

void WriteEventBlock(Lines& out, const ClassSchema& schema, EventNames& cache,
                     const EventCallback& record, bool multiple) {
  // UTF-16 literals: the hundreds of thousands of pieces below are copied, not converted.
  const int m = multiple ? 2 : 0;
  const QString& n = record.objectName;
  constexpr QStringView debug(u"Debug \"");
  constexpr QStringView otherEvent(u": Event \" + EventType()");
  constexpr QStringView caseText(u"Case ");
  constexpr QStringView colon(u": ");
  if (multiple) out.Line(4, caseText, n, QLatin1Char(':'));
  const auto& events = EventsOf(schema, cache, record.objectClass);
  if (events.empty()) {
    out.Line(3 + m, debug, n, otherEvent);
    return;
  }
  out.Line(3 + m, QStringView(u"Select EventType()"));
  for (const auto& [event, shortName] : events) {
    out.Line(4 + m, caseText, event, colon);
    out.Line(5 + m, debug, n, colon, shortName, QLatin1Char('"'));
  }
  out.Line(4 + m, QStringView(u"Default: "));
  out.Line(5 + m, debug, n, otherEvent);
  out.Line(3 + m, QStringView(u"EndSelect"));
}

// A window's callback records ordered by their callback text (stable), the order in which both
// the callback procedures and the window block's bindings read them.
std::vector<const EventCallback*> ByCallback(const std::vector<EventCallback>& records) {
  std::vector<const EventCallback*> sorted;
  sorted.reserve(records.size());
  for (const EventCallback& r : records) sorted.push_back(&r);
  std::stable_sort(sorted.begin(), sorted.end(), [](const EventCallback* a, const EventCallback* b) {
    return a->callback < b->callback;
  });
  return sorted;
}

void WriteCallbacks(Lines& out, const ClassSchema& schema, EventNames& cache, const QString& w,
                    const CodeExportTables& tables) {
  out.Line(1, QStringView(u";{ Callbacks: "), w, QStringView(u" }"));
  out.Blank();
  const auto it = tables.EventCallbacks.constFind(w);
  if (it == tables.EventCallbacks.constEnd()) {
    out.Add(2, QStringLiteral("; Event handlers here"));
    out.Blank();
  } else {
    const std::vector<const EventCallback*> records = ByCallback(*it);
    // Groups by callback text without regard to case, in order of first appearance.
    std::vector<std::vector<const EventCallback*>> groups;
    QHash<QString, size_t> groupIndex;
    for (const EventCallback* r : records) {
      const QString key = NameKey(r->callback);
      auto g = groupIndex.constFind(key);
      if (g == groupIndex.constEnd()) {
        groupIndex.insert(key, groups.size());
        groups.push_back({r});
      } else {
        groups[*g].push_back(r);
      }
    }
    for (const auto& group : groups) {
      const bool multiple = group.size() > 1;
      out.Line(2, QLatin1String("; "), group.front()->tag);
      out.Line(2, QLatin1String("Procedure "), group.front()->callback);
      if (multiple) out.Add(3, QStringLiteral("Select EventGadget()"));
      for (const EventCallback* r : group) WriteEventBlock(out, schema, cache, *r, multiple);
      if (multiple) out.Add(3, QStringLiteral("EndSelect"));
      out.Add(2, QStringLiteral("EndProcedure"));
      out.Blank();
    }
  }
  out.Add(1, QStringLiteral(";}"));
  out.Blank();
}

// sortedVariables: the window's gadget variables as SortedGadgetNames orders them. The lines of a
// window are written in pieces: a design of a million windows would otherwise make millions of
// short-lived texts.
void WriteWindowBlock(Lines& out, const QString& w, const CodeExportTables& tables,
                      const QStringList& sortedVariables) {
  constexpr QStringView dlg(u"dlg_");
  out.Line(2, QStringView(u"If OpenXMLDialog(dlg_"), w, QStringView(u", DialogsXML, \""), w,
           QStringView(u"\")"));
  out.Line(3, w, QStringView(u" = DialogWindow(dlg_"), w, QLatin1Char(')'));

  static const QHash<QString, QString> kNoVariables;
  const auto found = tables.GadgetVariables.constFind(w);
  const QHash<QString, QString>& variables =
      found == tables.GadgetVariables.constEnd() ? kNoVariables : *found;
  QStringList extras;
  const auto callbacks = tables.EventCallbacks.constFind(w);
  std::vector<const EventCallback*> byCallback;
  if (callbacks != tables.EventCallbacks.constEnd()) {
    byCallback = ByCallback(*callbacks);
    QSet<QString> extra;
    for (const EventCallback* r : byCallback)
      if (!variables.contains(r->objectName) && !extra.contains(r->objectName)) {
        extra.insert(r->objectName);
        extras << r->objectName;
      }
  }
  // Both line lists are ordered by their whole text without regard to case. Names are distinct
  // identifiers and each is followed by a character that sorts before any identifier character,
  // so ordering by the names alone gives the same order. Without callback-only names the list is
  // the one already sorted for the globals.
  QStringList gadgets = sortedVariables;
  if (!extras.isEmpty()) {
    gadgets = variables.keys() + extras;
    SortNoCase(gadgets);
  }
  if (!gadgets.isEmpty()) {
    out.Blank();
    for (const QString& g : gadgets)
      out.Line(3, g, QLatin1String(" = DialogGadget("), dlg, w, QLatin1String(", \""), g,
               QLatin1String("\")"));
  }
  if (callbacks != tables.EventCallbacks.constEnd()) {
    out.Blank();
    std::vector<const EventCallback*> records = byCallback;
    StableSortNoCase(records,
                     [](const EventCallback* r) -> const QString& { return r->objectName; });
    for (const EventCallback* r : records)
      out.Line(3, QLatin1String("BindGadgetEvent("), r->objectName, QLatin1String(", @"),
               r->callback, QLatin1Char(')'));
  }
  const auto code = tables.CodeLines.constFind(w);
  if (code != tables.CodeLines.constEnd()) {
    out.Blank();
    for (const QString& l : *code) out.Add(3, l);
  }
  out.Blank();
  out.Line(3, QStringView(u"RefreshDialog(dlg_"), w, QLatin1Char(')'));
  out.Add(2, QStringView(u"EndIf"));
}

void WriteUiSection(Lines& out, const ClassSchema& schema, const QStringList& windows,
                    const CodeExportTables& tables) {
  out.Add(0, QStringLiteral(";{ Dialogs UI }"));
  out.Blank();
  // The windows with gadget variables and their names sorted, for the window blocks too.
  std::vector<std::pair<qsizetype, QStringList>> sortedVariables;
  for (qsizetype i = 0; i < windows.size(); ++i) {
    const QString& w = windows[i];
    out.Line(1, QStringView(u"Global dlg_"), w, QStringView(u" = CreateDialog(#PB_Any)"));
    out.Line(1, QStringView(u"Global "), w);
    const auto variables = tables.GadgetVariables.constFind(w);
    if (variables != tables.GadgetVariables.constEnd() && !variables->isEmpty()) {
      const QStringList& names =
          sortedVariables.emplace_back(i, SortedGadgetNames(*variables)).second;
      out.Add(1, QStringLiteral("Global ") + names.join(QStringLiteral(", ")));
    }
    out.Blank();
  }
  if (!tables.FontTable.isEmpty()) {
    std::vector<const ExportFont*> fonts;
    for (const ExportFont& f : tables.FontTable) fonts.push_back(&f);
    std::sort(fonts.begin(), fonts.end(),
              [](const ExportFont* a, const ExportFont* b) { return a->fontName < b->fontName; });
    for (const ExportFont* f : fonts)
      out.Add(1, QStringLiteral("Global ") + f->fontName + QStringLiteral(" = LoadFont(#PB_Any, ") +
                     FaceLiteral(f->face) + QStringLiteral(", ") + QString::number(f->size) +
                     FontFlags(f->style) + QLatin1Char(')'));
    out.Blank();
  }
  out.Blank();
  EventNames cache;
  for (const QString& w : windows) WriteCallbacks(out, schema, cache, w, tables);
  out.Blank();

  out.Add(1, QStringLiteral("Procedure InitDialogs()"));
  out.Add(2, QStringLiteral("Protected DialogsXML = ParseXML(#PB_Any, DialogsXML$)"));
  const auto rootLines = tables.CodeLines.constFind(kDocumentWindowKey);
  if (rootLines != tables.CodeLines.constEnd())
    for (const QString& l : *rootLines) out.Add(2, l);
  out.Blank();
  out.Add(2, QStringLiteral("; Open dialogs, enum controls, bind events, customize"));
  auto next = sortedVariables.cbegin();
  static const QStringList kNone;
  for (qsizetype i = 0; i < windows.size(); ++i) {
    const bool has = next != sortedVariables.cend() && next->first == i;
    WriteWindowBlock(out, windows[i], tables, has ? (next++)->second : kNone);
  }
  out.Blank();
  out.Add(2, QStringLiteral("; Cls"));
  out.Add(2, QStringLiteral("If IsXML(DialogsXML): FreeXML(DialogsXML): EndIf"));
  out.Add(2, QStringLiteral("DialogsXML$ = #Empty$"));
  out.Add(1, QStringLiteral("EndProcedure"));
  out.Blank();
  out.Add(0, QStringLiteral(";}"));
  out.Blank();
}

void WriteMainSection(Lines& out) {
  out.Blank();
  out.Add(0, QStringLiteral("; Main"));
  out.Add(0, QStringLiteral("InitDialogs()"));
  out.Blank();
  out.Add(0, QStringLiteral("Repeat"));
  out.Add(1, QStringLiteral("Define E = WaitWindowEvent()"));
  out.Add(1, QStringLiteral("Select E"));
  out.Add(2, QStringLiteral("Case #PB_Event_CloseWindow: break"));
  out.Add(1, QStringLiteral("EndSelect"));
  out.Add(0, QStringLiteral("Forever"));
}

// The constants and procedures of the user's program that the embedded XML names, each declared
// once and made known to the dialog runtime; the procedures are left empty for the user to fill.
void WriteRuntimeSection(Lines& out, const RuntimeBindings& bindings) {
  out.Add(0, QStringLiteral(";{ Runtime constants and procedures }"));
  out.Blank();
  if (!bindings.constants.empty()) {
    for (const RuntimeBindings::Constant& c : bindings.constants)
      out.Line(1, c.name, QStringView(u" = "), QString::number(c.value),
               QStringView(u" : Runtime "), c.name);
    out.Blank();
  }
  // The program's own procedures first, then each module's in a block of its own, the modules in
  // order of first use (letter case ignored, as PureBasic ignores it).
  QStringList modules;
  QHash<QString, std::vector<const RuntimeBindings::Procedure*>> byModule;
  for (const RuntimeBindings::Procedure& p : bindings.procedures) {
    if (p.module.isEmpty()) {
      out.Line(1, QStringView(u"Runtime Procedure "), p.name, QStringView(u"()"));
      out.Add(1, QStringLiteral("EndProcedure"));
      out.Blank();
      continue;
    }
    auto& members = byModule[p.module.toLower()];
    if (members.empty()) modules << p.module;
    members.push_back(&p);
  }
  for (const QString& module : modules) {
    const auto& members = byModule[module.toLower()];
    out.Line(1, QStringView(u"DeclareModule "), module);
    for (const RuntimeBindings::Procedure* p : members)
      out.Line(2, QStringView(u"Declare "), p->name, QStringView(u"()"));
    out.Add(1, QStringLiteral("EndDeclareModule"));
    out.Line(1, QStringView(u"Module "), module);
    for (const RuntimeBindings::Procedure* p : members) {
      out.Line(2, QStringView(u"Runtime Procedure "), p->name, QStringView(u"()"));
      out.Add(2, QStringLiteral("EndProcedure"));
    }
    out.Add(1, QStringLiteral("EndModule"));
    out.Blank();
  }
  out.Add(0, QStringLiteral(";}"));
  out.Blank();
}

bool DpiSectionWritten(const DialogXmlWriter& writer, const SourceOptions& options) {
  return options.dpiPatch && !writer.DpiPlaceholders().empty();
}

// A window or gadget name written into code: an identifier that PureBasic does not reserve and
// the generated text does not use for anything else.
bool IsSafeName(QStringView name, const GeneratedNames& generated) {
  return IsIdentifierText(name) && !IsPureBasicKeyword(name) && !generated.Contains(name);
}

// The window and gadget names the generated code declares, as name keys.
QSet<QString> NamesInCode(const QStringList& windows, const CodeExportTables& t) {
  QSet<QString> names;
  for (const QString& w : windows) names.insert(NameKey(w));
  for (const auto& variables : t.GadgetVariables)
    for (auto it = variables.begin(); it != variables.end(); ++it) names.insert(NameKey(it.key()));
  for (const auto& records : t.EventCallbacks)
    for (const EventCallback& r : records) names.insert(NameKey(r.objectName));
  return names;
}

// A runtime procedure may not take a name the generated code declares (InitDialogs, a callback,
// a window or gadget variable).
// A procedure of a module lives in the module's own scope; the module's name is declared beside
// the generated ones instead.
bool ProcedureClashes(const RuntimeBindings::Procedure& p, const GeneratedNames& generated,
                      const QSet<QString>& namesInCode) {
  const QString& declared = p.module.isEmpty() ? p.name : p.module;
  return generated.Contains(declared) || namesInCode.contains(NameKey(declared));
}

const QString kClash = QStringLiteral(" clashes with a name the generated code declares");

QStringList BindingProblems(const RuntimeBindings& bindings, const QStringList& windows,
                            const CodeExportTables& tables, const GeneratedNames& generated) {
  QStringList problems = bindings.problems;
  if (!bindings.procedures.empty()) {
    const QSet<QString> namesInCode = NamesInCode(windows, tables);
    for (const RuntimeBindings::Procedure& p : bindings.procedures)
      if (ProcedureClashes(p, generated, namesInCode)) problems << p.usedBy + kClash;
  }
  return problems;
}

// The attributes that get DPI placeholders in the embedded XML, as the writer chooses them.
bool IsDpiSize(const QString& a) {
  const schema::AttributeEntry* e = schema::FindAttribute(a);
  return e && e->axis != schema::Axis::None;
}

// The designer-only attributes, in the order their problems are named: callback, variable,
// colours, tooltip, font.
const std::vector<const schema::AttributeEntry*>& DivertedAttributes() {
  static const std::vector<const schema::AttributeEntry*> diverted = [] {
    std::vector<const schema::AttributeEntry*> all;
    for (const schema::AttributeEntry& e : schema::Attributes())
      if (e.source != schema::SourceUse::None) all.push_back(&e);
    std::stable_sort(all.begin(), all.end(), [](const auto* a, const auto* b) {
      return a->source < b->source;
    });
    return all;
  }();
  return diverted;
}

// Names each value of the design that source export would write unchecked and that is not safe
// there, one object at a time, in tree order.
class UnsafeValueCheck {
public:
  UnsafeValueCheck(const DesignTree& tree, const ClassSchema& schema,
                   const GeneratedNames& generated, bool placeholders)
      : tree_(tree), schema_(schema), generated_(generated), placeholders_(placeholders) {}

  void Check(const DesignObject& o) {
    const ClassRecord* record = schema_.Find(o.cls);
    // A window's name is always in code, a gadget's when one of its values is.
    const bool nameInCode = CheckDiverted(o, record) || o.parentKey == kDialogs;
    if (nameInCode) CheckName(o);
    // Sizes the writer turned into placeholders go into the DPI section as expressions.
    if (placeholders_ && record) CheckSizes(o, *record);
  }

  QStringList problems;

private:
  void Add(const DesignObject& o, const QString& attribute, const QString& value,
           const QString& why) {
    problems << places_.Describe(tree_, o) + QStringLiteral(": ") + attribute +
                    QStringLiteral(" \"") + EscapeForMessage(value) + QLatin1Char('"') + why;
  }
  // The values of the object that become code; answers whether any does (its name goes with them).
  bool CheckDiverted(const DesignObject& o, const ClassRecord* record) {
    bool any = false;
    for (const schema::AttributeEntry* e : DivertedAttributes()) {
      const QString a = QString::fromLatin1(e->name);
      const QString* value = FindAttribute(o, a);
      // The callback and the variable default to "no", the others to empty.
      if (!value || value->isEmpty() || !record || !record->attributeSet.contains(a) ||
          (*value == QLatin1String("no") && *value == DefaultAttributeValue(o.cls, a)))
        continue;
      const bool callback = e->source == schema::SourceUse::Callback;
      // A runtime binding stays in the XML; its procedure is checked with the others.
      if (callback && IsRuntimeProcedureValue(*value)) continue;
      any = true;
      if (callback && value->compare(QLatin1String("yes"), Qt::CaseInsensitive) &&
          !IsIdentifierText(*value))
        Add(o, a, *value, QStringLiteral(" is not an identifier"));
      const bool colour = e->source == schema::SourceUse::FrontColour ||
                          e->source == schema::SourceUse::BackColour;
      if (colour && !IsNumberLiteral(*value)) Add(o, a, *value, QStringLiteral(" is not a number"));
    }
    return any;
  }
  void CheckName(const DesignObject& o) {
    const QString name = GetAttribute(o, kName);
    if (!IsIdentifierText(name))
      Add(o, kName, name, QStringLiteral(" is not an identifier"));
    else if (IsPureBasicKeyword(name))
      Add(o, kName, name, QStringLiteral(" is a PureBasic keyword"));
    else if (generated_.Contains(name))
      Add(o, kName, name, kClash);
  }
  void CheckSizes(const DesignObject& o, const ClassRecord& record) {
    for (const QString& a : record.attributes) {
      const QString* v = FindAttribute(o, a);
      if (v && IsDpiSize(a) && IsIntegerText(*v) && !IsWholeNumberInRange(*v))
        Add(o, a, *v, QStringLiteral(" is not a whole number from -2147483648 to 2147483647"));
    }
  }

  const DesignTree& tree_;
  const ClassSchema& schema_;
  const GeneratedNames& generated_;
  const bool placeholders_;
  PlaceNamer places_;
};

}  // namespace

QStringList UnsafeSourceValues(const DesignTree& tree, const ClassSchema& schema,
                               const DialogXmlWriter& writer, const CodeExportTables& tables,
                               const SourceOptions& options) {
  const QStringList windows = WindowList(tree);
  const GeneratedNames generated(windows, tables, writer, DpiSectionWritten(writer, options),
                                 !options.noLoop);
  UnsafeValueCheck check(tree, schema, generated, DpiSectionWritten(writer, options));
  tree.WalkTree(kDialogs, std::function<bool(const DesignObject&)>([&](const DesignObject& o) {
                  // The root's font needs no name.
                  if (!o.parentKey.isEmpty()) check.Check(o);
                  return false;
                }));
  if (const XmlDocument* doc = writer.Document())
    check.problems += BindingProblems(CollectRuntimeBindings(*doc), windows, tables, generated);
  return check.problems;
}

QString UnsafeSourceMessage(const QStringList& problems) {
  return QStringLiteral(
             "The code was not exported: these names and values would be written "
             "into the source unchecked.\r\n\r\n") +
         problems.join(QStringLiteral("\r\n"));
}

namespace {

// composeXml: the embedded XML, none without a document.
void ComposeInto(Lines& out, const ClassSchema& schema, const DialogXmlWriter& writer,
                 const SourceOptions& options, const QDateTime& now, const SourceBuild& build,
                 const XmlComposer& composeXml) {
  out.Add(0, QStringLiteral("EnableExplicit"));
  out.Blank();
  if (DpiSectionWritten(writer, options)) WriteDpiSection(out, writer);
  if (!build.bindings.IsEmpty()) WriteRuntimeSection(out, build.bindings);
  if (composeXml) WriteXmlSection(out, composeXml, now);
  WriteUiSection(out, schema, build.windows, build.tables);
  if (!options.noLoop) WriteMainSection(out);
}

// Quick test over what a CodeExport build collected: every name and value that goes into code.
bool CollectedValuesAreSafe(const DialogXmlWriter& writer, const SourceOptions& options,
                            const SourceBuild& build) {
  const CodeExportTables& t = build.tables;
  const GeneratedNames generated(build.windows, t, writer, DpiSectionWritten(writer, options),
                                 !options.noLoop);
  const auto safe = [&](const QString& name) { return IsSafeName(name, generated); };
  if (!std::all_of(build.windows.begin(), build.windows.end(), safe)) return false;
  for (const auto& variables : t.GadgetVariables)
    for (auto it = variables.begin(); it != variables.end(); ++it)
      if (!safe(it.key())) return false;
  for (const auto& records : t.EventCallbacks)
    for (const EventCallback& r : records)
      if (!safe(r.objectName) || !IsIdentifierText(QStringView(r.callback).mid(4).chopped(2)))
        return false;
  for (const QString& colour : t.ColourValues)
    if (!IsNumberLiteral(colour)) return false;
  if (DpiSectionWritten(writer, options))
    for (const auto& placeholder : writer.DpiPlaceholders())  // "ScaleX(" + size + ")"
      if (!IsWholeNumberInRange(QStringView(placeholder.second).mid(7).chopped(1))) return false;
  if (!build.bindings.problems.isEmpty()) return false;
  if (build.bindings.procedures.empty()) return true;
  const QSet<QString> namesInCode = NamesInCode(build.windows, t);
  return std::none_of(build.bindings.procedures.begin(), build.bindings.procedures.end(),
                      [&](const auto& p) { return ProcedureClashes(p, generated, namesInCode); });
}

// The refusal of a build with unsafe values: a walk of the design names each offender in tree
// order.
QString RefusalOf(const DesignTree& tree, const ClassSchema& schema,
                  const DialogXmlWriter& writer, const SourceOptions& options,
                  const SourceBuild& build) {
  const QStringList problems = UnsafeSourceValues(tree, schema, writer, build.tables, options);
  return UnsafeSourceMessage(
      problems.isEmpty() ? QStringList{QStringLiteral("a window or gadget name")} : problems);
}

}  // namespace

bool BuildSourceText(const DesignTree& tree, const ClassSchema& schema, DialogXmlWriter& writer,
                     const SourceOptions& options, const QDateTime& now, QString& text,
                     QString& refusal) {
  text.clear();
  refusal.clear();
  if (tree.ChildCount(kDialogs) == 0) return false;
  const SourceBuild build = BuildCheckedSource(tree, schema, writer, options);
  refusal = build.refusal;
  if (!build.built || !refusal.isEmpty()) return false;
  text = ComposeBuiltSource(tree, schema, writer, options, now, build);
  return true;
}

SourceBuild BuildCheckedSource(const DesignTree& tree, const ClassSchema& schema,
                               DialogXmlWriter& writer, const SourceOptions& options) {
  SourceBuild build;
  CodeTableCollector collector(build.tables);
  XmlBuildInputs inputs{tree, schema};
  inputs.dpiPatch = options.dpiPatch;
  inputs.code = &collector;
  if (!writer.BuildDialogXml(inputs, XmlBuildMode::CodeExport, QString()) || !writer.Document())
    return build;
  build.built = true;
  build.bindings = CollectRuntimeBindings(*writer.Document());
  build.windows = WindowList(tree);
  if (!CollectedValuesAreSafe(writer, options, build))
    build.refusal = RefusalOf(tree, schema, writer, options, build);
  return build;
}

QString ComposeBuiltSource(const DesignTree& tree, const ClassSchema& schema,
                           const DialogXmlWriter& writer, const SourceOptions& options,
                           const QDateTime& now, const SourceBuild& build) {
  // The embedded XML plus the code around it, mostly event procedures; a generous guess saves
  // regrowing the buffer.
  qsizetype callbacks = 0;
  for (const auto& records : build.tables.EventCallbacks) callbacks += records.size();
  Lines out(qsizetype(tree.Size()) * 160 + callbacks * 640 + 4096);
  XmlComposer compose;
  if (const XmlDocument* doc = writer.Document())
    compose = [doc](XmlTextSink& sink) { SerialiseXml(*doc, XmlDeclaration::None, true, sink); };
  ComposeInto(out, schema, writer, options, now, build, compose);
  return out.Take();
}

SourceBuild BuildCheckedSourceWithoutDocument(const DesignTree& tree, const ClassSchema& schema,
                                              DialogXmlWriter& writer,
                                              const SourceOptions& options) {
  SourceBuild build;
  CodeTableCollector collector(build.tables);
  XmlBuildInputs inputs{tree, schema};
  inputs.dpiPatch = options.dpiPatch;
  inputs.code = &collector;
  build.bindings = CollectRuntimeBindings(
      [&](const ElementScan& scan) { writer.StreamCodeExport(inputs, nullptr, scan); });
  build.windows = WindowList(tree);
  build.built = true;
  // A refusal names every offender, which takes the document: rare enough to build it then.
  if (!CollectedValuesAreSafe(writer, options, build))
    return BuildCheckedSource(tree, schema, writer, options);
  return build;
}

void StreamSourceText(const DesignTree& tree, const ClassSchema& schema, DialogXmlWriter& writer,
                      const SourceOptions& options, const QDateTime& now,
                      const SourceBuild& build, const SourceSink& sink) {
  // The XML is composed from the design once more; the build holds what it hands over.
  XmlBuildInputs inputs{tree, schema};
  inputs.dpiPatch = options.dpiPatch;
  Lines out(sink);
  ComposeInto(out, schema, writer, options, now, build,
              [&](XmlTextSink& xml) { writer.StreamCodeExport(inputs, &xml, {}); });
  out.Finish();
}

bool WriteSourceFile(const QString& path, const DesignTree& tree, const ClassSchema& schema,
                     DialogXmlWriter& writer, const SourceOptions& options, const QDateTime& now,
                     const SourceBuild& build, QString* reason) {
  AtomicFile target(path);
  if (target.Open() && target.Write(QByteArray("\xEF\xBB\xBF")))
    StreamSourceText(tree, schema, writer, options, now, build,
                     [&](const QByteArray& piece) { target.Write(piece); });
  if (target.Commit()) return true;
  if (reason) *reason = target.Reason();
  return false;
}

}  // namespace bxw
