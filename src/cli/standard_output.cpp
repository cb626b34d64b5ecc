// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>

#include "platform/atomic_file.h"

namespace bxw::cli {

namespace {
// Standard output is the process's own; a failure is reported once, by the first writer that meets
// it.
bool failedBefore = false;
}  // namespace

bool WriteStandardOutput(const QByteArray& bytes, QString* reason) {
  if (failedBefore) return true;
  // errno counts only where a call failed: the C library may set it on the way to a success.
  int error = 0;
  errno = 0;
  bool ok = bytes.isEmpty() ||
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
  if (!ok) error = errno;
  errno = 0;
  if (std::fflush(stdout) != 0) {
    ok = false;
    if (!error) error = errno;
  }
  if (ok && !std::ferror(stdout)) return true;
  failedBefore = true;
  if (reason) *reason = SystemReason(error ? error : EIO);
  return false;
}

QString StandardOutputFailure(const QString& reason) {
  return QStringLiteral("bxw: can't write to standard output: ") + reason;
}

}  // namespace bxw::cli
