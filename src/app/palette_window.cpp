// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/palette_window.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <cstring>

#include "app/command_menu.h"
#include "schema/catalogue.h"

namespace bxw {

namespace {
// Item data role under which each class item stores its class name. Headings never get it, so an
// empty ClassOf result is how every method here tells a heading from a class.
constexpr int kClassRole = Qt::UserRole;
}  // namespace

QMimeData* ClassMimeData(const QString& cls) {
  auto* mime = new QMimeData;
  mime->setData(kClassMimeType, cls.toUtf8());
  return mime;
}

// Gives an empty string for a null mime or one without the palette format, so a drop target only
// has to test isEmpty.
QString ClassOfMimeData(const QMimeData* mime) {
  if (!mime || !mime->hasFormat(kClassMimeType)) return QString();
  return QString::fromUtf8(mime->data(kClassMimeType));
}

PaletteList::PaletteList(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("paletteList"));
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(false);
  setIndentation(10);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setDefaultDropAction(Qt::CopyAction);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QString PaletteList::ClassOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, kClassRole).toString() : QString();
}

QStringList PaletteList::mimeTypes() const {
  return {kClassMimeType};
}

// Only the first item counts, since single selection allows at most one. A heading has no class,
// so it yields no drag data.
QMimeData* PaletteList::mimeData(const QList<QTreeWidgetItem*>& items) const {
  const QString cls = items.isEmpty() ? QString() : ClassOf(items.front());
  return cls.isEmpty() ? nullptr : ClassMimeData(cls);
}

PaletteWidget::PaletteWidget(const std::function<QIcon(const QString&)>& iconFor, QWidget* parent)
    : QWidget(parent), filter_(new QLineEdit(this)), list_(new PaletteList(this)) {
  filter_->setObjectName(QStringLiteral("paletteFilter"));
  filter_->setPlaceholderText(QStringLiteral("Filter"));
  filter_->setClearButtonEnabled(true);
  // group and groupName track the heading of the previous class. Consecutive classes with an equal
  // group string share one heading. For groups A, A, none, A, the result is heading A with two
  // children, one top-level class, then a second heading A.
  QTreeWidgetItem* group = nullptr;
  const char* groupName = nullptr;
  for (const schema::ClassEntry* cls : AddMenuClasses()) {
    const char* g = cls->addMenu.group;
    if (!g) {
      group = nullptr;
      groupName = nullptr;
    } else if (!groupName || std::strcmp(groupName, g) != 0) {
      group = new QTreeWidgetItem(list_, {QString::fromUtf8(g)});
      group->setFlags(Qt::ItemIsEnabled);  // a heading: neither selected nor dragged
      QFont bold = group->font(0);
      bold.setBold(true);
      group->setFont(0, bold);
      groupName = g;
    }
    const QString name = QString::fromLatin1(cls->name);
    // A class with no group becomes a top-level item.
    auto* item = group ? new QTreeWidgetItem(group, {name}) : new QTreeWidgetItem(list_, {name});
    item->setData(0, kClassRole, name);
    item->setIcon(0, iconFor(name));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
  }
  // Root decoration is off, so collapsed headings could not be opened by the user; every group
  // starts expanded.
  list_->expandAll();
  connect(filter_, &QLineEdit::textChanged, this, &PaletteWidget::SetFilter);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    const QString cls = PaletteList::ClassOf(item);
    if (!cls.isEmpty() && onAdd) onAdd(cls);
  });
  filter_->installEventFilter(this);
  list_->installEventFilter(this);
  // Focusing the palette puts the keyboard in the filter field.
  setFocusProxy(filter_);
}

// The layout is manual: the filter takes its hinted height at the top and the list fills the rest
// below a 2-pixel gap. The max with 0 keeps the list height from going negative when the widget is
// shorter than that.
void PaletteWidget::resizeEvent(QResizeEvent*) {
  const int h = filter_->sizeHint().height();
  filter_->setGeometry(0, 0, width(), h);
  list_->setGeometry(0, h + 2, width(), std::max(0, height() - h - 2));
}

// Empty or blank text matches every name, because contains("") is true. A top-level item without
// children is an ungrouped class.
void PaletteWidget::SetFilter(const QString& text) {
  const QString wanted = text.trimmed();
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = list_->topLevelItem(i);
    if (top->childCount() == 0) {
      top->setHidden(!PaletteList::ClassOf(top).contains(wanted, Qt::CaseInsensitive));
      continue;
    }
    bool any = false;
    for (int c = 0; c < top->childCount(); ++c) {
      QTreeWidgetItem* item = top->child(c);
      const bool shown = PaletteList::ClassOf(item).contains(wanted, Qt::CaseInsensitive);
      item->setHidden(!shown);
      any = any || shown;
    }
    // A heading is shown only while at least one of its classes matches.
    top->setHidden(!any);
  }
  // Keeps the field in step when called directly. From textChanged the texts are already equal, so
  // no second call follows.
  if (filter_->text() != text) filter_->setText(text);
  // The current item follows to a shown class, so Return adds what the user sees.
  if (list_->currentItem() && !PaletteList::ClassOf(list_->currentItem()).isEmpty() &&
      !list_->currentItem()->isHidden())
    return;
  const QStringList shown = ShownClasses();
  // Cleared first, so when nothing matches, no hidden item stays current.
  list_->setCurrentItem(nullptr);
  for (QTreeWidgetItemIterator it(list_); *it; ++it)
    if (!shown.isEmpty() && PaletteList::ClassOf(*it) == shown.front()) {
      list_->setCurrentItem(*it);
      break;
    }
}

// Walks the tree in display order. A class under a hidden heading counts as hidden.
QStringList PaletteWidget::ShownClasses() const {
  QStringList out;
  for (QTreeWidgetItemIterator it(list_); *it; ++it) {
    const QTreeWidgetItem* item = *it;
    const bool hidden = item->isHidden() || (item->parent() && item->parent()->isHidden());
    const QString cls = PaletteList::ClassOf(item);
    if (!hidden && !cls.isEmpty()) out << cls;
  }
  return out;
}

QString PaletteWidget::CurrentClass() const {
  return PaletteList::ClassOf(list_->currentItem());
}

void PaletteWidget::FocusList() {
  if (CurrentClass().isEmpty()) SetFilter(filter_->text());  // picks the first shown class
  list_->setFocus(Qt::ShortcutFocusReason);
}

bool PaletteWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // Down in the filter field moves the keyboard to the list.
  if (watched == filter_ && key->key() == Qt::Key_Down) {
    FocusList();
    return true;
  }
  // Return or Enter in either widget adds the current class. From the filter field, a missing
  // current class is first replaced by the first shown one. The key is consumed even when nothing
  // is added.
  if (enter && (watched == filter_ || watched == list_)) {
    if (watched == filter_ && CurrentClass().isEmpty()) SetFilter(filter_->text());
    const QString cls = CurrentClass();
    if (!cls.isEmpty() && onAdd) onAdd(cls);
    return true;
  }
  return false;
}

}  // namespace bxw
