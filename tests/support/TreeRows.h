// Reaching the rows of a tree view the way the tests read them: by the start
// of their text, one by one in the order they show, or under another row.
#pragma once

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QModelIndex>
#include <QStringList>
#include <vector>

// Every row whose text starts with Start, at any depth, in the order shown.
inline QModelIndexList RowsStartingWith(const QAbstractItemView& View, const QString& Start) {
  const QAbstractItemModel* Model = View.model();
  return Model->match(Model->index(0, 0), Qt::DisplayRole, Start, -1,
                      Qt::MatchStartsWith | Qt::MatchRecursive | Qt::MatchWrap);
}

// The one row whose text starts with Start; invalid when there is none.
inline QModelIndex RowStartingWith(const QAbstractItemView& View, const QString& Start) {
  const QModelIndexList Found = RowsStartingWith(View, Start);
  return Found.isEmpty() ? QModelIndex() : Found.front();
}

// Every row, each before the rows under it.
inline std::vector<QModelIndex> AllRows(const QAbstractItemView& View) {
  const QAbstractItemModel* Model = View.model();
  std::vector<QModelIndex> Rows, Open;
  for (int I = Model->rowCount() - 1; I >= 0; --I) Open.push_back(Model->index(I, 0));
  while (!Open.empty()) {
    const QModelIndex Row = Open.back();
    Open.pop_back();
    Rows.push_back(Row);
    for (int I = Model->rowCount(Row) - 1; I >= 0; --I) Open.push_back(Model->index(I, 0, Row));
  }
  return Rows;
}

// The texts of the rows under Parent (the top rows for an invalid one).
inline QStringList TextsUnder(const QAbstractItemView& View, const QModelIndex& Parent = {}) {
  QStringList Texts;
  for (int I = 0; I < View.model()->rowCount(Parent); ++I)
    Texts << View.model()->index(I, 0, Parent).data().toString();
  return Texts;
}

// The selected rows, in the order shown.
inline std::vector<QModelIndex> SelectedRows(const QAbstractItemView& View) {
  std::vector<QModelIndex> Rows;
  for (const QModelIndex& Row : AllRows(View))
    if (View.selectionModel()->isSelected(Row)) Rows.push_back(Row);
  return Rows;
}
