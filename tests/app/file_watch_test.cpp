// SPDX-License-Identifier: GPL-3.0-or-later
// The design's file changed by another program while the designer has it open.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "app/design_file_watch.h"
#include "designer_fixture.h"
#include "model/app_info.h"
#include "platform/widgets/qt_requesters.h"

using namespace bxw;
using bxw::test::DesignerTest;

namespace {

QString Design(const QString& buttons) {
  return "<dialogs>\n"
         "  <window name='main' text='Main'>\n"
         "    <vbox>\n" +
         buttons +
         "    </vbox>\n"
         "  </window>\n"
         "</dialogs>\n";
}

const QString kOne = Design("      <button name='ok' text='OK'/>\n");
const QString kTwo = Design(
    "      <button name='ok' text='Fine'/>\n"
    "      <button name='cancel' text='Cancel'/>\n");
const QString kThree = Design(
    "      <button name='ok' text='Fine'/>\n"
    "      <button name='help' text='Help'/>\n");

// Writes in place, as an editor that truncates and writes does.
void WriteInPlace(const QString& path, const QString& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.toUtf8());
}

// Writes a new file beside it and renames it over, as git and many editors do.
void ReplaceByRename(const QString& path, const QString& text) {
  const QString temporary = path + ".new";
  WriteInPlace(temporary, text);
  ASSERT_EQ(
      std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()),
      0);
}

class FileWatchTest : public DesignerTest {
protected:
  void Open(const QString& text) {
    path = dir.filePath("main.xml");
    WriteInPlace(path, text);
    designer->ImportDroppedFiles({path});
    ASSERT_TRUE(designer->Tree().Contains("ok"));
    requesters.asked.clear();
  }
  bool WaitFor(const QString& key) {
    return QTest::qWaitFor([&] { return designer->Tree().Contains(key); }, 5000);
  }
  bool WaitForQuestions(int n) {
    return QTest::qWaitFor([&] { return requesters.Count("yesno") >= n; }, 5000);
  }
  QString path;
};

TEST_F(FileWatchTest, WithoutUnsavedChangesTheDesignIsReloadedAsOneUndoableEdit) {
  Open(kOne);
  Select("ok");
  const int steps = designer->UndoStack().count();
  WriteInPlace(path, kTwo);
  ASSERT_TRUE(WaitFor("cancel"));
  EXPECT_TRUE(requesters.asked.isEmpty());
  EXPECT_EQ(GetAttribute(*designer->Tree().Find("ok"), "text"), "Fine");
  EXPECT_EQ(designer->SelectedKey(), "ok");  // kept by name
  EXPECT_EQ(designer->HelpText()->text(), "Reloaded main.xml: it changed on disk.");
  EXPECT_EQ(designer->UndoStack().count(), steps + 1);
  EXPECT_EQ(designer->UndoStack().undoText(), "Reload 'main.xml'");
  EXPECT_EQ(designer->SavedSnapshot(), designer->Fingerprint());  // it is what the file holds

  designer->Undo();
  EXPECT_FALSE(designer->Tree().Contains("cancel"));
  EXPECT_EQ(GetAttribute(*designer->Tree().Find("ok"), "text"), "OK");
}

TEST_F(FileWatchTest, WithUnsavedChangesTheUserIsAskedAndAnExportOverTheFileAsksToo) {
  Open(kOne);
  Set("ok", "text", "Mine");
  requesters.yesNoAnswers = {false};
  WriteInPlace(path, kTwo);
  ASSERT_TRUE(WaitForQuestions(1));
  const auto question = requesters.asked.last();
  EXPECT_EQ(question.title, kTitleBase);
  EXPECT_EQ(question.text, "main.xml changed on disk. Reload it and lose the unsaved changes?");
  EXPECT_TRUE(question.defaultNo);
  QTest::qWait(2 * DesignFileWatch::kSettleMs);
  EXPECT_EQ(requesters.Count("yesno"), 1);  // that state of the file is not asked about again
  EXPECT_FALSE(designer->Tree().Contains("cancel"));
  EXPECT_EQ(GetAttribute(*designer->Tree().Find("ok"), "text"), "Mine");

  // Saving over the other program's change asks first; No leaves its file alone.
  requesters.fileAnswers.push_back({path, 0});
  requesters.yesNoAnswers = {false};
  designer->ExportXmlCommand();
  ASSERT_EQ(requesters.Count("yesno"), 2);
  EXPECT_EQ(requesters.asked.last().text,
            "main.xml changed on disk since it was read. Overwrite it?");
  EXPECT_TRUE(requesters.asked.last().defaultNo);
  EXPECT_EQ(test::ReadFileBytes(path), kTwo.toUtf8());

  // Yes overwrites it, and the designer's own write is no change from outside.
  requesters.fileAnswers.push_back({path, 0});
  requesters.yesNoAnswers = {true};
  designer->ExportXmlCommand();
  EXPECT_TRUE(test::ReadFileBytes(path).contains("Mine"));
  QTest::qWait(3 * DesignFileWatch::kSettleMs);
  EXPECT_EQ(requesters.Count("yesno"), 3);

  // A further change, with new unsaved ones: Yes reloads.
  Set("ok", "text", "Mine again");
  requesters.yesNoAnswers = {true};
  WriteInPlace(path, kThree);
  ASSERT_TRUE(WaitFor("help"));
  EXPECT_EQ(requesters.Count("yesno"), 4);
  EXPECT_EQ(GetAttribute(*designer->Tree().Find("ok"), "text"), "Fine");
}

TEST_F(FileWatchTest, AReplacementByRenamingIsFollowedAndWatchedOn) {
  Open(kOne);
  ReplaceByRename(path, kTwo);
  ASSERT_TRUE(WaitFor("cancel"));
  // The new file is the one watched now: its next replacement is seen too.
  ReplaceByRename(path, kThree);
  ASSERT_TRUE(WaitFor("help"));
  EXPECT_FALSE(designer->Tree().Contains("cancel"));
  EXPECT_TRUE(requesters.asked.isEmpty());
  EXPECT_EQ(designer->FileWatch()->Path(), path);
}

TEST_F(FileWatchTest, AFileLeftHalfWrittenLeavesTheDesign) {
  Open(kOne);
  WriteInPlace(path, kTwo.left(60));
  QTest::qWait(3 * DesignFileWatch::kSettleMs);
  EXPECT_TRUE(requesters.asked.isEmpty());
  EXPECT_FALSE(designer->Tree().Contains("cancel"));
  EXPECT_TRUE(designer->Tree().Contains("ok"));
  // Finished later: read then.
  WriteInPlace(path, kTwo);
  ASSERT_TRUE(WaitFor("cancel"));
}

// Enter on the question keeps the unsaved changes: No is the default button.
TEST(ReloadQuestion, EnterAnswersNo) {
  QtRequesters requesters;
  QString shown;
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    shown = box->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_FALSE(
      requesters.AskYesNoDefaultNo(kTitleBase, "main.xml changed on disk.", MessageIcon::Warning));
  EXPECT_EQ(shown, "main.xml changed on disk.");
}

}  // namespace
