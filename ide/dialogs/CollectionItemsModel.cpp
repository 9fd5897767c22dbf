/*
 * FRows is the row count the views have been told of, while the texts come straight from the
 * collection. Both ItemStep and Reread run after the collection has changed, and bring FRows into
 * line between Qt's begin and end calls. A step that leaves the two counts unequal ends in a full
 * Reread.
 */
#include "ide/dialogs/CollectionItemsModel.h"

TCollectionItemsModel::TCollectionItemsModel(TCollection* Collection, QObject* Parent)
    : QAbstractListModel(Parent), FCollection(Collection), FRows(Collection->Count()) {}

// A list has no rows below its rows, so a valid Parent gets 0.
int TCollectionItemsModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : FRows;
}

QVariant TCollectionItemsModel::data(const QModelIndex& Index, int Role) const {
  // The collection may already be shorter than FRows when a view asks, so the row is checked
  // against the collection's own count.
  if (Role != Qt::DisplayRole || !Index.isValid() || Index.row() >= FCollection->Count())
    return QVariant();
  return QStringLiteral("%1 - %2")
      .arg(Index.row())
      .arg(QString::fromStdString(FCollection->Items(Index.row())->GetDisplayName()));
}

void TCollectionItemsModel::ItemStep(const TFormItemStep& Step) {
  switch (Step.Kind) {
    case TItemChange::icAdded:
      if (Step.To < 0 || Step.To > FRows) break;
      beginInsertRows(QModelIndex(), Step.To, Step.To);
      ++FRows;
      endInsertRows();
      break;
    case TItemChange::icDeleted:
      if (Step.From < 0 || Step.From >= FRows) break;
      beginRemoveRows(QModelIndex(), Step.From, Step.From);
      --FRows;
      endRemoveRows();
      break;
    case TItemChange::icMoved:
      // A move from row 1 to 3 passes 4 to Qt, and one from 3 to 1 passes 1. Equal rows are left
      // out because Qt refuses a move onto itself.
      if (Step.From < 0 || Step.From >= FRows || Step.To < 0 || Step.To >= FRows ||
          Step.From == Step.To)
        break;
      // Qt names the row the moved one goes before, counted before the move.
      beginMoveRows(QModelIndex(), Step.From, Step.From, QModelIndex(),
                    Step.To > Step.From ? Step.To + 1 : Step.To);
      endMoveRows();
      break;
    case TItemChange::icEdited:
      if (Step.To >= 0 && Step.To < FRows) emit dataChanged(index(Step.To), index(Step.To));
      break;
  }
  // A step that does not fit what the views know means they missed one.
  if (FRows != FCollection->Count()) Reread();
}

// A reset makes views drop their current row, so it is kept for a changed count; with the count
// unchanged the texts alone are announced.
void TCollectionItemsModel::Reread() {
  if (FRows != FCollection->Count()) {
    beginResetModel();
    FRows = FCollection->Count();
    endResetModel();
  } else if (FRows > 0) {
    emit dataChanged(index(0), index(FRows - 1), {Qt::DisplayRole});
  }
}
