// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the built bxw as a user or a CI job does: its own process, offscreen, nothing on stdin.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace bxw::test {

struct BxwRun {
  int code = -1;        // the exit status; -1 when it did not exit normally
  QString out;          // standard output as text
  QByteArray outBytes;  // and as it came
  QString err;
};

// stdoutFile: where standard output goes instead of being captured (empty: captured). Qt warns
// about a missing runtime directory when XDG_RUNTIME_DIR is unset, which it is here: bxw must
// keep that to itself, so stderr is taken as it comes.
// platform: the Qt platform plugin it is told to use.
inline BxwRun Bxw(const QStringList& args, const QString& stdoutFile = {},
                  const QString& platform = QStringLiteral("offscreen")) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
  env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  p.setProcessEnvironment(env);
  if (!stdoutFile.isEmpty()) p.setStandardOutputFile(stdoutFile);
  p.start(QStringLiteral(BXW_BINARY_DIR "/bxw"), args);
  EXPECT_TRUE(p.waitForFinished(60000));
  BxwRun r;
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.outBytes = p.readAllStandardOutput();
  r.out = QString::fromUtf8(r.outBytes);
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

}  // namespace bxw::test
