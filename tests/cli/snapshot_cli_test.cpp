// SPDX-License-Identifier: GPL-3.0-or-later
// Layout snapshots (bxw layout -o / --expect) and bxw render --all, run as a CI job runs them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "cli/line_diff.h"
#include "bxw_run.h"
#include "test_support.h"

namespace {

using bxw::test::Bxw;
using bxw::test::BxwRun;

// Writes the bytes under name in the temporary folder and returns the full path, so a caller can
// pass it straight to a command. A failed open is only an EXPECT failure, so the test goes on.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  QFile f(dir.filePath(name));
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return f.fileName();
}

// Fixed sizes only, so that no font enters the numbers.
const QByteArray kForm =
    "<dialogs>\n"
    "  <window name='form' margin='0'>\n"
    "    <vbox spacing='0'>\n"
    "      <hbox name='row'>\n"
    "        <empty name='a' width='50' height='20'/>\n"
    "        <empty width='60' height='25'/>\n"
    "        <empty width='70' height='22'/>\n"
    "      </hbox>\n"
    "      <empty name='b' width='40' height='10'/>\n"
    "    </vbox>\n"
    "  </window>\n"
    "</dialogs>\n";

// Each snapshot line is an object path followed by x, y, width and height. The row is 50 + 5 + 60
// + 5 + 70 = 190 wide, which gives the 5 gaps seen at x 55 and x 120. It is as high as its tallest
// child, 25, and each child is stretched to that height. b sits below at y 25 and is 10 high, so
// the window is 190 by 35.
TEST(LayoutSnapshot, WrittenComparedEqualAndChanged) {
  QTemporaryDir dir;
  const QString form = Write(dir, "form.xml", kForm);
  const QString snap = dir.filePath("form.layout");
  // With -o, the layout goes into the snapshot file and nothing is printed.
  BxwRun r = Bxw({"layout", form, "-o", snap});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty());
  QFile written(snap);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(written.readAll()),
            "form 0 0 190 35\n"
            "form/vbox[1] 0 0 190 35\n"
            "form/vbox[1]/row 0 0 190 25\n"
            "form/vbox[1]/row/a 0 0 50 25\n"
            "form/vbox[1]/row/empty[1] 55 0 60 25\n"
            "form/vbox[1]/row/empty[2] 120 0 70 25\n"
            "form/vbox[1]/b 0 25 190 10\n");

  // The layout just written compares equal to its own snapshot: exit code 0 and no output.
  r = Bxw({"layout", form, "--expect", snap});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();

  // A wider second box: the lines of what moved change, nothing else does.
  QByteArray wider = kForm;
  // Widening the middle box by 20 turns 190 into 210 for the window, vbox, row and b, and moves
  // empty[2] from x 120 to 140. a keeps its line, so it shows as context inside a single 7-line
  // hunk.
  wider.replace("width='60'", "width='80'");
  const QString changed = Write(dir, "changed.xml", wider);
  r = Bxw({"layout", changed, "--expect", snap});
  // Exit code 1 means a difference. The diff names the snapshot on the --- line and the input on
  // the +++ line.
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "--- " + snap + "\n+++ layout of " + changed +
                       "\n"
                       "@@ -1,7 +1,7 @@\n"
                       "-form 0 0 190 35\n"
                       "-form/vbox[1] 0 0 190 35\n"
                       "-form/vbox[1]/row 0 0 190 25\n"
                       "+form 0 0 210 35\n"
                       "+form/vbox[1] 0 0 210 35\n"
                       "+form/vbox[1]/row 0 0 210 25\n"
                       " form/vbox[1]/row/a 0 0 50 25\n"
                       "-form/vbox[1]/row/empty[1] 55 0 60 25\n"
                       "-form/vbox[1]/row/empty[2] 120 0 70 25\n"
                       "-form/vbox[1]/b 0 25 190 10\n"
                       "+form/vbox[1]/row/empty[1] 55 0 80 25\n"
                       "+form/vbox[1]/row/empty[2] 140 0 70 25\n"
                       "+form/vbox[1]/b 0 25 210 10\n");

  // Another size is another layout.
  r = Bxw({"layout", form, "--size", "300x35", "--expect", snap});
  // --size fixes the window at 300 wide, so the top line differs from the 190-wide snapshot.
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.contains("\n+form 0 0 300 35\n")) << r.out.toStdString();

  // A snapshot checked out with CR LF line ends still compares equal.
  QFile f(snap);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray crlf = f.readAll();
  // Every LF becomes CR LF, and --expect must still find no difference.
  crlf.replace("\n", "\r\n");
  r = Bxw({"layout", form, "--expect", Write(dir, "crlf.layout", crlf)});
  EXPECT_EQ(r.code, 0) << r.out.toStdString();

  // An unreadable snapshot is exit code 2, kept apart from the 1 of a real difference.
  const BxwRun missing = Bxw({"layout", form, "--expect", dir.filePath("none.layout")});
  EXPECT_EQ(missing.code, 2);
  EXPECT_TRUE(missing.err.contains("cannot read")) << missing.err.toStdString();
  // -o and --expect cannot be used together; asking for both is also exit code 2.
  const BxwRun both = Bxw({"layout", form, "-o", snap, "--expect", snap});
  EXPECT_EQ(both.code, 2);
}

TEST(LayoutSnapshot, UnifiedDiffMatchesDiffU) {
  const QStringList ten = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  const struct {
    const char* what;
    QStringList to;
    QString hunks;
  } cases[] = {
      {"equal", ten, ""},
      {"first line changed", {"x", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
       "@@ -1,4 +1,4 @@\n-1\n+x\n 2\n 3\n 4\n"},
      {"line inserted at the end", ten + QStringList{"11"}, "@@ -8,3 +8,4 @@\n 8\n 9\n 10\n+11\n"},
      {"all removed", {}, "@@ -1,10 +0,0 @@\n-1\n-2\n-3\n-4\n-5\n-6\n-7\n-8\n-9\n-10\n"},
      {"two changes far apart make two hunks",
       {"x", "2", "3", "4", "5", "6", "7", "8", "9", "y"},
       "@@ -1,4 +1,4 @@\n-1\n+x\n 2\n 3\n 4\n@@ -7,4 +7,4 @@\n 7\n 8\n 9\n-10\n+y\n"},
      {"changes six lines apart share a hunk", {"1", "x", "3", "4", "5", "6", "7", "8", "y", "10"},
       "@@ -1,10 +1,10 @@\n 1\n-2\n+x\n 3\n 4\n 5\n 6\n 7\n 8\n-9\n+y\n 10\n"},
      {"a line removed from the middle", {"1", "2", "3", "4", "6", "7", "8", "9", "10"},
       "@@ -2,7 +2,6 @@\n 2\n 3\n 4\n-5\n 6\n 7\n 8\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString diff = bxw::UnifiedDiff(ten, c.to, "a", "b");
    // Equal input gives an empty QString with no ---/+++ header. Any difference puts the "a"/"b"
    // header before the hunks.
    EXPECT_EQ(diff, c.hunks.isEmpty() ? QString() : "--- a\n+++ b\n" + c.hunks);
  }
}

// Each named window is drawn at its content size (margin 0, fixed empties) into <name>.png. The
// file name keeps the window name's letter case.
TEST(RenderAll, EveryNamedWindowAsItsOwnPng) {
  QTemporaryDir dir;
  const QString file = Write(dir, "two.xml",
                             "<dialogs>\n"
                             "  <window name='first' margin='0'><empty width='60' height='30'/></window>\n"
                             "  <window text='no name'/>\n"
                             "  <window name='Second' margin='0'><empty width='40' height='20'/></window>\n"
                             "</dialogs>\n");
  // The nested folder does not exist yet, so the images read below require the command to create
  // it.
  const QString out = dir.filePath("shots/new");
  const BxwRun r = Bxw({"render", file, "--all", "-o", out});
  // The window without a name is reported, the others are still written.
  EXPECT_EQ(r.code, 1);
  // Windows are counted from 1 in file order, so the unnamed one is window 2.
  EXPECT_TRUE(r.err.contains("window 2 of " + file + " has no name")) << r.err.toStdString();
  EXPECT_EQ(QImage(out + "/first.png").size(), QSize(60, 30));
  EXPECT_EQ(QImage(out + "/Second.png").size(), QSize(40, 20));
  // Only two files are written; the unnamed window produces none.
  EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 2);

  // A file whose root is a single <window>, without <dialogs>, is accepted too.
  const QString clean = Write(dir, "one.xml", "<window name='only' margin='0'><empty width='30' height='10'/></window>");
  // --size replaces the 30 by 10 content size for the image.
  const BxwRun one = Bxw({"render", clean, "--all", "--size", "50x20", "-o", out});
  EXPECT_EQ(one.code, 0) << one.err.toStdString();
  EXPECT_EQ(QImage(out + "/only.png").size(), QSize(50, 20));
  // --all and --window exclude each other, giving exit code 2.
  EXPECT_EQ(Bxw({"render", clean, "--all", "--window", "only", "-o", out}).code, 2);
}

}  // namespace
