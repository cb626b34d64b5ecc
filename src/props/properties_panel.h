// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

#include "model/class_schema.h"
#include "model/design_edit.h"
#include "model/design_tree.h"
#include "platform/layout_metrics.h"
#include "platform/random_source.h"
#include "platform/requesters.h"
#include "platform/value_forms.h"
#include "props/editors/value_editor.h"
#include "schema/catalogue.h"

class QLabel;
class QScrollArea;
class QWidget;

namespace bxw {

// The editor of a row (EditorKind, from the catalogue) is chosen from what the row edits.

// One row of the panel: a label on the left, an editor on the right.
struct PropertyRow {
  QPointer<QWidget> editor;
  QPointer<QLabel> label;
  // The edited object, by key: a rename or delete may move or drop the object while the row is
  // shown, so it is looked up again for every event instead of being held by address.
  QString objectKey;
  EditorKind kind = EditorKind::Other;
  QString name;                        // attribute name, or flag constant for flag rows
  QString group;                       // "flags" for flag rows, else empty; set once at creation
  RowId id;                            // what the row edits
  std::unique_ptr<ValueEditor> value;  // shows the value and reads edits of `editor`
  bool touched = false;
};

// Rows by exact name; node-stable, so EditorIndex may point at the rows.
using RowTable = std::map<QString, std::unique_ptr<PropertyRow>>;
// Editor control to its row; one entry per row.
using EditorIndex = std::unordered_map<const QObject*, PropertyRow*>;

// Everything the panel works with, owned elsewhere.
struct PropertiesHost {
  const DesignTree& tree;
  const ClassSchema& schema;
  Requesters& requesters;
  RandomSource& random;
  const LayoutMetrics& metrics;
  QScrollArea* area = nullptr;     // rows go into its widget()
  QLabel* helpText = nullptr;      // the help line below the rows
  QWidget* titleWindow = nullptr;  // the window titled "Properties: <name>"
  QFont labelFont;                 // "Tahoma" 9
  QFont editorFont;                // "Arial" 8
  std::function<void(int delayMs)> schedulePreviewRebuild;
  // Stores a value: the panel never changes the design itself.
  std::function<void(SetAttributeEdit edit)> setAttribute;
  // Stores one value on several objects as one step.
  std::function<void(std::vector<SetAttributeEdit> edits)> setAttributes;
};

// The Properties panel: one row per shown attribute, kept alive by name across refreshes, and the
// editing rules that turn user input into attribute values.
class PropertiesPanel final : public QObject {
  Q_OBJECT
public:
  explicit PropertiesPanel(PropertiesHost host);
  ~PropertiesPanel() override;
  PropertiesPanel(const PropertiesPanel&) = delete;
  PropertiesPanel& operator=(const PropertiesPanel&) = delete;

  // Refills the panel for the object, or empties it for none.
  void ShowProperties(const DesignObject* object);
  // Several objects: the rows they all have, filled from the first; a row whose values differ
  // shows empty (a flag row partly ticked). An edit sets the value on all of them as one step.
  // Fewer than two objects: as ShowProperties.
  void ShowShared(const std::vector<const DesignObject*>& objects);
  // The objects an edit goes to while several are shown; empty while one is.
  const QStringList& SharedKeys() const { return shared_; }
  // Places every row for the current width of the scroll area, tab order following the rows.
  void RelayoutProperties();
  void SetHelpText(const QString& text);
  // Says why a value was refused; the text stays until the next selection or accepted edit.
  void ShowRefusal(const QString& why);
  bool ShowsRefusal() const { return refusalShown_; }
  // The single entry for user actions on editors; controls that are not editors are ignored.
  void OnPropertyEvent(QObject* control, PropertyEvent type);

  // Keyboard: the row editor that holds the widget (or is it), null for none; moves the focus
  // to the next (step 1) or previous (step -1) row, round the ends, or to the first row when no
  // row has it; Return in a row (answers whether it was taken).
  QWidget* EditorOf(const QWidget* w) const;
  bool FocusRow(int step);
  bool CommitRow(QWidget* focus);

  const RowTable& Rows() const { return rows_; }
  const EditorIndex& Index() const { return index_; }
  const PropertyRow* Row(const QString& name) const;
  // Row names in display order (top to bottom).
  QStringList RowNamesInOrder() const;

  // Rows of attributes a file held that the class does not know: named with this prefix, edited
  // as text, listed below the class's own rows.
  static QString KeptRowName(const QString& attribute);
  static bool IsKeptRow(const QString& rowName);

  // What a row named so edits: names starting with '#' are flag constants, "kept:" rows kept
  // attributes. Only for reading names; the panel's rows carry their RowId.
  static RowId RowIdOfName(const QString& rowName);
  static QString RowNameOf(const RowId& id);
  static EditorKind EditorKindOf(const RowId& id);
  static QString RowOrderGroup(const RowId& id);
  static EditorKind EditorKindOf(const QString& rowName) {
    return EditorKindOf(RowIdOfName(rowName));
  }
  static QString RowOrderGroup(const QString& rowName) {
    return RowOrderGroup(RowIdOfName(rowName));
  }
  static QString RowSortKey(const QString& rowName);
  // The class is accepted for callers' convenience and not consulted.
  static QString AttributeHelpText(const QString& cls, const QString& attribute);
  // The help line of a row: a flag the dialog runtime refuses says so, every other row gives its
  // attribute's help text.
  static QString RowHelpText(const QString& cls, const QString& rowName);
  static QString RowHelpText(const QString& cls, const RowId& id);
  // How a stored font value reads in its picker: "Arial|10|256" reads "Arial, 10".
  static QString FontDisplayText(const QString& value);

  // A drop-down never lists more generated "item:N" entries than this, whatever "columns" says.
  static constexpr int kMaxGeneratedItems = kMaxGeneratedChoiceItems;

private:
  // The rows an object shows, with their values, in the order they are filled.
  std::vector<std::pair<RowId, QString>> RowsOf(const DesignObject& object) const;
  // Puts away the rows the last fill did not touch.
  void SweepRows();
  // A row no object shows now is hidden and kept for the next object that shows a row of that
  // name: objects of other classes come and go with every selection. A row with the focus goes.
  void RetireRow(RowTable::iterator it);
  // The kept row of that name, shown again; null when there is none of that kind.
  PropertyRow* ReviveRow(const QString& name, EditorKind kind);
  void StoreShared(const PropertyRow& row, const RowId& id, const EditResult& first,
                   PropertyEvent type);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void FillPropertyRow(const DesignObject& object, const RowId& id, const QString& value);
  PropertyRow& CreateRow(const RowId& id, EditorKind kind);
  void DestroyRow(RowTable::iterator it);
  // The value the design holds for what the row edits.
  static QString StoredValue(const RowId& id, const DesignObject& object);
  void HandleEdit(PropertyRow& row, const DesignObject& object, PropertyEvent type);
  // Hands the value to the host as an edit of the row's object.
  void Store(const DesignObject& object, const RowId& id, const QString& value);
  // The wheel over an editor without the focus scrolls the panel instead of changing the value.
  bool PassWheelOn(QObject* watched, QEvent* event);
  void Schedule(int delayMs);
  QWidget* Content() const;

  PropertiesHost host_;
  bool typing_ = false;  // the change being handled was typed (not picked or clicked)
  bool refusalShown_ = false;
  RowTable rows_;
  RowTable spares_;  // hidden rows, out of the index
  EditorIndex index_;
  QStringList shared_;  // the objects shown together, by key; empty for one
};

}  // namespace bxw
