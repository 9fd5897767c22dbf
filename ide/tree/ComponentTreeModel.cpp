/*
 * Serves the component tree's rows to Qt from two structures: a list of places sorted by address,
 * which finds a component's row, and a record for each component that stores others, which lists
 * what it stores. An index carries its row and a pointer to the record above it. Show builds
 * everything inside a reset; Remove and Insert then change it between Qt's begin and end calls,
 * and Relabel reports a changed name. Row numbers in places and records are only hints, put right
 * by FindNear when next used.
 */
#include "ide/tree/ComponentTreeModel.h"

#include <QCoreApplication>
#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "ide/document/FormStructure.h"
#include "rtl/Placeholder.h"

namespace {

// Both values go into one arg call, so a percent sign inside the first is not taken for a place
// marker.
QString ComponentText(const TComponent* C) {
  if (const auto* P = dynamic_cast<const TPlaceholder*>(C))
    return QCoreApplication::translate("TComponentTree", "%1: %2 (not loaded)")
        .arg(QString::fromStdString(C->GetName()), QString::fromStdString(P->FormClassName()));
  return QStringLiteral("%1: %2").arg(QString::fromStdString(C->GetName()),
                                      QString::fromStdString(C->ClassName()));
}

uint32_t NameDigest(const TComponent* C) {
  return static_cast<uint32_t>(std::hash<std::string_view>()(C->GetName()));
}

// Where C stands in Held, looked for outward from Guess: a row moves only by
// as many as came or went before it since it was last found.
int FindNear(const std::vector<TComponent*>& Held, const TPersistent* C, int Guess) {
  const int N = static_cast<int>(Held.size());
  // An empty list turns the guess into 0; the loop then matches nothing and the answer is -1.
  Guess = std::clamp(Guess, 0, std::max(0, N - 1));
  // With seven entries and a guess of 2, the rows tried are 2, 3, 1, 4, 0, 5, 6; the search ends
  // only when both sides have run out.
  for (int D = 0; Guess - D >= 0 || Guess + D < N; ++D) {
    if (Guess + D < N && Held[static_cast<size_t>(Guess + D)] == C) return Guess + D;
    if (D > 0 && Guess - D >= 0 && Held[static_cast<size_t>(Guess - D)] == C) return Guess - D;
  }
  return -1;
}

}  // namespace

TComponentTreeModel::TComponentTreeModel(QObject* Parent) : QAbstractItemModel(Parent) {}

TComponentTreeModel::~TComponentTreeModel() = default;

// Indexes, places and the free list all point at holder records, so they go together, and only
// within a model reset.
void TComponentTreeModel::Clear() {
  FRoot = nullptr;
  FTop.Held.clear();
  FPlaces.clear();
  FPlaces.shrink_to_fit();
  FHolders.Clear();
  FFreeHolders.clear();
  FHolderRecords.clear();
}

void TComponentTreeModel::Show(TComponent* Root) {
  beginResetModel();
  Clear();
  if (Root) {
    FRoot = Root;
    // The root is row 0 of FTop, a record that stands for no component; this is how parent() knows
    // where to stop.
    FTop.Held = {Root};
    std::vector<TPlace> Places;
    Places.reserve(static_cast<size_t>(Root->ComponentCount()) + 1);
    Places.push_back({Root, &FTop, 0, NameDigest(Root)});
    // Each component under the one it is stored inside, in stored order.
    const TFormStructure Structure(Root);
    // Places grows while it is walked, so parents come before what they store and their records
    // exist first.
    for (size_t At = 0; At < Places.size(); ++At) {
      // A copy, since the push_back below may move the vector's storage.
      const TPlace P = Places[At];
      TComponent* C = P.Component;
      const std::vector<TComponent*>& Kids = Structure.Children(C);
      if (Kids.empty()) continue;
      THolder* H = MakeHolder(C, P.Up, P.Row);
      H->Held = Kids;
      for (size_t I = 0; I < Kids.size(); ++I)
        Places.push_back({Kids[I], H, static_cast<int>(I), NameDigest(Kids[I])});
    }
    // Left until the walk is over, because AddPlaces sorts the list by address.
    AddPlaces(Places);
  }
  endResetModel();
}

TComponentTreeModel::THolder* TComponentTreeModel::MakeHolder(TComponent* C, THolder* Up, int Row) {
  // A reference to the table's slot, so assigning H below also enters the record in the table. A
  // component that already has a record gets it back unchanged, with Up and Row ignored.
  THolder*& H = FHolders[C];
  if (H) return H;
  if (FFreeHolders.empty()) {
    // A deque's emplace_back leaves the other records where they are, so pointers to them in
    // indexes and places stay good.
    H = &FHolderRecords.emplace_back();
  } else {
    H = FFreeHolders.back();
    FFreeHolders.pop_back();
  }
  *H = THolder{C, Up, Row, {}};
  return H;
}

void TComponentTreeModel::DropHolder(const TComponent* C) {
  THolder* const* H = FHolders.Find(C);
  if (!H) return;
  **H = THolder{};
  // Read through H before the erase, since H points into the table.
  FFreeHolders.push_back(*H);
  FHolders.Erase(C);
}

void TComponentTreeModel::AddPlaces(std::vector<TPlace>& Added) {
  // std::less orders unrelated pointers consistently, which a plain < does not promise. PlaceOf
  // must search by the same order.
  const auto ByAddress = [](const TPlace& A, const TPlace& B) {
    return std::less<const TPersistent*>()(A.Component, B.Component);
  };
  std::sort(Added.begin(), Added.end(), ByAddress);
  if (FPlaces.empty()) {
    FPlaces = std::move(Added);
    FPlaces.shrink_to_fit();
    return;
  }
  // A few go in where they belong; many are merged in one pass.
  if (Added.size() < 16) {
    for (const TPlace& P : Added)
      FPlaces.insert(std::upper_bound(FPlaces.begin(), FPlaces.end(), P, ByAddress), P);
    return;
  }
  // Old is where the two sorted halves meet; the merge needs both in order.
  const size_t Old = FPlaces.size();
  FPlaces.insert(FPlaces.end(), Added.begin(), Added.end());
  std::inplace_merge(FPlaces.begin(), FPlaces.begin() + static_cast<std::ptrdiff_t>(Old),
                     FPlaces.end(), ByAddress);
}

// C is only compared, so a freed component may be asked for. The answer points into FPlaces and
// holds until that list next changes.
const TComponentTreeModel::TPlace* TComponentTreeModel::PlaceOf(const TPersistent* C) const {
  const auto It = std::lower_bound(FPlaces.begin(), FPlaces.end(), C,
                                   [](const TPlace& P, const TPersistent* Key) {
                                     return std::less<const TPersistent*>()(P.Component, Key);
                                   });
  return It != FPlaces.end() && It->Component == C ? &*It : nullptr;
}

// Keeps the row found as the next hint. A -1 is harmless there, as FindNear clamps it to 0.
int TComponentTreeModel::RowOf(const TPlace& P) const {
  P.Row = FindNear(P.Up->Held, P.Component, P.Row);
  return P.Row;
}

TComponentTreeModel::THolder* TComponentTreeModel::HolderRecord(const TComponent* C) const {
  THolder* const* H = FHolders.Find(C);
  return H ? *H : nullptr;
}

TComponent* TComponentTreeModel::ComponentAt(const QModelIndex& Index) const {
  // An index of another model is refused before its internal pointer is read as a holder record.
  if (!Index.isValid() || Index.model() != this) return nullptr;
  const auto* Up = static_cast<const THolder*>(Index.internalPointer());
  const auto Row = static_cast<size_t>(Index.row());
  return Row < Up->Held.size() ? Up->Held[Row] : nullptr;
}

QModelIndex TComponentTreeModel::IndexOf(const TPersistent* C) const {
  const TPlace* P = C ? PlaceOf(C) : nullptr;
  if (!P) return {};
  const int Row = RowOf(*P);
  return Row < 0 ? QModelIndex() : createIndex(Row, 0, P->Up);
}

const std::vector<TComponent*>& TComponentTreeModel::Held(const TComponent* C) const {
  static const std::vector<TComponent*> None;
  const THolder* H = HolderRecord(C);
  return H ? H->Held : None;
}

TComponent* TComponentTreeModel::HolderOf(const TPersistent* C) const {
  const TPlace* P = PlaceOf(C);
  return P ? P->Up->Component : nullptr;
}

// Fn runs while the table is being walked, so it must not add or remove rows.
void TComponentTreeModel::EachHolder(const std::function<void(const QModelIndex&)>& Fn) const {
  for (const auto& [C, H] : FHolders) {
    // Remove keeps the record of a holder whose last row went, so an empty one can turn up here.
    if (H->Held.empty()) continue;
    H->Row = FindNear(H->Up->Held, H->Component, H->Row);
    if (H->Row >= 0) Fn(createIndex(H->Row, 0, H->Up));
  }
}

void TComponentTreeModel::Remove(const TComponent* C) {
  const TPlace* P = PlaceOf(C);
  // The root is not taken out this way; Show replaces it.
  if (!P || P->Up == &FTop) return;
  THolder* Up = P->Up;
  const int Row = RowOf(*P);
  if (Row < 0) return;
  beginRemoveRows(IndexOf(Up->Component), Row, Row);
  Up->Held.erase(Up->Held.begin() + Row);
  // The row goes with every row under it: their places and the records of
  // those that stored others.
  std::unordered_set<const TComponent*> Gone{C};
  std::vector<const TComponent*> Open{C};
  while (!Open.empty()) {
    const TComponent* X = Open.back();
    Open.pop_back();
    const THolder* H = HolderRecord(X);
    if (!H) continue;
    for (const TComponent* K : H->Held)
      if (Gone.insert(K).second) Open.push_back(K);
    // Dropped only after its list has been read, as this empties the record.
    DropHolder(X);
  }
  // Each single erase shifts the places behind it, so sixteen or more go in one pass.
  if (Gone.size() < 16) {
    for (const TComponent* X : Gone)
      if (const TPlace* Place = PlaceOf(X))
        FPlaces.erase(FPlaces.begin() + (Place - FPlaces.data()));
  } else {
    std::erase_if(FPlaces, [&](const TPlace& Place) { return Gone.count(Place.Component) > 0; });
  }
  endRemoveRows();
}

// Row must lie from 0 to the number of rows Holder has. Inside is called between the begin and end
// signals, so it must not change this model.
void TComponentTreeModel::Insert(
    TComponent* Holder, int Row, TComponent* C,
    const std::function<std::vector<TComponent*>(TComponent*)>& Inside) {
  const TPlace* At = PlaceOf(Holder);
  if (!At || PlaceOf(C)) return;
  beginInsertRows(IndexOf(Holder), Row, Row);
  THolder* H = MakeHolder(Holder, At->Up, RowOf(*At));
  H->Held.insert(H->Held.begin() + Row, C);
  std::vector<TPlace> Added{{C, H, Row, NameDigest(C)}};
  std::unordered_set<const TPersistent*> Shown{C};
  for (size_t At = 0; At < Added.size(); ++At) {
    const TPlace P = Added[At];
    TComponent* X = P.Component;
    std::vector<TComponent*> Kids = Inside(X);
    // PlaceOf knows the rows from before this call, Shown those added by it. Together they give a
    // component one row at most, and end the walk even if Inside answers in a circle.
    std::erase_if(Kids, [&](const TComponent* K) { return PlaceOf(K) || !Shown.insert(K).second; });
    if (Kids.empty()) continue;
    THolder* XH = MakeHolder(X, P.Up, P.Row);
    XH->Held = std::move(Kids);
    for (size_t I = 0; I < XH->Held.size(); ++I)
      Added.push_back({XH->Held[I], XH, static_cast<int>(I), NameDigest(XH->Held[I])});
  }
  // The places go in before endInsertRows, since a view may look components up as soon as that
  // signals.
  AddPlaces(Added);
  endInsertRows();
}

void TComponentTreeModel::Relabel(const TPersistent* Changed) {
  const TPlace* Found = PlaceOf(Changed);
  if (!Found) return;
  // PlaceOf gives a const place, so its position is used to reach the one that can be written.
  TPlace& P = FPlaces[static_cast<size_t>(Found - FPlaces.data())];
  const uint32_t Name = NameDigest(P.Component);
  if (P.Name == Name) return;
  P.Name = Name;
  if (const QModelIndex I = IndexOf(Changed); I.isValid()) emit dataChanged(I, I);
}

QModelIndex TComponentTreeModel::index(int Row, int Column, const QModelIndex& Parent) const {
  if (Column != 0 || Row < 0) return {};
  const THolder* Up = Parent.isValid() ? HolderRecord(ComponentAt(Parent)) : &FTop;
  if (!Up || Row >= static_cast<int>(Up->Held.size())) return {};
  return createIndex(Row, 0, const_cast<THolder*>(Up));
}

// The index already points at its parent's record, so only that record's own row is looked for.
// For a button in a panel on the form, it holds the panel's record, and the answer is the panel's
// row in the form's record.
QModelIndex TComponentTreeModel::parent(const QModelIndex& Index) const {
  if (!Index.isValid()) return {};
  const auto* Up = static_cast<const THolder*>(Index.internalPointer());
  if (Up == &FTop) return {};
  Up->Row = FindNear(Up->Up->Held, Up->Component, Up->Row);
  return Up->Row < 0 ? QModelIndex() : createIndex(Up->Row, 0, Up->Up);
}

int TComponentTreeModel::rowCount(const QModelIndex& Parent) const {
  if (!Parent.isValid()) return static_cast<int>(FTop.Held.size());
  const THolder* H = HolderRecord(ComponentAt(Parent));
  return H ? static_cast<int>(H->Held.size()) : 0;
}

int TComponentTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool TComponentTreeModel::hasChildren(const QModelIndex& Parent) const {
  return rowCount(Parent) > 0;
}

QVariant TComponentTreeModel::data(const QModelIndex& Index, int Role) const {
  // The text is read from the live component, so a freed one's row must be removed before a view
  // asks for it.
  TComponent* C = ComponentAt(Index);
  if (!C) return {};
  if (Role == Qt::DisplayRole || Role == Qt::EditRole) return ComponentText(C);
  if (Role == ComponentRole) return QVariant::fromValue(static_cast<void*>(C));
  return {};
}

QVariant TComponentTreeModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Section == 0 && Orientation == Qt::Horizontal && Role == Qt::DisplayRole)
    return QCoreApplication::translate("TComponentTree", "Components");
  return {};
}

Qt::ItemFlags TComponentTreeModel::flags(const QModelIndex& Index) const {
  if (!ComponentAt(Index)) return Qt::NoItemFlags;
  // Editable lets the view open its in-place editor; setData is not overridden here, as
  // TComponentTree::Rename does the commit.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}
