// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/qt_requesters.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <algorithm>

#include "platform/widgets/qt_values.h"

namespace bxw {
namespace {

// Error shows Qt's critical icon; Information, and any value the switch does not name, fall
// through to the information icon.
QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Information: break;
  }
  return QMessageBox::Information;
}

// Qt wants "Caption (*.x);;All (*)" and reports the chosen filter by its text.
FileAnswer RunFileDialog(QWidget* parent, const FileRequest& r, QFileDialog::AcceptMode mode) {
  // Each pair's first string is the filter text Qt shows and later reports back, so the chosen
  // filter is found again by its position in this list.
  const auto pairs = SplitPatternList(r.patterns);
  QStringList filters;
  for (const auto& p : pairs) filters << p.first;
  QFileDialog dialog(parent, r.title, r.startPath);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  // An initial index outside the list is ignored, and Qt's default filter stays selected.
  if (r.initialPattern >= 0 && r.initialPattern < filters.size())
    dialog.selectNameFilter(filters[r.initialPattern]);
  // The designer applies its own extension rule, and asks its own overwrite question where any.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // When saving, the start path also fills the name field, so the proposed file is shown and not
  // only its folder.
  if (mode == QFileDialog::AcceptSave && !r.startPath.isEmpty()) dialog.selectFile(r.startPath);
  // Cancel, or an accept without any file, answers a default FileAnswer.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  FileAnswer a;
  a.path = dialog.selectedFiles().first();
  // indexOf answers -1 when the reported text is not in the list; that case counts as the first
  // filter.
  a.patternIndex = std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()));
  return a;
}

}  // namespace

bool QtRequesters::AskYesNo(const QString& title, const QString& text, MessageIcon icon) {
  QMessageBox box(ToQtIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, parent_);
  return box.exec() == QMessageBox::Yes;
}

bool QtRequesters::AskYesNoDefaultNo(const QString& title, const QString& text, MessageIcon icon) {
  QMessageBox box(ToQtIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void QtRequesters::Message(const QString& title, const QString& text, MessageIcon icon) {
  QMessageBox box(ToQtIcon(icon), title, text, QMessageBox::Ok, parent_);
  // Example: a 20-line text whose third line is blank gives a head of lines one to four and a list
  // of lines four to twenty; at 16 lines or fewer, lines stays empty and the box is left as built.
  const LongMessage split = SplitLongMessage(text);
  QPlainTextEdit* lines = nullptr;
  if (!split.lines.isEmpty()) {
    // A list too long for one screen (the warnings of an import): the message keeps its first
    // part, the list scrolls in a box of its own.
    box.setText(split.head);
    lines = new QPlainTextEdit(split.lines);
    lines->setObjectName(QStringLiteral("messageLines"));
    lines->setReadOnly(true);
    lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFontMetrics fm(lines->font());
    const QScreen* screen = parent_ ? parent_->screen() : QGuiApplication::primaryScreen();
    // The box fits kLongMessageLines lines, but is at most half the available screen height, or
    // 300 pixels when there is no screen.
    const int room = screen ? screen->availableGeometry().height() / 2 : 300;
    lines->setFixedHeight(std::min(room, fm.lineSpacing() * kLongMessageLines));
    // Wide enough for about 80 average characters, capped at half the screen width, or 480 pixels
    // without a screen.
    lines->setMinimumWidth(std::min(fm.horizontalAdvance(QLatin1Char('x')) * 80,
                                    screen ? screen->availableGeometry().width() / 2 : 480));
    // Between the message and its buttons.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    // Finds the grid cell of the button box; -1 when the layout is not a grid or there is no box.
    const int at = grid && buttons ? grid->indexOf(buttons) : -1;
    if (at >= 0) {
      int row = 0, column = 0, rows = 0, columns = 0;
      grid->getItemPosition(at, &row, &column, &rows, &columns);
      grid->removeWidget(buttons);
      // The list takes the buttons' row across every column, and the buttons move one row down,
      // keeping their column and span.
      grid->addWidget(lines, row, 0, 1, grid->columnCount());
      grid->addWidget(buttons, row + 1, column, rows, columns);
    } else if (grid) {
      grid->addWidget(lines, grid->rowCount(), 0, 1, grid->columnCount());
    }
  }
  box.exec();
}

LongMessage SplitLongMessage(const QString& text) {
  QString normal = text;
  normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QStringList all = normal.split(QLatin1Char('\n'));
  // Short text is answered unchanged, CR LF included; only the split parts use the normalised line
  // breaks.
  if (all.size() <= kLongMessageLines) return {text, QString()};
  // The head runs to the first blank line (the message itself), and keeps the list's first line.
  qsizetype blank = all.indexOf(QString());
  // With no blank line, or with a blank line last, the split falls back to index 0: the head is
  // the first two lines, and the list starts at the second line.
  if (blank < 0 || blank + 1 >= all.size()) blank = 0;
  LongMessage m;
  m.head = all.mid(0, blank + 2).join(QLatin1Char('\n'));
  m.lines = all.mid(blank + 1).join(QLatin1Char('\n'));
  return m;
}

FileAnswer QtRequesters::OpenFile(const FileRequest& request) {
  return RunFileDialog(parent_, request, QFileDialog::AcceptOpen);
}

FileAnswer QtRequesters::SaveFile(const FileRequest& request) {
  return RunFileDialog(parent_, request, QFileDialog::AcceptSave);
}

std::optional<FontChoice> QtRequesters::ChooseFont(const FontChoice& initial) {
  QFont start(initial.face.isEmpty() ? QStringLiteral("Arial") : initial.face,
              initial.size > 0 ? initial.size : 9);
  start.setBold(initial.bold);
  start.setItalic(initial.italic);
  start.setUnderline(initial.underline);
  start.setStrikeOut(initial.strikeOut);
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, start, parent_);
  if (!ok) return std::nullopt;
  FontChoice c;
  c.face = f.family();
  // When pointSize answers zero or less, the rounded pointSizeF stands in for it.
  c.size = f.pointSize() > 0 ? f.pointSize() : qRound(f.pointSizeF());
  c.bold = f.bold();
  c.italic = f.italic();
  c.underline = f.underline();
  c.strikeOut = f.strikeOut();
  return c;
}

int QtRequesters::ChooseColour(int initial) {
  // A negative initial value starts at black; -1 is also the answer for a cancelled dialog, whose
  // colour Qt reports as invalid.
  const QColor start = initial < 0 ? QColor(Qt::black) : QColorOfPlatformColour(initial);
  const QColor c = QColorDialog::getColor(start, parent_);
  if (!c.isValid()) return -1;
  return PlatformColourOfQColor(c);
}

}  // namespace bxw
