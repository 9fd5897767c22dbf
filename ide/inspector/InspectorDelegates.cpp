/*
 * Lets Qt's item views and a combo box show content that TInspectorView renders. Each paint works
 * out row, state and pixel ratio, asks the view for an image and draws it at the cell's corner.
 * Bodies run as lambdas inside GuardQtEntry, so results leave through captured variables.
 */
#include "ide/inspector/InspectorDelegates.h"

#include <QPainter>

#include "ide/inspector/InspectorView.h"
#include "vcl/QtEntry.h"

TInspectorCellDelegate::TInspectorCellDelegate(TInspectorView* View)
    : QStyledItemDelegate(View), FView(View) {}

void TInspectorCellDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                                   const QModelIndex& Index) const {
  GuardQtEntry([&] {
    // The row number is read from column 0, whichever cell is being drawn.
    const int Row = Index.siblingAtColumn(0).data(TInspectorView::RowRole).toInt();
    // Row and parent are compared rather than the whole index, so both the name and the value cell
    // of the current row count as current.
    const bool Current = FView->currentIndex().row() == Index.row() &&
                         FView->currentIndex().parent() == Index.parent();
    const qreal Ratio = Painter->device() ? Painter->device()->devicePixelRatioF() : 1.0;
    const QImage Cell = Index.column() == 0
                            ? FView->PaintNameCell(Row, Option.rect.size(), Current, Ratio)
                            : FView->PaintValueCell(Row, Option.rect.size(), Current, Ratio);
    Painter->drawImage(Option.rect.topLeft(), Cell);
  });
}

QSize TInspectorCellDelegate::sizeHint(const QStyleOptionViewItem& Option,
                                       const QModelIndex& Index) const {
  QSize Size;
  GuardQtEntry([&] {
    Size = QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), FView->RowHeight());
  });
  return Size;
}

// The inspector row is fixed here; the indexes passed later supply only an entry's text.
TListEntryDelegate::TListEntryDelegate(TInspectorView* View, int Row, QObject* Parent)
    : QStyledItemDelegate(Parent), FView(View), FRow(Row) {}

void TListEntryDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                               const QModelIndex& Index) const {
  GuardQtEntry([&] {
    const String Value = Index.data(Qt::DisplayRole).toString().toStdString();
    const bool Selected = (Option.state & QStyle::State_Selected) != 0;
    const qreal Ratio = Painter->device() ? Painter->device()->devicePixelRatioF() : 1.0;
    Painter->drawImage(Option.rect.topLeft(),
                       FView->PaintListEntry(FRow, Value, Option.rect.size(), Selected, Ratio));
  });
}

QSize TListEntryDelegate::sizeHint(const QStyleOptionViewItem& Option,
                                   const QModelIndex& Index) const {
  QSize Size;
  GuardQtEntry([&] {
    const QSize Own =
        FView->ListEntrySize(FRow, Index.data(Qt::DisplayRole).toString().toStdString());
    // Only the width can grow: 80 by 18 in a 120 wide rect becomes 120 by 18.
    Size = Own.expandedTo(QSize(Option.rect.width(), 0));
  });
  return Size;
}

TValueCombo::TValueCombo(std::function<bool(TValueCombo&)> Fill) : FFill(std::move(Fill)) {}

void TValueCombo::showPopup() {
  bool Show = true;
  GuardQtEntry([&] {
    // FFill runs on the first opening and again on later ones until it reports success; an empty
    // list opens no popup.
    if (!FFilled) FFilled = FFill(*this);
    Show = FFilled && count() > 0;
  });
  if (Show) QComboBox::showPopup();
}
