// The rows of a collection editor: one per item, "Index - display name",
// worked out when a view asks for a row, so a collection of any size costs
// only the rows on screen. The model keeps no copy of the items; it is told
// of each change (an item's step, or everything read again) and tells its
// views that much.
#pragma once

#include <QAbstractListModel>

#include "ide/document/FormUpdate.h"

class TCollectionItemsModel : public QAbstractListModel {
 public:
  explicit TCollectionItemsModel(TCollection* Collection, QObject* Parent = nullptr);

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;

  // Follows one item's step taken on the collection (an edit reads its row
  // again). A row's index is its
  // place, so the rows after one that came or went are renumbered by the
  // views' own repaint, not read again here.
  void ItemStep(const TFormItemStep& Step);
  // The collection may have changed in any way: rows come and go to match
  // its count, and every row is read again.
  void Reread();

 private:
  TCollection* FCollection;
  int FRows = 0;  // the rows the views know of
};
