// SPDX-License-Identifier: GPL-3.0-or-later
// The preview follows edits in place: after every kind of edit the window on show is the window
// a fresh build of the same design, with the same selection, shows (widget tree, texts, states,
// the tab on show, every rectangle), and the controls the edit did not touch are the same widgets
// as before.
#include <QAbstractButton>
#include <QTabBar>
#include <QTest>
#include <functional>

#include "app/designer_fixture.h"
#include "dialog/dialog_object.h"
#include "platform/widgets/control_factory.h"
#include "preview/preview_host.h"

using namespace bxw;
using bxw::test::DesignerTest;

namespace {

// The runtime's widgets: every control, every gadget list, and what lies between them and the
// window (a scroll area's viewport). A control's own inner widgets are its toolkit's business.
QSet<const QWidget*> RuntimeWidgets(const PreviewHost& host) {
  QSet<const QWidget*> out;
  const QWidget* window = host.Window();
  auto withAncestors = [&](const QWidget* w) {
    for (; w && w != window && !out.contains(w); w = w->parentWidget()) out.insert(w);
  };
  auto& rt = const_cast<PreviewHost&>(host).Runtime();
  for (const auto& info : rt.CreatedObjects(host.Dialog())) {
    withAncestors(info.object->widget);
    withAncestors(info.object->list);
  }
  return out;
}

// One line per widget, depth first in stacking order: class, rectangle, visibility, state, text.
void Describe(const QWidget* w, int depth, const QSet<const QWidget*>& wanted, QStringList& out) {
  QString line = QString(depth * 2, QLatin1Char(' ')) + QLatin1String(w->metaObject()->className());
  const QRect r = w->geometry();
  line += QStringLiteral(" %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  line += w->isHidden() ? QStringLiteral(" hidden") : QString();
  line += w->isEnabled() ? QString() : QStringLiteral(" disabled");
  for (const char* p : {"text", "title", "currentText", "placeholderText"}) {
    const QVariant v = w->property(p);
    if (v.isValid()) line += QStringLiteral(" %1='%2'").arg(QLatin1String(p), v.toString());
  }
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
    if (b->isCheckable()) line += b->isChecked() ? QStringLiteral(" on") : QStringLiteral(" off");
    if (b->group()) line += QStringLiteral(" grouped");
  }
  if (const auto* panel = dynamic_cast<const PanelControl*>(w))
    line += QStringLiteral(" tab=%1/%2").arg(panel->TabBar()->currentIndex()).arg(panel->TabBar()->count());
  if (w->testAttribute(Qt::WA_SetFont)) line += QStringLiteral(" font=") + w->font().toString();
  if (w->testAttribute(Qt::WA_SetPalette))
    line += QStringLiteral(" colours=") + w->palette().color(QPalette::Text).name() +
            w->palette().color(QPalette::Base).name();
  if (!w->toolTip().isEmpty()) line += QStringLiteral(" tip='%1'").arg(w->toolTip());
  out << line;
  for (const QObject* c : w->children())
    if (c->isWidgetType() && wanted.contains(static_cast<const QWidget*>(c)))
      Describe(static_cast<const QWidget*>(c), depth + 1, wanted, out);
}

QStringList Describe(const PreviewHost& host) {
  QStringList out;
  const QWidget* window = host.Window();
  if (!window) return out;
  out << QStringLiteral("window %1x%2 '%3'")
             .arg(window->width())
             .arg(window->height())
             .arg(window->windowTitle());
  const QSet<const QWidget*> wanted = RuntimeWidgets(host);
  for (const QObject* c : window->children())
    if (c->isWidgetType() && wanted.contains(static_cast<const QWidget*>(c)))
      Describe(static_cast<const QWidget*>(c), 1, wanted, out);
  return out;
}

class InPlaceTest : public DesignerTest {
protected:
  PreviewHost& Host() { return *designer->Preview(); }
  QWidget* Gadget(const QString& name) {
    auto& rt = Host().Runtime();
    return rt.GadgetID(rt.DialogGadget(Host().Dialog(), name));
  }
  // The window on show, as a preview built from scratch shows the same design.
  QStringList Fresh() {
    DialogXmlWriter writer;
    PreviewHost fresh({designer->Tree(), designer->Schema(), designer->Config(), writer,
                       1.0, 1.0, nullptr, QPoint(), nullptr, {}, {}});
    // The selection shows its tab there too.
    if (const DesignObject* selected = designer->Tree().Find(designer->SelectedKey()))
      fresh.ShowSelection(GetAttribute(*selected, "name"));
    fresh.Rebuild(designer->Tree().Find(designer->PreviewedWindowKey()));
    // Both windows have had their pending layout and show events.
    QCoreApplication::processEvents();
    return Describe(fresh);
  }
  // Applies the edit as a command does (the preview follows it at once) and checks the window
  // against a fresh build; answers whether the preview was rebuilt whole for it.
  bool EditAndCompare(Edit edit, const char* what) {
    const int before = Host().Rebuilds();
    designer->Apply(std::move(edit), EditSource::Command);
    EXPECT_FALSE(designer->PreviewedWindowKey().isEmpty()) << what;
    const QStringList fresh = Fresh();
    EXPECT_EQ(Describe(Host()).join('\n'), fresh.join('\n')) << what;
    return Host().Rebuilds() != before;
  }
  static SetAttributeEdit SetTo(const QString& key, const QString& name, const QString& value) {
    SetAttributeEdit e;
    e.key = key;
    e.name = name;
    e.value = value;
    return e;
  }
  // A window with a row of gadgets, a run of options, a frame, a container, a panel of two
  // tabs, a splitter and a scroll area.
  QString BuildWindow() {
    const QString w = Add("dialogs", "window");
    const QString vbox = Add(w, "vbox");
    const QString row = Add(vbox, "hbox");
    for (const char* cls : {"button", "string", "checkbox", "text", "combobox"}) Add(row, cls);
    const QString options = Add(vbox, "hbox");
    for (int i = 0; i < 3; ++i) Add(options, "option");
    const QString frame = Add(vbox, "frame");
    Add(Add(frame, "vbox"), "listview");
    Add(Add(vbox, "container"), "button");
    const QString panel = Add(vbox, "panel");
    Add(Add(panel, "tab"), "editor");
    Add(Add(panel, "tab"), "trackbar");
    const QString splitter = Add(vbox, "splitter");
    Add(splitter, "button");
    Add(splitter, "listicon");
    Add(Add(vbox, "scrollarea"), "text");
    Select(w);
    return w;
  }
};

TEST_F(InPlaceTest, EveryKindOfEditEndsAsAFreshBuild) {
  BuildWindow();
  ASSERT_NE(Host().Window(), nullptr);
  const int rebuilds = Host().Rebuilds();
  QWidget* untouched = Gadget("string1");
  QWidget* window = Host().Window();

  struct Step {
    const char* what;
    std::function<Edit()> edit;
  };
  const std::vector<Step> steps = {
      {"text of a button", [] { return SetTo("button1", "text", "A much longer caption"); }},
      {"width of a text", [] { return SetTo("text1", "width", "140"); }},
      {"a checkbox disabled", [] { return SetTo("checkbox1", "disabled", "yes"); }},
      {"a string invisible", [] { return SetTo("string1", "invisible", "yes"); }},
      {"and visible again", [] { return SetTo("string1", "invisible", QString()); }},
      {"flags of a string", [] { return SetTo("string1", "flags", "#PB_String_Password"); }},
      {"spacing of a box", [] { return SetTo("hbox1", "spacing", "20"); }},
      {"a button put first in the row",
       [] { return AddObjectEdit{"hbox1", "button", {}, false, 0}; }},
      {"an option in the run", [] { return AddObjectEdit{"hbox2", "option", {}, false, 1}; }},
      {"an option out of the run", [] { return DeleteEdit{"option1"}; }},
      {"a gadget moved into the frame", [] { return MoveEdit{"checkbox1", "vbox2", 0}; }},
      {"a gadget moved back", [] { return MoveEdit{"checkbox1", "hbox1", 1}; }},
      {"a gadget moved along its row", [] { return MoveEdit{"combobox1", "hbox1", 0}; }},
      {"text of the frame", [] { return SetTo("frame1", "text", "Group"); }},
      {"a gadget into the container", [] { return MoveEdit{"text1", "container1", 0}; }},
      {"a tab's text", [] { return SetTo("tab2", "text", "Second"); }},
      {"a gadget into the second tab", [] { return AddObjectEdit{"tab2", "string", {}, false, 0}; }},
      {"a pane of the splitter emptied", [] { return DeleteEdit{"button3"}; }},
      {"the scroll area emptied", [] { return DeleteEdit{"text2"}; }},
      {"the frame with what it holds", [] { return DeleteEdit{"frame1"}; }},
  };
  for (const Step& s : steps) {
    EXPECT_FALSE(EditAndCompare(s.edit(), s.what)) << s.what << ": rebuilt whole";
  }
  EXPECT_EQ(Host().Rebuilds(), rebuilds);
  // What no edit touched is the same control in the same window.
  EXPECT_EQ(Host().Window(), window);
  EXPECT_NE(Gadget("string1"), untouched);  // its flags changed
  QWidget* combobox = Gadget("combobox1");
  ASSERT_NE(combobox, nullptr);
  const int number = Host().Runtime().DialogGadget(Host().Dialog(), "combobox1");
  EXPECT_FALSE(EditAndCompare(SetTo("button1", "text", "Short"), "another text"));
  // Same control, same number; the old text's control went with its number.
  EXPECT_EQ(Gadget("combobox1"), combobox);
  EXPECT_EQ(Host().Runtime().DialogGadget(Host().Dialog(), "combobox1"), number);
  size_t controls = 0;
  for (const auto& info : Host().Runtime().CreatedObjects(Host().Dialog()))
    controls += info.object->control != -1 ? 1 : 0;
  EXPECT_EQ(Host().Runtime().GadgetCount(), controls);

  // Undo takes every step back in place too.
  for (size_t i = 0; i < steps.size(); ++i) {
    designer->Undo();
    const QStringList fresh = Fresh();
    EXPECT_EQ(Describe(Host()).join('\n'), fresh.join('\n')) << "undo " << i;
  }
  EXPECT_EQ(Host().Rebuilds(), rebuilds);
}

TEST_F(InPlaceTest, WindowAndStyleChangesBuildItAnew) {
  const QString w = BuildWindow();
  EXPECT_TRUE(EditAndCompare(SetTo(w, "text", "Renamed window"), "text of the window"));
  EXPECT_TRUE(EditAndCompare(SetTo("string1", "frontcolor", "255"), "a colour"));
  EXPECT_FALSE(EditAndCompare(SetTo("checkbox1", "text", "abc"), "an edit after it"));
  EXPECT_TRUE(EditAndCompare(SetTo("dialogs", "font", "Courier|10"), "the design's font"));
  EXPECT_FALSE(EditAndCompare(AddObjectEdit{"hbox1", "button", {}, false, 2}, "a styled window"));
}

// The selection inside a panel's second tab keeps that tab on show through an edit, as a window
// built anew shows it.
TEST_F(InPlaceTest, TheSelectedObjectsTabStaysOnShow) {
  BuildWindow();
  Select("trackbar1");
  PanelControl* panel = nullptr;
  auto tab = [&] {
    panel = dynamic_cast<PanelControl*>(Gadget("panel1"));
    return panel ? panel->TabBar()->currentIndex() : -1;
  };
  ASSERT_EQ(tab(), 1);
  designer->Apply(SetTo("trackbar1", "flags", "#PB_TrackBar_Ticks"), EditSource::Command);
  EXPECT_EQ(tab(), 1);
  designer->Apply(AddObjectEdit{"hbox1", "button", {}, false, 0}, EditSource::Command);
  Select("trackbar1");
  EXPECT_EQ(tab(), 1);
  designer->Apply(SetTo("tab2", "text", "Later"), EditSource::Command);
  EXPECT_EQ(tab(), 1);
  EXPECT_EQ(Host().Rebuilds(), 1);
}

// A failure half way (an edit that the runtime refuses) leaves the message, and the next edit
// shows the window again.
TEST_F(InPlaceTest, AWindowTheRuntimeRefusesIsShownAgainAfterTheNextEdit) {
  const QString w = BuildWindow();
  designer->Apply(SetTo("string1", "flags", "#PB_Window_Maximize"), EditSource::Command);
  EXPECT_EQ(Host().Window(), nullptr);
  EXPECT_FALSE(Host().ShownMessage().isEmpty());
  designer->Apply(SetTo("string1", "flags", QString()), EditSource::Command);
  ASSERT_NE(Host().Window(), nullptr);
  EXPECT_TRUE(Host().ShownMessage().isEmpty());
  const QStringList fresh = Fresh();
  EXPECT_EQ(Describe(Host()).join('\n'), fresh.join('\n'));
  EXPECT_FALSE(EditAndCompare(SetTo("button1", "text", "Again"), "in place again"));
  (void)w;
}

}  // namespace
