// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "full_disk.h"
#include "test_support.h"

namespace bxw::test {
namespace {

TEST(AtomicFile, ReplacesARegularFileWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath("design.xml");
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  QString reason;
  EXPECT_TRUE(WriteFileAtomically(path, "new text", &reason)) << reason.toStdString();
  EXPECT_EQ(ReadFileBytes(path), "new text");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"design.xml"});
}

// A FIFO (standing for every path that is not a regular file: devices, /dev/stdout) is written
// through, as a shell redirection would, and stays a FIFO.
TEST(AtomicFile, WritesThroughAFifo) {
  QTemporaryDir dir;
  const QString path = dir.filePath("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  // A reader is there first, so that opening for writing does not wait; what is written fits in
  // the pipe's buffer.
  const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  QString reason;
  EXPECT_TRUE(WriteFileAtomically(path, "through the pipe", &reason)) << reason.toStdString();
  char buffer[64] = {};
  const ssize_t n = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  EXPECT_EQ(QByteArray(buffer, n > 0 ? int(n) : 0), "through the pipe");
  EXPECT_EQ(TypeOf(path), mode_t(S_IFIFO));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList{"pipe"});
}

TEST(AtomicFile, FailuresGiveTheSystemsReasonAndLeaveThePathAsItWas) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("folder");
  ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
  const struct {
    QString path;
    QString reason;
    mode_t typeAfter;
  } cases[] = {
      {folder, "Filename refers to a directory", S_IFDIR},
      {"/dev/full", "No space left on device", S_IFCHR},
      {dir.filePath("missing/x.xml"), "No such file or directory", 0},
  };
  for (const auto& c : cases) {
    QString reason;
    EXPECT_FALSE(WriteFileAtomically(c.path, QByteArray(100000, 'x'), &reason))
        << c.path.toStdString();
    EXPECT_EQ(reason, c.reason) << c.path.toStdString();
    EXPECT_EQ(TypeOf(c.path), c.typeAfter) << c.path.toStdString();
  }
  EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());
}

TEST(AtomicFile, AFullDiskLeavesTheOldFile) {
  FullDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs: " << disk.why();
  const QString path = disk.Path("design.xml");
  ASSERT_TRUE(WriteFileAtomically(path, "old design"));
  disk.Fill();
  QString reason;
  EXPECT_FALSE(WriteFileAtomically(path, QByteArray(20000, 'n'), &reason));
  EXPECT_EQ(reason, "No space left on device");
  EXPECT_EQ(ReadFileBytes(path), "old design");
  // Nothing left behind beside it but the filler.
  EXPECT_EQ(QDir(disk.Path("")).entryList(QDir::Files | QDir::Hidden),
            QStringList({".filler", "design.xml"}));
}

}  // namespace
}  // namespace bxw::test
