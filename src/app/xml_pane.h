// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFont>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "model/class_schema.h"
#include "model/design_edit.h"
#include "model/design_tree.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QsciScintilla;
class QsciLexerXML;

namespace bxw {

class ToolSubWindow;

// One element of an XML text: where its start tag begins and where it ends (after its end tag or
// its "/>"), in bytes of the UTF-8 text, and its parent's index (-1 for none).
struct XmlSpan {
  qsizetype start = 0;
  qsizetype end = 0;
  int parent = -1;
};
// The elements of an XML text in document order, found by their tags alone (comments,
// instructions and declarations skipped), so that a text that does not parse still has them; an
// element left open ends with the text.
std::vector<XmlSpan> ElementSpans(const char* text, qsizetype size);
// The innermost element that holds the byte at pos; -1 for none.
int ElementAt(const std::vector<XmlSpan>& spans, qsizetype pos);

// What the XML pane needs of the designer.
struct XmlPaneHost {
  const DesignTree& tree;
  const ClassSchema& schema;
  QMdiArea* area;
  QMdiSubWindow* beside;  // the pane opens on the left of this window
  QSize size;             // the pane's client size when it first opens
  QFont font;
  QString stateFile;  // remembers whether the pane is shown; empty: nothing remembered
  std::function<QString()> selectedKey;
  std::function<void(const QString& key)> select;
  // Applies an edit as one step of the undo history under the description.
  std::function<EditOutcome(Edit edit, const QString& description)> apply;
  // Lays the tool windows out for the main window's size now, before the pane makes it grow.
  std::function<void()> relayout;
  // The part of the area the pane should leave uncovered when it opens (the preview's frame, in
  // the area's coordinates); null or an empty rectangle: none.
  std::function<QRect()> keepClear = {};
};

// The "XML" tool window: the source of the window that holds the selection, as the Design export
// writes it, with the selected object's element highlighted. Moving the caret into an element
// selects its object. The text can be edited: after a pause in typing (or at once on Ctrl+Return)
// it is read as that window and, when it reads without a new warning, replaces the window as one
// step of the undo history; otherwise nothing changes in the design and the pane shows every
// warning and error at its line. Esc takes back what was typed and shows the design's text.
class XmlPane final : public QObject {
  Q_OBJECT
public:
  static constexpr int kReadDelayMs = 600;
  // The least height the pane is given when it opens below the preview instead of over it.
  static constexpr int kMinimumHeight = 160;

  explicit XmlPane(XmlPaneHost host);
  ~XmlPane() override;

  bool Shown() const { return shown_; }
  // Opens or closes the window and remembers it for the next start.
  void SetShown(bool shown);

  // The designer tells the pane about every change of the design and of the selection.
  void DesignChanged();
  void SelectionChanged();

  // Reads the text now, as Ctrl+Return does. True when it read cleanly (the design then holds it).
  bool ReadNow();
  // Takes back what was typed: the pane shows the design again.
  void Revert();

  // A warning or error of the last read, where the pane shows it (1-based line and column; 0 for
  // a finding that has no place).
  struct Finding {
    int line = 0;
    int column = 0;
    QString message;
    bool error = false;
  };
  const std::vector<Finding>& Findings() const { return findings_; }
  // The pane holds typed text that the design does not hold (not read yet, or not readable).
  bool Differs() const { return differs_; }
  QString WindowKey() const { return windowKey_; }

  ToolSubWindow* Window() const { return window_; }
  QsciScintilla* Editor() const { return editor_; }
  QLabel* Header() const { return header_; }
  const QTimer& ReadTimer() const { return readTimer_; }

private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Place();
  void FollowArea();
  // Shows the design's text of the window that holds the selection, unless typed text is held.
  void Refresh();
  // Replaces only what differs between the shown text and the new one, so that the caret, the
  // scroll position and the styling of the rest stay.
  void ShowText(const QString& text);
  void Highlight();
  void ShowHeader();
  void ShowFindings();
  void OnTextChanged();
  void OnCaretMoved();
  QByteArray Bytes() const;
  // The warnings the design's own text of the window gives when it is read (each kept attribute
  // says so): they are no reason to refuse the typed text.
  QStringList DesignWarnings();
  void SetUpEditor(QWidget* client);
  bool Refuse(std::vector<Finding> findings);
  bool ApplyRead(const DesignTree& made, const QString& newKey, const DesignObject* old);

  XmlPaneHost host_;
  ToolSubWindow* window_ = nullptr;
  QLabel* header_ = nullptr;
  QsciScintilla* editor_ = nullptr;
  QsciLexerXML* lexer_ = nullptr;
  bool shown_ = false;
  bool placed_ = false;

  QString windowKey_;   // the window shown
  QString designText_;  // the design's text of that window, as last shown
  std::optional<QStringList> designWarnings_;
  QStringList keys_;                   // the objects of the window in document order
  std::vector<XmlSpan> spans_;         // the elements of the shown text
  bool differs_ = false;               // typed text not (yet) in the design
  bool designMovedOn_ = false;         // the design changed while typed text was held
  bool syncing_ = false;               // the pane itself changes the text
  std::vector<Finding> findings_;
  QTimer readTimer_;
  QTimer followTimer_;
  QSize lastArea_;
};

}  // namespace bxw
