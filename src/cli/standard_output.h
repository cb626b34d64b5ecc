// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>

namespace bxw::cli {

// Writes the bytes to standard output and flushes them. A full disk or a closed pipe shows only
// there: false then, with the system's reason. After one failure, which was reported, later calls
// answer true and write nothing.
bool WriteStandardOutput(const QByteArray& bytes, QString* reason);

// The message for a failed write to standard output.
QString StandardOutputFailure(const QString& reason);

}  // namespace bxw::cli
