// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the dialog runtime with generated dialog XML: the input bytes choose elements from the
// runtime's element table, their attributes (the ones the runtime reads, and a few it does not)
// and values (numbers at the 32-bit limits, keywords, flag expressions from the element's own
// table and from others, margins, runtime names). Each document is opened at several sizes,
// resized, refreshed, hit-tested and closed; afterwards nothing of it may remain.
#include <QApplication>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dialog/attributes.h"
#include "dialog/dialog_object.h"
#include "dialog/dialog_runtime.h"
#include "dialog/file_symbols.h"
#include "dialog/hit_test.h"
#include "dialog/symbol_registry.h"
#include "platform/xml_document.h"

namespace {

using bxw::XmlNode;
using namespace bxw::dialog;

// Prints what was left behind and aborts, so libFuzzer or the replay driver records the input as a
// crash.
void Fail(const char* what) {
  std::fprintf(stderr, "runtime left state behind: %s\n", what);
  std::abort();
}

// Reads choices from the input; past its end every choice is 0.
class Choices {
public:
  // Keeps only pointers into the input, so the bytes must outlive this object; nothing is read
  // until a choice is asked for.
  Choices(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool Done() const { return p_ >= end_; }
  // Yields the next byte (0 to 255) and advances; at the end it yields 0 and stays put, so
  // generation winds down the same way every time.
  uint32_t Byte() { return p_ < end_ ? *p_++ : 0; }
  // Reduces one byte modulo n, e.g. Below(3) with byte 200 gives 2; n of 0 gives 0 without using a
  // byte.
  uint32_t Below(uint32_t n) { return n ? Byte() % n : 0; }
  // True when Below gives 0, about one time in oneIn; past the end of the input it is always true,
  // because Below then gives 0.
  bool Chance(uint32_t oneIn) { return Below(oneIn) == 0; }
  // Four bytes, most significant first, reinterpreted as signed: FF FF FF FE gives -2, and both
  // 32-bit limits can be reached.
  int32_t Int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return static_cast<int32_t>(v);
  }
  // Length is 0 to maxLength inclusive; sizeof minus one keeps the terminating NUL out of the
  // alphabet. Past the end of the input the text is empty.
  QString Text(int maxLength) {
    static const char kAlphabet[] = "abcXYZ019 #|:-+_,()\t";
    const int n = static_cast<int>(Below(static_cast<uint32_t>(maxLength) + 1));
    QString s;
    for (int i = 0; i < n; ++i) s += QLatin1Char(kAlphabet[Below(sizeof kAlphabet - 1)]);
    return s;
  }

private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// Lowercase attribute names plus "WIDTH", "Margin" and "unknown"; AddAttributes appends them as
// spelled, so the runtime sees mixed case too.
const char* const kAttributes[] = {"id",
                                   "name",
                                   "text",
                                   "width",
                                   "height",
                                   "folded",
                                   "flags",
                                   "margin",
                                   "expand",
                                   "expandwidth",
                                   "expandheight",
                                   "align",
                                   "spacing",
                                   "columns",
                                   "colspacing",
                                   "rowspacing",
                                   "colexpand",
                                   "rowexpand",
                                   "colspan",
                                   "rowspan",
                                   "minwidth",
                                   "minheight",
                                   "maxwidth",
                                   "maxheight",
                                   "innerwidth",
                                   "innerheight",
                                   "step",
                                   "scrolling",
                                   "firstmin",
                                   "secondmin",
                                   "min",
                                   "max",
                                   "page",
                                   "value",
                                   "color",
                                   "group",
                                   "disabled",
                                   "invisible",
                                   "onevent",
                                   "onleftclick",
                                   "onchange",
                                   "onrightclick",
                                   "onfocus",
                                   "onlostfocus",
                                   "ondragstart",
                                   "onleftdoubleclick",
                                   "onrightdoubleclick",
                                   "WIDTH",
                                   "Margin",
                                   "unknown"};

// Keyword values, including malformed ones such as a bare '#', "()" and "item:" at both 32-bit
// limits.
const char* const kKeywords[] = {"yes",
                                 "no",
                                 "auto",
                                 "equal",
                                 "item:1",
                                 "item:2",
                                 "item:0",
                                 "item:-2147483648",
                                 "item:2147483647",
                                 "vertical",
                                 "horizontal",
                                 "center",
                                 "top",
                                 "bottom",
                                 "left",
                                 "right",
                                 "top,center",
                                 "bottom,right",
                                 "request",
                                 "#PB_Any",
                                 "YES",
                                 "",
                                 "#",
                                 "#W_Main",
                                 "Proc()",
                                 "OnOk()",
                                 "()"};

// Boundary numbers; the last is written as -2147483647 - 1 because 2147483648 does not fit in an
// int and so cannot be negated as a literal.
const int32_t kNumbers[] = {0,     1,      -1,    2,      5,     10,         65,
                            66,    70,     71,    100,    1000,  16384,      16385,
                            30000, -15000, 32767, -32768, 65536, 2147483647, -2147483647 - 1};

// One of four forms, equally likely: a table value, any 32-bit integer, 0 to 399, or a number
// under 64 followed by up to three alphabet characters, e.g. "12a#".
QString Number(Choices& c) {
  switch (c.Below(4)) {
    case 0:
      return QString::number(kNumbers[c.Below(sizeof kNumbers / sizeof *kNumbers)]);
    case 1:
      return QString::number(c.Int());
    case 2:
      return QString::number(c.Below(400));
    default:
      return QString::number(c.Below(64)) + c.Text(3);  // leading integer, then anything
  }
}

// The second list belongs to a kind cast from 0 to 39, which may differ from the element's own
// kind. Each of up to three terms is joined by "|" or " | ". A term is prefixed '#' seven times in
// eight. It is an own flag three times in four when the element has flags; otherwise it is another
// kind's flag or random text.
QString FlagExpression(Choices& c, Kind kind) {
  const QStringList own = FlagNames(kind);
  const QStringList other = FlagNames(static_cast<Kind>(c.Below(40)));
  QString out;
  const int n = static_cast<int>(c.Below(4));
  for (int i = 0; i < n; ++i) {
    if (i) out += c.Chance(3) ? QStringLiteral(" | ") : QStringLiteral("|");
    if (!c.Chance(8)) out += QLatin1Char('#');
    if (!own.isEmpty() && !c.Chance(4))
      out += own[static_cast<int>(c.Below(static_cast<uint32_t>(own.size())))];
    else if (!other.isEmpty() && c.Chance(2))
      out += other[static_cast<int>(c.Below(static_cast<uint32_t>(other.size())))];
    else
      out += c.Text(6);
  }
  // Empty when no term was chosen.
  return out;
}

// Up to three "key:number" pairs joined by commas, e.g. "top:5,left:-1"; the key index stays below
// the table's six entries.
QString Margin(Choices& c) {
  static const char* const kKeys[] = {
      "top:", "bottom:", "left:", "right:", "vertical:", "horizontal:"};
  QString out;
  const int n = static_cast<int>(c.Below(4));
  for (int i = 0; i < n; ++i) {
    if (i) out += QLatin1Char(',');
    out += QLatin1String(kKeys[c.Below(6)]) + Number(c);
  }
  return out;
}

// attribute arrives lowercased, so "Margin" gets margin values too. Flags get a flag expression
// seven times in eight and margins a margin string half the time. Otherwise the value is a number
// (2 in 5), a keyword (2 in 5) or text (1 in 5).
QString Value(Choices& c, const QString& attribute, Kind kind) {
  if (attribute == QLatin1String("flags") && !c.Chance(8)) return FlagExpression(c, kind);
  if (attribute == QLatin1String("margin") && c.Chance(2)) return Margin(c);
  switch (c.Below(5)) {
    case 0:
    case 1:
      return Number(c);
    case 2:
    case 3:
      return QLatin1String(kKeywords[c.Below(sizeof kKeywords / sizeof *kKeywords)]);
    default:
      return c.Text(8);
  }
}

// Element kinds weighted toward the containers, so that nesting goes deep.
QString ElementName(Choices& c, const QStringList& names) {
  static const char* const kContainers[] = {"vbox",      "hbox",       "gridbox",  "multibox",
                                            "singlebox", "container",  "frame",    "panel",
                                            "tab",       "scrollarea", "splitter", "canvas"};
  // About one element in forty has a name outside the element table. Of the rest, half are
  // containers and half are drawn from names, so names must not be empty. One in sixteen is
  // uppercased.
  if (c.Chance(40)) return QStringLiteral("foo");
  QString name = c.Chance(2)
                     ? QLatin1String(kContainers[c.Below(12)])
                     : names[static_cast<int>(c.Below(static_cast<uint32_t>(names.size())))];
  if (c.Chance(16)) name = name.toUpper();
  return name;
}

// Up to five attributes, drawn independently, so one element can repeat a name; values depend on
// the kind the element's name maps to.
void AddAttributes(Choices& c, XmlNode* element) {
  const Kind kind = KindOfElement(element->Name());
  const int n = static_cast<int>(c.Below(6));
  for (int i = 0; i < n; ++i) {
    const QString name =
        QLatin1String(kAttributes[c.Below(sizeof kAttributes / sizeof *kAttributes)]);
    element->AppendAttribute(name, Value(c, name.toLower(), kind));
  }
}

// Builds the document without recursion: a stack of open elements, each taking children until
// the input says to close it.
std::unique_ptr<bxw::XmlDocument> Generate(Choices& c, QString* windowName) {
  // Past the end of the input the choices below all settle on their first branch: the window goes
  // straight under the root, no name is given and each open element is closed.
  auto doc = std::make_unique<bxw::XmlDocument>();
  // Built once and shared by every input.
  static const QStringList names = ElementNames();
  XmlNode* root = doc->Root();
  // One time in six the window is the document root's own child; otherwise one or two windows sit
  // under a "dialogs" element.
  XmlNode* top = c.Chance(6) ? root : root->AppendElement(QStringLiteral("dialogs"));
  const int windows = top == root ? 1 : 1 + static_cast<int>(c.Below(2));
  // Stops adding windows once the input is used up.
  for (int w = 0; w < windows && !c.Done(); ++w) {
    XmlNode* window = top->AppendElement(QStringLiteral("window"));
    if (c.Chance(2)) {
      *windowName = QStringLiteral("w%1").arg(w);
      window->AppendAttribute(QStringLiteral("name"), *windowName);
    }
    AddAttributes(c, window);
    std::vector<XmlNode*> open{window};
    // A long chain now and then, past the runtime's nesting limit.
    const int maxDepth = c.Chance(16) ? 140 : 10;
    // An unclosed element is simply left open when the input runs out.
    while (!open.empty() && !c.Done()) {
      // Steps 0 and 1 close the innermost element, and so does any step once the chain is deeper
      // than maxDepth. Step 2 adds a comment one time in four. Steps 2 to 4 otherwise add a leaf,
      // and steps 5 to 7 add an element that then takes children.
      const uint32_t step = c.Below(8);
      if (step < 2 || static_cast<int>(open.size()) > maxDepth) {
        open.pop_back();
        continue;
      }
      if (step == 2 && c.Chance(4)) {
        open.back()->AppendComment(QStringLiteral("note"));
        continue;
      }
      XmlNode* e = open.back()->AppendElement(ElementName(c, names));
      AddAttributes(c, e);
      if (step >= 5) open.push_back(e);
    }
  }
  return doc;
}

// Created once in LLVMFuzzerInitialize and reused by every input, so each input must leave it
// empty; LLVMFuzzerTestOneInput clears its symbols and destroys its dialogs for that.
DialogRuntime* runtime = nullptr;

}  // namespace

// The platform is set to offscreen before the application exists, so no display is needed. argc
// and argv are static because QApplication requires them to stay valid while it lives. The empty
// message handler silences Qt's warnings, and the application lives for the whole process.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "runtime_fuzz";
  static char* argv[] = {name, nullptr};
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  new QApplication(argc, argv);
  runtime = new DialogRuntime;
  return 0;
}

// Symbols left by the previous input are cleared first. Half the time the document's own file
// symbols are registered, so lookups run both with and without them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Choices c(data, size);
  DialogRuntime& rt = *runtime;
  rt.Symbols().Clear();
  QString windowName;
  const std::unique_ptr<bxw::XmlDocument> doc = Generate(c, &windowName);
  if (c.Chance(2)) RegisterFileSymbols(*doc, rt.Symbols());

  // Sizes include zero, a negative value and the int maximum, so opening must cope with degenerate
  // geometry.
  static const int kSizes[] = {0, 1, 50, 400, 3000, -10, 2147483647};
  const int opens = 1 + static_cast<int>(c.Below(3));
  for (int i = 0; i < opens; ++i) {
    const int d = rt.CreateDialog(kAny);
    // The name is empty one time in three, and also when the generator named no window.
    const QString name = c.Chance(3) ? QString() : windowName;
    const int w = kSizes[c.Below(7)], h = kSizes[c.Below(7)];
    // Each of one to three passes creates, opens, exercises and destroys a single dialog, so at
    // most one is open at a time.
    if (rt.OpenXMLDialog(d, *doc, name, 0, 0, w, h)) {
      rt.RefreshDialog(d);
      QWidget* window = rt.WindowID(rt.DialogWindow(d));
      // A successful open must have produced a widget for its window.
      if (!window) Fail("open without a window");
      // Shown (and so painted) only at sizes a backing store can afford.
      const bool show = c.Chance(3) && window->width() <= 2000 && window->height() <= 2000;
      if (show) window->show();
      for (int r = static_cast<int>(c.Below(3)); r > 0; --r) {
        // Up to two resizes below 1200 by 900; events are processed only for a shown window.
        window->resize(static_cast<int>(c.Below(1200)), static_cast<int>(c.Below(900)));
        if (show) QCoreApplication::processEvents();
      }
      rt.RefreshDialog(d);
      const HitTree tree = BuildHitTree(rt, d);
      for (int k = 0; k < 4; ++k) {
        const int hit =
            HitTest(tree, static_cast<int>(c.Below(600)) - 50, static_cast<int>(c.Below(600)) - 50);
        // The hit result is checked only against the node count; any index at or past it fails.
        if (hit >= static_cast<int>(tree.nodes.size())) Fail("hit outside the tree");
      }
      // Looks up a gadget named like a generated window ("w0"), which may or may not exist.
      rt.DialogGadget(d, QStringLiteral("w0"));
      if (show) QCoreApplication::processEvents();
    } else if (rt.DialogWindow(d) != -1 || rt.Root(d)) {
      Fail("a failed open left a window");
    }
    // One time in four every dialog is destroyed instead of just this one; either way the gadget
    // count and the window, splitter and panel-stack tables must all be empty afterwards.
    rt.DestroyDialog(c.Chance(4) ? kAny : d);
    if (rt.GadgetCount() || rt.WindowMapSize() || rt.SplitterMapSize() || rt.PanelStackDepth())
      Fail("maps not empty after destroy");
  }
  // Leaves nothing open for the next input.
  rt.DestroyDialog(kAny);
  return 0;
}
