// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tree_view.h"

#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTreeWidgetItem>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/windows.h"
#include "platform/name_key.h"
#include "schema/catalogue.h"

namespace bxw {

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kPopulatedRole = Qt::UserRole + 1;  // the items of the object's children are made
const QString kName = QStringLiteral("name");

// A 16 x 16 icon: a boxed gradient from colour B at the centre through colour A at p2 to the
// background at p1 and the edge.
QIcon MakeIcon(double p1, double p2, int low, int high, const QColor& background,
               RandomSource& random) {
  auto draw = [&] {
    return QColor(random.Uniform(low, high), random.Uniform(low, high), random.Uniform(low, high));
  };
  const QColor a = draw();
  const QColor b = draw();
  auto mix = [](const QColor& x, const QColor& y, double t) {
    return QColor(qRound(x.red() + (y.red() - x.red()) * t),
                  qRound(x.green() + (y.green() - x.green()) * t),
                  qRound(x.blue() + (y.blue() - x.blue()) * t));
  };
  QImage image(16, 16, QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Box distance from the centre: 0 in the middle, 1 at the edge.
      const double d = std::max(std::abs(x + 0.5 - 8.0), std::abs(y + 0.5 - 8.0)) / 8.0;
      QColor c;
      if (d <= p2)
        c = mix(b, a, p2 > 0 ? d / p2 : 1.0);
      else if (d <= p1)
        c = mix(a, background, (d - p2) / (p1 - p2));
      else
        c = background;
      image.setPixelColor(x, y, c);
    }
  }
  return QIcon(QPixmap::fromImage(image));
}

// Counts the view's own changes, so that the selection signals they cause are not taken for the
// user's.
class ChangeGuard {
public:
  explicit ChangeGuard(int& counter) : counter_(counter) { ++counter_; }
  ~ChangeGuard() { --counter_; }

private:
  int& counter_;
};

}  // namespace

TreeView::TreeView(DesignTreeWidget* control, const DesignTree& tree, RandomSource& random)
    : control_(control), tree_(tree), random_(random) {
  if (control_)
    QObject::connect(control_, &QTreeWidget::itemExpanded, &context_,
                     [this](QTreeWidgetItem* item) { Populate(item); });
}

QString TreeView::KeyOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, kKeyRole).toString() : QString();
}

QTreeWidgetItem* TreeView::ItemForKey(const QString& key) const {
  if (key.isEmpty()) return nullptr;
  if (QTreeWidgetItem* item = items_.value(key, nullptr)) return item;
  // The objects from this one up to the nearest that has an item; each of those makes the items
  // of its children on the way down.
  std::vector<const DesignObject*> chain;
  const DesignObject* o = tree_.Find(key);
  while (o && !items_.contains(o->key)) {
    chain.push_back(o);
    o = o->parentKey.isEmpty() ? nullptr : tree_.Find(o->parentKey);
  }
  if (!o) return nullptr;
  QTreeWidgetItem* item = items_.value(o->key);
  for (auto it = chain.rbegin(); it != chain.rend() && item; ++it) {
    Populate(item);
    item = items_.value((*it)->key, nullptr);
  }
  return item;
}

bool TreeView::Populated(const QTreeWidgetItem* item) const {
  return item->data(0, kPopulatedRole).toBool();
}

void TreeView::ShowChildIndicator(QTreeWidgetItem* item) const {
  const DesignObject* o = tree_.Find(KeyOf(item));
  const bool hidden = o && !o->children.isEmpty() && !Populated(item);
  item->setChildIndicatorPolicy(hidden ? QTreeWidgetItem::ShowIndicator
                                       : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TreeView::Populate(QTreeWidgetItem* item) const {
  if (!item || Populated(item)) return;
  item->setData(0, kPopulatedRole, true);
  if (const DesignObject* o = tree_.Find(KeyOf(item)))
    for (const QString& key : o->children)
      if (const DesignObject* child = tree_.Find(key)) MakeItem(*child, item, -1);
  ShowChildIndicator(item);
}

QIcon TreeView::IconForClass(const QString& cls) const {
  // A design holds a few classes many times over.
  if (auto known = iconOfClass_.constFind(cls); known != iconOfClass_.constEnd()) return *known;
  static const char* const kIconNames[] = {"gadget", "container", "window", "root"};
  const schema::ClassEntry* entry = schema::FindClass(cls);
  const QString kind = QString::fromLatin1(
      kIconNames[static_cast<int>(entry ? entry->icon : schema::IconKind::Gadget)]);
  if (icons_.isEmpty()) {
    // Made once, in this order, so the random draws follow the same sequence every run.
    const QColor bg = control_ ? control_->palette().color(QPalette::Base) : QColor(Qt::white);
    icons_.insert(QStringLiteral("root"), MakeIcon(0.8, 0.7, 135, 180, bg, random_));
    icons_.insert(QStringLiteral("window"), MakeIcon(0.7, 0.6, 148, 198, bg, random_));
    icons_.insert(QStringLiteral("container"), MakeIcon(0.6, 0.5, 164, 218, bg, random_));
    icons_.insert(QStringLiteral("gadget"), MakeIcon(0.5, 0.4, 180, 240, bg, random_));
  }
  const QIcon icon = icons_.value(kind);
  iconOfClass_.insert(cls, icon);
  return icon;
}

QTreeWidgetItem* TreeView::MakeItem(const DesignObject& o, QTreeWidgetItem* parent, int index,
                                    bool attach) const {
  auto* item = new QTreeWidgetItem;
  item->setText(0, GetAttribute(o, kName));
  item->setData(0, kKeyRole, o.key);
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setIcon(0, IconForClass(o.cls));
  // The items of its children are made when it opens.
  if (o.children.isEmpty())
    item->setData(0, kPopulatedRole, true);
  else
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  if (parent) {
    if (index < 0 || index > parent->childCount()) index = parent->childCount();
    parent->insertChild(index, item);
  } else if (attach) {
    control_->addTopLevelItem(item);
  }
  items_.insert(o.key, item);
  return item;
}

QSet<QString> TreeView::CollectExpandedState() const {
  QSet<QString> set;
  for (auto it = items_.constBegin(); it != items_.constEnd(); ++it) {
    const QTreeWidgetItem* item = it.value();
    const QString text = NameKey(item->text(0));
    if (item->isExpanded() || (item->childCount() == 0 && expandedLeaves_.contains(text)))
      set.insert(text);
  }
  return set;
}

void TreeView::Rebuild(const QSet<QString>& expanded, const QString& nameToSelect) {
  if (!control_) return;
  ChangeGuard guard(changing_);
  control_->setUpdatesEnabled(false);
  const int scroll = control_->verticalScrollBar()->value();
  control_->clear();
  items_.clear();
  openWhenRemoved_.clear();

  // The items of open objects (keys are names in lower case) and of their children, made apart
  // from the view, which then takes the whole tree at once; the rest are made when asked for.
  const bool all = expanded.contains(kExpandAllMarker);
  expandedLeaves_.clear();
  std::vector<QTreeWidgetItem*> open;
  const DesignObject* top = tree_.Find(QStringLiteral("dialogs"));
  QTreeWidgetItem* root = top ? MakeItem(*top, nullptr, -1, false) : nullptr;
  for (std::vector<QTreeWidgetItem*> next{root}; root && !next.empty();) {
    QTreeWidgetItem* item = next.back();
    next.pop_back();
    const QString key = KeyOf(item);
    if (!all && !expanded.contains(key)) continue;
    open.push_back(item);
    const DesignObject* o = tree_.Find(key);
    if (!o || o->children.isEmpty()) {
      expandedLeaves_.insert(key);
      continue;
    }
    Populate(item);
    for (int c = 0; c < item->childCount(); ++c) next.push_back(item->child(c));
  }
  if (root) control_->addTopLevelItem(root);
  for (QTreeWidgetItem* item : open) item->setExpanded(true);
  // Open objects below a closed one are opened too, as they were.
  if (!all)
    for (const QString& key : expanded) {
      const DesignObject* o = tree_.Find(key);
      if (!o || items_.contains(key)) continue;
      if (o->children.isEmpty()) expandedLeaves_.insert(key);
      if (QTreeWidgetItem* item = ItemForKey(key)) {
        Populate(item);
        item->setExpanded(true);
      }
    }
  if (QTreeWidgetItem* item = ItemForKey(NameKey(nameToSelect))) {
    control_->setCurrentItem(item);
    item->setSelected(true);
  }
  control_->verticalScrollBar()->setValue(scroll);
  control_->setUpdatesEnabled(true);
}

void TreeView::AddSubtree(const QString& key) {
  const DesignObject* top = tree_.Find(key);
  if (!top) return;
  // Below an item whose children are not made yet it is made with them.
  QTreeWidgetItem* parent = items_.value(top->parentKey, nullptr);
  if (!parent) return;
  if (!Populated(parent)) {
    ShowChildIndicator(parent);
    return;
  }
  MakeItem(*top, parent, tree_.IndexInParent(key));
  if (!openWhenRemoved_.isEmpty()) {
    tree_.WalkTree(key, [&](const DesignObject& o) {
      if (openWhenRemoved_.remove(o.key))
        if (QTreeWidgetItem* item = ItemForKey(o.key)) item->setExpanded(true);
      return false;
    });
  }
  // A leaf that was asked to open opens now that it has a child.
  if (parent && parent->childCount() == 1 && expandedLeaves_.contains(NameKey(parent->text(0)))) {
    parent->setExpanded(true);
    expandedLeaves_.remove(NameKey(parent->text(0)));
  }
}

void TreeView::Forget(QTreeWidgetItem* item) {
  std::vector<QTreeWidgetItem*> stack{item};
  while (!stack.empty()) {
    QTreeWidgetItem* i = stack.back();
    stack.pop_back();
    items_.remove(KeyOf(i));
    if (i->isExpanded() || expandedLeaves_.remove(NameKey(i->text(0))))
      openWhenRemoved_.insert(KeyOf(i));
    for (int c = 0; c < i->childCount(); ++c) stack.push_back(i->child(c));
  }
}

// Taking an item out of the view forgets which of its items were open: they are opened again
// where it lands.
void TreeView::FollowMove(const EditOutcome& out) {
  QTreeWidgetItem* item = items_.value(out.key, nullptr);
  QTreeWidgetItem* parent = items_.value(out.newParent, nullptr);
  if (QTreeWidgetItem* old = items_.value(out.oldParent, nullptr)) ShowChildIndicator(old);
  // Where the children's items are not made, it is made with them.
  if (!parent || !Populated(parent)) {
    if (item) {
      Forget(item);
      delete item;
    }
    if (parent) ShowChildIndicator(parent);
    return;
  }
  if (!item) {
    if (const DesignObject* o = tree_.Find(out.key))
      MakeItem(*o, parent, std::clamp(out.newIndex, 0, parent->childCount()));
    return;
  }
  QSet<QString> open;
  std::vector<QTreeWidgetItem*> stack{item};
  while (!stack.empty()) {
    QTreeWidgetItem* i = stack.back();
    stack.pop_back();
    if (i->isExpanded()) open.insert(KeyOf(i));
    for (int c = 0; c < i->childCount(); ++c) stack.push_back(i->child(c));
  }
  if (QTreeWidgetItem* old = item->parent()) old->removeChild(item);
  parent->insertChild(std::clamp(out.newIndex, 0, parent->childCount()), item);
  stack = {item};
  while (!stack.empty()) {
    QTreeWidgetItem* i = stack.back();
    stack.pop_back();
    if (open.contains(KeyOf(i))) i->setExpanded(true);
    for (int c = 0; c < i->childCount(); ++c) stack.push_back(i->child(c));
  }
  if (parent->childCount() == 1 && expandedLeaves_.contains(NameKey(parent->text(0)))) {
    parent->setExpanded(true);
    expandedLeaves_.remove(NameKey(parent->text(0)));
  }
}

void TreeView::Follow(const EditOutcome& out) {
  if (!control_ || !out.changed) return;
  ChangeGuard guard(changing_);
  switch (out.kind) {
    case EditKind::Add:
    case EditKind::InsertSubtree:
      AddSubtree(out.key);
      break;
    case EditKind::Delete:
      if (QTreeWidgetItem* item = items_.value(out.key, nullptr)) {
        Forget(item);
        delete item;  // takes its sub-items along
      }
      if (QTreeWidgetItem* parent = items_.value(out.oldParent, nullptr))
        ShowChildIndicator(parent);
      break;
    case EditKind::Move:
      FollowMove(out);
      break;
    case EditKind::Rename:
      if (QTreeWidgetItem* item = items_.value(out.oldKey, nullptr)) {
        const DesignObject* o = tree_.Find(out.key);
        const QString oldText = NameKey(item->text(0));
        items_.remove(out.oldKey);
        items_.insert(out.key, item);
        item->setData(0, kKeyRole, out.key);
        if (o) item->setText(0, GetAttribute(*o, kName));
        if (expandedLeaves_.remove(oldText)) expandedLeaves_.insert(out.key);
      }
      break;
    case EditKind::SetAttribute:
    case EditKind::None:
      break;
    case EditKind::ReplaceDesign:
      Rebuild({QStringLiteral("dialogs")}, QStringLiteral("dialogs"));
      return;
    case EditKind::Compound:
      // Attributes alone change no item: the items, and which of them are selected, stay.
      if (out.structural) FollowCompound(out);
      break;
  }
  for (const QString& key : out.expand) Expand(key);
}

// The parts of a compound may name objects that later parts renamed or took away, so the items
// are made again from the design, once: what was open stays open, and what the parts took away
// while open opens again when an undo brings it back.
void TreeView::FollowCompound(const EditOutcome& out) {
  QSet<QString> open = CollectExpandedState();
  for (auto it = items_.constBegin(); it != items_.constEnd(); ++it)
    if (!tree_.Contains(it.key()) && open.contains(it.value()->text(0).toLower()))
      openWhenRemoved_.insert(it.key());
  const QSet<QString> waiting = openWhenRemoved_;
  open.unite(waiting);
  Rebuild(open, out.select);
  for (const QString& key : waiting)
    if (!tree_.Contains(key)) openWhenRemoved_.insert(key);
}

void TreeView::Expand(const QString& key) {
  QTreeWidgetItem* item = ItemForKey(key);
  const DesignObject* o = tree_.Find(key);
  if (!item || !o) return;
  if (o->children.isEmpty()) {
    expandedLeaves_.insert(key);
  } else {
    Populate(item);
    item->setExpanded(true);
  }
}

void TreeView::SetCurrent(const QString& key) {
  if (!control_) return;
  ChangeGuard guard(changing_);
  QTreeWidgetItem* item = ItemForKey(key);
  if (!item) {
    control_->setCurrentItem(nullptr);
    return;
  }
  for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
    if (!p->isExpanded()) p->setExpanded(true);
  // Chosen by the program, not by a click: a Ctrl still held for the shortcut that led here
  // must not add it to the selection.
  control_->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
}

}  // namespace bxw
