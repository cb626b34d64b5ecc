// SPDX-License-Identifier: GPL-3.0-or-later
// The palette, drops and moves on the preview and several objects at once, driven through the
// real widgets. A real QDrag runs a nested event loop that the offscreen platform never ends, so
// palette drags are driven by sending the drag enter, move and drop events the platform would
// send to the preview and the tree, carrying the palette's own MIME data; moves on the preview
// and clicks are real mouse events.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <functional>

#include "app/palette_window.h"
#include "designer_fixture.h"
#include "preview/preview_host.h"
#include "preview/preview_surface.h"
#include "props/properties_panel.h"

using namespace bxw;
using bxw::test::DesignerTest;

namespace {

class PaletteDropTest : public DesignerTest {
protected:
  // A window with a vbox of two buttons; the preview shows it.
  void SetUp() override {
    DesignerTest::SetUp();
    window = Add("dialogs", "window");
    box = Add(window, "vbox");
    first = Add(box, "button");
    second = Add(box, "button");
    Set(box, "spacing", "20");  // room between the children
    designer->RebuildPreview(designer->Tree().Find(window));
  }
  PreviewSurface* Surface() { return designer->Preview()->Surface(); }
  QRect RectOf(const QString& key) {
    PreviewHost& host = *designer->Preview();
    QWidget* g = host.Runtime().GadgetID(host.Runtime().DialogGadget(host.Dialog(), key));
    return g ? QRect(g->mapTo(host.Window(), QPoint()), g->size()) : QRect();
  }
  QStringList ChildrenOf(const QString& key) { return designer->Tree().Find(key)->children; }
  // The MIME data the palette's list gives for a drag of the class's item.
  QMimeData* PaletteMime(const QString& cls) {
    PaletteList* list = designer->Palette()->List();
    for (QTreeWidgetItemIterator it(list); *it; ++it)
      if (PaletteList::ClassOf(*it) == cls)
        return list->model()->mimeData({list->indexFromItem(*it)});
    return nullptr;
  }
  // A drag entering the widget at from, moving to to; answers whether the last move was taken.
  bool DragOver(QWidget* target, const QMimeData* mime, QPoint from, QPoint to) {
    QDragEnterEvent enter(from, Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(to, Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    return move.isAccepted();
  }
  void Drop(QWidget* target, const QMimeData* mime, QPoint at) {
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    QTest::qWait(1);  // the edit runs once the drop's event is done
  }
  QPoint Between(const QString& a, const QString& b) {
    return QPoint(RectOf(a).center().x(), (RectOf(a).bottom() + RectOf(b).top()) / 2);
  }

  QString window, box, first, second;
};

TEST_F(PaletteDropTest, ThePaletteListsTheNewMenusClassesAndFilters) {
  PaletteWidget* palette = designer->Palette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(designer->PaletteWindow()->windowTitle(), QStringLiteral("Gadgets"));
  // Beside the Properties window, covering no other tool window.
  const QRect own = designer->PaletteWindow()->geometry();
  EXPECT_EQ(designer->PaletteWindow()->widget()->size(), QSize(160, 300));
  EXPECT_FALSE(own.intersects(designer->TreeWindow()->geometry()));
  EXPECT_FALSE(own.intersects(designer->PropertiesWindow()->geometry()));
  EXPECT_EQ(own.right() + 1, designer->PropertiesWindow()->x());
  // Every class of the add menu, in its order, and the window and the tab the menu offers only
  // at the root and on a panel.
  Select(box);
  std::unique_ptr<QMenu> menu = designer->BuildContextMenu();
  QStringList menuClasses;
  std::function<void(QMenu*)> walk = [&](QMenu* m) {
    for (QAction* a : m->actions()) {
      if (a->menu()) {
        walk(a->menu());
        continue;
      }
      for (int n = 14; n <= 52; ++n)
        if (designer->CommandAction(AddCommand(n)) == a) menuClasses << ClassForAddCommand(n);
    }
  };
  walk(menu.get());
  QStringList shown = palette->ShownClasses();
  EXPECT_EQ(shown.size(), menuClasses.size() + 2);
  EXPECT_EQ(shown.takeFirst(), QStringLiteral("window"));
  EXPECT_EQ(shown.takeAt(shown.indexOf("panel") + 1), QStringLiteral("tab"));
  EXPECT_EQ(shown, menuClasses);
  // Headings are the New sub-menus'.
  QStringList headings;
  for (int i = 0; i < palette->List()->topLevelItemCount(); ++i)
    if (palette->List()->topLevelItem(i)->childCount() > 0)
      headings << palette->List()->topLevelItem(i)->text(0);
  EXPECT_EQ(headings, QStringList({"Container", "Button / Input", "Image / Display",
                                   "Text / String", "List"}));

  // Typing filters.
  QTest::keyClicks(palette->Filter(), QStringLiteral("but"));
  EXPECT_EQ(palette->ShownClasses(), QStringList({"button", "buttonimage"}));
  QTest::keyClicks(palette->Filter(), QStringLiteral("x"));
  EXPECT_TRUE(palette->ShownClasses().isEmpty());
  palette->Filter()->clear();
  EXPECT_EQ(palette->ShownClasses().size(), menuClasses.size() + 2);

  // A double click adds the class to the selection as New does.
  Select(box);
  PaletteList* list = palette->List();
  QTreeWidgetItem* stringItem = nullptr;
  for (QTreeWidgetItemIterator it(list); *it; ++it)
    if (PaletteList::ClassOf(*it) == QLatin1String("string")) stringItem = *it;
  ASSERT_NE(stringItem, nullptr);
  list->scrollToItem(stringItem);
  QApplication::processEvents();  // the list lays its items out again after the filter
  const QPoint at = list->visualItemRect(stringItem).center();
  // (A click first: the test's first double click of a run is taken for two single ones.)
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(palette->CurrentClass(), QStringLiteral("string"));
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(designer->SelectedKey(), QStringLiteral("string1"));
  EXPECT_EQ(ChildrenOf(box).last(), QStringLiteral("string1"));
  // Into a button nothing goes: the help line says why and nothing changes.
  const int steps = designer->UndoStack().count();
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(designer->UndoStack().count(), steps);
  EXPECT_EQ(designer->HelpText()->text(),
            QStringLiteral("'string1' (string) cannot hold other objects."));
}

TEST_F(PaletteDropTest, APaletteDragDroppedBetweenTwoButtonsLandsThere) {
  std::unique_ptr<QMimeData> mime(PaletteMime(QStringLiteral("string")));
  ASSERT_TRUE(mime);
  const QPoint between = Between(first, second);
  ASSERT_TRUE(DragOver(Surface(), mime.get(), RectOf(first).center(), between));
  // The marker is a line across the box in the gap.
  const QRect marker = Surface()->Marker();
  EXPECT_EQ(marker.height(), 2);
  EXPECT_GT(marker.top(), RectOf(first).bottom());
  EXPECT_LT(marker.bottom(), RectOf(second).top());
  EXPECT_GE(marker.width(), RectOf(first).width());
  Drop(Surface(), mime.get(), between);
  EXPECT_EQ(ChildrenOf(box), QStringList({first, "string1", second}));
  EXPECT_EQ(designer->SelectedKey(), QStringLiteral("string1"));
  EXPECT_EQ(designer->UndoStack().undoText(), QStringLiteral("Add 'string1'"));
  EXPECT_EQ(QApplication::focusWidget(), designer->TreeControl());
  // The preview shows it there, outlined as the selection.
  EXPECT_EQ(Surface()->Marker(), QRect());
  EXPECT_EQ(Surface()->SelectedRect(), RectOf(QStringLiteral("string1")));
  EXPECT_GT(RectOf(QStringLiteral("string1")).top(), RectOf(first).bottom());
  designer->Undo();
  EXPECT_EQ(ChildrenOf(box), QStringList({first, second}));
}

TEST_F(PaletteDropTest, ARefusedDropChangesNothingAndSaysWhy) {
  const QString before = designer->Fingerprint();
  const int steps = designer->UndoStack().count();
  std::unique_ptr<QMimeData> mime(PaletteMime(QStringLiteral("window")));
  ASSERT_TRUE(mime);
  const QPoint between = Between(first, second);
  EXPECT_FALSE(DragOver(Surface(), mime.get(), RectOf(first).center(), between));
  EXPECT_EQ(Surface()->Marker(), QRect());
  EXPECT_EQ(designer->HelpText()->text(),
            QStringLiteral("A window can only be placed in the dialogs root."));
  Drop(Surface(), mime.get(), between);
  EXPECT_EQ(designer->Fingerprint(), before);
  EXPECT_EQ(designer->UndoStack().count(), steps);
  EXPECT_EQ(designer->HelpText()->text(),
            QStringLiteral("A window can only be placed in the dialogs root."));
  // A drag that leaves gives the help line back.
  std::unique_ptr<QMimeData> tab(PaletteMime(QStringLiteral("tab")));
  EXPECT_FALSE(DragOver(Surface(), tab.get(), between, between));
  EXPECT_EQ(designer->HelpText()->text(), QStringLiteral("A tab can only be placed in a panel."));
  QDragLeaveEvent leave;
  QApplication::sendEvent(Surface(), &leave);
  EXPECT_EQ(designer->HelpText()->text(),
            QStringLiteral("A window can only be placed in the dialogs root."));
}

TEST_F(PaletteDropTest, APaletteDropOnTheTreeGoesIntoTheItemOrAfterIt) {
  DesignTreeWidget* tree = designer->TreeControl();
  std::unique_ptr<QMimeData> mime(PaletteMime(QStringLiteral("checkbox")));
  const QPoint onFirst = tree->visualItemRect(designer->ItemForKey(first)).center();
  EXPECT_TRUE(DragOver(tree->viewport(), mime.get(), onFirst, onFirst));
  EXPECT_NE(designer->ItemForKey(first)->background(0).style(), Qt::NoBrush);  // lit
  Drop(tree->viewport(), mime.get(), onFirst);
  EXPECT_EQ(ChildrenOf(box), QStringList({first, "checkbox1", second}));
  EXPECT_EQ(designer->ItemForKey(first)->background(0).style(), Qt::NoBrush);
  // A window's only place is full: refused, with the reason, and nothing changes.
  const QPoint onWindow = tree->visualItemRect(designer->ItemForKey(window)).center();
  const QString before = designer->Fingerprint();
  EXPECT_FALSE(DragOver(tree->viewport(), mime.get(), onWindow, onWindow));
  Drop(tree->viewport(), mime.get(), onWindow);
  EXPECT_EQ(designer->Fingerprint(), before);
  EXPECT_EQ(designer->HelpText()->text(),
            QStringLiteral("'window1' (window) holds one object and has it already."));
}

TEST_F(PaletteDropTest, ADragOnThePreviewMovesAGadget) {
  const QPoint from = RectOf(first).center();
  const QRect target = RectOf(second);
  const QPoint below(target.center().x(), target.bottom() - 2);
  QTest::mousePress(Surface(), Qt::LeftButton, {}, from);
  EXPECT_EQ(designer->SelectedKey(), first);
  QTest::mouseMove(Surface(), from + QPoint(0, 10));
  QTest::mouseMove(Surface(), below);
  ASSERT_TRUE(Surface()->MovingObject());
  EXPECT_EQ(Surface()->Marker().height(), 2);
  EXPECT_GE(Surface()->Marker().top(), target.bottom() - 1);
  QTest::mouseRelease(Surface(), Qt::LeftButton, {}, below);
  QTest::qWait(1);
  EXPECT_EQ(ChildrenOf(box), QStringList({second, first}));
  EXPECT_EQ(designer->SelectedKey(), first);
  EXPECT_EQ(designer->UndoStack().undoText(), QStringLiteral("Move 'button1'"));
  // Alt+Up puts it back before its previous sibling, as one step of its own.
  QTest::keyClick(designer->TreeControl(), Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(ChildrenOf(box), QStringList({first, second}));
  QTest::keyClick(designer->TreeControl(), Qt::Key_Up, Qt::AltModifier);  // first already
  EXPECT_EQ(ChildrenOf(box), QStringList({first, second}));
  designer->Undo();
  EXPECT_EQ(ChildrenOf(box), QStringList({second, first}));
  designer->Undo();
  EXPECT_EQ(ChildrenOf(box), QStringList({first, second}));
}

TEST_F(PaletteDropTest, SeveralObjectsAreDeletedAndUndoneInOneStep) {
  const QString third = Add(box, "button");
  DesignTreeWidget* tree = designer->TreeControl();
  auto click = [&](const QString& key, Qt::KeyboardModifiers mods) {
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, mods,
                      tree->visualItemRect(designer->ItemForKey(key)).center());
  };
  click(first, {});
  click(third, Qt::ShiftModifier);
  EXPECT_EQ(designer->SelectedKeys().size(), 3);
  click(second, Qt::ControlModifier);  // out again
  EXPECT_EQ(designer->SelectedKeys(), QStringList({first, third}));
  click(second, Qt::ControlModifier);  // in again
  ASSERT_EQ(designer->SelectedKeys().size(), 3);
  // The preview outlines each; Ctrl+click there takes one out and puts it back.
  designer->RebuildPreview(designer->Tree().Find(window));
  QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ControlModifier, RectOf(first).center());
  EXPECT_FALSE(designer->SelectedKeys().contains(first));
  QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ControlModifier, RectOf(first).center());
  EXPECT_EQ(designer->SelectedKeys().size(), 3);

  const int steps = designer->UndoStack().count();
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Delete);
  EXPECT_EQ(ChildrenOf(box), QStringList());
  EXPECT_EQ(designer->UndoStack().count(), steps + 1);
  EXPECT_EQ(designer->UndoStack().undoText(), QStringLiteral("Delete 3 objects"));
  designer->Undo();
  EXPECT_EQ(ChildrenOf(box), QStringList({first, second, third}));
  designer->Redo();
  EXPECT_EQ(ChildrenOf(box), QStringList());
}

TEST_F(PaletteDropTest, ADragMovesSeveralSelectedObjectsAsOneStep) {
  const QString third = Add(box, "button");
  const QString field = Add(box, "string");
  designer->RebuildPreview(designer->Tree().Find(window));
  Select(first);
  QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ControlModifier, RectOf(second).center());
  ASSERT_EQ(designer->SelectedKeys(), QStringList({first, second}));
  // On the preview: pressed on one of them, dragged below the string.
  const QRect last = RectOf(field);
  const QPoint below(last.center().x(), last.bottom() - 1);
  QTest::mousePress(Surface(), Qt::LeftButton, {}, RectOf(second).center());
  EXPECT_EQ(designer->SelectedKeys().size(), 2);  // the press keeps them both
  QTest::mouseMove(Surface(), RectOf(second).center() + QPoint(0, 10));
  QTest::mouseMove(Surface(), below);
  QTest::mouseRelease(Surface(), Qt::LeftButton, {}, below);
  QTest::qWait(1);
  EXPECT_EQ(ChildrenOf(box), QStringList({third, field, first, second}));
  EXPECT_EQ(designer->UndoStack().undoText(), QStringLiteral("Move 2 objects"));
  EXPECT_EQ(designer->SelectedKeys().size(), 2);  // still both
  // In the tree: dragged onto the third, they go before it, together.
  DesignTreeWidget* tree = designer->TreeControl();
  const QPoint from = tree->visualItemRect(designer->ItemForKey(first)).center();
  const QPoint onto = tree->visualItemRect(designer->ItemForKey(third)).center();
  QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(tree->viewport(), from + QPoint(0, 4));  // not yet a drag
  EXPECT_EQ(designer->SelectedKeys().size(), 2);
  QTest::mouseMove(tree->viewport(), from + QPoint(0, 12));
  QTest::mouseMove(tree->viewport(), onto);
  QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, onto);
  QTest::qWait(1);
  EXPECT_EQ(ChildrenOf(box), QStringList({first, second, third, field}));
  designer->Undo();
  EXPECT_EQ(ChildrenOf(box), QStringList({third, field, first, second}));
  // A click without a drag on one of them selects it alone.
  QTest::mouseClick(Surface(), Qt::LeftButton, {}, RectOf(first).center());
  EXPECT_EQ(designer->SelectedKeys(), QStringList({first}));
}

TEST_F(PaletteDropTest, ASharedAttributeIsEditedOnThreeObjectsInOneStep) {
  const QString field = Add(box, "string");
  Set(first, "disabled", "yes");
  Select(first);
  PreviewSurface* surface = Surface();
  QTest::mouseClick(surface, Qt::LeftButton, Qt::ControlModifier, RectOf(second).center());
  QTest::mouseClick(surface, Qt::LeftButton, Qt::ControlModifier, RectOf(field).center());
  ASSERT_EQ(designer->SelectedKeys(), QStringList({first, second, field}));
  // Outlined each: the current object with handles, the others beside it.
  EXPECT_EQ(surface->SelectedRect(), RectOf(first));

  PropertiesPanel* panel = designer->Panel();
  EXPECT_EQ(panel->SharedKeys(), QStringList({first, second, field}));
  // What they share: text and disabled; a button's flags are not a string's.
  ASSERT_NE(panel->Row("text"), nullptr);
  EXPECT_EQ(panel->Row("#PB_Button_Default"), nullptr);
  auto* text = qobject_cast<QLineEdit*>(panel->Row("text")->editor.data());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), QString());  // the values differ
  auto* disabled = qobject_cast<QCheckBox*>(panel->Row("disabled")->editor.data());
  ASSERT_NE(disabled, nullptr);
  EXPECT_EQ(disabled->checkState(), Qt::PartiallyChecked);

  // Typed: one step for the three.
  const int steps = designer->UndoStack().count();
  text->setFocus();
  QTest::keyClicks(text, QStringLiteral("Go"));
  for (const QString& key : {first, second, field})
    EXPECT_EQ(GetAttribute(*designer->Tree().Find(key), "text"), QStringLiteral("Go"));
  EXPECT_EQ(designer->UndoStack().count(), steps + 1);
  EXPECT_EQ(designer->UndoStack().undoText(), QStringLiteral("Set text of 3 objects"));
  EXPECT_EQ(designer->SelectedKeys(), QStringList({first, second, field}));  // still all three
  // Clicked: the partly ticked box ticks all three, as one more step.
  QTest::mouseClick(disabled, Qt::LeftButton, {}, QPoint(6, disabled->height() / 2));
  for (const QString& key : {first, second, field})
    EXPECT_EQ(GetAttribute(*designer->Tree().Find(key), "disabled"), QStringLiteral("yes"));
  EXPECT_EQ(designer->UndoStack().count(), steps + 2);
  designer->Undo();
  EXPECT_EQ(GetAttribute(*designer->Tree().Find(second), "disabled"), QString());
  EXPECT_EQ(GetAttribute(*designer->Tree().Find(first), "disabled"), QStringLiteral("yes"));
  designer->Undo();
  EXPECT_EQ(GetAttribute(*designer->Tree().Find(second), "text"), QStringLiteral("button2"));
  EXPECT_EQ(GetAttribute(*designer->Tree().Find(field), "text"), QStringLiteral("string1"));
}

TEST_F(PaletteDropTest, ThePaletteIsReachedAndUsedWithoutAMouse) {
  designer->Main()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(designer->Main()));
  DesignTreeWidget* tree = designer->TreeControl();
  Select(box);
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
  PaletteWidget* palette = designer->Palette();
  EXPECT_EQ(QApplication::focusWidget(), palette->Filter());
  QTest::keyClicks(palette->Filter(), QStringLiteral("checkb"));
  QTest::keyClick(palette->Filter(), Qt::Key_Return);
  EXPECT_EQ(ChildrenOf(box).last(), QStringLiteral("checkbox1"));
  // Tab: palette list, then the Properties; Shift+Tab back to the tree.
  Select(box);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), palette->List());
  QTest::keyClick(palette->List(), Qt::Key_Return);
  EXPECT_EQ(ChildrenOf(box).last(), QStringLiteral("checkbox2"));
  QTest::keyClick(palette->List(), Qt::Key_Tab);
  EXPECT_EQ(designer->FocusedPlace(), Designer::FocusPlace::Properties);
  designer->FocusWindow(Designer::FocusPlace::Palette);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), tree);
  QTest::keyClick(tree, Qt::Key_Tab);
  EXPECT_EQ(designer->FocusedPlace(), Designer::FocusPlace::Palette);
}

}  // namespace
