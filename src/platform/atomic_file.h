// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <memory>

namespace bxw {

// A file written whole or not at all: the bytes go to a temporary file beside it, which replaces
// the file only when everything was written. A failed write leaves any previous file as it was.
// Every file the program writes (designs, source, settings, the recovery journal) goes this way.
//
// A path that names something other than a regular file is never replaced: a device or a FIFO
// (/dev/stdout, a named pipe) is written through as a stream, as a shell redirection would, and
// a directory is refused.
class AtomicFile {
public:
  explicit AtomicFile(const QString& path) : path_(path) {}
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  // Unbuffered, so that a short write (a full disk, a size limit) shows at once instead of being
  // lost in a buffer flushed at the commit.
  bool Open();
  // Writes on after a short write, which gets the system's reason. False once anything failed;
  // later writes are then skipped.
  bool Write(const char* data, qint64 size);
  bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
  // Replaces the file with what was written (or closes the stream); false when anything failed,
  // and a replaced file stays as it was.
  bool Commit();
  bool Failed() const { return failed_; }
  // True when the path is written through as a stream rather than replaced.
  bool Streaming() const { return streaming_; }
  // The system's explanation of the failure (read-only, disk full, missing folder, a directory).
  const QString& Reason() const { return reason_; }

private:
  bool Fail(const QString& reason);
  QString path_;
  std::unique_ptr<QFileDevice> file_;
  bool streaming_ = false;
  bool failed_ = false;
  QString reason_;
};

// Writes bytes through an AtomicFile. On failure reason, when given, receives the system's
// explanation.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// The system's text for an errno value ("No space left on device").
QString SystemReason(int error);

}  // namespace bxw
