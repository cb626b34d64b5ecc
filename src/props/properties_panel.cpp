// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/properties_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <vector>

#include "schema/catalogue.h"

namespace bxw {

// Rows are parented to the scroll area's widget(), so one is created here when the area has none;
// without an area, Content() stays null and RelayoutProperties does nothing.
PropertiesPanel::PropertiesPanel(PropertiesHost host) : host_(std::move(host)) {
  if (host_.area && !host_.area->widget()) host_.area->setWidget(new QWidget);
}

PropertiesPanel::~PropertiesPanel() {
  // Deleting a focused editor moves the focus; no row may react to that any more.
  index_.clear();
  // The controls belong to the rows; the scroll area may already have taken them along.
  for (RowTable* table : {&rows_, &spares_})
    for (auto& [name, row] : *table) {
      // A QPointer reads null once its widget is gone, and deleting null does nothing, so controls
      // already destroyed along with the content widget are skipped.
      delete row->editor.data();
      delete row->label.data();
    }
}

QWidget* PropertiesPanel::Content() const {
  return host_.area ? host_.area->widget() : nullptr;
}

// ---- classification ----------------------------------------------------------------------------

namespace {
// Shared by KeptRowName, IsKeptRow and RowIdOfName: the kept attribute "tip" becomes the row
// "kept:tip", and stripping the prefix gives "tip" back.
const QString kKeptPrefix = QStringLiteral("kept:");
}  // namespace

QString PropertiesPanel::KeptRowName(const QString& attribute) {
  return kKeptPrefix + attribute;
}

bool PropertiesPanel::IsKeptRow(const QString& rowName) {
  return rowName.startsWith(kKeptPrefix);
}

// Traced: "#X" gives a Flag id named "#X" in group "flags"; "kept:tip" gives a Kept id named "tip"
// with no group; "width" keeps RowId's default source and is named "width".
RowId PropertiesPanel::RowIdOfName(const QString& rowName) {
  RowId id;
  if (rowName.startsWith(QLatin1Char('#'))) {
    id.source = RowId::Source::Flag;
    id.name = rowName;
    id.group = QStringLiteral("flags");
  } else if (IsKeptRow(rowName)) {
    id.source = RowId::Source::Kept;
    id.name = rowName.mid(kKeptPrefix.size());
  } else {
    id.name = rowName;
  }
  return id;
}

// Only kept rows carry a prefix, so flag and attribute ids map back to their bare name.
QString PropertiesPanel::RowNameOf(const RowId& id) {
  return id.source == RowId::Source::Kept ? KeptRowName(id.name) : id.name;
}

// Flag and kept rows have fixed kinds; an attribute takes its kind from the catalogue, and one the
// catalogue lacks gets Other, which MakeValueEditor turns into a read-only editor.
EditorKind PropertiesPanel::EditorKindOf(const RowId& id) {
  switch (id.source) {
    case RowId::Source::Flag:
      return EditorKind::Flag;
    case RowId::Source::Kept:
      return EditorKind::Text;
    case RowId::Source::Attribute:
      break;
  }
  const schema::AttributeEntry* a = schema::FindAttribute(id.name);
  return a ? a->editor : EditorKind::Other;
}

// The group is the first part of the sort key: "1" sorts before letters, "zzz" puts unknown
// attributes after the known groups, and "~" sorts after every letter and digit, so kept rows come
// last.
QString PropertiesPanel::RowOrderGroup(const RowId& id) {
  switch (id.source) {
    case RowId::Source::Flag:
      return QStringLiteral("1");
    case RowId::Source::Kept:
      return QStringLiteral("~");  // after every group of the class's own
    case RowId::Source::Attribute:
      break;
  }
  const schema::AttributeEntry* a = schema::FindAttribute(id.name);
  return a ? QString::fromLatin1(a->order) : QStringLiteral("zzz");
}

// For example "kept:Tip" gives "~_kept:tip"; the lowercase key makes the order independent of
// case.
QString PropertiesPanel::RowSortKey(const QString& rowName) {
  return (RowOrderGroup(rowName) + QLatin1Char('_') + rowName).toLower();
}

QString PropertiesPanel::AttributeHelpText(const QString& /*cls*/, const QString& attribute) {
  if (IsKeptRow(attribute))
    return QStringLiteral(
        "Not an attribute of this class: kept as the file wrote it. Clearing it "
        "removes it");
  // The attribute is looked up by its row name, so a flag row's name normally finds no entry and
  // yields empty help.
  const schema::AttributeEntry* a = schema::FindAttribute(attribute);
  return a ? QString::fromLatin1(a->help) : QString();
}

QString PropertiesPanel::RowHelpText(const QString& cls, const RowId& id) {
  if (id.source == RowId::Source::Flag) {
    // Only a flag the class lists and marks as not accepted by the runtime gets the refusal text;
    // every other flag falls through to the attribute help.
    const schema::ClassEntry* c = schema::FindClass(cls);
    const schema::FlagEntry* f = c ? schema::FindFlag(*c, id.name) : nullptr;
    if (f && !f->runtime) return schema::RefusedFlagMessage(cls, QString::fromLatin1(f->name));
  }
  return AttributeHelpText(cls, RowNameOf(id));
}

QString PropertiesPanel::RowHelpText(const QString& cls, const QString& rowName) {
  return RowHelpText(cls, RowIdOfName(rowName));
}

QString PropertiesPanel::FontDisplayText(const QString& value) {
  return FontDisplayTextOf(value);
}

// Only shown rows are found: a retired row in spares_ answers null.
const PropertyRow* PropertiesPanel::Row(const QString& name) const {
  auto it = rows_.find(name);
  return it == rows_.end() ? nullptr : it->second.get();
}

QStringList PropertiesPanel::RowNamesInOrder() const {
  // Builds the same key as RowSortKey but from each row's own id rather than from its parsed name;
  // the pairs sort by key first and by the exact name when two keys are equal.
  std::vector<std::pair<QString, QString>> keyed;
  keyed.reserve(rows_.size());
  for (const auto& [name, row] : rows_)
    keyed.emplace_back((RowOrderGroup(row->id) + QLatin1Char('_') + name).toLower(), name);
  std::sort(keyed.begin(), keyed.end());
  QStringList out;
  for (const auto& k : keyed) out << k.second;
  return out;
}

// ---- refresh -----------------------------------------------------------------------------------

std::vector<std::pair<RowId, QString>> PropertiesPanel::RowsOf(const DesignObject& object) const {
  // Order of filling: the four fixed rows (class, name, childs, parent), then the class's
  // attributes in schema order, then the kept attributes.
  std::vector<std::pair<RowId, QString>> out;
  const QString cls = object.cls;
  QString parentCls, parentName;
  // With no parent key or no such object, the parent name and class stay empty, so the parent row
  // shows empty and every grid-only row is left out.
  if (!object.parentKey.isEmpty()) {
    if (const DesignObject* parent = host_.tree.Find(object.parentKey)) {
      parentCls = parent->cls;
      parentName = GetAttribute(*parent, QStringLiteral("name"));
    }
  }
  const auto attribute = [](const QString& a) { return RowId{RowId::Source::Attribute, a, {}}; };
  out.emplace_back(attribute(QStringLiteral("class")), cls);
  out.emplace_back(attribute(QStringLiteral("name")), GetAttribute(object, QStringLiteral("name")));
  // The child count as text, for example "3" for three children.
  out.emplace_back(attribute(QStringLiteral("childs")), QString::number(object.children.size()));
  out.emplace_back(attribute(QStringLiteral("parent")), parentName);

  for (const QString& a : host_.schema.ClassAttributes(cls)) {
    if (a == QLatin1String("flags")) {
      // Spaces go and a '|' is appended so every constant is tested together with the separator
      // after it: "A | B" becomes "A|B|", and the constant "b" is found as "B|", ignoring case.
      const QString flags = GetAttribute(object, a).remove(QLatin1Char(' ')) + QLatin1Char('|');
      for (const QString& k : host_.schema.SuggestedValues(cls, a)) {
        const bool set = flags.contains(k + QLatin1Char('|'), Qt::CaseInsensitive);
        out.emplace_back(RowId{RowId::Source::Flag, k, a},
                         set ? QStringLiteral("yes") : QStringLiteral("no"));
      }
    } else if (a == QLatin1String("name")) {
      // The name row was already added among the fixed rows.
      continue;
    } else if (const schema::AttributeEntry* e = schema::FindAttribute(a); e && e->gridOnly) {
      // Spans mean something only to a grid parent.
      if (parentCls == QLatin1String("gridbox"))
        out.emplace_back(attribute(a), GetAttribute(object, a));
    } else {
      out.emplace_back(attribute(a), GetAttribute(object, a));
    }
  }
  // Kept attributes become rows whose value is the text the file held.
  for (const Attribute* kept : KeptAttributes(object))
    out.emplace_back(RowId{RowId::Source::Kept, kept->name, {}}, kept->value);
  return out;
}

void PropertiesPanel::SweepRows() {
  // The iterator moves on before RetireRow, because RetireRow erases the node it is given; touched
  // is reset so the next fill starts with every row untouched.
  for (auto it = rows_.begin(); it != rows_.end();) {
    if (it->second->touched) {
      it->second->touched = false;
      ++it;
    } else {
      auto done = it++;
      RetireRow(done);
    }
  }
}

void PropertiesPanel::RetireRow(RowTable::iterator it) {
  PropertyRow& row = *it->second;
  QWidget* editor = row.editor.data();
  const QWidget* focus = QApplication::focusWidget();
  // A row whose widgets are gone cannot be shown again, and a focused editor is destroyed outright
  // instead of being hidden.
  if (!editor || !row.label || (focus && (focus == editor || editor->isAncestorOf(focus)))) {
    DestroyRow(it);
    return;
  }
  // Out of the index, the hidden editor's events find no row in OnPropertyEvent; its event filters
  // and editor callback stay installed, so a revived row needs nothing reinstalled.
  index_.erase(editor);
  editor->hide();
  row.label->hide();
  row.objectKey.clear();
  // A name is never in both tables: CreateRow always takes the spare of that name out before it
  // makes a row, so this assignment does not replace a spare.
  spares_[it->first] = std::move(it->second);
  rows_.erase(it);
}

PropertyRow* PropertiesPanel::ReviveRow(const QString& name, EditorKind kind) {
  // The spare leaves spares_ whether or not it can be reused.
  auto it = spares_.find(name);
  if (it == spares_.end()) return nullptr;
  std::unique_ptr<PropertyRow> row = std::move(it->second);
  spares_.erase(it);
  // A spare of another kind, or one that lost a widget, has its widgets deleted, and null is
  // returned so CreateRow builds a fresh row.
  if (row->kind != kind || !row->editor || !row->label) {
    delete row->editor.data();
    delete row->label.data();
    return nullptr;
  }
  PropertyRow* r = row.get();
  index_[r->editor.data()] = r;
  r->editor->show();
  r->label->show();
  rows_[name] = std::move(row);
  return r;
}

void PropertiesPanel::ShowProperties(const DesignObject* object) {
  // Clearing shared_ makes every edit that follows go to this one object.
  refusalShown_ = false;  // a new selection ends the word on the last refusal
  shared_.clear();
  QString cls, name;
  if (object) {
    cls = object->cls;
    name = GetAttribute(*object, QStringLiteral("name"));
    // Each fill marks its row touched; SweepRows afterwards retires every row this object does not
    // show, and with no object it retires them all.
    for (const auto& [id, value] : RowsOf(*object)) FillPropertyRow(*object, id, value);
  }
  SweepRows();

  // The help line reads "name (class)", for example "ok (button)".
  SetHelpText(object ? name + QStringLiteral(" (") + cls + QLatin1Char(')') : QString());
  if (host_.titleWindow)
    host_.titleWindow->setWindowTitle(object ? QStringLiteral("Properties: ") + name
                                             : QStringLiteral("Properties"));
  RelayoutProperties();
}

void PropertiesPanel::ShowShared(const std::vector<const DesignObject*>& objects) {
  // One object, or none, is just the single-object view.
  if (objects.size() < 2) {
    ShowProperties(objects.empty() ? nullptr : objects.front());
    return;
  }
  refusalShown_ = false;
  shared_.clear();
  for (const DesignObject* o : objects) shared_ << o->key;
  std::vector<QHash<QString, QString>> others;
  // The values of every object but the first, keyed by row name, so each row of the first object
  // can be compared with them.
  for (size_t i = 1; i < objects.size(); ++i) {
    QHash<QString, QString> values;
    for (const auto& [id, value] : RowsOf(*objects[i])) values.insert(RowNameOf(id), value);
    others.push_back(std::move(values));
  }
  // A row is shown only when every other object has a row of the same name; its value shows only
  // when all values match. With widths 10, 10 and 12 the width row shows empty, and a row one
  // object lacks does not show at all.
  for (const auto& [id, value] : RowsOf(*objects.front())) {
    bool everyone = true, same = true;
    for (const QHash<QString, QString>& values : others) {
      auto found = values.constFind(RowNameOf(id));
      if (found == values.constEnd()) {
        everyone = false;
        break;
      }
      same = same && *found == value;
    }
    if (!everyone) continue;
    FillPropertyRow(*objects.front(), id, same ? value : QString());
    // The row exists under that name because FillPropertyRow has just made or refreshed it.
    // FillPropertyRow turns tristate off, so a differing yes/no row is made tristate again here
    // after the value is shown.
    auto* box = qobject_cast<QCheckBox*>(rows_.at(RowNameOf(id))->editor.data());
    if (box) {
      box->setTristate(!same);
      if (!same) box->setCheckState(Qt::PartiallyChecked);
    }
  }
  SweepRows();
  // For example "3 objects".
  const QString several = QStringLiteral("%1 objects").arg(objects.size());
  SetHelpText(several);
  if (host_.titleWindow) host_.titleWindow->setWindowTitle(QStringLiteral("Properties: ") + several);
  RelayoutProperties();
}

void PropertiesPanel::FillPropertyRow(const DesignObject& object, const RowId& id,
                                      const QString& value) {
  const EditorKind kind = EditorKindOf(id);
  const QString name = RowNameOf(id);
  auto it = rows_.find(name);
  // An editor of another kind cannot show this row, so the old row is destroyed outright rather
  // than kept as a spare.
  if (it != rows_.end() && it->second->kind != kind) {
    DestroyRow(it);
    it = rows_.end();
  }
  PropertyRow& row = it != rows_.end() ? *it->second : CreateRow(id, kind);
  row.objectKey = object.key;
  row.touched = true;
  // The id is refreshed even on a kept row: the same row name can edit a different object now.
  row.id = id;
  // A box left partly ticked by a shared view becomes two-state again before the value is shown.
  if (auto* box = qobject_cast<QCheckBox*>(row.editor.data())) box->setTristate(false);
  const EditorContext c{object, host_.schema, host_.requesters, row.id, StoredValue(id, object)};
  row.value->Show(c, value);
}

PropertyRow& PropertiesPanel::CreateRow(const RowId& id, EditorKind kind) {
  QWidget* content = Content();
  const QString name = RowNameOf(id);
  // A revived row keeps its widgets and editor; only its id, group and, for a flag, its label are
  // brought up to date.
  if (PropertyRow* kept = ReviveRow(name, kind)) {
    kept->id = id;
    kept->group = id.source == RowId::Source::Flag ? id.group : QString();
    if (kind == EditorKind::Flag) kept->label->setText(id.group + QLatin1Char(':'));
    return *kept;
  }
  auto row = std::make_unique<PropertyRow>();
  row->name = name;
  row->kind = kind;
  row->id = id;
  if (id.source == RowId::Source::Flag) row->group = id.group;
  row->value = MakeValueEditor(kind, id);
  PropertyRow* r = row.get();

  // The callback records whether the change was typed, so Store and StoreShared can pass that on,
  // and resets it after the event so later events count as not typed.
  QWidget* editor =
      row->value->Create(content, [this](QWidget* control, PropertyEvent type, bool typed) {
        typing_ = typed;
        OnPropertyEvent(control, type);
        typing_ = false;
      });
  // The editor's filter sees the wheel and focus events; a list's viewport is filtered too, and
  // its mouse releases are matched to the list through the viewport's parent.
  editor->installEventFilter(this);
  // A picker's clicks land on its list's viewport.
  if (auto* list = qobject_cast<QListWidget*>(editor)) list->viewport()->installEventFilter(this);
  // The wheel never gives an editor the focus (drop-downs and spin boxes take it by default),
  // so that a wheel over the panel scrolls it and edits nothing; a click or the keyboard does.
  QList<QWidget*> parts = editor->findChildren<QWidget*>();
  // findChildren returns only descendants, so the editor itself is added.
  parts << editor;
  for (QWidget* w : parts)
    if ((w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
  editor->setFont(host_.editorFont);
  // A placeholder size until RelayoutProperties places the row.
  editor->setGeometry(0, 0, 1, 1);
  editor->show();

  // Kept rows say so in their label: they are the file's, not the class's.
  QString labelText = name;
  // A flag row's label is its group followed by a colon, for example "flags:"; a row of kind Other
  // or Info is marked with "! ".
  if (kind == EditorKind::Flag)
    labelText = id.group + QLatin1Char(':');
  else if (kind == EditorKind::Other || kind == EditorKind::Info)
    labelText = QStringLiteral("! ") + name;
  auto* label = new QLabel(labelText, content);
  label->setFont(host_.labelFont);
  label->setGeometry(0, 0, 1, 1);
  label->show();

  row->editor = editor;
  row->label = label;
  // From here on, events of this editor reach its row through OnPropertyEvent.
  index_[editor] = r;
  rows_[name] = std::move(row);
  return *r;
}

void PropertiesPanel::DestroyRow(RowTable::iterator it) {
  PropertyRow& row = *it->second;
  if (QWidget* editor = row.editor.data()) {
    index_.erase(editor);
    // Deleting a focused editor sends it a focus-out; the row must not hear it any more.
    editor->removeEventFilter(this);
    if (auto* list = qobject_cast<QListWidget*>(editor)) list->viewport()->removeEventFilter(this);
    editor->disconnect(this);
    // Deleting the editor also deletes its children, the viewport of a list among them.
    delete editor;
  }
  delete row.label.data();
  // The iterator is invalid after this; callers must not use it again.
  rows_.erase(it);
}

QString PropertiesPanel::StoredValue(const RowId& id, const DesignObject& object) {
  // A kept row reads the kept attribute of the same name, or empty when the object no longer holds
  // one.
  if (id.source == RowId::Source::Kept) {
    for (const Attribute* kept : KeptAttributes(object))
      if (kept->name == id.name) return kept->value;
    return QString();
  }
  return GetAttribute(object, id.StoredAttribute());
}

void PropertiesPanel::SetHelpText(const QString& text) {
  // Without a help label the text goes nowhere.
  if (host_.helpText) host_.helpText->setText(text);
}

// ---- layout ------------------------------------------------------------------------------------

void PropertiesPanel::RelayoutProperties() {
  QWidget* content = Content();
  // Without an area there is nothing to lay out.
  if (!content) return;
  const LayoutMetrics& m = host_.metrics;
  const int count = static_cast<int>(rows_.size());
  const int scrollBar =
      host_.area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, host_.area);
  // The usable width leaves room for the left margin and a vertical scroll bar: an area 300 wide
  // with a margin of 8 and a bar of 16 gives 276.
  const int w = host_.area->width() - (m.propertiesLeftMargin + scrollBar);
  const int labelWidth =
      static_cast<int>(std::lround(w * LayoutMetrics::kColumnFactor1 - m.propertiesLeftMargin));
  const int editorWidth = static_cast<int>(std::lround(w * LayoutMetrics::kColumnFactor2));
  // A flag row shows its whole constant: it may be wider than the column, and the panel then
  // scrolls sideways.
  int widest = w;
  // The content grows to the widest flag row: label column, editor's preferred width and a margin
  // on each side.
  for (const auto& [name, row] : rows_)
    if (row->kind == EditorKind::Flag && row->editor)
      widest = std::max(widest, labelWidth + m.propertiesLeftMargin +
                                    row->editor->sizeHint().width() + m.propertiesLeftMargin);
  // The height fits every row: with a top margin of 4 and 12 rows of 20 it is 244.
  content->resize(widest, m.propertiesTopMargin + count * m.propertiesRowHeight);

  QWidget* previous = nullptr;
  int i = 0;
  for (const QString& name : RowNamesInOrder()) {
    const PropertyRow& row = *rows_.at(name);
    // Row i sits i row heights below the top margin, in display order; its label is drawn 2 pixels
    // lower than its editor.
    const int y = m.propertiesTopMargin + i * m.propertiesRowHeight;
    // Untouched geometry is left alone so that a refresh does not repaint every row.
    const QRect labelRect(m.propertiesLeftMargin, y + 2, labelWidth, m.propertiesControlHeight);
    const int width = row.kind == EditorKind::Flag && row.editor
                          ? std::max(editorWidth, row.editor->sizeHint().width())
                          : editorWidth;
    const QRect editorRect(labelWidth + m.propertiesLeftMargin, y, width,
                           m.propertiesControlHeight);
    if (row.label && row.label->geometry() != labelRect) row.label->setGeometry(labelRect);
    if (row.editor) {
      if (row.editor->geometry() != editorRect) row.editor->setGeometry(editorRect);
      // The tab order chains editors in display order; a row without an editor is skipped.
      if (previous) QWidget::setTabOrder(previous, row.editor);
      previous = row.editor;
    }
    ++i;
  }
}

// ---- editing -----------------------------------------------------------------------------------

bool PropertiesPanel::PassWheelOn(QObject* watched, QEvent* event) {
  // The watched object is either an editor or a list's viewport whose parent is the editor;
  // anything else is not handled here and the wheel goes on as usual.
  QObject* editor = index_.count(watched) ? watched : nullptr;
  if (!editor && watched->parent() && index_.count(watched->parent()))
    editor = watched->parent();  // a list's viewport
  auto* widget = qobject_cast<QWidget*>(editor);
  if (!widget || !host_.area) return false;
  // Only an editor the user is working in (focused by click or keyboard) takes the wheel.
  const QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == widget || widget->isAncestorOf(focus))) return false;
  // The wheel is handed to the panel's vertical scroll bar and kept from the editor.
  QApplication::sendEvent(host_.area->verticalScrollBar(), event);
  return true;
}

bool PropertiesPanel::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Wheel:
      // Only a wheel passed on to the scroll bar is swallowed; every other event still reaches its
      // target.
      if (PassWheelOn(watched, event)) return true;
      break;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      // A drop-down's own popup takes and gives back the focus; that is not the user leaving.
      if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) break;
      // Focus changes are reported only for editors themselves, not for their inner parts.
      if (index_.count(watched))
        OnPropertyEvent(watched, event->type() == QEvent::FocusIn ? PropertyEvent::FocusGained
                                                                  : PropertyEvent::FocusLost);
      break;
    }
    case QEvent::MouseButtonRelease: {
      QObject* list = watched->parent();
      // Only a release on the viewport of an indexed list counts.
      if (!list || !index_.count(list)) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      auto* viewport = static_cast<QWidget*>(watched);
      // A release outside the viewport, after dragging out, is not a click.
      if (!viewport->rect().contains(mouse->position().toPoint())) break;
      if (mouse->button() == Qt::LeftButton)
        OnPropertyEvent(list, PropertyEvent::LeftClick);
      else if (mouse->button() == Qt::RightButton)
        OnPropertyEvent(list, PropertyEvent::RightClick);
      break;
    }
    default:
      break;
  }
  // QObject's filter returns false, so the event goes on to the watched object.
  return QObject::eventFilter(watched, event);
}

void PropertiesPanel::OnPropertyEvent(QObject* control, PropertyEvent type) {
  auto found = index_.find(control);
  // Spare or destroyed editors are no longer in the index, so their late events end here.
  if (found == index_.end()) return;
  PropertyRow& row = *found->second;
  // The row may outlive its object for a moment (deleted or renamed before the next refresh).
  const DesignObject* object = host_.tree.Find(row.objectKey);
  if (!object) return;

  if (type == PropertyEvent::FocusGained) {
    // While a refusal is shown, focus changes leave its text in place.
    if (!refusalShown_) SetHelpText(RowHelpText(object->cls, row.id));
    if (row.label) {
      // The three channels share a base from Uniform(80, 180) and each adds its own Uniform(0,
      // 24), so the colour stays near grey: base 100 with 3, 20 and 10 gives (103, 120, 110).
      const int base = host_.random.Uniform(80, 180);
      const int r = base + host_.random.Uniform(0, 24);
      const int g = base + host_.random.Uniform(0, 24);
      const int b = base + host_.random.Uniform(0, 24);
      QPalette p = row.label->palette();
      p.setColor(QPalette::WindowText, QColor(r, g, b));
      row.label->setPalette(p);
    }
  } else if (type == PropertyEvent::FocusLost) {
    if (!refusalShown_)
      SetHelpText(GetAttribute(*object, QStringLiteral("name")) + QStringLiteral(" (") +
                  object->cls + QLatin1Char(')'));
    // Losing the focus gives the label back its inherited palette.
    if (row.label) row.label->setPalette(QPalette());
  }
  // Every event, focus changes included, goes on to the row's editor, which decides whether it
  // means an edit.
  HandleEdit(row, *object, type);
}

void PropertiesPanel::Schedule(int delayMs) {
  // The host rebuilds the preview after the delay; without a callback nothing is scheduled.
  if (host_.schedulePreviewRebuild) host_.schedulePreviewRebuild(delayMs);
}

void PropertiesPanel::ShowRefusal(const QString& why) {
  SetHelpText(why);
  refusalShown_ = true;
}

void PropertiesPanel::Store(const DesignObject& object, const RowId& id, const QString& value) {
  const QString attribute = id.StoredAttribute();
  const bool kept = id.source == RowId::Source::Kept;
  if (refusalShown_) {
    // An accepted value ends the word on the last refusal.
    refusalShown_ = false;
    // The help line goes back to the row's help; a kept row is looked up by its "kept:" row name.
    SetHelpText(AttributeHelpText(object.cls, kept ? KeptRowName(attribute) : attribute));
  }
  // Without a host callback the value is dropped: the panel never writes the design itself.
  if (!host_.setAttribute) return;
  SetAttributeEdit edit;
  edit.key = object.key;
  edit.kept = kept;
  edit.name = attribute;
  edit.value = value;
  edit.typed = typing_;
  host_.setAttribute(std::move(edit));
}

void PropertiesPanel::StoreShared(const PropertyRow& row, const RowId& id,
                                  const EditResult& first, PropertyEvent type) {
  // Unlike Store, this clears the refusal without replacing its text; a notice from the result, or
  // the next focus change, replaces it.
  if (refusalShown_) refusalShown_ = false;
  if (!host_.setAttributes) return;
  const bool kept = id.source == RowId::Source::Kept;
  std::vector<SetAttributeEdit> edits;
  for (const QString& key : shared_) {
    const DesignObject* o = host_.tree.Find(key);
    // An object deleted since the objects were shown is skipped.
    if (!o) continue;
    SetAttributeEdit edit;
    edit.key = key;
    edit.kept = kept;
    edit.name = id.StoredAttribute();
    edit.value = first.value;
    // A flag goes into (or out of) each object's own set of flags.
    if (id.source == RowId::Source::Flag && row.value) {
      // Each object's own stored flags are read through the row's editor, so ticking one constant
      // adds just that constant to every object and keeps their other flags; every other row gives
      // all objects the first result's value.
      const EditorContext c{*o, host_.schema, host_.requesters, id, StoredValue(id, *o)};
      edit.value = row.value->Read(c, type).value;
    }
    edit.typed = typing_;
    edits.push_back(std::move(edit));
  }
  // All edits go to the host in one call, as one step.
  host_.setAttributes(std::move(edits));
}

void PropertiesPanel::HandleEdit(PropertyRow& row, const DesignObject& object, PropertyEvent type) {
  if (!row.editor || !row.value) return;
  // The row may be rebuilt while the edit is stored: work on copies.
  const RowId id = row.id;
  ValueEditor* editor = row.value.get();
  // A partly ticked box of several objects ticks them all at the first click.
  if (auto* box = qobject_cast<QCheckBox*>(row.editor.data()); box && box->isTristate()) {
    // A partly ticked box becomes ticked before the read, so the first click ticks every object.
    if (box->checkState() == Qt::PartiallyChecked) box->setCheckState(Qt::Checked);
    box->setTristate(false);
  }
  const EditorContext c{object, host_.schema, host_.requesters, id, StoredValue(id, object)};
  const EditResult result = editor->Read(c, type);
  switch (result.kind) {
    case EditResult::Kind::Nothing:
      return;
    case EditResult::Kind::Refuse:
      editor->ShowRefused(c);
      // The editor shows the refusal on itself, and the help line keeps the reason until the next
      // selection or accepted edit.
      ShowRefusal(result.why);
      return;
    case EditResult::Kind::Store:
      // shared_ holds at least two keys whenever it is not empty, since ShowShared with fewer
      // objects shows them singly.
      if (shared_.size() > 1)
        StoreShared(row, id, result, type);
      else
        Store(object, id, result.value);
      // A notice from the editor takes the help line after the store.
      if (!result.notice.isEmpty()) SetHelpText(result.notice);
      Schedule(result.delayMs);
      return;
  }
}

// ---- keyboard ----------------------------------------------------------------------------------

QWidget* PropertiesPanel::EditorOf(const QWidget* w) const {
  // Walks up from the widget until it reaches a row editor, so an inner part of an editor counts
  // as its editor.
  for (; w; w = w->parentWidget())
    if (index_.count(w)) return const_cast<QWidget*>(w);
  return nullptr;
}

bool PropertiesPanel::FocusRow(int step) {
  QList<QWidget*> editors;
  for (const QString& name : RowNamesInOrder())
    if (QWidget* e = rows_.at(name)->editor; e && e->isEnabled()) editors << e;
  if (editors.isEmpty()) return false;
  const qsizetype at = editors.indexOf(EditorOf(QApplication::focusWidget()));
  qsizetype next = 0;
  // Wrapping: with 5 editors, step 1 from index 4 gives (4+1+5)%5 = 0, and step -1 from 0 gives 4.
  // With no editor focused, step 1 picks the first and step -1 the last.
  if (at >= 0)
    next = (at + step + editors.size()) % editors.size();
  else if (step < 0)
    next = editors.size() - 1;
  QWidget* editor = editors[next];
  editor->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  // Scrolls the area, with no extra margin, until the newly focused editor is in view.
  if (host_.area) host_.area->ensureWidgetVisible(editor, 0, 0);
  return true;
}

bool PropertiesPanel::CommitRow(QWidget* focus) {
  QWidget* editor = EditorOf(focus);
  auto found = editor ? index_.find(editor) : index_.end();
  // The focus was not inside any row editor.
  if (found == index_.end()) return false;
  PropertyRow& row = *found->second;
  if (!row.value) return false;
  // A picker opens its requester, as a click does.
  if (row.value->OpensOnReturn()) {
    // The click path opens the requester through OnPropertyEvent, exactly as a left click does.
    OnPropertyEvent(editor, PropertyEvent::LeftClick);
    return true;
  }
  // Values are stored as they are typed; Return shows them at once instead of after the pause.
  if (const int delay = row.value->OnReturn(); delay >= 0) {
    Schedule(delay);
    return true;
  }
  return false;  // drop-downs take Return themselves
}

}  // namespace bxw
