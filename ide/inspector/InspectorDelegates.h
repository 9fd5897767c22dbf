// The pieces of the Object Inspector view that Qt calls to paint and to open
// lists: the cell delegate, the drop-down entry delegate and the drop-down
// itself, which asks for its entries only when it opens.
#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>
#include <functional>

class TInspectorView;

// Paints both columns through the row's editor on a canvas, so names and
// values share one font, one baseline and the screen's pixel density; every
// row is RowHeight high.
class TInspectorCellDelegate : public QStyledItemDelegate {
 public:
  explicit TInspectorCellDelegate(TInspectorView* View);
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

 private:
  TInspectorView* FView;
};

// Paints the entries of one row's drop-down list through the row's editor.
class TListEntryDelegate : public QStyledItemDelegate {
 public:
  TListEntryDelegate(TInspectorView* View, int Row, QObject* Parent);
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

 private:
  TInspectorView* FView;
  int FRow;
};

// A drop-down whose entries are asked for when it opens (a mouse click,
// Alt+Down, F4), not when its row becomes current: listing them may be slow
// or fail (a data set asked for its fields). Fill returns false when there is
// nothing to show; the list then stays closed.
class TValueCombo : public QComboBox {
 public:
  explicit TValueCombo(std::function<bool(TValueCombo&)> Fill);
  void showPopup() override;
  // Drops the entries, so that the next opening asks again.
  void Forget() { FFilled = false; }

 private:
  std::function<bool(TValueCombo&)> FFill;
  bool FFilled = false;
};
