// SPDX-License-Identifier: GPL-3.0-or-later
// What a new user meets in the first minutes, driven through the real designer: the preview's
// size, the pages of a panel, the keyboard path to the Properties rows, the wheel over them,
// quitting, the screen's size and long messages.
#include <qpa/qwindowsysteminterface.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "designer_fixture.h"
#include "dialog/dialog_object.h"
#include "platform/widgets/control_factory.h"
#include "platform/widgets/qt_requesters.h"
#include "preview/preview_host.h"
#include "preview/preview_surface.h"
#include "props/properties_panel.h"

using namespace bxw;
using bxw::test::DesignerTest;

namespace {

const QDir kExamples(QStringLiteral(BXW_TEST_DATA_DIR "/../../examples"));

class FirstUseTest : public DesignerTest {
protected:
  PreviewHost& Host() { return *designer->Preview(); }
  void Open(const char* example) {
    designer->ImportDroppedFiles({kExamples.absoluteFilePath(QString::fromLatin1(example))});
  }
  // The size the runtime gives the window on its own, as the test window shows it.
  QSize TestWindowSize() {
    designer->OpenTestWindow();
    QWidget* w = Host().TestWindow();
    const QSize size = w ? w->size() : QSize();
    Host().CloseTestWindow();
    return size;
  }
  // The previewed window is shown whole: its frame holds all of it.
  void ExpectShownWhole() {
    QWidget* w = Host().Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Host().Frame()->widget(), w);
    EXPECT_TRUE(Host().Frame()->rect().contains(w->geometry()))
        << "frame " << Host().Frame()->width() << "x" << Host().Frame()->height() << ", window "
        << w->width() << "x" << w->height();
  }
  void Press(QWidget* w, int key, Qt::KeyboardModifiers mods = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
  }
  // A wheel turn as the window system delivers it: to the widget under the pointer, spontaneous,
  // with the focus policies of the widgets on the way applied.
  void RealWheel(QWidget* over, int notches) {
    QWidget* top = over->window();
    const QPoint local = over->mapTo(top, over->rect().center());
    QWindowSystemInterface::handleWheelEvent(top->windowHandle(), QPointF(local),
                                             QPointF(top->mapToGlobal(local)), QPoint(),
                                             QPoint(0, -120 * notches));
    QWindowSystemInterface::flushWindowSystemEvents();
    QApplication::processEvents();
  }
};

TEST_F(FirstUseTest, ThePreviewTakesTheSizeTheRuntimeLaysTheWindowOutAt) {
  Open("login.xml");
  ExpectShownWhole();
  const QSize before = Host().Window()->size();
  EXPECT_EQ(before, TestWindowSize());
  // A button more makes the window taller; the preview grows with it.
  Select("login_layout");
  designer->AddObjectCommand(QStringLiteral("button"));
  const QSize grown = TestWindowSize();
  EXPECT_GT(grown.height(), before.height());
  EXPECT_EQ(Host().Window()->size(), grown);
  ExpectShownWhole();
  // Undoing it shrinks it again; a refresh keeps the size.
  designer->Undo();
  EXPECT_EQ(Host().Window()->size(), before);
  designer->DispatchMenuCommand(Command::RefreshUi);
  EXPECT_EQ(Host().Window()->size(), before);
  ExpectShownWhole();

  // From a small window to a larger one and back.
  const QString small = Add("dialogs", "window");
  Set(small, "width", "400");
  Set(small, "height", "300");
  const QString large = Add("dialogs", "window");
  Set(large, "width", "640");
  Set(large, "height", "480");
  Select(small);
  designer->RebuildPreview(designer->Tree().Find(small));
  EXPECT_EQ(Host().Window()->size(), TestWindowSize());
  Select(large);
  EXPECT_EQ(designer->PreviewedWindowKey(), large);
  EXPECT_EQ(Host().Window()->size(), TestWindowSize());
  EXPECT_GE(Host().Window()->width(), 640);
  ExpectShownWhole();
  Select(small);
  EXPECT_EQ(Host().Window()->size(), TestWindowSize());
  ExpectShownWhole();
}

TEST_F(FirstUseTest, SelectingInsideATabShowsItsPageAndAHeaderClickPicksTheTab) {
  Open("settings.xml");
  auto& rt = Host().Runtime();
  auto panel = [&] {
    QWidget* w = rt.GadgetID(rt.DialogGadget(Host().Dialog(), QStringLiteral("preferences_tabs")));
    return static_cast<PanelControl*>(w);
  };
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panel()->TabBar()->currentIndex(), 0);
  struct Case {
    const char* select;
    int page;
  };
  // The tab itself, a gadget on a later page, a box inside a page, then back to the first.
  for (const Case& c : {Case{"editor_tab", 1}, Case{"proxy_port", 2}, Case{"wrap_options", 1},
                        Case{"language", 0}}) {
    SCOPED_TRACE(c.select);
    Select(QString::fromLatin1(c.select));
    EXPECT_EQ(panel()->TabBar()->currentIndex(), c.page);
    EXPECT_TRUE(panel()->Page(c.page)->isVisible());
    // The outline is on the object, which can now be seen.
    EXPECT_FALSE(Host().Surface()->SelectedRect().isEmpty());
  }
  // A click on the header of the third tab selects that tab and shows its page.
  QTabBar* bar = panel()->TabBar();
  const QPoint header = bar->mapTo(Host().Window(), bar->tabRect(2).center());
  QTest::mouseClick(Host().Surface(), Qt::LeftButton, {}, header);
  EXPECT_EQ(designer->SelectedKey(), QStringLiteral("network_tab"));
  EXPECT_EQ(panel()->TabBar()->currentIndex(), 2);
  // A gadget on the page shown now is picked by a click as before.
  QWidget* host = rt.GadgetID(rt.DialogGadget(Host().Dialog(), QStringLiteral("proxy_host")));
  QTest::mouseClick(Host().Surface(), Qt::LeftButton, {},
                    host->mapTo(Host().Window(), host->rect().center()));
  EXPECT_EQ(designer->SelectedKey(), QStringLiteral("proxy_host"));
}

TEST_F(FirstUseTest, TheKeyboardReachesEveryPropertiesRowAndGoesBack) {
  designer->Main()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(designer->Main()));
  const QString w = Add("dialogs", "window");
  const QString button = Add(Add(w, "vbox"), "button");
  Select(button);
  designer->TreeControl()->setFocus();
  PropertiesPanel& panel = *designer->Panel();
  const QStringList rows = panel.RowNamesInOrder();
  ASSERT_GT(rows.size(), 3);
  auto focused = [&] { return panel.EditorOf(QApplication::focusWidget()); };
  auto editor = [&](const QString& row) { return panel.Row(row)->editor.data(); };

  // Ctrl+Tab: tree, Properties (its first row), preview, tree; Ctrl+Shift+Tab goes back.
  Press(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(designer->FocusedPlace(), Designer::FocusPlace::Properties);
  EXPECT_EQ(focused(), editor(rows.first()));
  Press(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(designer->FocusedPlace(), Designer::FocusPlace::Preview);
  Press(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), designer->TreeControl());
  Press(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(designer->FocusedPlace(), Designer::FocusPlace::Preview);
  Press(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(designer->FocusedPlace(), Designer::FocusPlace::Properties);

  // Tab walks the rows in their order and comes round; Shift+Tab walks back.
  ASSERT_EQ(focused(), editor(rows.first()));
  for (const QString& row : rows.mid(1)) {
    Press(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focused(), editor(row)) << row.toStdString();
  }
  Press(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(focused(), editor(rows.first()));
  Press(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), editor(rows.last()));

  // Typing a value and Return: stored, and the preview shows it at once.
  while (focused() != editor(QStringLiteral("text")))
    Press(QApplication::focusWidget(), Qt::Key_Tab);
  auto* text = static_cast<QLineEdit*>(editor(QStringLiteral("text")));
  text->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Go"));
  Press(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(GetAttribute(*designer->Tree().Find(button), QStringLiteral("text")),
            QStringLiteral("Go"));
  EXPECT_EQ(designer->PreviewTimer().interval(), 1);
  // A flag row by Space; Esc gives the keyboard back to the tree.
  const QString flag = *std::find_if(rows.begin(), rows.end(),
                                     [](const QString& r) { return r.startsWith(QLatin1Char('#')); });
  while (focused() != editor(flag)) Press(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_TRUE(GetAttribute(*designer->Tree().Find(button), QStringLiteral("flags")).contains(flag));
  Press(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), designer->TreeControl());
}

TEST_F(FirstUseTest, TheWheelOverThePanelScrollsItAndEditsNothing) {
  designer->Main()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(designer->Main()));
  const QString w = Add("dialogs", "window");
  const QString box = Add(w, "vbox");
  const QString button = Add(box, "button");
  Add(box, "button");
  Set(button, "onevent", "OnGo");
  Set(box, "expand", "equal");
  designer->TreeControl()->setFocus();
  QScrollArea* area = designer->PropertiesArea();
  // Every kind of editor: drop-downs with and without an edit field, check boxes, text fields
  // and the pickers, on a box, a button and the window.
  const struct {
    QString object;
    QStringList rows;
  } cases[] = {{box, {"expand", "align", "spacing"}},
               {button, {"onevent", "width", "font", "#PB_Button_Default", "text"}},
               {w, {"minwidth", "#PB_Window_Tool", "margin"}}};
  for (const auto& c : cases) {
    Select(c.object);
    designer->UpdateJournal();
    const QString journal = designer->Journal().JournalPath();
    ASSERT_TRUE(QFile::exists(journal));
    QFile::remove(journal);
    const QString before = designer->Fingerprint();
    const int steps = designer->UndoStack().count();
    for (const QString& row : c.rows) {
      SCOPED_TRACE(row.toStdString());
      const PropertyRow* r = designer->Panel()->Row(row);
      ASSERT_NE(r, nullptr);
      QWidget* editor = r->editor;
      if (auto* list = qobject_cast<QListWidget*>(editor)) editor = list->viewport();
      area->ensureWidgetVisible(r->editor, 0, 40);
      const int scrolled = area->verticalScrollBar()->value();
      RealWheel(editor, -3);  // towards the top, then back down
      RealWheel(editor, 3);
      EXPECT_FALSE(r->editor->hasFocus());
      EXPECT_EQ(QApplication::focusWidget(), designer->TreeControl());
      if (area->verticalScrollBar()->maximum() > 0)
        EXPECT_TRUE(area->verticalScrollBar()->value() != scrolled ||
                    scrolled == area->verticalScrollBar()->maximum())
            << "the panel did not scroll";
    }
    EXPECT_EQ(designer->Fingerprint(), before);
    EXPECT_EQ(designer->UndoStack().count(), steps);
    QTest::qWait(1100);  // past the journal's delay
    EXPECT_FALSE(QFile::exists(journal));
  }
  EXPECT_EQ(GetAttribute(*designer->Tree().Find(button), QStringLiteral("onevent")),
            QStringLiteral("OnGo"));
  EXPECT_EQ(GetAttribute(*designer->Tree().Find(box), QStringLiteral("expand")),
            QStringLiteral("equal"));
  // A drop-down the user clicked into takes the wheel as usual.
  Select(box);
  auto* expand = static_cast<QComboBox*>(designer->Panel()->Row("expand")->editor.data());
  area->ensureWidgetVisible(expand);
  expand->setFocus(Qt::MouseFocusReason);
  RealWheel(expand, 1);
  EXPECT_NE(GetAttribute(*designer->Tree().Find(box), QStringLiteral("expand")),
            QStringLiteral("equal"));
}

TEST_F(FirstUseTest, QuitFromTheMenuOrCtrlQAsksAsClosingDoes) {
  Add("dialogs", "window");
  designer->Config().ConfirmChanges = true;
  // The last item of the menu, after Undo and Redo and a separator.
  auto menu = designer->BuildContextMenu();
  const QList<QAction*> items = menu->actions();
  ASSERT_GE(items.size(), 3);
  EXPECT_EQ(items.last()->text(), QStringLiteral("Quit\tCtrl+Q"));
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
  EXPECT_TRUE(items[items.size() - 3]->text().startsWith(QStringLiteral("Redo")));

  requesters.yesNoAnswers = {false};
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Q, Qt::ControlModifier);
  QApplication::sendEvent(designer->TreeControl(), &release);
  QApplication::processEvents();
  ASSERT_EQ(requesters.Count("yesno"), 1);
  EXPECT_EQ(requesters.asked.last().text, QStringLiteral("Quit without saving XML?"));
  EXPECT_TRUE(designer->Main()->isVisible());  // No: still there
  // From the palette's filter field and list too.
  for (QWidget* w : designer->PaletteWindow()->widget()->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus) continue;
    const qsizetype asked = requesters.Count("yesno");
    requesters.yesNoAnswers = {false};
    w->setFocus();
    QKeyEvent q(QEvent::KeyRelease, Qt::Key_Q, Qt::ControlModifier);
    QApplication::sendEvent(w, &q);
    QApplication::processEvents();
    EXPECT_EQ(requesters.Count("yesno"), asked + 1) << w->metaObject()->className();
  }

  requesters.yesNoAnswers = {true};
  const qsizetype asked = requesters.Count("yesno");
  items.last()->trigger();
  QApplication::processEvents();
  EXPECT_EQ(requesters.Count("yesno"), asked + 1);
  EXPECT_FALSE(designer->Main()->isVisible());
}

TEST_F(FirstUseTest, ToolWindowsLeaveEachOthersContentFree) {
  const QRect tree = designer->TreeWindow()->geometry();
  const QRect props = designer->PropertiesWindow()->geometry();
  EXPECT_FALSE(tree.intersects(props));
  EXPECT_EQ(tree.right() + 1, designer->Area()->viewport()->width());
  EXPECT_EQ(props.right() + 1, tree.left());
  EXPECT_EQ(props.bottom() + 1, designer->Area()->viewport()->height());
  // Flag names are shown whole, wider than their column when they must be.
  const QString w = Add("dialogs", "window");
  Select(w);
  for (const auto& [name, row] : designer->Panel()->Rows()) {
    if (row->kind != EditorKind::Flag) continue;
    EXPECT_GE(row->editor->width(), row->editor->sizeHint().width()) << name.toStdString();
  }
}

// A window wider than the room left of the tool windows: the main window grows, as far as the
// screen allows, so that no tool window covers the preview; it does not shrink back.
TEST_F(FirstUseTest, AWidePreviewIsNotCoveredByTheToolWindows) {
  const int before = designer->Main()->width();
  const QString w = Add("dialogs", "window");
  Set(w, "width", "560");
  Set(w, "height", "200");
  Select(w);
  designer->RebuildPreview(designer->Tree().Find(w));  // what the rebuild timer does
  QApplication::processEvents();
  ASSERT_NE(Host().Frame(), nullptr);
  const QRect preview = Host().Frame()->geometry();
  EXPECT_GE(preview.width(), 560);
  EXPECT_GT(designer->Main()->width(), before);
  EXPECT_TRUE(designer->Main()->screen()->availableGeometry().contains(
      designer->Main()->frameGeometry()));
  const std::vector<QWidget*> tools{designer->TreeWindow(), designer->PropertiesWindow(),
                                    designer->PaletteWindow()};
  // The tool windows follow the right edge once the area has been resized.
  QTest::qWaitFor([&] {
    return std::none_of(tools.begin(), tools.end(),
                        [&](QWidget* t) { return t->geometry().intersects(preview); });
  });
  for (QWidget* tool : tools)
    EXPECT_FALSE(tool->geometry().intersects(preview)) << tool->windowTitle().toStdString();
  const int grown = designer->Main()->width();
  Select(Add("dialogs", "window"));  // a small one
  EXPECT_EQ(designer->Main()->width(), grown);
}

TEST(FirstUseScreenTest, TheMainWindowFitsOnAScreenSmallerThanItsSize) {
  // Scale 2 on the test screen: the specified minimum (1600 x 1200) does not fit.
  QTemporaryDir dir;
  ScriptedRequesters requesters;
  FixedClock clock{QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))};
  StdRandomSource random{1};
  Designer designer(requesters, clock, random,
                    DesignerOptions{dir.filePath("t.cfg"), 2.0, 2.0, QString()});
  designer.Startup();
  const QRect avail = designer.Main()->screen()->availableGeometry();
  EXPECT_LE(designer.Area()->minimumWidth(), avail.width());
  EXPECT_LE(designer.Area()->minimumHeight(), avail.height());
  EXPECT_TRUE(avail.contains(designer.Main()->frameGeometry()))
      << "screen " << avail.width() << "x" << avail.height() << " window at "
      << designer.Main()->frameGeometry().x() << "," << designer.Main()->frameGeometry().y() << " "
      << designer.Main()->frameGeometry().width() << "x" << designer.Main()->frameGeometry().height()
      << " min " << designer.Area()->minimumWidth() << "x" << designer.Area()->minimumHeight()
      << " main " << designer.Main()->width() << "x" << designer.Main()->height() << " mainmin "
      << designer.Main()->minimumWidth() << "x" << designer.Main()->minimumHeight() << " hint "
      << designer.Main()->minimumSizeHint().width() << "x"
      << designer.Main()->minimumSizeHint().height();
  // The tool windows stay inside the client area.
  const QRect client = designer.Area()->viewport()->rect();
  EXPECT_TRUE(client.contains(designer.TreeWindow()->geometry()));
  EXPECT_TRUE(client.contains(designer.PropertiesWindow()->geometry()));
  // A screen of the specified size keeps the specified minimum.
  EXPECT_EQ(CapToScreen(QSize(800, 600), QSize(1024, 768), QSize(10, 30)), QSize(800, 600));
  EXPECT_EQ(CapToScreen(QSize(1600, 1200), QSize(1600, 1000), QSize(10, 30)), QSize(1590, 970));
  EXPECT_EQ(CapToScreen(QSize(800, 600), QSize(), QSize(10, 30)), QSize(800, 600));
}

TEST(FirstUseMessageTest, LongMessagesScrollTheirListAndKeepTheirFirstPart) {
  QStringList warnings;
  for (int i = 1; i <= 31; ++i)
    warnings << QStringLiteral("Duplicate name: b%1 renamed to b%1_c1").arg(i);
  const QString text = QStringLiteral("Following error(s) occured with file 'a.xml':\r\n\r\n") +
                       warnings.join(QStringLiteral("\r\n"));
  const LongMessage split = SplitLongMessage(text);
  EXPECT_EQ(split.head, QStringLiteral("Following error(s) occured with file 'a.xml':\n\n") +
                            warnings.first());
  EXPECT_EQ(split.lines, warnings.join(QLatin1Char('\n')));
  const LongMessage shortOne = SplitLongMessage(QStringLiteral("one\r\n\r\ntwo"));
  EXPECT_EQ(shortOne.head, QStringLiteral("one\r\n\r\ntwo"));
  EXPECT_TRUE(shortOne.lines.isEmpty());

  // The real box: the list scrolls inside it, and the box fits on the screen.
  QtRequesters requesters;
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = true;
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Import XML"));
    EXPECT_EQ(box->text(), split.head);
    auto* list = box->findChild<QPlainTextEdit*>(QStringLiteral("messageLines"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->toPlainText(), split.lines);
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    EXPECT_LE(box->sizeHint().height(), box->screen()->availableGeometry().height());
    box->accept();
  });
  requesters.Message(QStringLiteral("Import XML"), text, MessageIcon::Warning);
  EXPECT_TRUE(seen);
}

}  // namespace
