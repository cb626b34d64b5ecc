// SPDX-License-Identifier: GPL-3.0-or-later
// What bxw does with outputs that fail or are not regular files, run as the user runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "full_disk.h"
#include "bxw_run.h"
#include "test_support.h"

namespace bxw::test {
namespace {

const QString kDesign = DataPath("codegen/button_string.xml");
const QString kSized = DataPath("dialog/hbox_example.xml");

// The three commands that write a file, with the exit code each gives when the write fails.
struct Writer {
  QStringList args;
  int failure;
};
const Writer kWriters[] = {
    {{"xml", kDesign}, 2},
    {{"code", kDesign}, 2},
    {{"render", kSized, "--size", "250x120"}, 1},
};

// The commands that only read and write files start no platform plugin: told to use one that
// does not exist, they work all the same, while the ones that make windows cannot start.
TEST(BxwOutput, OnlyTheCommandsThatMakeWindowsStartThePlatform) {
  const QString missing = QStringLiteral("no-such-platform");
  for (const QStringList& args : {QStringList{"check", kDesign}, QStringList{"xml", kDesign},
                                  QStringList{"code", kDesign}}) {
    const BxwRun r = Bxw(args, {}, missing);
    EXPECT_EQ(r.code, 0) << args.first().toStdString() << ": " << r.err.toStdString();
    if (args.first() != "check") EXPECT_FALSE(r.out.isEmpty()) << args.first().toStdString();
  }
  EXPECT_NE(Bxw({"layout", kDesign}, {}, missing).code, 0);
}

TEST(BxwOutput, StandardOutputThatCannotBeWrittenFails) {
  const struct {
    QStringList args;
    int code;
  } cases[] = {
      {{"xml", kDesign}, 2},
      {{"code", kDesign}, 2},
      {{"layout", kSized}, 1},
      {{"--help"}, 2},
  };
  for (const auto& c : cases) {
    const BxwRun r = Bxw(c.args, "/dev/full");
    EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
    EXPECT_EQ(r.err, "bxw: can't write to standard output: No space left on device\n")
        << c.args.join(' ').toStdString();
  }
  EXPECT_EQ(TypeOf("/dev/full"), mode_t(S_IFCHR));
}

TEST(BxwOutput, AFileThatCannotBeWrittenFailsWithTheReason) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("folder");
  ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
  for (const Writer& w : kWriters) {
    for (const auto& [target, reason] :
         {std::pair{QString("/dev/full"), QString("No space left on device")},
          std::pair{folder, QString("Filename refers to a directory")},
          std::pair{dir.filePath("missing/out"), QString("No such file or directory")}}) {
      const BxwRun r = Bxw(w.args + QStringList{"-o", target});
      const std::string what = (w.args.first() + " -o " + target).toStdString();
      EXPECT_EQ(r.code, w.failure) << what;
      EXPECT_TRUE(r.err.contains(target)) << what << ": " << r.err.toStdString();
      EXPECT_TRUE(r.err.endsWith(reason + "\n")) << what << ": " << r.err.toStdString();
    }
  }
  EXPECT_EQ(TypeOf("/dev/full"), mode_t(S_IFCHR));
  EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

TEST(BxwOutput, AFullDiskLeavesTheOldFile) {
  FullDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs: " << disk.why();
  const QString out = disk.Path("out");
  for (const Writer& w : kWriters) {
    QFile::remove(disk.Path(".filler"));
    QFile::remove(out);
    // Written once where there is room, then again onto the full disk.
    ASSERT_EQ(Bxw(w.args + QStringList{"-o", out}).code, 0) << w.args.first().toStdString();
    const QByteArray old = ReadFileBytes(out);
    ASSERT_FALSE(old.isEmpty());
    disk.Fill();
    const BxwRun r = Bxw(w.args + QStringList{"-o", out});
    EXPECT_EQ(r.code, w.failure) << w.args.first().toStdString();
    EXPECT_TRUE(r.err.endsWith("No space left on device\n")) << r.err.toStdString();
    EXPECT_EQ(ReadFileBytes(out), old) << w.args.first().toStdString();
  }
}

// The source without its "Generated with" line, whose time two runs may not share.
QByteArray WithoutStamp(QByteArray text) {
  const qsizetype at = text.indexOf("; Generated with ");
  if (at >= 0) text.remove(at, text.indexOf('\n', at) - at);
  return text;
}

// A FIFO stands for every path that is not a regular file: written through, never replaced.
TEST(BxwOutput, AFifoIsWrittenThroughAndStaysAFifo) {
  QTemporaryDir dir;
  const QString pipe = dir.filePath("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  for (const Writer& w : kWriters) {
    if (w.args.first() == "render") continue;  // a picture may not fit in the pipe's buffer
    const BxwRun expected = Bxw(w.args);
    ASSERT_EQ(expected.code, 0);
    // The reader is there first, so that bxw's open does not wait; the text fits in the buffer.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const BxwRun r = Bxw(w.args + QStringList{"-o", pipe});
    QByteArray got(1 << 16, '\0');
    const ssize_t n = ::read(reader, got.data(), got.size());
    ::close(reader);
    got.truncate(n > 0 ? qsizetype(n) : 0);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(TypeOf(pipe), mode_t(S_IFIFO));
    // The file form: what standard output gets, the source with its byte order mark.
    const QByteArray bom = w.args.first() == "code" ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    EXPECT_EQ(WithoutStamp(got), WithoutStamp(bom + expected.outBytes)) << w.args.first().toStdString();
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList{"pipe"});
}

}  // namespace
}  // namespace bxw::test
