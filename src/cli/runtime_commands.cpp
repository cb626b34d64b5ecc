// SPDX-License-Identifier: GPL-3.0-or-later
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>
#include <charconv>
#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "cli/standard_output.h"
#include "dialog/dialog_object.h"
#include "dialog/dialog_runtime.h"
#include "dialog/file_symbols.h"
#include "dialog/hit_test.h"
#include "platform/atomic_file.h"
#include "platform/xml_document.h"
#include "cli/line_diff.h"

namespace bxw::cli {

namespace {

using dialog::DialogRuntime;

enum class Command { Layout, Render, Hit };

struct WindowOptions {
  QString file;
  QString window;
  int width = 0;
  int height = 0;
  QString output;
  QString expect;    // layout: the snapshot to compare with
  bool all = false;  // render: every window of the file
  bool strict = false;
  bool hasPoint = false;
  int atX = 0;
  int atY = 0;
};

void Err(const QString& text) {
  std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
}

const char* Usage(Command c) {
  switch (c) {
    case Command::Layout:
      return "usage: bxw layout FILE [--window NAME] [--size WxH] [--strict] "
             "[-o SNAP | --expect SNAP]";
    case Command::Render:
      return "usage: bxw render FILE [--window NAME] [--size WxH] [--strict] -o OUT.png\n"
             "       bxw render FILE --all [--size WxH] [--strict] -o DIR";
    case Command::Hit:
      return "usage: bxw hit FILE [--window NAME] [--size WxH] [--strict] --at X,Y";
  }
  return "";
}

// Parses FILE [--window NAME] [--size WxH] [--strict] and the command's own option (-o OUT for
// render, --at X,Y for hit); answers false after printing a usage error.
bool ParseArgs(const QStringList& args, Command command, WindowOptions* o) {
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == QLatin1String("--window") && hasValue) {
      o->window = args[++i];
    } else if (a == QLatin1String("--size") && hasValue) {
      static const QRegularExpression re(QStringLiteral("^(\\d{1,9})[xX](\\d{1,9})$"));
      const auto m = re.match(args[++i]);
      if (!m.hasMatch()) {
        Err(QStringLiteral("bxw: --size wants WIDTHxHEIGHT"));
        return false;
      }
      o->width = m.captured(1).toInt();
      o->height = m.captured(2).toInt();
    } else if (a == QLatin1String("--strict")) {
      o->strict = true;
    } else if (command != Command::Hit && a == QLatin1String("-o") && hasValue) {
      o->output = args[++i];
    } else if (command == Command::Layout && a == QLatin1String("--expect") && hasValue) {
      o->expect = args[++i];
    } else if (command == Command::Render && a == QLatin1String("--all")) {
      o->all = true;
    } else if (command == Command::Hit && a == QLatin1String("--at") && hasValue) {
      static const QRegularExpression re(QStringLiteral("^(-?\\d{1,9}),(-?\\d{1,9})$"));
      const auto m = re.match(args[++i]);
      if (!m.hasMatch()) {
        Err(QStringLiteral("bxw: --at wants X,Y"));
        return false;
      }
      o->hasPoint = true;
      o->atX = m.captured(1).toInt();
      o->atY = m.captured(2).toInt();
    } else if (!a.startsWith(QLatin1Char('-')) && o->file.isEmpty()) {
      o->file = a;
    } else {
      Err(QStringLiteral("bxw: unexpected argument '%1'").arg(a));
      return false;
    }
  }
  const bool complete = !o->file.isEmpty() &&
                        (command != Command::Render || !o->output.isEmpty()) &&
                        (command != Command::Hit || o->hasPoint) &&
                        (o->output.isEmpty() || o->expect.isEmpty()) &&
                        (!o->all || o->window.isEmpty());
  if (!complete) Err(QString::fromLatin1(Usage(command)));
  return complete;
}

// The companion's runtime lives until the process ends: bxw exits right after its output is
// written, without tearing the window and its widgets down.
DialogRuntime& ProcessRuntime() {
  static DialogRuntime* runtime = new DialogRuntime;
  return *runtime;
}

// Reads and parses the file; prints the error and answers null on failure. The document is kept
// for the life of the process, like the windows opened from it.
const XmlDocument* LoadDocument(DialogRuntime& rt, const WindowOptions& o) {
  QFile file(o.file);
  if (!file.open(QIODevice::ReadOnly)) {
    Err(QStringLiteral("error: cannot read %1").arg(o.file));
    return nullptr;
  }
  XmlParseResult parsed = ParseXml(file.readAll());
  if (!parsed.ok) {
    Err(QStringLiteral("error: %1:%2:%3: %4")
            .arg(o.file)
            .arg(parsed.line)
            .arg(parsed.position)
            .arg(parsed.message));
    return nullptr;
  }
  const XmlDocument* doc = parsed.document.release();
  // A real file's program registers its runtime constants and procedures before it opens the
  // dialog; without them the file would not open at all.
  if (!o.strict) dialog::RegisterFileSymbols(*doc, rt.Symbols());
  return doc;
}

// Opens the named window (the first one for an empty name) as the runtime does; prints the error
// and answers 0 on failure.
int OpenWindow(DialogRuntime& rt, const XmlDocument& doc, const WindowOptions& o,
               const QString& window) {
  const int dialog = rt.CreateDialog(dialog::kAny);
  if (!rt.OpenXMLDialog(dialog, doc, window, 0, 0, o.width, o.height)) {
    Err(QStringLiteral("error: ") + rt.DialogErrorText(dialog));
    return 0;
  }
  return dialog;
}

int OpenWindow(DialogRuntime& rt, const WindowOptions& o) {
  const XmlDocument* doc = LoadDocument(rt, o);
  return doc ? OpenWindow(rt, *doc, o, o.window) : 0;
}

QString NameOr(const dialog::DialogObject& o) {
  return o.hasName ? o.name : QStringLiteral("-");
}

int Print(const QByteArray& bytes) {
  QString reason;
  if (WriteStandardOutput(bytes, &reason)) return 0;
  Err(StandardOutputFailure(reason));
  return 1;
}

// The snapshot of a laid-out window: one line per object, its path and its rectangle ("x y w h",
// "- - - -" for one never placed), the window first with its client size. A path joins names by
// "/"; an object without a name is its class and, in brackets, its place among the unnamed
// siblings of that class, so that a change elsewhere in the window leaves a path alone. Nothing
// in it depends on where the file lies.
QStringList LayoutSnapshot(const DialogRuntime& rt, int dialog) {
  struct Level {
    QString path;
    QHash<QString, int> unnamed;  // per class, the unnamed children met so far
  };
  QHash<const dialog::DialogObject*, Level> levels;
  const dialog::DialogObject* root = rt.Root(dialog);
  const QString window = root->hasName ? root->name : QStringLiteral("window[1]");
  const QSize client = rt.WindowClientSize(dialog);
  QStringList lines;
  lines << QStringLiteral("%1 0 0 %2 %3").arg(window).arg(client.width()).arg(client.height());
  levels.insert(root, {window, {}});
  for (const auto& info : rt.CreatedObjects(dialog)) {
    const dialog::DialogObject& ob = *info.object;
    auto parent = levels.find(ob.parent);
    if (parent == levels.end()) parent = levels.find(root);
    QString token = ob.name;
    if (!ob.hasName) {
      const QString cls = ob.elementName.toLower();
      token = cls + QLatin1Char('[') + QString::number(++parent->unnamed[cls]) + QLatin1Char(']');
    }
    const QString path = parent->path + QLatin1Char('/') + token;
    if (ob.lastRect)
      lines << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(path)
                   .arg(ob.lastRect->x)
                   .arg(ob.lastRect->y)
                   .arg(ob.lastRect->w)
                   .arg(ob.lastRect->h);
    else
      lines << path + QStringLiteral(" - - - -");
    levels.insert(&ob, {path, {}});
  }
  return lines;
}

// Writes the snapshot (-o) or compares it with the expected one (--expect): 0 equal or written,
// 1 different (the unified diff on standard output) or not written, 2 when the expected snapshot
// cannot be read.
int Snapshot(const WindowOptions& o, const QStringList& lines) {
  if (!o.output.isEmpty()) {
    QString reason;
    if (!WriteFileAtomically(o.output, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(),
                             &reason)) {
      Err(QStringLiteral("error: cannot write %1: %2").arg(o.output, reason));
      return 1;
    }
    return 0;
  }
  QFile file(o.expect);
  if (!file.open(QIODevice::ReadOnly)) {
    Err(QStringLiteral("error: cannot read %1").arg(o.expect));
    return 2;
  }
  QString text = QString::fromUtf8(file.readAll());
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));  // a checkout may have CR LF lines
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  const QStringList expected = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
  const QString diff =
      UnifiedDiff(expected, lines, o.expect, QStringLiteral("layout of ") + o.file);
  if (diff.isEmpty()) return 0;
  Print(diff.toUtf8());
  return 1;
}

// Shows the laid-out window and writes its picture as PNG; prints why and answers false when it
// cannot.
bool RenderWindow(DialogRuntime& rt, int dialog, const QString& path) {
  QWidget* window = rt.WindowID(rt.DialogWindow(dialog));
  // Painting needs a backing store and a picture of the window's size: a file may ask for any
  // size. Both the laid-out size and what the grab will really take are checked, the latter
  // once more after showing, when the platform has settled the window.
  constexpr int kMaxSide = 8192;
  auto tooLarge = [&](QSize s) {
    if (s.width() <= kMaxSide && s.height() <= kMaxSide) return false;
    Err(QStringLiteral("error: the window is too large to render (%1 x %2, at most %3 a side)")
            .arg(s.width())
            .arg(s.height())
            .arg(kMaxSide));
    return true;
  };
  auto empty = [&](QSize s) {
    if (s.width() > 0 && s.height() > 0) return false;
    Err(QStringLiteral("error: the window is empty (laid out at %1 x %2): nothing to render")
            .arg(s.width())
            .arg(s.height()));
    return true;
  };
  const QSize laidOut = rt.WindowClientSize(dialog);
  if (tooLarge(laidOut) || tooLarge(window->size()) || empty(laidOut)) return false;
  window->show();
  QCoreApplication::processEvents();
  if (tooLarge(window->size()) || empty(window->size())) return false;
  const QPixmap image = window->grab();
  if (image.isNull()) {
    Err(QStringLiteral("error: the window could not be drawn"));
    return false;
  }
  // Encoded whole first: the file is replaced only by a complete picture.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) {
    Err(QStringLiteral("error: the picture could not be encoded"));
    return false;
  }
  QString reason;
  if (!WriteFileAtomically(path, png, &reason)) {
    Err(QStringLiteral("error: cannot write %1: %2").arg(path, reason));
    return false;
  }
  return true;
}

// The names of the file's windows in document order (empty for a window without a name).
QStringList WindowNames(const XmlDocument& doc) {
  auto is = [](const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
  };
  auto nameOf = [&](const XmlNode& window) {
    for (const XmlAttribute& a : window.Attributes())
      if (is(a.name, "name")) return a.value;
    return QString();
  };
  QStringList names;
  const XmlNode* main = doc.MainElement();
  if (!main) return names;
  if (is(main->Name(), "window")) return {nameOf(*main)};
  if (!is(main->Name(), "dialogs")) return names;
  for (const XmlNode* n = main->FirstChild(); n; n = n->NextSibling())
    if (n->IsElement() && is(n->Name(), "window")) names << nameOf(*n);
  return names;
}

// render --all: every window as DIR/NAME.png. A window without a name cannot be asked for, and a
// name that is no file name (or repeats one already written, in any letter case) is not
// written; each is reported, the others are still rendered, and the answer is then 1.
int RenderAll(const WindowOptions& o) {
  DialogRuntime& rt = ProcessRuntime();
  const XmlDocument* doc = LoadDocument(rt, o);
  if (!doc) return 1;
  const QStringList names = WindowNames(*doc);
  if (names.isEmpty()) {
    Err(QStringLiteral("error: %1 has no window").arg(o.file));
    return 1;
  }
  if (!QDir().mkpath(o.output)) {
    Err(QStringLiteral("error: cannot make the folder %1").arg(o.output));
    return 1;
  }
  static const QRegularExpression fileName(QStringLiteral("^[^/\\\\:*?\"<>|\\x00-\\x1f]+$"));
  QSet<QString> written;
  int code = 0;
  for (int i = 0; i < names.size(); ++i) {
    const QString& name = names[i];
    if (name.isEmpty()) {
      Err(QStringLiteral("error: window %1 of %2 has no name: not rendered").arg(i + 1).arg(o.file));
      code = 1;
      continue;
    }
    if (written.contains(name.toLower())) {
      // The runtime finds windows by name in any letter case: this one cannot be opened.
      Err(QStringLiteral("error: window '%1' repeats the name of an earlier window: not rendered")
              .arg(name));
      code = 1;
      continue;
    }
    if (!fileName.match(name).hasMatch() || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
      Err(QStringLiteral("error: window '%1' cannot be written as %1.png: not rendered").arg(name));
      code = 1;
      continue;
    }
    written.insert(name.toLower());
    const int dialog = OpenWindow(rt, *doc, o, name);
    if (!dialog || !RenderWindow(rt, dialog, QDir(o.output).filePath(name + QStringLiteral(".png"))))
      code = 1;
    if (dialog) rt.WindowID(rt.DialogWindow(dialog))->hide();
  }
  return code;
}

}  // namespace

int RunLayout(const QStringList& args) {
  WindowOptions o;
  if (!ParseArgs(args, Command::Layout, &o)) return 2;
  DialogRuntime& rt = ProcessRuntime();
  const int dialog = OpenWindow(rt, o);
  if (!dialog) return 1;
  if (!o.output.isEmpty() || !o.expect.isEmpty()) return Snapshot(o, LayoutSnapshot(rt, dialog));
  // One line per object: a large window prints tens of thousands of them, so they are written
  // straight into one buffer.
  const auto objects = rt.CreatedObjects(dialog);
  QByteArray out;
  out.reserve(64 * static_cast<qsizetype>(objects.size() + 1));
  auto number = [&out](int n) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end - digits);
  };
  auto word = [&out](const QString& text) { out += text.toUtf8(); };
  const QSize client = rt.WindowClientSize(dialog);
  out += "window ";
  word(NameOr(*rt.Root(dialog)));
  out += ' ';
  number(client.width());
  out += ' ';
  number(client.height());
  out += '\n';
  for (const auto& info : objects) {
    const dialog::DialogObject& ob = *info.object;
    number(info.depth);
    out += ' ';
    word(ob.elementName);
    out += ' ';
    word(NameOr(ob));
    out += " req ";
    if (ob.lastRequest) {
      number(ob.lastRequest->w);
      out += ' ';
      number(ob.lastRequest->h);
    } else {
      out += "- -";
    }
    out += " at ";
    if (ob.lastRect) {
      number(ob.lastRect->x);
      out += ' ';
      number(ob.lastRect->y);
      out += ' ';
      number(ob.lastRect->w);
      out += ' ';
      number(ob.lastRect->h);
    } else {
      out += "- - - -";
    }
    out += '\n';
  }
  return Print(out);
}

int RunRender(const QStringList& args) {
  WindowOptions o;
  if (!ParseArgs(args, Command::Render, &o)) return 2;
  if (o.all) return RenderAll(o);
  DialogRuntime& rt = ProcessRuntime();
  const int dialog = OpenWindow(rt, o);
  if (!dialog) return 1;
  return RenderWindow(rt, dialog, o.output) ? 0 : 1;
}

int RunHit(const QStringList& args) {
  WindowOptions o;
  if (!ParseArgs(args, Command::Hit, &o)) return 2;
  DialogRuntime& rt = ProcessRuntime();
  const int dialog = OpenWindow(rt, o);
  if (!dialog) return 1;
  const dialog::HitTree tree = dialog::BuildHitTree(rt, dialog);
  const int hit = dialog::HitTest(tree, o.atX, o.atY);
  if (hit < 0) return 1;
  return Print((NameOr(*tree.nodes[hit].object) + QLatin1Char('\n')).toUtf8());
}

}  // namespace bxw::cli
