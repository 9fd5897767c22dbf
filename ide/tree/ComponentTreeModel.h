// The rows of the component tree: the form and its components, each under
// the component it is stored inside, in stored order. A row is its
// component as it is: its text ("Planner1: TORXIWWebPlanner") is made when
// the view asks for it, and nothing is kept per row but where it stands.
// Only a component that stores others has a record of its own, the list of
// what it stores; an index names its row and the record of the component
// above it, so moving about the tree looks nothing up.
//
// The model keeps the hierarchy it last showed, so a component that went
// (and is freed) can still be told apart, and taken out, when the form says
// so; it never follows one.
#pragma once

#include <QAbstractItemModel>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "ide/document/ComponentTable.h"
#include "rtl/Classes.h"

class TComponentTreeModel : public QAbstractItemModel {
 public:
  // The role that answers the row's component (a TComponent* as void*).
  static constexpr int ComponentRole = Qt::UserRole;

  explicit TComponentTreeModel(QObject* Parent = nullptr);
  ~TComponentTreeModel() override;

  // Shows Root and its components as the form's structure stores them (null:
  // nothing), as a reset of the model.
  void Show(TComponent* Root);
  TComponent* Root() const { return FRoot; }
  // How many components have a row (the root included).
  size_t Count() const { return FPlaces.size(); }

  TComponent* ComponentAt(const QModelIndex& Index) const;
  // C's row; invalid when C has none.
  QModelIndex IndexOf(const TPersistent* C) const;
  // The components C's row holds, in order (none for one without a row).
  const std::vector<TComponent*>& Held(const TComponent* C) const;
  // The component whose row holds C's (null for the root or one not shown).
  TComponent* HolderOf(const TPersistent* C) const;
  // Calls Fn with each row that holds rows.
  void EachHolder(const std::function<void(const QModelIndex&)>& Fn) const;

  // Takes out the row of C (which may be freed) with the rows under it.
  void Remove(const TComponent* C);
  // Puts in C at Row among Holder's rows, with the rows of what it stores
  // as Inside gives them, one level at a time; Holder has a row.
  void Insert(TComponent* Holder, int Row, TComponent* C,
              const std::function<std::vector<TComponent*>(TComponent*)>& Inside);
  // The row of Changed shows its component's text anew when its name is
  // another than the row last showed.
  void Relabel(const TPersistent* Changed);

  QModelIndex index(int Row, int Column, const QModelIndex& Parent = {}) const override;
  QModelIndex parent(const QModelIndex& Index) const override;
  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  bool hasChildren(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation,
                      int Role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;

 private:
  // A component that stores others (or the top, above the root, holding
  // the root alone): what it stores, and where it stands itself (its row
  // a guess, as a place's is).
  struct THolder {
    TComponent* Component = nullptr;
    THolder* Up = nullptr;
    mutable int Row = 0;
    std::vector<TComponent*> Held;
  };
  // Where a component's row stands: the record above it and its row there,
  // a guess checked against that record's list (rows move as their
  // neighbours come and go, and are found again near where they were); and
  // a digest of the name it was shown with, which tells a rename from
  // another change at no cost (it fills what the record would pad).
  struct TPlace {
    TComponent* Component;
    THolder* Up;
    mutable int Row;
    uint32_t Name;
  };

  const TPlace* PlaceOf(const TPersistent* C) const;
  int RowOf(const TPlace& P) const;
  THolder* HolderRecord(const TComponent* C) const;
  THolder* MakeHolder(TComponent* C, THolder* Up, int Row);
  void AddPlaces(std::vector<TPlace>& Added);
  void Clear();
  void DropHolder(const TComponent* C);

  TComponent* FRoot = nullptr;
  THolder FTop;
  // Every shown component's place, ordered by address, found by halving.
  std::vector<TPlace> FPlaces;
  // The records of the components that store others, found by their
  // component; they stand where they were made (an index names one), and
  // one that went is used again by the next.
  std::deque<THolder> FHolderRecords;
  std::vector<THolder*> FFreeHolders;
  TComponentTable<THolder*> FHolders;
};
