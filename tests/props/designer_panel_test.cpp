// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTest>
#include <cmath>

#include "app/designer_fixture.h"
#include "preview/preview_host.h"
#include "props/properties_panel.h"

namespace bxw::test {
namespace {

class DesignerPanelTest : public DesignerTest {
protected:
  // Looks a row up by its name and casts its editor with qobject_cast, giving null when the row is
  // absent or its editor is another widget type; calls that use the result directly assume the row
  // exists with that type.
  template <typename W>
  W* Editor(const QString& row) {
    const PropertyRow* r = designer->Panel()->Row(row);
    return r ? qobject_cast<W*>(r->editor.data()) : nullptr;
  }
};

TEST_F(DesignerPanelTest, SelectionDrivesThePanel) {
  ASSERT_NE(designer->Panel(), nullptr);
  // Before anything is added, the panel already shows the root object, so both the title and the
  // help line name it.
  EXPECT_EQ(designer->PropertiesWindow()->windowTitle(), QStringLiteral("Properties: dialogs"));
  EXPECT_EQ(designer->HelpText()->text(), QStringLiteral("dialogs (dialogs)"));
  const QString window = Add(QStringLiteral("dialogs"), QStringLiteral("window"));
  const QString button = Add(window, QStringLiteral("button"));
  // Adding an object selects it, so the title follows the button just added rather than its
  // window.
  EXPECT_EQ(designer->PropertiesWindow()->windowTitle(), QStringLiteral("Properties: button1"));
  EXPECT_EQ(Editor<QLineEdit>(QStringLiteral("class"))->text(), QStringLiteral("button"));
  // Editors are children of the scroll area's content widget itself, with no container in between.
  EXPECT_EQ(Editor<QLineEdit>(QStringLiteral("text"))->parentWidget(),
            designer->PropertiesArea()->widget());
  Select(window);
  EXPECT_EQ(Editor<QLineEdit>(QStringLiteral("class"))->text(), QStringLiteral("window"));
  // A window has no onevent row, so the lookup gives null rather than the row the button showed.
  EXPECT_EQ(designer->Panel()->Row(QStringLiteral("onevent")), nullptr);
  Q_UNUSED(button);
}

TEST_F(DesignerPanelTest, EditsScheduleTheDeferredPreviewRebuild) {
  const QString window = Add(QStringLiteral("dialogs"), QStringLiteral("window"));
  const QString button = Add(window, QStringLiteral("button"));
  const QTimer& timer = designer->PreviewTimer();
  EXPECT_FALSE(timer.isActive());

  // Typed text waits a second; the timer remembers the window that owns the edit.
  QTest::keyClicks(Editor<QLineEdit>(QStringLiteral("width")), QStringLiteral("40"));
  // The attribute is stored on each keystroke, before any preview rebuild happens.
  EXPECT_EQ(GetAttribute(*designer->Tree().Find(button), QStringLiteral("width")),
            QStringLiteral("40"));
  EXPECT_TRUE(timer.isActive());
  EXPECT_TRUE(timer.isSingleShot());
  EXPECT_EQ(timer.interval(), 1000);
  // The rebuild key is the window that owns the button, not the button that was edited.
  EXPECT_EQ(designer->PreviewRebuildKey(), window);

  // A discrete change pulls the rebuild forward; when it fires the shown window is rebuilt.
  QCheckBox* disabled = Editor<QCheckBox>(QStringLiteral("disabled"));
  // x = 8 lands on the indicator of a check box that has no text, the only part that toggles it.
  QTest::mouseClick(disabled, Qt::LeftButton, {}, QPoint(8, disabled->height() / 2));
  // An interval of 1 ms makes the pending rebuild fire almost at once instead of after the second.
  EXPECT_EQ(timer.interval(), 1);
  // Waits up to 5000 ms for the single-shot timer to fire and stop.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !timer.isActive(); }, 5000));
  PreviewHost& host = *designer->Preview();
  // Maps the button's key through the rebuilt dialog to the live widget, so the disabled state is
  // checked on what is shown.
  QWidget* shown = host.Runtime().GadgetID(host.Runtime().DialogGadget(host.Dialog(), button));
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->isEnabled());
}

TEST_F(DesignerPanelTest, PropertiesRelayoutRelaysOutTheRows) {
  Add(QStringLiteral("dialogs"), QStringLiteral("window"));
  QWidget* client = designer->PropertiesWindow()->widget();
  // The first relayout gives the content width at the default size, which serves as a baseline.
  designer->PropertiesRelayout();
  const int before = designer->PropertiesArea()->widget()->width();
  designer->PropertiesWindow()->resize(designer->PropertiesWindow()->size() + QSize(80, 0));
  // Without this, widening by 80 px might not exceed the width from the layout metrics, and growth
  // would go unchecked.
  ASSERT_GT(client->width(), designer->Metrics().properties.width());
  designer->PropertiesRelayout();
  QScrollArea* area = designer->PropertiesArea();
  const int scrollBar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
  // The content width is the area width less the left margin and the style's scroll bar extent.
  EXPECT_EQ(area->widget()->width(),
            area->width() - (designer->Metrics().propertiesLeftMargin + scrollBar));
  EXPECT_GT(area->widget()->width(), before);
  const QRect name = Editor<QLineEdit>(QStringLiteral("name"))->geometry();
  // The editor takes 66% of the content width, rounded; a content width of 200 would give 132.
  EXPECT_EQ(name.width(), static_cast<int>(std::lround(area->widget()->width() * 0.66)));
}

}  // namespace
}  // namespace bxw::test
