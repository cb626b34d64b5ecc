// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace bxw {

QString SystemReason(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

AtomicFile::~AtomicFile() {
  // Never committed: a temporary file is dropped, a stream closed.
  if (auto* save = dynamic_cast<QSaveFile*>(file_.get()); save && save->isOpen())
    save->cancelWriting();
}

bool AtomicFile::Fail(const QString& reason) {
  if (!failed_) reason_ = reason.isEmpty() ? SystemReason(EIO) : reason;
  failed_ = true;
  if (auto* save = dynamic_cast<QSaveFile*>(file_.get())) save->cancelWriting();
  return false;
}

bool AtomicFile::Open() {
  // QFileInfo follows symbolic links: /dev/stdout is judged by what it points at.
  const QFileInfo info(path_);
  // A directory is left to QSaveFile, which refuses it.
  if (info.exists() && !info.isFile() && !info.isDir()) {
    // Renaming over a device or a FIFO would put a plain file in its place.
    streaming_ = true;
    file_ = std::make_unique<QFile>(path_);
  } else {
    file_ = std::make_unique<QSaveFile>(path_);
  }
  if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return Fail(file_->errorString());
  return true;
}

bool AtomicFile::Write(const char* data, qint64 size) {
  if (!file_) return failed_ ? false : Fail(QString());
  while (!failed_ && size > 0) {
    const qint64 n = file_->write(data, size);
    if (n <= 0) return Fail(file_->errorString());
    data += n;
    size -= n;
  }
  return !failed_;
}

bool AtomicFile::Commit() {
  if (failed_ || !file_) return false;
  if (streaming_) {
    file_->close();
    if (file_->error() != QFileDevice::NoError) return Fail(file_->errorString());
    return true;
  }
  auto* save = static_cast<QSaveFile*>(file_.get());
  if (!save->commit()) {
    reason_ = save->errorString();
    failed_ = true;
    return false;
  }
  return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* reason) {
  AtomicFile file(path);
  const bool ok = file.Open() && file.Write(bytes) && file.Commit();
  if (!ok && reason) *reason = file.Reason();
  return ok;
}

}  // namespace bxw
