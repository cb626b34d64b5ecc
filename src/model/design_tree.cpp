// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/design_tree.h"

#include <algorithm>
#include <new>
#include <vector>

#include "model/class_schema.h"
#include "model/edit_rules.h"
#include "platform/name_key.h"

namespace bxw {

// Answers an empty string both when the class attribute is absent and when it is set empty; kept
// attributes of the same name are never matched.
QString GetAttribute(const DesignObject& object, const QString& name) {
  const QString* v = FindAttribute(object, name);
  return v ? *v : QString();
}

// A linear scan that answers the first non-kept entry whose name matches exactly, letter case
// included. The pointer aims into the attributes vector, so any later push_back on that vector,
// such as SetAttribute adding an entry, can leave it dangling.
const QString* FindAttribute(const DesignObject& object, const QString& name) {
  for (const Attribute& a : object.attributes)
    if (!a.kept && a.name == name) return &a.value;
  return nullptr;
}

// Overwrites the first matching class attribute in place, so the entry keeps its position.
// Otherwise a new non-kept entry goes last; a kept attribute of the same name is left as it is and
// stands beside the new one.
void SetAttribute(DesignObject& object, const QString& name, const QString& value) {
  for (Attribute& a : object.attributes) {
    if (!a.kept && a.name == name) {
      a.value = value;
      return;
    }
  }
  object.attributes.push_back({name, value, false});
}

// Pointers in stored order, valid only until the object's attributes vector changes.
std::vector<const Attribute*> KeptAttributes(const DesignObject& object) {
  std::vector<const Attribute*> out;
  for (const Attribute& a : object.attributes)
    if (a.kept) out.push_back(&a);
  return out;
}

const Attribute* FindKeptAttribute(const DesignObject& object, const QString& name) {
  for (const Attribute& a : object.attributes)
    if (a.kept && a.name == name) return &a;
  return nullptr;
}

// Hands out DesignObject storage in chunks of kChunk slots and builds objects there with placement
// new. A released slot goes back on the free list and is reused last-in-first-out; chunk memory is
// freed only with the pool itself.
class DesignObjectPool {
public:
  DesignObject* New() {
    if (free_.empty()) Grow();
    void* slot = free_.back();
    free_.pop_back();
    // The slot is raw storage, so the object is constructed in place; Release must run the
    // destructor by hand to match.
    return new (slot) DesignObject();
  }
  void Release(DesignObject* object) {
    object->~DesignObject();
    free_.push_back(object);
  }

private:
  static constexpr size_t kChunk = 512;
  // Aligned like DesignObject, so placement new into a slot is correctly aligned.
  struct alignas(DesignObject) Slot {
    unsigned char bytes[sizeof(DesignObject)];
  };
  // Pushes chunk[511] down to chunk[0], so the back of free_ is chunk[0]: New hands out chunk[0],
  // then chunk[1], and so on.
  void Grow() {
    chunks_.push_back(std::make_unique<Slot[]>(kChunk));
    Slot* chunk = chunks_.back().get();
    // Handed out from the lowest address up.
    for (size_t i = kChunk; i-- > 0;) free_.push_back(&chunk[i]);
  }
  std::vector<std::unique_ptr<Slot[]>> chunks_;
  std::vector<void*> free_;
};

void DesignObjectRelease::operator()(DesignObject* object) const {
  // With no pool the deleter does nothing, so the object is neither destroyed nor reclaimed.
  if (object && pool) pool->Release(object);
}

DesignTree::DesignTree() : pool_(std::make_unique<DesignObjectPool>()) {}

// The deleter carries this tree's pool, so dropping the pointer returns the slot to the pool the
// object came from.
DesignObjectPtr DesignTree::NewObject() { return DesignObjectPtr(pool_->New(), {pool_.get()}); }

// Objects hold no pointers to each other, so the map can be dropped flat.
DesignTree::~DesignTree() = default;

DesignObject* DesignTree::FindMutable(const QString& key) {
  auto it = objects_.find(key);
  return it == objects_.end() ? nullptr : it->second.get();
}

const DesignObject* DesignTree::Find(const QString& key) const {
  auto it = objects_.find(key);
  return it == objects_.end() ? nullptr : it->second.get();
}

// The pool is held by unique_ptr, so the pool objects themselves keep their addresses. Deleters
// that point at them stay right after the swap.
void DesignTree::Swap(DesignTree& other) noexcept {
  objects_.swap(other.objects_);
  pool_.swap(other.pool_);  // each pool goes with the objects it holds
  counterHints_.swap(other.counterHints_);
  std::swap(windowIsMain_, other.windowIsMain_);
  trailingComments_.swap(other.trailingComments_);
}

DesignObject* DesignTree::AppendNode(const QString& key, DesignObject& parent) {
  if (key.isEmpty()) return nullptr;
  // try_emplace inserts an empty slot only when the key is new; a taken key leaves the map
  // unchanged and answers null.
  auto [it, inserted] = objects_.try_emplace(key);
  if (!inserted) return nullptr;
  it->second = NewObject();
  DesignObject* object = it->second.get();
  object->key = key;
  object->parentKey = parent.key;  // shares the parent's string
  Link(parent, *object, -1);
  return object;
}

// Keeps children and childLinks the same length. The empty key stands until NameChild fills it in.
void DesignTree::AppendUnnamed(DesignObject& parent, const DesignObject& child) {
  parent.children.append(QString());
  parent.childLinks.push_back(&child);
}

void DesignTree::NameChild(DesignObject& parent, int index, const QString& key) {
  // An index out of range is ignored without notice.
  if (index >= 0 && index < parent.children.size()) parent.children[index] = key;
}

// Ownership moves only on success; on failure the caller's pointer is untouched. The object is not
// linked into any parent's list here.
bool DesignTree::AdoptNode(DesignObjectPtr& object) {
  if (!object || object->key.isEmpty()) return false;
  auto [it, inserted] = objects_.try_emplace(object->key);
  if (!inserted) return false;
  it->second = std::move(object);
  return true;
}

bool DesignTree::InsertNode(const QString& key, const QString& parentKey, int position) {
  // Only kFirst maps to index 0; every other position value appends last.
  return InsertNodeAt(key, parentKey, position == kFirst ? 0 : -1);
}

// An empty parentKey makes an unlinked top-level object, as the root is; an absent parent refuses
// without creating anything.
bool DesignTree::InsertNodeAt(const QString& key, const QString& parentKey, int index) {
  if (key.isEmpty() || Contains(key)) return false;
  DesignObject* parent = nullptr;
  if (!parentKey.isEmpty()) {
    parent = FindMutable(parentKey);
    if (!parent) return false;
  }
  DesignObjectPtr object = NewObject();
  object->key = key;
  if (parent) {
    object->parentKey = parent->key;  // shares the parent's string
    // Linked before the pointer moves into the map. The object lives in a pool slot, so its
    // address, and the link to it, survive that move.
    Link(*parent, *object, index);
  }
  objects_.emplace(key, std::move(object));
  return true;
}

void DesignTree::Link(DesignObject& parent, const DesignObject& child, qsizetype index) {
  // Clamps any out-of-range index to the end. With 3 children, index 7 or -1 both become 3.
  if (index < 0 || index > parent.children.size()) index = parent.children.size();
  parent.children.insert(index, child.key);
  parent.childLinks.insert(parent.childLinks.begin() + index, &child);
}

void DesignTree::Unlink(DesignObject& parent, const QString& key) {
  const qsizetype at = parent.children.indexOf(key);
  if (at < 0) return;
  // Removes the entry at the key's position in children and the same position in childLinks. The
  // erase is guarded because childLinks may be the shorter list.
  parent.children.removeAt(at);
  if (at < static_cast<qsizetype>(parent.childLinks.size()))
    parent.childLinks.erase(parent.childLinks.begin() + at);
}

// Lowers counter hints so that numbers freed by a removed or renamed key can be handed out again.
void DesignTree::Forget(const QString& key) {
  if (counterHints_.empty()) return;
  // A key base + n (n without leading zeros) frees counter n of base. Try every split that ends
  // in a run of digits.
  qsizetype i = key.size();
  while (i > 0 && key[i - 1].isDigit() && key[i - 1].unicode() < 128) --i;
  // For "button12" the digit run starts at index 6. Start 6 gives base "button", n 12; start 7
  // gives base "button1", n 2. A hint of 15 for "button" becomes 12.
  for (qsizetype start = i; start < key.size(); ++start) {
    // A split that would begin with a zero is skipped, matching counters that are written without
    // leading zeros.
    if (key[start] == QLatin1Char('0')) continue;
    const QStringView digits = QStringView(key).mid(start);
    // Nine digits always fit in an int; longer runs are skipped rather than overflow.
    if (digits.size() > 9) continue;
    const int n = digits.toInt();
    auto it = counterHints_.find(key.left(start));
    if (it != counterHints_.end() && it->second > n) it->second = n;
  }
}

bool DesignTree::RemoveNode(const QString& key) {
  if (key.isEmpty()) return false;
  auto it = objects_.find(key);
  if (it == objects_.end()) return false;
  // Collect the subtree first; all of it goes, so the descendants' own children lists need no
  // upkeep. Only the top object leaves a list that survives.
  std::vector<QString> doomed{key};
  // A breadth-first walk over children keys; the list grows while it is read.
  for (size_t i = 0; i < doomed.size(); ++i) {
    const DesignObject* o = Find(doomed[i]);
    if (!o) continue;
    for (const QString& c : o->children)
      if (c != key) doomed.push_back(c);  // a corrupted list must not loop
  }
  // Copied before any erase, since erasing the map entry destroys the object and its parentKey
  // string.
  const QString parentKey = it->second->parentKey;
  if (DesignObject* parent = parentKey.isEmpty() ? nullptr : FindMutable(parentKey))
    Unlink(*parent, key);
  // Erased in reverse, so descendants go before their ancestors, and each erased key frees its
  // counter.
  for (auto d = doomed.rbegin(); d != doomed.rend(); ++d) {
    if (objects_.erase(*d)) Forget(*d);
  }
  return true;
}

bool DesignTree::RekeyNode(const QString& oldKey, const QString& newKey) {
  if (oldKey.isEmpty() || newKey.isEmpty()) return false;
  auto it = objects_.find(oldKey);
  // Keys are compared exactly, so a newKey equal to oldKey counts as taken and is refused.
  if (it == objects_.end() || Contains(newKey)) return false;
  // The object leaves the map before the erase and keeps its pool address, so the parent's
  // childLinks entry still points at it.
  DesignObjectPtr object = std::move(it->second);
  objects_.erase(it);
  for (const QString& c : object->children)
    if (DesignObject* child = FindMutable(c)) child->parentKey = newKey;
  if (DesignObject* parent =
          object->parentKey.isEmpty() ? nullptr : FindMutable(object->parentKey)) {
    const qsizetype at = parent->children.indexOf(oldKey);
    if (at >= 0) parent->children[at] = newKey;
  }
  object->key = newKey;
  objects_.emplace(newKey, std::move(object));
  Forget(oldKey);
  return true;
}

// A key counts as inside its own subtree: key equal to ancestorKey answers true.
bool DesignTree::IsInSubtree(const QString& key, const QString& ancestorKey) const {
  QString k = key;
  // Bounded by the number of objects, in case a parent chain were ever corrupted into a loop.
  for (int steps = 0; !k.isEmpty() && steps <= Size(); ++steps) {
    if (k == ancestorKey) return true;
    const DesignObject* o = Find(k);
    if (!o) return false;
    k = o->parentKey;
  }
  return false;
}

// The root answers 0 and windows 1; an absent key answers -1. A chain that breaks on a missing
// parent counts only the steps taken.
int DesignTree::Depth(const QString& key) const {
  const DesignObject* o = Find(key);
  if (!o) return -1;
  int depth = 0;
  for (int steps = 0; o && !o->parentKey.isEmpty() && steps <= Size(); ++steps) {
    o = Find(o->parentKey);
    ++depth;
  }
  return depth;
}

// A leaf answers 1; an object with a child that has a child answers 3. Uses childLinks only, and
// an absent key answers 0.
int DesignTree::SubtreeHeight(const QString& key) const {
  const DesignObject* top = Find(key);
  if (!top) return 0;
  const int base = Depth(key);
  int deepest = base;
  // Depths follow from the walk order: a child is one below the last object on the path.
  std::vector<std::pair<const DesignObject*, int>> stack{{top, base}};
  while (!stack.empty()) {
    auto [o, depth] = stack.back();
    stack.pop_back();
    deepest = std::max(deepest, depth);
    for (const DesignObject* c : o->childLinks) stack.push_back({c, depth + 1});
  }
  return deepest - base + 1;
}

// Example: under a child of a window (depth 2) a subtree of height 3 reaches depth 4. That must
// not exceed kMaxNestingBelowWindow; an absent parent never fits.
bool DesignTree::FitsUnder(const QString& parentKey, int height) const {
  const int parentDepth = Depth(parentKey);
  if (parentDepth < 0) return false;
  // Windows stand at depth 1; their children at 2 are the runtime's first level.
  return parentDepth + height - 1 <= kMaxNestingBelowWindow;
}

// -1 for the root, an absent key, or an absent parent.
int DesignTree::IndexInParent(const QString& key) const {
  const DesignObject* o = Find(key);
  const DesignObject* parent = o && !o->parentKey.isEmpty() ? Find(o->parentKey) : nullptr;
  return parent ? static_cast<int>(parent->children.indexOf(key)) : -1;
}

// Moving an object under itself or any of its descendants is refused. Unlink runs before Link, so
// within the same parent the index counts positions in the list without the object.
bool DesignTree::MoveNodeTo(const QString& key, const QString& newParentKey, int index) {
  DesignObject* object = FindMutable(key);
  DesignObject* newParent = FindMutable(newParentKey);
  if (!object || !newParent || IsInSubtree(newParentKey, key)) return false;
  if (DesignObject* old = object->parentKey.isEmpty() ? nullptr : FindMutable(object->parentKey))
    Unlink(*old, key);
  Link(*newParent, *object, index);
  object->parentKey = newParent->key;
  return true;
}

int DesignTree::ChildCount(const QString& key) const {
  if (key.isEmpty()) return 0;
  const DesignObject* o = Find(key);
  return o ? static_cast<int>(o->children.size()) : 0;
}

// A pre-order walk. A visitor answering true at the start object ends the walk; at any other
// object it only skips that object's descendants.
void DesignTree::WalkTree(const QString& startKey,
                          const std::function<bool(const DesignObject&)>& visitor) const {
  if (startKey.isEmpty()) return;
  const DesignObject* start = Find(startKey);
  if (!start || visitor(*start)) return;
  // One frame per open level (not per waiting sibling), so a wide design needs no big stack.
  struct Frame {
    const DesignObject* object;
    qsizetype next;
  };
  std::vector<Frame> stack{{start, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    const DesignObject& o = *f.object;
    if (f.next >= o.children.size()) {
      stack.pop_back();
      continue;
    }
    // Advanced before any push_back, because pushing may reallocate the stack and invalidate f.
    const qsizetype i = f.next++;
    // childLinks is trusted only while it matches children in length; otherwise each child is
    // looked up by key.
    const DesignObject* child = static_cast<size_t>(o.children.size()) == o.childLinks.size()
                                    ? o.childLinks[static_cast<size_t>(i)]
                                    : Find(o.children[i]);
    if (child && !visitor(*child) && !child->children.isEmpty()) stack.push_back({child, 0});
  }
}

// Starts from the stored hint, or 1, and climbs past taken keys. With "label1" and "label2"
// present it answers 3 and stores 3. A second call before anything is added answers 3 again.
int DesignTree::FirstFreeCounter(const QString& base) const {
  const QString lower = NameKey(base);
  auto hint = counterHints_.find(lower);
  int n = hint == counterHints_.end() ? 1 : hint->second;
  while (Contains(lower + QString::number(n))) ++n;
  counterHints_[lower] = n;
  return n;
}

// ---- classes -----------------------------------------------------------------------------------

bool IsContainerClass(const QString& cls) {
  // The root holds the windows but is not a container that objects are added to.
  return cls != QLatin1String("dialogs") && FactsOfClass(cls).capacity != 0;
}

int ClassCapacity(const QString& cls) {
  return FactsOfClass(cls).capacity;
}

namespace {

// A capacity of 0 or below sets no limit here. Capacity 4 with 4 children is full.
bool IsFull(const QString& cls, int children) {
  const int capacity = ClassCapacity(cls);
  return capacity > 0 && children >= capacity;
}

}  // namespace

// ---- objects -----------------------------------------------------------------------------------

void ApplyNewObjectDefaults(DesignObject& object, bool noCaptions) {
  // The name is read before any defaults are set. noCaptions runs last, so it overrides text
  // copied from the name and leaves an empty text entry.
  const ClassFacts& facts = FactsOfClass(object.cls);
  const QString name = GetAttribute(object, QStringLiteral("name"));
  if (facts.newFlags)
    SetAttribute(object, QStringLiteral("flags"), QString::fromLatin1(facts.newFlags));
  if (facts.newTextIsName) SetAttribute(object, QStringLiteral("text"), name);
  if (facts.newOnEvent) SetAttribute(object, QStringLiteral("onevent"), QStringLiteral("yes"));
  if (facts.newVariable) SetAttribute(object, QStringLiteral("variable"), QStringLiteral("yes"));
  if (noCaptions) SetAttribute(object, QStringLiteral("text"), QString());
}

bool CanPasteInto(const DesignTree& tree, const DesignObject& source, const DesignObject& target) {
  // Checks a height of 1, the source object alone; its descendants are not counted.
  return !CheckPlacement(tree, source.cls, target.key, 1, true);
}

// A window answers itself. An object with no window above it, the root included, answers null.
const DesignObject* OwningWindow(const DesignTree& tree, const QString& selectedKey) {
  if (selectedKey.isEmpty()) return nullptr;
  const DesignObject* o = tree.Find(selectedKey);
  if (!o) return nullptr;
  if (o->cls == QLatin1String("window")) return o;
  QString k = o->parentKey;
  for (int steps = 0; !k.isEmpty() && steps <= tree.Size(); ++steps) {
    const DesignObject* p = tree.Find(k);
    if (!p) return nullptr;
    if (p->cls == QLatin1String("window")) return p;
    k = p->parentKey;
  }
  return nullptr;
}

bool ComputeSelectionContext(const DesignTree& tree, const QString& selectedKey,
                             SelectionContext& out) {
  // Reset first, so a false answer leaves every field at its default.
  out = SelectionContext{};
  const DesignObject* selected = selectedKey.isEmpty() ? nullptr : tree.Find(selectedKey);
  const DesignObject* root = tree.Find(QStringLiteral("dialogs"));
  if (!selected || !root) return false;
  out.selected = selected;
  out.root = root;
  out.isRoot = selected == root;
  out.canAddChildren = !out.isRoot && IsContainerClass(selected->cls);
  out.childCount = static_cast<int>(selected->children.size());
  out.full = IsFull(selected->cls, out.childCount);
  out.isPanel = selected->cls == QLatin1String("panel");
  out.rootHasNoWindows = root->children.isEmpty();
  // Whether one more object, of height 1, would still fit below the selection.
  out.atNestingLimit = !out.isRoot && !tree.FitsUnder(selectedKey, 1);
  return true;
}

// The root can never be renamed, deleted, copied or cut.
bool CanRename(const SelectionContext& c) {
  return c.selected && !c.isRoot;
}
bool CanDelete(const SelectionContext& c) {
  return c.selected && !c.isRoot;
}
bool CanCopy(const SelectionContext& c) {
  return c.selected && !c.isRoot;
}
bool CanCut(const SelectionContext& c) {
  return c.selected && !c.isRoot;
}

// Unlike CanPasteInto, checks the clipboard's whole subtree height.
bool CanPaste(const DesignTree& tree, const SelectionContext& c,
              const DesignObject* clipboardObject, int clipboardHeight) {
  if (!c.selected || !clipboardObject) return false;
  // What the paste's edit would be asked: the root takes windows, a container what fits in it.
  return !CheckPlacement(tree, clipboardObject->cls, c.selected->key, clipboardHeight, true);
}

bool CanExpandCollapse(const SelectionContext& c) {
  return c.selected && c.childCount != 0;
}
// Export needs at least one window under the root.
bool CanExport(const SelectionContext& c) {
  return c.root && !c.rootHasNoWindows;
}

}  // namespace bxw
