// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include "platform/file_stamp.h"

namespace bxw {

class Designer;

// Watches the design's file for changes made outside the designer (another editor, a checkout).
// Without unsaved changes the design is read again from the file as one undoable edit; with
// them the user is asked first. The folder is watched too: a program that replaces the file by
// renaming a new one over it takes the watched file away, and the new one is watched from then on.
class DesignFileWatch final : public QObject {
  Q_OBJECT
public:
  explicit DesignFileWatch(Designer& designer);

  // The design belongs to this file now (empty: none). restamp: the designer has just read or
  // written it, so what is on disk now is what the design came from.
  void Follow(const QString& path, bool restamp);
  const QString& Path() const { return path_; }
  // The file as the designer last read or wrote it.
  const FileStamp& Known() const { return known_; }
  // What a change notice leads to, at once (the notices wait for the writer to settle first).
  void CheckNow();

  // How long a burst of notices has to be quiet before the file is looked at.
  static constexpr int kSettleMs = 150;

private:
  void Notice();
  void Arm();
  void Reload();

  Designer& designer_;
  QFileSystemWatcher watcher_;
  QTimer settle_;
  QString path_;
  FileStamp known_;
  FileStamp declined_;  // a state of the file the user chose not to reload
  bool checking_ = false;
};

}  // namespace bxw
