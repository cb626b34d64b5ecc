// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QtGlobal>

namespace bxw {

// What tells one state of a file on disk from another without reading it: an editor's save or a
// replacement by another program (a new file renamed over it, as git does) changes at least one.
struct FileStamp {
  bool exists = false;
  qint64 size = 0;
  qint64 modifiedNs = 0;  // modification time, nanoseconds
  quint64 device = 0;
  quint64 inode = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path, following symbolic links; `exists` false when there is none.
FileStamp StampOf(const QString& path);

}  // namespace bxw
