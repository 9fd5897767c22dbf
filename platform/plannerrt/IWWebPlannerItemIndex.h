// A collection's planner items by what places them: their resource and
// their start and end minutes, the item's own values whatever the planner
// shows. Each key holds its items in collection order, so the last of them,
// which is drawn over the others of its rectangle, is at hand, and drawing
// finds the keys of the area it draws without reading the other items.
//
// The collection makes its index when first drawn and keeps it while its
// items come, go, move or change their times or resource; it drops it when
// every item goes at once, to make it again when next drawn. Items that can
// never be drawn (a time that does not read, an end not after the start, a
// negative resource) are left out.
#pragma once

#include <compare>
#include <map>
#include <utility>
#include <vector>

#include "plannerrt/PlannerRtApi.h"
#include "rtl/System.h"

class TPlannerItem;
class TPlannerItems;

struct TPlannerItemKey {
  Integer Resource = 0;
  Integer Start = 0;
  Integer End = 0;
  auto operator<=>(const TPlannerItemKey&) const = default;
};

class PD_PLANNERRT_API TPlannerItemIndex {
 public:
  // Indexes the items as they stand.
  explicit TPlannerItemIndex(const TPlannerItems& Items);

  // The key Item is indexed by; false when it is left out.
  static bool KeyOf(const TPlannerItem& Item, TPlannerItemKey& Key);

  struct TFound {
    TPlannerItemKey Key;
    const TPlannerItem* Top;  // the key's last item in collection order
  };
  // The keys of resources First..Last that end at EndFrom or later and
  // start before StartBefore, in key order.
  void Find(Integer First, Integer Last, Integer EndFrom, Integer StartBefore,
            std::vector<TFound>& Found) const;

  // Each key with the collection indices of its items: what two indexes of
  // the same items agree on.
  std::vector<std::pair<TPlannerItemKey, std::vector<int>>> Entries() const;

  // Keeps an item's place while its key changes: takes it out for the
  // length of the change and puts it back by its new key after.
  class TKeyChange {
   public:
    explicit TKeyChange(const TPlannerItem* Item);
    ~TKeyChange();
    TKeyChange(const TKeyChange&) = delete;
    TKeyChange& operator=(const TKeyChange&) = delete;

   private:
    const TPlannerItem* FItem;
    TPlannerItemIndex* FIndex;
  };
  // Item, still in its collection, is going.
  static void Leaving(const TPlannerItem* Item);
  // Item has moved in its collection; its key's other items kept their order.
  void Moved(const TPlannerItem* Item);

 private:
  using TList = std::vector<const TPlannerItem*>;
  static TPlannerItemIndex* Of(const TPlannerItem* Item);
  void Insert(const TPlannerItem* Item);
  void Remove(const TPlannerItem* Item);
  void Place(const TPlannerItem* Item, TList& List);

  std::map<TPlannerItemKey, TList> FKeys;
  // For each resource, how many of its keys have each length (End - Start):
  // the longest tells how early a key that reaches a time may start.
  std::map<Integer, std::map<Integer, int>> FLengths;
};
