// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/edit_rules.h"

#include "model/class_schema.h"
#include "model/names.h"
#include "platform/name_key.h"

namespace bxw {

namespace {

// The root's class name: ClassPhrase gives it its own wording, and CheckPlacement refuses a second
// object of it.
const QString kDialogs = QStringLiteral("dialogs");
const QString kName = QStringLiteral("name");

// The catalogue is complete once built and never changes, so one copy serves every design.
const ClassSchema& Catalogue() {
  // A function-local static is built on the first call, and C++ makes that first construction
  // happen once even when several threads call at the same time.
  static const ClassSchema schema;
  return schema;
}

// "a button", "an option", "the dialogs root": a class as the reasons speak of it.
QString ClassPhrase(const QString& cls) {
  if (cls == kDialogs) return QStringLiteral("the dialogs root");
  static const QString kVowels = QStringLiteral("aeiou");
  // Only lower-case vowels count, so "option" gives "an option" but "Option" gives "a Option". An
  // empty class gives "a ".
  const bool vowel = !cls.isEmpty() && kVowels.contains(cls.front());
  return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + cls;
}

QString Sentence(QString s) {
  // ClassPhrase starts in lower case, so a reason that opens with it is capitalised here: "an
  // option can only…" becomes "An option can only…".
  if (!s.isEmpty()) s[0] = s[0].toUpper();
  return s;
}

// "'window1' (window)": an object of the design as the reasons name it.
QString ObjectPhrase(const DesignObject& o) {
  // The name comes from the object's "name" attribute, not from its key.
  return QLatin1Char('\'') + GetAttribute(o, kName) + QStringLiteral("' (") + o.cls +
         QLatin1Char(')');
}

EditRefusal Refuse(EditRule rule, QString reason) {
  return EditRefusal{rule, std::move(reason)};
}

// Names of these objects become identifiers in generated code: windows, and gadgets that bind an
// event or a variable.
bool NeedsIdentifierName(const QString& cls) {
  // Every window qualifies, and so does any class whose schema lists an "onevent" or "variable"
  // attribute.
  const ClassSchema& s = Catalogue();
  return cls == QLatin1String("window") || s.ClassHasAttribute(cls, QStringLiteral("onevent")) ||
         s.ClassHasAttribute(cls, QStringLiteral("variable"));
}

}  // namespace

bool IsKnownObjectClass(const QString& cls) {
  return Catalogue().IsKnownClass(cls);
}

EditCheck CheckExists(const DesignTree& tree, const QString& key) {
  // An empty optional means the check passed; every Check function returns that on success.
  if (tree.Contains(key)) return std::nullopt;
  return Refuse(EditRule::NoSuchObject,
                QStringLiteral("There is no object '%1' in the design.").arg(key));
}

EditCheck CheckLeaves(const DesignTree& tree, const QString& key, bool deleting) {
  // Existence is checked first so that Find below cannot return null. The root is the one object
  // with an empty parentKey.
  if (EditCheck absent = CheckExists(tree, key)) return absent;
  if (!tree.Find(key)->parentKey.isEmpty()) return std::nullopt;
  return Refuse(EditRule::RootFixed, deleting
                                         ? QStringLiteral("The dialogs root cannot be deleted.")
                                         : QStringLiteral("The dialogs root cannot be moved."));
}

EditCheck CheckDepth(const DesignTree& tree, const QString& parentKey, int height) {
  if (EditCheck absent = CheckExists(tree, parentKey)) return absent;
  // FitsUnder decides the depth. height counts the object itself as well as its subtree.
  if (tree.FitsUnder(parentKey, height)) return std::nullopt;
  return Refuse(EditRule::TooDeep,
                QStringLiteral("Objects cannot nest more than %1 levels below their window: the "
                               "dialog runtime opens no deeper.")
                    .arg(kMaxNestingBelowWindow));
}

EditCheck CheckPlacement(const DesignTree& tree, const QString& cls, const QString& parentKey,
                         int height, bool joins) {
  // Parent existence comes first, so parent is non-null below. The checks then run in a fixed
  // order, and the first failure becomes the refusal: unknown class, a second root, a
  // non-container, onlyChild, onlyParent, full, depth.
  if (EditCheck absent = CheckExists(tree, parentKey)) return absent;
  const DesignObject* parent = tree.Find(parentKey);
  if (!IsKnownObjectClass(cls))
    return Refuse(EditRule::UnknownClass,
                  QStringLiteral("There is no object class '%1'.").arg(cls));
  if (cls == kDialogs)
    return Refuse(EditRule::RootFixed, QStringLiteral("A design has one dialogs root only."));
  const ClassFacts& p = FactsOfClass(parent->cls);
  if (p.capacity == 0)
    return Refuse(EditRule::NotAContainer,
                  ObjectPhrase(*parent) + QStringLiteral(" cannot hold other objects."));
  // onlyChild and onlyParent are C strings. A null pointer sets no restriction.
  if (p.onlyChild && cls != QLatin1String(p.onlyChild))
    return Refuse(EditRule::OnlyChild,
                  QStringLiteral("Only %1 can be placed in %2.")
                      .arg(ClassPhrase(QLatin1String(p.onlyChild)), ClassPhrase(parent->cls)));
  const ClassFacts& c = FactsOfClass(cls);
  if (c.onlyParent && parent->cls != QLatin1String(c.onlyParent))
    return Refuse(EditRule::OnlyParent,
                  Sentence(QStringLiteral("%1 can only be placed in %2.")
                               .arg(ClassPhrase(cls), ClassPhrase(QLatin1String(c.onlyParent)))));
  // A capacity of 0 was refused above, and a negative capacity sets no limit here. Reordering
  // among siblings (joins false) adds no child. Example: capacity 1 with one child gives "… holds
  // one object and has it already."
  if (joins && p.capacity > 0 && parent->children.size() >= p.capacity)
    return Refuse(
        EditRule::Full,
        ObjectPhrase(*parent) +
            (p.capacity == 1
                 ? QStringLiteral(" holds one object and has it already.")
                 : QStringLiteral(" holds %1 objects and has them already.").arg(p.capacity)));
  // Depth is checked last, once the class and the parent are both acceptable.
  return CheckDepth(tree, parentKey, height);
}

EditCheck CheckName(const DesignTree& tree, const DesignObject& object, const QString& name,
                    bool identifierRule) {
  // The root is refused before any other check, even when the name is empty.
  if (object.parentKey.isEmpty())
    return Refuse(EditRule::RootFixed, QStringLiteral("The dialogs root cannot be renamed."));
  if (name.isEmpty()) return Refuse(EditRule::NameEmpty, QStringLiteral("An object needs a name."));
  const QString key = NameKey(name);
  if (identifierRule && NeedsIdentifierName(object.cls)) {
    // The rename's own message, word for word: the designer shows it in a message box too.
    const QString problem = ObjectNameProblem(name.toLower());
    if (!problem.isEmpty()) return Refuse(EditRule::NameNotIdentifier, problem);
  }
  // The object's own key is excluded, so keeping its current name does not count as taken.
  if (key != object.key && tree.Contains(key))
    return Refuse(EditRule::NameTaken,
                  QStringLiteral("This name is already used by another object."));
  return std::nullopt;
}

}  // namespace bxw
