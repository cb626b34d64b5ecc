// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recovery_journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUuid>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"

namespace bxw {

namespace {

const QString kJournalSuffix = QStringLiteral(".xml");

QString Sibling(const QString& journalPath, const char* suffix) {
  return journalPath.chopped(kJournalSuffix.size()) + QLatin1String(suffix);
}

// The system's reason first: a narrow title shows the start of the text.
QString ProblemText(const QString& reason, const QString& folder) {
  return reason + QStringLiteral(" (") + QDir::toNativeSeparators(folder) + QLatin1Char(')');
}

std::unique_ptr<QLockFile> MakeLock(const QString& path) {
  auto lock = std::make_unique<QLockFile>(path);
  // A live designer keeps its lock for hours; only a lock whose process is gone is stale.
  lock->setStaleLockTime(0);
  return lock;
}

}  // namespace

RecoveryJournal::RecoveryJournal(const QString& folder) : folder_(folder) {
  if (!folder_.isEmpty())
    id_ = QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
          QUuid::createUuid().toString(QUuid::Id128).left(12);
  Open();
}

bool RecoveryJournal::Open() {
  if (lock_) return true;
  if (folder_.isEmpty()) return false;
  auto fail = [this](const QString& reason) {
    problem_ = ProblemText(reason, folder_);
    return false;
  };
  // QDir::mkpath says no more than yes or no; the user should learn why.
  std::error_code error;
  std::filesystem::create_directories(QFile::encodeName(folder_).toStdString(), error);
  if (error) return fail(QString::fromLocal8Bit(error.message()));
  if (!QFileInfo(folder_).isDir()) return fail(QStringLiteral("not a folder"));
  auto lock = MakeLock(folder_ + QLatin1Char('/') + id_ + QStringLiteral(".lock"));
  if (!lock->tryLock(0)) {
    // QLockFile keeps the system's reason to itself; a file of our own made there tells it.
    QTemporaryFile probe(folder_ + QStringLiteral("/probe-XXXXXX"));
    return fail(probe.open() ? QStringLiteral("its lock file could not be made")
                             : probe.errorString());
  }
  lock_ = std::move(lock);
  problem_.clear();
  return true;
}

RecoveryJournal::~RecoveryJournal() = default;

QString RecoveryJournal::JournalPath() const {
  return Active() ? folder_ + QLatin1Char('/') + id_ + kJournalSuffix : QString();
}

bool RecoveryJournal::Write(const QByteArray& design, const QString& designFile) {
  if (!Open()) return false;
  const QString path = JournalPath();
  QString reason;
  if (!WriteFileAtomically(Sibling(path, ".file"), designFile.toUtf8(), &reason) ||
      !WriteFileAtomically(path, design, &reason)) {
    problem_ = ProblemText(reason, folder_);
    return false;
  }
  problem_.clear();
  return true;
}

void RecoveryJournal::Remove() {
  if (!Active()) return;
  const QString path = JournalPath();
  QFile::remove(path);
  QFile::remove(Sibling(path, ".file"));
}

bool RecoveryJournal::Exists() const {
  return Active() && QFileInfo::exists(JournalPath());
}

std::optional<RecoveryJournal::Orphan> RecoveryJournal::FindOrphan() const {
  if (!Active()) return std::nullopt;
  std::optional<Orphan> best;
  const QFileInfoList journals =
      QDir(folder_).entryInfoList({QStringLiteral("*") + kJournalSuffix}, QDir::Files);
  for (const QFileInfo& info : journals) {
    const QString path = info.absoluteFilePath();
    if (path == QFileInfo(JournalPath()).absoluteFilePath()) continue;
    auto lock = MakeLock(Sibling(path, ".lock"));
    // Held: its designer still runs.
    if (!lock->tryLock(0)) continue;
    if (best && best->written >= info.lastModified()) continue;  // the lock goes with `lock`
    Orphan o;
    o.journalPath = path;
    o.written = info.lastModified();
    QFile file(Sibling(path, ".file"));
    if (file.open(QIODevice::ReadOnly)) o.designFile = QString::fromUtf8(file.readAll());
    o.lock = std::move(lock);
    best = std::move(o);
  }
  return best;
}

QByteArray RecoveryJournal::Read(const Orphan& orphan) {
  QFile file(orphan.journalPath);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void RecoveryJournal::Discard(Orphan& orphan) {
  QFile::remove(orphan.journalPath);
  QFile::remove(Sibling(orphan.journalPath, ".file"));
  if (orphan.lock) orphan.lock->unlock();
  orphan.lock.reset();
}

QString RecoveryJournal::KeepDamaged(Orphan& orphan, const QDateTime& now) {
  const QString stamp = QStringLiteral(".bad-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString kept = orphan.journalPath + stamp;
  for (int n = 2; QFileInfo::exists(kept); ++n)
    kept = orphan.journalPath + stamp + QLatin1Char('-') + QString::number(n);
  if (QFile::rename(orphan.journalPath, kept)) {
    // The name of the design it belonged to goes with it.
    const QString file = Sibling(orphan.journalPath, ".file");
    if (QFileInfo::exists(file)) QFile::rename(file, file + kept.mid(orphan.journalPath.size()));
  } else {
    kept = orphan.journalPath;  // stays where it is, to be offered again at the next start
  }
  if (orphan.lock) orphan.lock->unlock();
  orphan.lock.reset();
  return kept;
}

}  // namespace bxw
