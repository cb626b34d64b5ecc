// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Gadgets" palette: every class a design can hold, in the groups and order of the New
// sub-menus, with the Interface Tree's icons and the classes' names, a filter field on top. A
// double click or Return adds the class to the selection as New does; a drag carries the class
// to the preview or the tree.
#include <QString>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

class QLineEdit;
class QMimeData;

namespace bxw {

// The MIME type of a palette drag; the data is the class name in UTF-8.
inline const QString kClassMimeType = QStringLiteral("application/x-boxwright-class");

QMimeData* ClassMimeData(const QString& cls);
// The class a drag carries, empty when it carries none.
QString ClassOfMimeData(const QMimeData* mime);

// The list of classes: group headings, each class an item that carries its class name.
class PaletteList final : public QTreeWidget {
  Q_OBJECT
public:
  explicit PaletteList(QWidget* parent = nullptr);
  static QString ClassOf(const QTreeWidgetItem* item);

protected:
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
};

class PaletteWidget final : public QWidget {
  Q_OBJECT
public:
  // iconFor: the tree's icon of a class.
  PaletteWidget(const std::function<QIcon(const QString&)>& iconFor, QWidget* parent = nullptr);

  QLineEdit* Filter() const { return filter_; }
  PaletteList* List() const { return list_; }
  // Shows the classes whose name holds the text (any letter case), and the groups that hold one.
  void SetFilter(const QString& text);
  // The classes shown, in order.
  QStringList ShownClasses() const;
  // The class of the current item, empty when it is a heading or none.
  QString CurrentClass() const;
  // Moves the keyboard to the list (the current class, else the first shown).
  void FocusList();

  // The user asked for a new object of the class (double click or Return).
  std::function<void(const QString& cls)> onAdd;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  QLineEdit* filter_;
  PaletteList* list_;
};

}  // namespace bxw
