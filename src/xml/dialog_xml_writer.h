// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "model/class_schema.h"
#include "model/design_tree.h"
#include "platform/xml_document.h"

namespace bxw {

enum class XmlBuildMode { Preview = 1, Design = 2, CodeExport = 3 };

// The window key a CodeExport build hands over with the root's own attributes (its font): the
// '#'s keep it unlike any window name a design uses. A gadget's key is its window's name, a
// window's own the empty text.
inline const QString kDocumentWindowKey = QStringLiteral("####BXWSPECIAL#####");

// ---- preview styling --------------------------------------------------------------------------

// Receives what a Preview build takes out of the document because the dialog format cannot carry
// it: fonts, colours and tooltips of the gadgets, by gadget name. The preview keeps them.
class PreviewStyleSink {
public:
  virtual ~PreviewStyleSink() = default;
  virtual void Font(const QString& gadgetName, const QString& face, int size, int style) = 0;
  virtual void Colour(const QString& gadgetName, qint64 colour, int which) = 0;  // 1 front, 2 back
  virtual void Tooltip(const QString& gadgetName, const QString& tooltip) = 0;
};

// ---- code-export hand-over -------------------------------------------------------------------

// Receives what a CodeExport build takes out of the document because it becomes source code: the
// designer-only attributes of each object (but an event naming a procedure of the user's program,
// which stays in the XML), in document order, each object's together.
class CodeExportSink {
public:
  virtual ~CodeExportSink() = default;
  // windowKey: the name of the object's window for a gadget, empty for a window itself,
  // kDocumentWindowKey for the root.
  virtual void Divert(const QString& windowKey, const DesignObject& object,
                      const QString& attribute, const QString& value) = 0;
};

// ---- writer -----------------------------------------------------------------------------------

// What a build reads besides the tree. scaleX/scaleY are the display scale (pixels per logical
// inch / 96), used by Preview builds with the DPI patch on.
struct XmlBuildInputs {
  const DesignTree& tree;
  const ClassSchema& schema;
  bool dpiPatch = false;
  double scaleX = 1.0;
  double scaleY = 1.0;
  PreviewStyleSink* preview = nullptr;  // told by Preview builds when given
  CodeExportSink* code = nullptr;       // told by CodeExport builds when given
};

QString DefaultAttributeValue(const QString& cls, const QString& attribute);

// An event attribute value naming a procedure of the user's own program ("Proc()"): the dialog
// runtime binds it, so it is carried as the plain attribute instead of becoming designer code.
bool IsRuntimeBinding(const QString& value);

// The Design document is written with `window` as its main element: the design came from such a
// file, still holds that one window, and its root has nothing of its own to write.
bool WritesWindowAsMainElement(const DesignTree& tree, const ClassSchema& schema);

class ElementOutput;

// The dialog XML writer and its build state. One instance per designer (or per test); every build
// replaces the previous document and tables. The design is never modified by a build.
class DialogXmlWriter {
public:
  // Builds the document of the design. windowName selects the window of a Preview build and is
  // ignored otherwise. Answers whether a document exists afterwards.
  bool BuildDialogXml(const XmlBuildInputs& inputs, XmlBuildMode mode, const QString& windowName);

  // Composes the Design document of the design straight from the tree into the sink, without
  // building a document: the text that composing a Design build gives. No writer's state is used
  // or changed.
  static void ComposeDesign(const DesignTree& tree, const ClassSchema& schema,
                            XmlDeclaration declaration, XmlTextSink& sink);
  static QString ComposeDesign(const DesignTree& tree, const ClassSchema& schema,
                               XmlDeclaration declaration);
  // The lines of one window of the composed Design document: the comments before it, its element
  // and everything in it, indented as in the whole, lines joined by CR LF (no break before the
  // first, none after the last). Empty when windowKey names no window under the root.
  // indentLevels, when not negative, indents the window by that many levels instead.
  static QString ComposeDesignWindow(const DesignTree& tree, const ClassSchema& schema,
                                     const QString& windowKey, int indentLevels = -1);

  // Receives an element of a build as it is written, once its attributes are complete: parents
  // before their children, in document order.
  using ElementVisitor =
      std::function<void(const QString& name, const std::vector<XmlAttribute>& attributes)>;
  // A CodeExport build that holds no document: the placeholders are made and the code sink told
  // as BuildDialogXml does, each element goes to the visitor (when given) and the text that
  // composing the CodeExport document would give goes to the sink (when given). For a design too
  // large to be held twice; Document() is null afterwards.
  void StreamCodeExport(const XmlBuildInputs& inputs, XmlTextSink* sink,
                        const ElementVisitor& visitor);

  const XmlDocument* Document() const { return document_.get(); }
  XmlBuildMode Mode() const { return mode_; }

  // Placeholder name -> source expression ("DPIx1" -> "ScaleX(100)"), in the order of creation.
  const std::vector<std::pair<QString, QString>>& DpiPlaceholders() const { return dpiTable_; }

private:
  void ResetBuildState(XmlBuildMode mode, const QString& windowName);
  // The schema's record of a class, remembered for the next object.
  const ClassRecord* RecordOf(const ClassSchema& schema, const QString& cls);
  // Walks the design from its root and writes every element into out.
  void WriteDesignTree(const XmlBuildInputs& in, ElementOutput& out);
  // Writes top (whose parent is topParent, null for the main element) and its subtree.
  void WriteSubtree(const XmlBuildInputs& in, ElementOutput& out, const DesignObject& top,
                    const DesignObject* topParent);
  // Writes the element of one object; false when the object and its subtree are left out.
  bool WriteObjectElement(const XmlBuildInputs& in, ElementOutput& out, const DesignObject& object,
                          const DesignObject* parent);
  bool WritesGeneratedName(const ClassRecord& record, const DesignObject& object) const;
  // Writes or hands over what this build treats apart from the other attributes (designer-only
  // and styling ones); false for an attribute written the common way.
  bool TakeApart(const XmlBuildInputs& in, ElementOutput& out, const DesignObject& object,
                 const QString& windowKey, const QString& a, const QString& v);
  void WriteObjectAttributes(const XmlBuildInputs& in, ElementOutput& out,
                             const DesignObject& object, const QString& windowKey,
                             bool parentIsGrid, const QString* flagsOverride);
  // attribute is one of the object's class attributes and value is set and not its default; the
  // caller has checked both.
  void WriteAttribute(const XmlBuildInputs& in, ElementOutput& out, const QString& attribute,
                      const QString& value);

  std::unique_ptr<XmlDocument> document_;
  XmlBuildMode mode_ = XmlBuildMode::Design;
  QString previewWindowName_;
  QString currentWindowName_;
  int horizontalCounter_ = 0;
  int verticalCounter_ = 0;
  std::vector<std::pair<QString, QString>> dpiTable_;
  // The classes asked for lately: a window holds few classes, and hashing a name costs more
  // than comparing it with a handful.
  std::vector<std::pair<QString, const ClassRecord*>> recentClasses_;
};

// ---- serialised forms -------------------------------------------------------------------------

// The file form: UTF-8 bytes, UTF-8 declaration, no byte order mark.
QByteArray ComposeForFile(const XmlDocument& doc);
// The clipboard and fingerprint form: the same text with a UTF-16 declaration.
QString ComposeForClipboard(const XmlDocument& doc);
// The source-export form: no declaration, starting with the line break before the root.
QString ComposeForSource(const XmlDocument& doc);

// The file and clipboard forms of the design's Design document, composed straight from the tree.
QByteArray ComposeForFile(const DesignTree& tree, const ClassSchema& schema);
QString ComposeForClipboard(const DesignTree& tree, const ClassSchema& schema);

}  // namespace bxw
