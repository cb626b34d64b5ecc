// SPDX-License-Identifier: GPL-3.0-or-later
// Concatenations below build each piece in one allocation.
#define QT_USE_QSTRINGBUILDER
#include "xml/dialog_xml_writer.h"

#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>

#include "model/value_text.h"
#include "platform/name_key.h"
#include "schema/catalogue.h"

namespace bxw {

namespace {

const QString kDialogs = QStringLiteral("dialogs");
const QString kWindow = QStringLiteral("window");
const QString kGridbox = QStringLiteral("gridbox");
const QString kName = QStringLiteral("name");
const QString kFlags = QStringLiteral("flags");
const QString kInvisible = QStringLiteral("#PB_Window_Invisible");

const schema::AttributeEntry* Entry(const QString& a) {
  return schema::FindAttribute(a);
}

bool IsDesignerOnly(const QString& a) {
  const schema::AttributeEntry* e = Entry(a);
  return e && e->designerOnly;
}

bool HasZeroDefault(const QString& a) {
  const schema::AttributeEntry* e = Entry(a);
  return e && e->defaultValue == schema::Default::Zero;
}

bool HasNoDefault(const QString& a) {
  const schema::AttributeEntry* e = Entry(a);
  return e && e->defaultValue == schema::Default::No;
}

// v == DefaultAttributeValue(cls, a), without building the default: only "0" and "no" can match
// a non-empty value, so the attribute name is looked at only for those two.
bool IsDefaultValue(const QString& a, const QString& v) {
  if (v.size() == 1 && v.front() == QLatin1Char('0')) return HasZeroDefault(a);
  if (v.size() == 2 && v == QLatin1String("no")) return HasNoDefault(a);
  if (!v.isEmpty()) return false;
  const schema::AttributeEntry* e = Entry(a);
  return !e || e->defaultValue == schema::Default::Empty;
}

QString DesignerOnlyName(const QString& a) {
  return QString::fromLatin1(Entry(a)->designerOnly);
}

bool IsGridOnly(const QString& a) {
  const schema::AttributeEntry* e = Entry(a);
  return e && e->gridOnly;
}

schema::Axis SizeAxis(const QString& a) {
  const schema::AttributeEntry* e = Entry(a);
  return e ? e->axis : schema::Axis::None;
}

// V x scale, to the nearest integer with halves to even (the default floating-point rounding).
QString ScaledText(const QString& value, double scale) {
  double scaled = static_cast<double>(ValueOfText(value)) * scale;
  constexpr double kLimit = 9.0e18;  // keep the conversion back to an integer defined
  scaled = std::clamp(scaled, -kLimit, kLimit);
  return QString::number(static_cast<qint64>(std::nearbyint(scaled)));
}

}  // namespace

// ---- writer -----------------------------------------------------------------------------------

QString DefaultAttributeValue(const QString& /*cls*/, const QString& attribute) {
  if (HasZeroDefault(attribute)) return QStringLiteral("0");
  if (HasNoDefault(attribute)) return QStringLiteral("no");
  return QString();
}

bool IsRuntimeBinding(const QString& value) {
  return value.endsWith(QLatin1String("()"));
}

// Where the writer's elements go: a document in memory, or text composed on the fly.
class ElementOutput {
public:
  virtual ~ElementOutput() = default;
  virtual void Start(const QString& name) = 0;
  virtual void Attribute(const QString& name, const QString& value) = 0;
  virtual void End() = 0;
  virtual void Comment(const QString& text) = 0;
};

namespace {

class DocumentOutput final : public ElementOutput {
public:
  explicit DocumentOutput(XmlNode* root) : current_(root) {}
  void Start(const QString& name) override { current_ = current_->AppendElement(name); }
  // Every name is written once per element, so there is nothing to replace.
  void Attribute(const QString& name, const QString& value) override {
    current_->AppendAttribute(name, value);
  }
  void End() override { current_ = current_->Parent(); }
  void Comment(const QString& text) override { current_->AppendComment(text); }

private:
  XmlNode* current_;
};

class FormatterOutput final : public ElementOutput {
public:
  explicit FormatterOutput(XmlFormatter& f) : f_(f) {}
  void Start(const QString& name) override { f_.StartElement(name); }
  void Attribute(const QString& name, const QString& value) override { f_.Attribute(name, value); }
  void End() override { f_.EndElement(); }
  void Comment(const QString& text) override { f_.Comment(text); }

private:
  XmlFormatter& f_;
};

// The text to a formatter (when there is one) and each element with its attributes to a visitor
// (when there is one), with no document in between.
class StreamOutput final : public ElementOutput {
public:
  StreamOutput(XmlFormatter* f, const DialogXmlWriter::ElementVisitor& visit)
      : f_(f), visit_(visit) {}
  void Start(const QString& name) override {
    Visit();
    if (f_) f_->StartElement(name);
    if (visit_) {
      name_ = name;
      attributes_.clear();
      open_ = true;
    }
  }
  void Attribute(const QString& name, const QString& value) override {
    if (f_) f_->Attribute(name, value);
    if (open_) attributes_.push_back({name, value});
  }
  void End() override {
    Visit();
    if (f_) f_->EndElement();
  }
  void Comment(const QString& text) override {
    Visit();
    if (f_) f_->Comment(text);
  }
  void Visit() {
    if (!open_) return;
    open_ = false;
    visit_(name_, attributes_);
  }

private:
  XmlFormatter* f_;
  const DialogXmlWriter::ElementVisitor& visit_;
  QString name_;
  std::vector<XmlAttribute> attributes_;
  bool open_ = false;  // an element whose attributes are not visited yet
};

// Whether the attribute names a procedure of the user's program: the dialog runtime binds it, so
// every build writes it as it is.
bool IsBindingAttribute(const QString& a, const QString& v) {
  const schema::AttributeEntry* e = Entry(a);
  return e && e->source == schema::SourceUse::Callback && IsRuntimeBinding(v);
}

// Whether a class attribute of the object is written at all: set, and not at its default.
bool IsWritten(const QString& attribute, const QString& value) {
  return !value.isEmpty() && !IsDefaultValue(attribute, value);
}

// Source export addresses the gadget by its name: it has a designer-only attribute that becomes
// source code (a binding of the user's program does not).
bool NeedsNameForCode(const ClassRecord& record, const DesignObject& object) {
  for (const Attribute& a : object.attributes) {
    if (a.kept || !IsDesignerOnly(a.name) || !IsWritten(a.name, a.value)) continue;
    if (!record.attributeSet.contains(a.name)) continue;
    if (IsBindingAttribute(a.name, a.value)) continue;
    return true;
  }
  return false;
}

}  // namespace

bool WritesWindowAsMainElement(const DesignTree& tree, const ClassSchema& schema) {
  if (!tree.WindowIsMainElement()) return false;
  const DesignObject* root = tree.Find(kDialogs);
  if (!root || root->children.size() != 1) return false;
  const DesignObject* window = tree.Find(root->children.front());
  if (!window || window->cls != kWindow) return false;
  if (!root->commentsBefore.isEmpty() || !root->commentsInside.isEmpty()) return false;
  const ClassRecord* record = schema.Find(kDialogs);
  for (const Attribute& a : root->attributes) {
    if (a.kept) return false;
    if (record && record->attributeSet.contains(a.name) && IsWritten(a.name, a.value)) return false;
  }
  return true;
}

const ClassRecord* DialogXmlWriter::RecordOf(const ClassSchema& schema, const QString& cls) {
  for (const auto& [name, record] : recentClasses_)
    if (name == cls) return record;
  constexpr size_t kRecent = 12;
  if (recentClasses_.size() == kRecent) recentClasses_.erase(recentClasses_.begin());
  const ClassRecord* record = schema.Find(cls);
  recentClasses_.emplace_back(cls, record);
  return record;
}

void DialogXmlWriter::ResetBuildState(XmlBuildMode mode, const QString& windowName) {
  recentClasses_.clear();
  horizontalCounter_ = 0;
  verticalCounter_ = 0;
  dpiTable_.clear();
  document_.reset();
  mode_ = mode;
  previewWindowName_ = mode == XmlBuildMode::Preview ? windowName : QString();
  currentWindowName_.clear();
}

bool DialogXmlWriter::BuildDialogXml(const XmlBuildInputs& in, XmlBuildMode mode,
                                     const QString& windowName) {
  ResetBuildState(mode, windowName);
  document_ = std::make_unique<XmlDocument>();
  DocumentOutput out(document_->Root());
  WriteDesignTree(in, out);
  // The serialiser lays the document out when it is composed, so there is no separate
  // reformatting pass here.
  return document_ != nullptr;
}

void DialogXmlWriter::StreamCodeExport(const XmlBuildInputs& in, XmlTextSink* sink,
                                       const ElementVisitor& visitor) {
  ResetBuildState(XmlBuildMode::CodeExport, QString());
  std::optional<XmlFormatter> formatter;
  if (sink) formatter.emplace(XmlDeclaration::None, true, sink);
  StreamOutput out(formatter ? &*formatter : nullptr, visitor);
  WriteDesignTree(in, out);
  out.Visit();
  if (formatter) formatter->Finish();
}

void DialogXmlWriter::ComposeDesign(const DesignTree& tree, const ClassSchema& schema,
                                    XmlDeclaration declaration, XmlTextSink& sink) {
  DialogXmlWriter writer;
  writer.ResetBuildState(XmlBuildMode::Design, QString());
  XmlFormatter formatter(declaration, true, &sink);
  FormatterOutput out(formatter);
  writer.WriteDesignTree({tree, schema}, out);
  formatter.Finish();
}

QString DialogXmlWriter::ComposeDesign(const DesignTree& tree, const ClassSchema& schema,
                                       XmlDeclaration declaration) {
  DialogXmlWriter writer;
  writer.ResetBuildState(XmlBuildMode::Design, QString());
  XmlFormatter formatter(declaration, true);
  FormatterOutput out(formatter);
  writer.WriteDesignTree({tree, schema}, out);
  return formatter.Finish();
}

void DialogXmlWriter::WriteDesignTree(const XmlBuildInputs& in, ElementOutput& out) {
  const DesignObject* root = in.tree.Find(kDialogs);
  if (!root) return;
  const bool design = mode_ == XmlBuildMode::Design;
  const DesignObject* main = root;
  if (design && WritesWindowAsMainElement(in.tree, in.schema))
    main = in.tree.Find(root->children.front());
  WriteSubtree(in, out, *main, nullptr);
  if (design)
    for (const QString& c : in.tree.TrailingComments()) out.Comment(c);
}

void DialogXmlWriter::WriteSubtree(const XmlBuildInputs& in, ElementOutput& out,
                                   const DesignObject& top, const DesignObject* topParent) {
  const DesignObject* root = in.tree.Find(kDialogs);
  const bool design = mode_ == XmlBuildMode::Design;
  // Depth first with an explicit stack, parents before children: neither depth nor width of a
  // design can exhaust the call stack.
  struct Frame {
    const DesignObject* object;
    qsizetype next;  // the next child to visit
  };
  // A preview writes one window: the only one that can carry its name is the one under its key,
  // so the other windows are not even looked at.
  const DesignObject* previewed = nullptr;
  if (mode_ == XmlBuildMode::Preview) {
    previewed = in.tree.Find(NameKey(previewWindowName_));
    if (previewed && (!root || previewed->parentKey != root->key)) previewed = nullptr;
  }
  auto child = [&](const DesignObject* o, qsizetype i) -> const DesignObject* {
    if (static_cast<size_t>(o->children.size()) == o->childLinks.size())
      return o->childLinks[static_cast<size_t>(i)];
    return in.tree.Find(o->children[i]);
  };
  std::vector<Frame> stack;
  if (WriteObjectElement(in, out, top, topParent)) stack.push_back({&top, 0});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const DesignObject* o = frame.object;
    const qsizetype count =
        mode_ == XmlBuildMode::Preview && o == root ? (previewed ? 1 : 0) : o->children.size();
    if (frame.next < count) {
      const DesignObject* c =
          o == root && mode_ == XmlBuildMode::Preview ? previewed : child(o, frame.next);
      ++frame.next;
      if (c && WriteObjectElement(in, out, *c, o)) stack.push_back({c, 0});
      continue;
    }
    if (design)
      for (const QString& c : o->commentsInside) out.Comment(c);
    out.End();
    stack.pop_back();
  }
}

QString DialogXmlWriter::ComposeDesignWindow(const DesignTree& tree, const ClassSchema& schema,
                                             const QString& windowKey, int indentLevels) {
  const DesignObject* window = tree.Find(windowKey);
  const DesignObject* root = tree.Find(kDialogs);
  if (!window || !root || window->parentKey != root->key) return QString();
  DialogXmlWriter writer;
  writer.ResetBuildState(XmlBuildMode::Design, QString());
  XmlFormatter formatter(XmlDeclaration::None, true);
  // Below the root, unless the file form writes the window as its main element.
  if (indentLevels < 0) indentLevels = WritesWindowAsMainElement(tree, schema) ? 0 : 1;
  formatter.IndentBy(indentLevels);
  FormatterOutput out(formatter);
  writer.WriteSubtree({tree, schema}, out, *window, root);
  QString text = formatter.Finish();
  // The formatter starts every line, the first too, with its line break.
  if (text.startsWith(QLatin1String("\r\n"))) text.remove(0, 2);
  return text;
}

bool DialogXmlWriter::WriteObjectElement(const XmlBuildInputs& in, ElementOutput& out,
                                         const DesignObject& object, const DesignObject* parent) {
  const bool preview = mode_ == XmlBuildMode::Preview;
  const bool parentIsGrid = parent && parent->cls == kGridbox;
  auto start = [&] {
    if (mode_ == XmlBuildMode::Design)
      for (const QString& c : object.commentsBefore) out.Comment(c);
    out.Start(object.cls);
  };
  if (object.cls == kDialogs) {
    currentWindowName_.clear();
    start();
    WriteObjectAttributes(in, out, object, kDocumentWindowKey, false, nullptr);
  } else if (object.cls == kWindow) {
    currentWindowName_ = GetAttribute(object, kName);
    if (preview && currentWindowName_ != previewWindowName_) return false;
    start();
    if (preview) {
      // The preview window must stay hidden until the preview places it; the design keeps its
      // own flags, so the changed value is only handed to this build.
      QString flags = GetAttribute(object, kFlags);
      if (!flags.contains(kInvisible, Qt::CaseInsensitive))
        flags = flags.isEmpty() ? kInvisible : flags + QLatin1Char('|') + kInvisible;
      WriteObjectAttributes(in, out, object, QString(), false, &flags);
    } else {
      WriteObjectAttributes(in, out, object, QString(), false, nullptr);
    }
  } else {
    if (preview && currentWindowName_ != previewWindowName_) return false;
    start();
    WriteObjectAttributes(in, out, object, currentWindowName_, parentIsGrid, nullptr);
  }
  return true;
}

namespace {

// The preview's styling goes to its sink instead of the document; ids and events mean nothing
// to a preview.
bool TakenForPreview(const XmlBuildInputs& in, const DesignObject& object, const QString& a,
                     const QString& v) {
  const schema::AttributeEntry* e = Entry(a);
  const schema::SourceUse use = e ? e->source : schema::SourceUse::None;
  if (a == QLatin1String("id") || use == schema::SourceUse::Callback) return true;
  const bool styling = use == schema::SourceUse::Font || use == schema::SourceUse::Tooltip ||
                       use == schema::SourceUse::FrontColour ||
                       use == schema::SourceUse::BackColour;
  if (!styling) return false;
  if (!in.preview) return true;
  const QString name = GetAttribute(object, kName);
  if (use == schema::SourceUse::Font) {
    const QStringList fields = v.split(QLatin1Char('|'));
    in.preview->Font(name, fields.value(0), static_cast<int>(ValueOfText(fields.value(1))),
                     static_cast<int>(ValueOfText(fields.value(2))));
  } else if (use == schema::SourceUse::Tooltip) {
    in.preview->Tooltip(name, v);
  } else {
    in.preview->Colour(name, ValueOfText(v), use == schema::SourceUse::FrontColour ? 1 : 2);
  }
  return true;
}

}  // namespace

bool DialogXmlWriter::WritesGeneratedName(const ClassRecord& record,
                                          const DesignObject& object) const {
  if (mode_ == XmlBuildMode::Design) return false;
  return mode_ != XmlBuildMode::CodeExport || object.cls == kWindow ||
         NeedsNameForCode(record, object);
}

bool DialogXmlWriter::TakeApart(const XmlBuildInputs& in, ElementOutput& out,
                                const DesignObject& object, const QString& windowKey,
                                const QString& a, const QString& v) {
  switch (mode_) {
    case XmlBuildMode::Design:
      if (!IsDesignerOnly(a)) return false;
      out.Attribute(IsBindingAttribute(a, v) ? a : DesignerOnlyName(a), v);
      return true;
    case XmlBuildMode::CodeExport:
      // An event value naming a procedure of the user's program ("Proc()") is a binding that the
      // dialog runtime makes itself: it stays in the XML, and the source declares it.
      if (!IsDesignerOnly(a) || IsBindingAttribute(a, v)) return false;
      if (in.code) in.code->Divert(windowKey, object, a, v);
      return true;
    case XmlBuildMode::Preview:
      return TakenForPreview(in, object, a, v);
  }
  return false;
}

void DialogXmlWriter::WriteObjectAttributes(const XmlBuildInputs& in, ElementOutput& out,
                                            const DesignObject& object, const QString& windowKey,
                                            bool parentIsGrid, const QString* flagsOverride) {
  // The class's names written, so that a kept attribute can never repeat one of them. (Kept names
  // differ from each other: a file cannot repeat an attribute, and edits replace in place.)
  QVarLengthArray<QStringView, 24> written;
  if (const ClassRecord* record = RecordOf(in.schema, object.cls)) {
    const QString unset;
    // Once every value the object holds is found, the rest of the class's attributes are unset.
    qsizetype held = std::count_if(object.attributes.begin(), object.attributes.end(),
                                   [](const Attribute& a) { return !a.kept; });
    for (const QString& a : record->attributes) {
      if (held == 0 && !flagsOverride) break;
      // Read in place: most attributes of most objects are unset or at their default.
      const QString* found = FindAttribute(object, a);
      held -= found ? 1 : 0;
      const QString& v = (flagsOverride && a == kFlags) ? *flagsOverride : found ? *found : unset;
      if (v.isEmpty() || IsDefaultValue(a, v)) continue;
      // A name the designer made up is not the file's: it is written only where it is needed.
      if (object.generatedName && a == kName && !WritesGeneratedName(*record, object)) continue;
      if (TakeApart(in, out, object, windowKey, a, v)) {
        if (mode_ == XmlBuildMode::Design) written.append(a);
        continue;
      }
      if (IsGridOnly(a) && !parentIsGrid) continue;
      WriteAttribute(in, out, a, v);
      written.append(a);
    }
  }
  // What the file had beyond the class goes back as it was read, in every mode.
  for (const Attribute& a : object.attributes) {
    if (!a.kept || a.name.isEmpty()) continue;
    if (std::find(written.begin(), written.end(), QStringView(a.name)) != written.end()) continue;
    out.Attribute(a.name, a.value);
  }
}

void DialogXmlWriter::WriteAttribute(const XmlBuildInputs& in, ElementOutput& out, const QString& a,
                                     const QString& v) {
  if (!in.dpiPatch || mode_ == XmlBuildMode::Design) {
    out.Attribute(a, v);
    return;
  }
  const schema::Axis axis = SizeAxis(a);
  const bool horizontal = axis == schema::Axis::Horizontal;
  const bool vertical = axis == schema::Axis::Vertical;
  if ((!horizontal && !vertical) || !IsIntegerText(v)) {
    out.Attribute(a, v);
    return;
  }
  if (mode_ == XmlBuildMode::Preview) {
    out.Attribute(a, ScaledText(v, horizontal ? in.scaleX : in.scaleY));
    return;
  }
  // Both texts are built at their final size: one allocation each.
  char digits[24];
  const int number = horizontal ? ++horizontalCounter_ : ++verticalCounter_;
  const char* digitsEnd = std::to_chars(digits, digits + sizeof digits, number).ptr;
  QString placeholder;
  placeholder.reserve(4 + (digitsEnd - digits));
  placeholder += horizontal ? QLatin1String("DPIx") : QLatin1String("DPIy");
  placeholder += QLatin1String(digits, digitsEnd - digits);
  QString expression;
  expression.reserve(v.size() + 8);
  expression += horizontal ? QLatin1String("ScaleX(") : QLatin1String("ScaleY(");
  expression += v;
  expression += QLatin1Char(')');
  out.Attribute(a, placeholder);
  dpiTable_.emplace_back(std::move(placeholder), std::move(expression));
}

// ---- serialised forms -------------------------------------------------------------------------

QByteArray ComposeForFile(const XmlDocument& doc) {
  return SerialiseXml(doc, XmlDeclaration::Utf8, true).toUtf8();
}

QString ComposeForClipboard(const XmlDocument& doc) {
  return SerialiseXml(doc, XmlDeclaration::Utf16, true);
}

QString ComposeForSource(const XmlDocument& doc) {
  return SerialiseXml(doc, XmlDeclaration::None, true);
}

QByteArray ComposeForFile(const DesignTree& tree, const ClassSchema& schema) {
  QByteArray bytes;
  Utf8Collector collector(bytes);
  DialogXmlWriter::ComposeDesign(tree, schema, XmlDeclaration::Utf8, collector);
  return bytes;
}

QString ComposeForClipboard(const DesignTree& tree, const ClassSchema& schema) {
  return DialogXmlWriter::ComposeDesign(tree, schema, XmlDeclaration::Utf16);
}

}  // namespace bxw
