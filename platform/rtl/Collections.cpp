/*
 * Keeps a collection and its items in step. An item joins the list in its own constructor and
 * takes itself out in its destructor, so Add and Delete work by making and freeing the item, not
 * by editing the list. Each item also remembers its position, which has to be renumbered after a
 * removal or a move. Where a change is announced, the watcher hears of it first, then the
 * collection's own hook if there is one, then OnChange.
 */
#include <algorithm>
#include <utility>

#include "rtl/Classes.h"

namespace {

TCollectionWatcher* Watcher = nullptr;

}  // namespace

TCollectionWatcher* SetCollectionWatcher(TCollectionWatcher* Value) {
  return std::exchange(Watcher, Value);
}

// TCollectionItem

TClass TCollectionItem::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TCollectionItem, TPersistent>("TCollectionItem").Build();
  return &Meta;
}

TCollectionItem::TCollectionItem(TCollection* ACollection) : FCollection(ACollection) {
  if (FCollection) {
    // The counter is not turned back when items go, so a later item does not take over the ID of a
    // deleted one.
    FID = FCollection->FNextID++;
    FIndex = FCollection->Count();
    FCollection->FItems.push_back(this);
    if (Watcher) Watcher->ItemAdded(FCollection);
  }
}

TCollectionItem::~TCollectionItem() {
  if (FCollection) {
    auto& L = FCollection->FItems;
    // Relies on FIndex being current. With four items, freeing the one at 1 leaves three, and
    // those now at 1 and 2 are renumbered.
    L.erase(L.begin() + FIndex);
    FCollection->Renumber(FIndex, FCollection->Count());
    if (Watcher) Watcher->ItemRemoved(FCollection, FIndex);
    FCollection->Changed();
  }
}

int TCollectionItem::Index() const { return FCollection ? FIndex : -1; }

void TCollectionItem::SetIndex(int Value) {
  if (FCollection) FCollection->Move(Index(), Value);
}

String TCollectionItem::GetDisplayName() const { return ClassName(); }

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

// TCollection

TClass TCollection::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TCollection, TPersistent>("TCollection").Build();
  return &Meta;
}

TCollection::TCollection(TClass ItemClass, TPersistent* Owner)
    : FItemClass(ItemClass), FOwner(Owner) {
  // Add calls the factory without testing it and casts the result to TCollectionItem, so both
  // conditions are settled here.
  if (!ItemClass || !ItemClass->InheritsFrom(TCollectionItem::StaticClass()) || !ItemClass->Factory)
    throw EInvalidOperation("A collection needs a concrete TCollectionItem class");
}

// A collection that goes takes its items with it unannounced: what held it
// is going too.
TCollection::~TCollection() { FreeItems(); }

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return FItems[static_cast<size_t>(Index)];
}

TCollectionItem* TCollection::Add() {
  auto* Item = static_cast<TCollectionItem*>(FItemClass->Factory(this));
  Changed();
  return Item;
}

TCollectionItem* TCollection::Insert(int Index) {
  TCollectionItem* Item = Add();
  // Move clamps Index, so one past the end leaves the item last. Otherwise OnChange is raised
  // twice, by Add and by Move.
  Move(Count() - 1, Index);
  return Item;
}

void TCollection::Delete(int Index) {
  TCollectionItem* Item = Items(Index);
  if (Watcher) Watcher->ItemDeleting(Item);
  delete Item;
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  if (Watcher) Watcher->Clearing(this);
  ItemsClearing();
  FreeItems();
  Changed();
}

void TCollection::FreeItems() {
  while (!FItems.empty()) {
    TCollectionItem* Item = FItems.back();
    FItems.pop_back();
    // Without a collection the item's destructor leaves the list alone and announces nothing for
    // the single item.
    Item->FCollection = nullptr;
    delete Item;
  }
}

void TCollection::Move(int CurIndex, int NewIndex) {
  TCollectionItem* Item = Items(CurIndex);
  NewIndex = std::clamp(NewIndex, 0, Count() - 1);
  if (NewIndex == CurIndex) return;
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, Item);
  // Just the span between both positions has shifted: a move from 4 to 1 renumbers 1 to 4.
  Renumber(std::min(CurIndex, NewIndex), std::max(CurIndex, NewIndex) + 1);
  if (Watcher) Watcher->ItemMoved(this, CurIndex, NewIndex);
  ItemMoved(CurIndex, NewIndex);
  Changed();
}

void TCollection::Renumber(int From, int To) {
  for (int I = From; I < To; ++I) FItems[static_cast<size_t>(I)]->FIndex = I;
}

void TCollection::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TCollection*>(Source);
  if (!Other) return TPersistent::Assign(Source);
  if (Other == this) return;  // clearing first would empty the source too
  Clear();
  for (TCollectionItem* Item : Other->FItems) Add()->Assign(Item);
}

void TCollection::Changed() { OnChange(this); }
