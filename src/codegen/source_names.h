// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

#include "codegen/code_tables.h"
#include "xml/dialog_xml_writer.h"

namespace bxw {

// True for a reserved word of PureBasic, letter case ignored as PureBasic ignores it. A name that
// is one cannot be declared: "Global If" does not compile.
bool IsPureBasicKeyword(QStringView name);

// A size that can stand in a DPI expression such as ScaleX(100): an optional "-" and decimal
// digits whose value fits in 32 bits, as the dialog runtime reads sizes.
bool IsWholeNumberInRange(QStringView text);

// A name or value as a message shows it: line breaks, tabs and other control characters, and the
// backslash that introduces them, written as escapes (\n, \r, \t, \\, \xNN), so that a text cannot
// break or fake the message's lines.
QString EscapeForMessage(QStringView text);

// How a message names an object: by its name ("button 'ok'"), or, when it has none, by its place:
// its class and position among the siblings of that class, under its nearest named ancestor
// ("button 2 in vbox of window 'main'"); an unnamed ancestor gets its position only when it has
// siblings of its class. Without a named ancestor the chain ends at the window.
QString DescribeByPlace(const XmlNode& element);
// The same for an object of the design; a name the designer made up for an unnamed element counts
// as none, since the user's file does not show it.
QString DescribeByPlace(const DesignTree& tree, const DesignObject& object);

// DescribeByPlace for many objects: the positions among the siblings of a parent are counted once,
// so that naming every child of a wide parent costs one pass over its children, not one each.
class PlaceNamer {
public:
  QString Describe(const XmlNode& element);
  QString Describe(const DesignTree& tree, const DesignObject& object);

private:
  struct Position {
    qsizetype ordinal = 1;    // among the siblings of its class, from 1
    qsizetype sameClass = 1;  // siblings of its class, itself included
  };
  template <typename Child, typename ClassOf>
  void Count(const void* parent, const std::vector<Child>& children, ClassOf classOf);
  QSet<const void*> counted_;
  QHash<const void*, Position> positions_;
};

// The names the generated text declares besides the window and gadget names, letter case ignored
// as PureBasic ignores it: a window or gadget of the same name would overwrite or redeclare one
// of them ("dlg_w = DialogGadget(dlg_w, ...)"). Each kind of name has its own shape, so a name is
// judged by its shape first; the few that look generated are looked up. Reads the window list, the
// tables and the writer's last CodeExport build while it lives.
class GeneratedNames {
public:
  // dpiSection: the text has the DPI section; loop: it has the main section's event loop.
  GeneratedNames(const QStringList& windows, const CodeExportTables& tables,
                 const DialogXmlWriter& writer, bool dpiSection, bool loop);

  bool Contains(QStringView n) const;

private:
  const QSet<QString>& WindowSet() const;
  const QSet<QString>& CallbackSet() const;

  const QStringList& windows_;
  const CodeExportTables& tables_;
  qint64 fonts_ = 0;
  bool dpiSection_ = false;
  bool loop_ = false;
  qint64 dpiX_ = 0;
  qint64 dpiY_ = 0;
  // Built on the first name that needs them, which most designs never have.
  mutable std::optional<QSet<QString>> windowSet_;
  mutable std::optional<QSet<QString>> callbackSet_;
};

}  // namespace bxw
