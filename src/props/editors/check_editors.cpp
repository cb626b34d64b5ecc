// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>

#include "props/editors/editor_parts.h"

namespace bxw::editors {
namespace {

// QCheckBox::clicked is emitted for user clicks and not for setChecked. So the setChecked in Show
// never reports back as an edit.
class CheckEditor : public ValueEditor {
public:
  QWidget* Create(QWidget* parent, const Report& report) override {
    auto* box = new QCheckBox(parent);
    // Every click is reported as a left click that was not typed, whichever way it turned the box.
    QObject::connect(box, &QCheckBox::clicked, box,
                     [report, box] { report(box, PropertyEvent::LeftClick, false); });
    control_ = box;
    return box;
  }

protected:
  // This is valid only after Create, which is where control_ is set to the check box.
  QCheckBox* Box() const { return static_cast<QCheckBox*>(control_); }
};

class YesNoEditor final : public CheckEditor {
public:
  EditorKind Kind() const override { return EditorKind::YesNo; }
  void Show(const EditorContext& c, const QString& value) override {
    // Only "yes", in any case, ticks the box. "no", an empty value and anything else show it
    // unticked.
    Box()->setChecked(value.toLower() == QLatin1String("yes"));
    Box()->setToolTip(HelpOf(c.id.name));
  }
  EditResult Read(const EditorContext&, PropertyEvent type) override {
    if (type != PropertyEvent::LeftClick) return {};
    // Read acts only on left clicks and stores "yes" or "no" with a 1 ms preview delay.
    return EditResult::Store(Box()->isChecked() ? QStringLiteral("yes") : QStringLiteral("no"), 1);
  }
};

// One constant of a flag set; the value read is the whole set with the constant put in or out.
class FlagEditor final : public CheckEditor {
public:
  EditorKind Kind() const override { return EditorKind::Flag; }
  void Show(const EditorContext& c, const QString& value) override {
    Box()->setChecked(value.toLower() == QLatin1String("yes"));
    Box()->setText(c.id.name);
    Box()->setToolTip(c.id.name);
  }
  // This is left empty because Read never refuses, so there is no stored value to put back.
  void ShowRefused(const EditorContext&) override {}
  EditResult Read(const EditorContext& c, PropertyEvent type) override {
    if (type != PropertyEvent::LeftClick) return {};
    const QString& a = c.id.name;
    // The spaces are dropped and a '|' is added at the end, so the last constant matches the
    // "name|" token too. For example, "A | B" becomes "A|B|".
    QString flags = QString(c.stored).remove(QLatin1Char(' ')) + QLatin1Char('|');
    const QString token = a + QLatin1Char('|');
    const bool present = flags.contains(token, Qt::CaseInsensitive);
    const bool ticked = Box()->isChecked();
    // Ticking C in "A|B|" gives "A|B||C". The replace below turns that into "A|B|C".
    if (ticked && !present) flags += QLatin1Char('|') + a;
    // Unticking A in "A|B|" removes "A|" and leaves "B|". The trim below then gives "B".
    if (!ticked && present) flags.replace(token, QString(), Qt::CaseInsensitive);
    flags.replace(QStringLiteral("||"), QStringLiteral("|"));
    // The bars at both ends are trimmed, so an emptied set stores "" and not "|".
    qsizetype b = 0, e = flags.size();
    while (b < e && flags[b] == QLatin1Char('|')) ++b;
    while (e > b && flags[e - 1] == QLatin1Char('|')) --e;
    EditResult r = EditResult::Store(flags.mid(b, e - b), 1);
    // Ticking a flag the runtime refuses must not pass unremarked: the preview will fail.
    if (ticked) {
      // A notice is raised only when the class and the flag are both found and the flag is marked
      // as not for the runtime. Unknown classes or flags are stored with no remark.
      const schema::ClassEntry* cls = schema::FindClass(c.object.cls);
      const schema::FlagEntry* f = cls ? schema::FindFlag(*cls, a) : nullptr;
      if (f && !f->runtime)
        r.notice = schema::RefusedFlagMessage(c.object.cls, QString::fromLatin1(f->name));
    }
    return r;
  }
};

}  // namespace

// Each factory returns a fresh editor, whose control is created later by Create.
std::unique_ptr<ValueEditor> MakeYesNoEditor() {
  return std::make_unique<YesNoEditor>();
}
std::unique_ptr<ValueEditor> MakeFlagEditor() {
  return std::make_unique<FlagEditor>();
}

}  // namespace bxw::editors
