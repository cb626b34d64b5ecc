// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "xml/dialog_xml_writer.h"

namespace bxw {

struct EventCallback {
  QString callback;  // "ecb_" + base + "()"
  QString tag;       // "[class]" or "[array]", 16 characters
  QString windowKey;
  QString objectKey;   // the gadget raising the events (its key in the design tree)
  QString objectName;  // its name attribute at build time
  QString objectClass;
};

struct ExportFont {
  QString fontName;  // Font64, Font65, ...
  QString face;
  int size = 0;
  int style = 0;
};

// What a CodeExport build diverts from the XML into source code, keyed by window name (a window's
// own under the empty text, the root's under kDocumentWindowKey).
struct CodeExportTables {
  QHash<QString, QStringList> CodeLines;
  QHash<QString, std::vector<EventCallback>> EventCallbacks;
  QHash<QString, QHash<QString, QString>> GadgetVariables;
  QHash<QString, ExportFont> FontTable;  // keyed by the font value text
  // Every colour value collected, so that the source export can check them before writing.
  QStringList ColourValues;
};

// The PureBasic escaped-string form (~"...") of a text, without the quotes.
QString EscapePureBasicString(const QString& text);

// Files the attributes a CodeExport build diverts into the tables: callbacks, variables, and the
// code lines of colours, tooltips and fonts. An object's name and its window's entries are looked
// up once for all its attributes, and only when first needed, so that a window gets no entry it
// would not have had otherwise.
class CodeTableCollector final : public CodeExportSink {
public:
  explicit CodeTableCollector(CodeExportTables& tables) : tables_(tables) {}

  void Divert(const QString& windowKey, const DesignObject& object, const QString& attribute,
              const QString& value) override;

private:
  void Begin(const QString& windowKey, const DesignObject& object);
  // The window's code lines; the reference stays valid while one object is filed, as only its
  // own window's entry is added to that table meanwhile.
  QStringList& Lines();
  void EnterVariable();
  void AddCallback(const QString& value);
  void AddFont(const QString& value);

  CodeExportTables& tables_;
  const DesignObject* object_ = nullptr;  // the object being filed
  QString windowKey_;
  QString name_;
  QStringList* lines_ = nullptr;
  bool entered_ = false;
};

}  // namespace bxw
