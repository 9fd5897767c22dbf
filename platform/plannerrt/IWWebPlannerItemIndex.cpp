/*
 * Keeps planner items sorted by resource, start and end, so that drawing can look up an area
 * instead of walking the collection. FKeys and FLengths change together: a key exists only while
 * its list has items, and each key counts once under its length, which lets Find trust both.
 * Removal looks an item up by its present values and collection index, so it has to run before
 * either changes; TKeyChange and Leaving are there for that.
 */
#include "plannerrt/IWWebPlannerItemIndex.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "plannerrt/IWWebPlanner.h"

namespace {

constexpr Integer Least = std::numeric_limits<Integer>::min();

bool Earlier(const TPlannerItem* A, const TPlannerItem* B) { return A->Index() < B->Index(); }

}  // namespace

TPlannerItemIndex::TPlannerItemIndex(const TPlannerItems& Items) {
  for (int I = 0; I < Items.Count(); ++I) Insert(Items.Items(I));
}

bool TPlannerItemIndex::KeyOf(const TPlannerItem& Item, TPlannerItemKey& Key) {
  Key = {Item.GetResource(), Item.StartMinutes(), Item.EndMinutes()};
  // An unreadable time is -1 and fails here. The number of positions is not looked at, so a
  // resource beyond the columns shown is still indexed.
  return Key.Resource >= 0 && Key.Start >= 0 && Key.End > Key.Start;
}

void TPlannerItemIndex::Find(Integer First, Integer Last, Integer EndFrom, Integer StartBefore,
                             std::vector<TFound>& Found) const {
  auto It = FKeys.lower_bound({First, Least, Least});
  while (It != FKeys.end() && It->first.Resource <= Last) {
    const Integer Resource = It->first.Resource;
    // A key starting before EndFrom less the resource's longest ends too early.
    const Integer Longest = FLengths.at(Resource).rbegin()->first;
    // With EndFrom 600 and a longest key of 120 minutes, the search starts at 480, as a key
    // starting at 479 ends by 599. Taking the maximum first keeps the subtraction from overflowing
    // when EndFrom is very small.
    It = FKeys.lower_bound({Resource, std::max(Least + Longest, EndFrom) - Longest, Least});
    for (; It != FKeys.end() && It->first.Resource == Resource && It->first.Start < StartBefore;
         ++It)
      if (It->first.End >= EndFrom) Found.push_back({It->first, It->second.back()});
    // Resource + 1 would overflow here. Otherwise the next search jumps straight to the next
    // resource that has keys.
    if (Resource == std::numeric_limits<Integer>::max()) break;
    It = FKeys.lower_bound({Resource + 1, Least, Least});
  }
}

std::vector<std::pair<TPlannerItemKey, std::vector<int>>> TPlannerItemIndex::Entries() const {
  std::vector<std::pair<TPlannerItemKey, std::vector<int>>> Result;
  for (const auto& [Key, List] : FKeys) {
    std::vector<int> Indices;
    for (const TPlannerItem* Item : List) Indices.push_back(Item->Index());
    Result.emplace_back(Key, std::move(Indices));
  }
  return Result;
}

// The index of the collection Item is in, when that collection has made one.
TPlannerItemIndex* TPlannerItemIndex::Of(const TPlannerItem* Item) {
  TCollection* Collection = Item->Collection();
  if (!Collection || !Collection->Is<TPlannerItems>()) return nullptr;
  return static_cast<TPlannerItems*>(Collection)->MadeItemIndex();
}

TPlannerItemIndex::TKeyChange::TKeyChange(const TPlannerItem* Item)
    : FItem(Item), FIndex(Of(Item)) {
  // The old key can only be worked out while the item still has its old values, so this object
  // must be made before the change and destroyed after it.
  if (FIndex) FIndex->Remove(FItem);
}

TPlannerItemIndex::TKeyChange::~TKeyChange() {
  if (FIndex) FIndex->Insert(FItem);
}

void TPlannerItemIndex::Leaving(const TPlannerItem* Item) {
  if (TPlannerItemIndex* Index = Of(Item)) Index->Remove(Item);
}

void TPlannerItemIndex::Moved(const TPlannerItem* Item) {
  TPlannerItemKey Key;
  if (!KeyOf(*Item, Key)) return;
  const auto Found = FKeys.find(Key);
  if (Found == FKeys.end()) return;
  TList& List = Found->second;
  // The item's index is already the new one, so the list may be out of order at this item and a
  // binary search could miss it.
  const auto At = std::find(List.begin(), List.end(), Item);
  if (At == List.end()) return;
  List.erase(At);
  Place(Item, List);
}

void TPlannerItemIndex::Insert(const TPlannerItem* Item) {
  TPlannerItemKey Key;
  if (!KeyOf(*Item, Key)) return;
  const auto [At, New] = FKeys.try_emplace(Key);
  // Lengths count keys, not items: two items both at 540 to 600 on one resource add 1 to length
  // 60, not 2.
  if (New) ++FLengths[Key.Resource][Key.End - Key.Start];
  Place(Item, At->second);
}

// Items mostly come at the end, after every other.
void TPlannerItemIndex::Place(const TPlannerItem* Item, TList& List) {
  if (List.empty() || Earlier(List.back(), Item))
    List.push_back(Item);
  else
    List.insert(std::upper_bound(List.begin(), List.end(), Item, Earlier), Item);
}

void TPlannerItemIndex::Remove(const TPlannerItem* Item) {
  TPlannerItemKey Key;
  if (!KeyOf(*Item, Key)) return;
  const auto At = FKeys.find(Key);
  if (At == FKeys.end()) return;
  TList& List = At->second;
  // The binary search relies on Index(), so the item must still be in its collection.
  const auto Where = List.back() == Item
                         ? List.end() - 1
                         : std::lower_bound(List.begin(), List.end(), Item, Earlier);
  if (Where == List.end() || *Where != Item) return;
  List.erase(Where);
  if (!List.empty()) return;
  auto& Lengths = FLengths.at(Key.Resource);
  const auto Length = Lengths.find(Key.End - Key.Start);
  // Lengths with no keys left must go, or Find would take a stale longest length and start its
  // search too early.
  if (--Length->second == 0) Lengths.erase(Length);
  if (Lengths.empty()) FLengths.erase(Key.Resource);
  FKeys.erase(At);
}

// The collection's side: it holds the index and tells it what the items
// alone cannot.

TPlannerItems::~TPlannerItems() = default;

const TPlannerItemIndex& TPlannerItems::ItemIndex() const {
  if (!FItemIndex) FItemIndex = std::make_unique<TPlannerItemIndex>(*this);
  return *FItemIndex;
}

// The item already stands at To when this is called; its key is unchanged, so only its place
// within the key's list is renewed.
void TPlannerItems::ItemMoved(int, int To) {
  if (FItemIndex) FItemIndex->Moved(Items(To));
}

// Once the index is gone, Of gives null, and Leaving and TKeyChange do nothing for the items that
// follow.
void TPlannerItems::ItemsClearing() { FItemIndex.reset(); }
