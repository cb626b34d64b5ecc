// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/mount.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <string>

namespace bxw::test {

// The kind of thing at a path (S_IFREG, S_IFIFO, ...), 0 when there is nothing.
inline mode_t TypeOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return 0;
  return info.st_mode & S_IFMT;
}

// A small file system of its own (tmpfs), filled up after the files a test puts there first, so
// that writes fail the way they do on a full disk. Mounting needs root; without it mounted() is
// false and why() says what the system answered.
class FullDisk {
public:
  FullDisk() {
    path_ = dir_.path() + "/disk";
    if (!dir_.isValid() || !QDir().mkpath(path_)) {
      why_ = "no temporary folder";
      return;
    }
    if (::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, "size=64k") != 0) {
      why_ = std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~FullDisk() {
    if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  QString Path(const QString& name) const { return path_ + "/" + name; }

  // Takes every free byte left.
  void Fill() {
    QFile filler(Path(".filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    filler.write(block.left(1));
  }

private:
  QTemporaryDir dir_;
  QString path_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace bxw::test
