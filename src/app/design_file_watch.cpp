// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design_file_watch.h"

#include <QFileInfo>
#include <QLabel>

#include "app/designer.h"
#include "model/app_info.h"
#include "platform/export_path.h"
#include "xml/dialog_xml_reader.h"

namespace bxw {

DesignFileWatch::DesignFileWatch(Designer& designer) : designer_(designer) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  connect(&settle_, &QTimer::timeout, this, &DesignFileWatch::CheckNow);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &DesignFileWatch::Notice);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &DesignFileWatch::Notice);
}

void DesignFileWatch::Follow(const QString& path, bool restamp) {
  if (path != path_) {
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    path_ = path;
    restamp = true;
  }
  if (!restamp) return;
  known_ = StampOf(path_);
  declined_ = {};
  Arm();
}

void DesignFileWatch::Arm() {
  if (path_.isEmpty()) return;
  const QFileInfo info(path_);
  const QString folder = info.absolutePath();
  if (!watcher_.directories().contains(folder) && QFileInfo(folder).isDir())
    watcher_.addPath(folder);
  if (!watcher_.files().contains(path_) && info.exists()) watcher_.addPath(path_);
}

void DesignFileWatch::Notice() {
  if (!path_.isEmpty()) settle_.start();
}

void DesignFileWatch::CheckNow() {
  settle_.stop();
  // A question is open: the notices it lets through are looked at when it is answered.
  if (checking_ || path_.isEmpty()) return;
  Arm();  // a file replaced by renaming is a new file to watch
  const FileStamp now = StampOf(path_);
  // Gone (perhaps only for a moment, between a delete and a create), or as read or written.
  if (!now.exists || now == known_ || now == declined_) return;
  checking_ = true;
  const QString name = FilePart(path_);
  const bool unsaved = designer_.Fingerprint() != designer_.SavedSnapshot();
  if (unsaved && !designer_.Ask().AskYesNoDefaultNo(
                     kTitleBase,
                     name + QStringLiteral(" changed on disk. Reload it and lose the unsaved "
                                           "changes?"),
                     MessageIcon::Warning)) {
    declined_ = now;
  } else {
    Reload();
  }
  checking_ = false;
  // Changes that came while the question was open.
  if (StampOf(path_) != now) settle_.start();
}

void DesignFileWatch::Reload() {
  const QString path = path_;
  const FileStamp before = StampOf(path);
  XmlLoadResult loaded = LoadDialogXmlFile(designer_.Schema(), path);
  // A file caught half written, or one that is no design: the design stays, and so does the
  // stamp, so that an export over the file still asks first.
  if (loaded.status != XmlLoadStatus::Loaded || !HasValidRoot(*loaded.design)) return;
  const QString name = FilePart(path);
  if (!loaded.errorText.isEmpty())
    designer_.Ask().Message(QStringLiteral("Import XML"),
                            QStringLiteral("Following error(s) occured with file '") + name +
                                QStringLiteral("':\r\n\r\n") + loaded.errorText,
                            MessageIcon::Warning);
  const QString selected = designer_.SelectedKey();
  const QSet<QString> expanded = designer_.CollectExpandedState();
  designer_.Apply(ReplaceDesignEdit{std::move(loaded.design), path}, EditSource::Import,
                  QStringLiteral("Reload '") + name + QLatin1Char('\''));
  designer_.RecordSavedSnapshot(designer_.Fingerprint());
  known_ = before;
  declined_ = {};
  // The user goes on where they were: same branches open, same object selected when it is
  // still there.
  designer_.RefreshTreeView(expanded, selected);
  designer_.Select(designer_.Tree().Contains(selected) ? selected : QStringLiteral("dialogs"));
  if (QLabel* help = designer_.HelpText())
    help->setText(QStringLiteral("Reloaded ") + name + QStringLiteral(": it changed on disk."));
}

}  // namespace bxw
