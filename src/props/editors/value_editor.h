// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "model/class_schema.h"
#include "model/design_tree.h"
#include "platform/requesters.h"
#include "platform/value_forms.h"
#include "schema/catalogue.h"

class QWidget;

namespace bxw {

// What happened to an editor, numbered by the event codes of the dialog format.
enum class PropertyEvent : int {
  LeftClick = event_code::kLeftClick,
  RightClick = event_code::kRightClick,
  Change = event_code::kChange,
  FocusGained = event_code::kFocus,
  FocusLost = event_code::kLostFocus,
};

// What a row edits: an attribute of the class, one constant of its flag set, or an attribute
// the file held that the class does not know (kept as written).
struct RowId {
  enum class Source { Attribute, Flag, Kept };
  Source source = Source::Attribute;
  QString name;   // attribute, flag constant or kept attribute
  QString group;  // the attribute a flag row belongs to ("flags")
  QString StoredAttribute() const { return source == Source::Flag ? group : name; }
};

// A drop-down never lists more generated "item:N" entries than this, whatever "columns" says.
inline constexpr int kMaxGeneratedChoiceItems = 256;

// What an editor works on while showing a value or reading an edit.
struct EditorContext {
  const DesignObject& object;
  const ClassSchema& schema;
  Requesters& requesters;
  const RowId& id;
  QString stored;  // the value the design holds for the row's attribute
};

// The outcome of a user's action on an editor.
struct EditResult {
  enum class Kind { Nothing, Store, Refuse };
  Kind kind = Kind::Nothing;
  QString value;    // Store: the attribute's new value
  int delayMs = 1;  // Store: how soon the preview follows
  QString why;      // Refuse: the help line's text
  QString notice;   // Store: a remark for the help line (a flag the runtime refuses)

  static EditResult Store(QString v, int delay) {
    EditResult r;
    r.kind = Kind::Store;
    r.value = std::move(v);
    r.delayMs = delay;
    return r;
  }
  static EditResult Refused(QString reason) {
    EditResult r;
    r.kind = Kind::Refuse;
    r.why = std::move(reason);
    return r;
  }
};

// One editor per value kind: it creates its control, shows a value, reads an edit into a value
// or a refusal with its reason, and shows the stored value again after a refusal. Editors report
// user actions only (typed, clicked, picked), never changes made by code.
class ValueEditor {
public:
  // typed: the change was typed (not picked or clicked).
  using Report = std::function<void(QWidget* control, PropertyEvent type, bool typed)>;

  virtual ~ValueEditor() = default;
  virtual EditorKind Kind() const = 0;
  virtual QWidget* Create(QWidget* parent, const Report& report) = 0;
  virtual void Show(const EditorContext& c, const QString& value) = 0;
  virtual EditResult Read(const EditorContext& c, PropertyEvent type) = 0;
  virtual void ShowRefused(const EditorContext& c) { Show(c, c.stored); }
  // Return in the editor: the delay to show the stored value at once, or -1 when the control
  // takes Return itself; a picker opens its requester as a click does.
  virtual int OnReturn() const { return -1; }
  virtual bool OpensOnReturn() const { return false; }
  QWidget* Control() const { return control_; }

protected:
  QWidget* control_ = nullptr;
};

// The editor for a row: the kind, and for pickers the attribute, chooses the class.
std::unique_ptr<ValueEditor> MakeValueEditor(EditorKind kind, const RowId& id);
// How a stored font value reads in its picker: "Arial|10|256" reads "Arial, 10".
QString FontDisplayTextOf(const QString& value);

}  // namespace bxw
