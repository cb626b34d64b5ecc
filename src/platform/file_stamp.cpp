// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_stamp.h"

#include <sys/stat.h>

#include <QFile>

namespace bxw {

FileStamp StampOf(const QString& path) {
  FileStamp stamp;
  struct stat info {};
  // An empty path or a failed stat leaves the default stamp with exists false. stat follows
  // symbolic links.
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.size = static_cast<qint64>(info.st_size);
  // Seconds times 10^9 plus nanoseconds: 2 s and 5 ns give 2000000005.
  stamp.modifiedNs = static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  stamp.device = static_cast<quint64>(info.st_dev);
  stamp.inode = static_cast<quint64>(info.st_ino);
  return stamp;
}

}  // namespace bxw
