// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/workflows/file_commands.h"

#include <QFileInfo>

#include "codegen/source_export.h"
#include "model/app_info.h"
#include "platform/export_path.h"
#include "platform/file_stamp.h"
#include "xml/dialog_xml_reader.h"
#include "xml/xml_export.h"

namespace bxw {

namespace {

// The root's key: a design with no children under it has no window, and both exports then return
// false without a message.
const QString kDialogs = QStringLiteral("dialogs");
// Windows line break, used between the parts of the message texts composed in this file.
const QLatin1String kLineEnd("\r\n");

}  // namespace

QString TreeWindowTitle(const QString& designFile) {
  return designFile.isEmpty() ? QStringLiteral("Interface Tree")
                              : QStringLiteral("Interface Tree: ") + FilePart(designFile);
}

// Fingerprint of the design the context reads; the import and the clipboard and file exports
// compare or store it through ctx.savedSnapshot.
QString WholeDocumentFingerprint(const DesignerContext& ctx) {
  return WholeDocumentFingerprint(ctx.tree, ctx.schema);
}

// Fills the platform question from the context: the design's file and the clock's time go with the
// title, extension and patterns, and the settings' last directory is handed over with them.
QString AskExportPath(DesignerContext& ctx, const QString& title, const QString& extension,
                      const QString& patterns) {
  ExportPathQuestion question;
  question.title = title;
  question.extension = extension;
  question.patterns = patterns;
  question.designFile = ctx.designFile;
  question.now = ctx.clock.Now();
  question.replaceTitle = kTitleBase;
  return bxw::AskExportPath(ctx.requesters, question, ctx.settings.IOLastDIR);
}

bool ConfirmOverwriteOfChangedFile(DesignerContext& ctx, const QString& path) {
  // Without a design file, or without a stamp of it, there is nothing to compare, so the write
  // goes ahead without asking.
  if (ctx.designFile.isEmpty() || !ctx.designFileStamp.exists) return true;
  const QFileInfo target(path), design(ctx.designFile);
  // Absolute paths settle most cases; when they differ but the target exists, canonical paths
  // still catch the same file reached another way, such as through a link.
  if (target.absoluteFilePath() != design.absoluteFilePath() &&
      (!target.exists() || target.canonicalFilePath() != design.canonicalFilePath()))
    return true;
  // Only a stamp different from the one taken when the designer last read or wrote the file leads
  // to the question.
  const FileStamp now = StampOf(path);
  // A file deleted since holds nothing to lose.
  if (!now.exists || now == ctx.designFileStamp) return true;
  return ctx.requesters.AskYesNoDefaultNo(
      kTitleBase,
      FilePart(path) + QStringLiteral(" changed on disk since it was read. Overwrite it?"),
      MessageIcon::Warning);
}

bool ExportXml(DesignerContext& ctx, bool toClipboard) {
  if (ctx.tree.ChildCount(kDialogs) == 0) return false;

  if (toClipboard) {
    // The clipboard text counts as saved: its fingerprint becomes the snapshot, and the design's
    // file stays as it was.
    const QString text = ComposeForClipboard(ctx.tree, ctx.schema);
    if (ctx.hooks.setClipboardText) ctx.hooks.setClipboardText(text);
    ctx.savedSnapshot = TextFingerprint(text);
    return true;
  }

  const QString path =
      AskExportPath(ctx, QStringLiteral("Export XML"), QStringLiteral("xml"), kXmlPatterns);
  if (path.isEmpty() || !ConfirmOverwriteOfChangedFile(ctx, path)) return false;

  // Both are filled by WriteDesignFile: reason on failure, the written text's fingerprint on
  // success.
  QString reason, fingerprint;
  if (!WriteDesignFile(path, ctx.tree, ctx.schema, &reason, &fingerprint)) {
    ctx.requesters.Message(
        QStringLiteral("Export XML ERROR"),
        QStringLiteral("Can't save XML to ") + path + QStringLiteral("\r\n") + reason,
        MessageIcon::Error);
    return false;
  }
  // Only a successful write makes the file the design's and moves the saved snapshot to what was
  // written.
  if (ctx.hooks.setDesignFile) ctx.hooks.setDesignFile(path);
  ctx.savedSnapshot = fingerprint;
  return true;
}

void ImportXmlCommand(DesignerContext& ctx) {
  FileRequest request;
  request.title = QStringLiteral("Import XML");
  request.startPath = ctx.settings.IOLastDIR;
  request.patterns = kXmlPatterns;
  request.initialPattern = 0;
  const FileAnswer answer = ctx.requesters.OpenFile(request);
  if (!answer.path.isEmpty()) ImportXmlFile(ctx, answer.path);
}

void ImportXmlFile(DesignerContext& ctx, const QString& path) {
  const QFileInfo info(path);
  // An empty path, a missing file or a directory is ignored without a message.
  if (path.isEmpty() || !info.exists() || info.isDir()) return;
  // The directory is remembered before the question, so even a refused import proposes it next
  // time.
  ctx.settings.IOLastDIR = DirectoryPart(path);

  // Unsaved means the current fingerprint differs from the snapshot of the last import or export;
  // the question is asked only when ConfirmChanges is set.
  if (ctx.settings.ConfirmChanges && WholeDocumentFingerprint(ctx) != ctx.savedSnapshot &&
      !ctx.requesters.AskYesNo(QStringLiteral("Load XML"),
                               QStringLiteral("There are unsaved changes in current XML. "
                                              "Continue import?"),
                               MessageIcon::Information))
    return;

  XmlLoadResult result = LoadDialogXmlFile(ctx.schema, path);
  // Error text is reported even for a loaded file, where it holds warnings, before the status
  // decides whether to go on.
  if (!result.errorText.isEmpty()) {
    ctx.requesters.Message(QStringLiteral("Import XML"),
                           QStringLiteral("Following error(s) occured with file '") +
                               FilePart(path) + QStringLiteral("':") + kLineEnd + kLineEnd +
                               result.errorText,
                           MessageIcon::Warning);
  }
  // A failed or refused import changes nothing, not even what counts as saved: the changes made
  // before it are still unsaved.
  if (result.status != XmlLoadStatus::Loaded) return;
  QString file = path;
  // A loaded file without a valid root is replaced by an empty design with no file, so the design
  // is not tied to that file.
  if (!HasValidRoot(*result.design)) {
    ctx.requesters.Message(QStringLiteral("Import XML file"),
                           QStringLiteral("Error: missing or invalid root item in loaded file"),
                           MessageIcon::Error);
    result.design = NewEmptyDesign();
    file.clear();
  }
  if (ctx.hooks.applyEdit)
    ctx.hooks.applyEdit(ReplaceDesignEdit{std::move(result.design), file},
                        QStringLiteral("Import '") + FilePart(path) + QLatin1Char('\''));
  // Taken from the tree after the edit, so it fingerprints the design as imported, not the file's
  // bytes.
  ctx.savedSnapshot = WholeDocumentFingerprint(ctx);
}

namespace {

// The whole text on the clipboard, which takes it in one piece.
bool CopySource(DesignerContext& ctx, const SourceOptions& options, const SourceBuild& build) {
  // Pieces are appended as raw UTF-8 and decoded once, so a character split between two pieces is
  // still decoded correctly.
  QByteArray utf8;
  StreamSourceText(ctx.tree, ctx.schema, ctx.writer, options, ctx.clock.Now(), build,
                   [&](const QByteArray& piece) { utf8 += piece; });
  if (!ctx.hooks.setClipboardText) return true;
  ctx.hooks.setClipboardText(QString::fromUtf8(utf8));
  return true;
}

// The file, written as the text is composed: neither the text nor a document of the design is
// held whole beside the design.
bool SaveSource(DesignerContext& ctx, const SourceOptions& options, const SourceBuild& build,
                const QString& path, QString& reason) {
  // The associated program is started only after a successful write and only when the RunCode
  // setting is on.
  if (!WriteSourceFile(path, ctx.tree, ctx.schema, ctx.writer, options, ctx.clock.Now(), build,
                       &reason))
    return false;
  if (ctx.settings.RunCode && ctx.hooks.openWithAssociatedProgram)
    ctx.hooks.openWithAssociatedProgram(path);
  return true;
}

}  // namespace

bool ExportSource(DesignerContext& ctx, bool toClipboard) {
  if (ctx.tree.ChildCount(kDialogs) == 0) return false;
  const QString title = QStringLiteral("Export code ERROR");
  SourceOptions options;
  // The same options go to the check and to the writing, so what was checked is what gets written.
  options.dpiPatch = ctx.settings.DPIPatch;
  options.noLoop = ctx.settings.NoLoop;
  // Refuse before asking for a file: nothing would be written anyway.
  const SourceBuild build =
      BuildCheckedSourceWithoutDocument(ctx.tree, ctx.schema, ctx.writer, options);
  if (!build.refusal.isEmpty()) {
    ctx.requesters.Message(title, build.refusal, MessageIcon::Error);
    return false;
  }
  QString path;
  if (!toClipboard) {
    path = AskExportPath(ctx, QStringLiteral("Export this hardcode.."), QStringLiteral("pb"),
                         kSourcePatterns);
    if (path.isEmpty() || !ConfirmOverwriteOfChangedFile(ctx, path)) return false;
  }
  QString reason;
  // A build that was not made short-circuits here: nothing is copied or written, and the message
  // below is shown.
  const bool result = build.built && (toClipboard ? CopySource(ctx, options, build)
                                                  : SaveSource(ctx, options, build, path, reason));
  // Reached without a text only when no document could be built.
  if (!result)
    ctx.requesters.Message(
        title,
        toClipboard        ? QStringLiteral("Can't export to clipboard (wtf?\?)")
        : reason.isEmpty() ? QStringLiteral("Can't save results to ") + path
                           : QStringLiteral("Can't save results to ") + path + kLineEnd + reason,
        MessageIcon::Error);
  return result;
}

}  // namespace bxw
