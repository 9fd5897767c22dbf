#include "ide/document/ComponentTable.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

namespace {

// Addresses to key by, never followed: one byte apart and a page apart, so
// that neighbours crowd the same slots.
const TComponent* Address(size_t I) {
  static char Space[1 << 22];
  return reinterpret_cast<const TComponent*>(&Space[I % 2 ? I * 4096 : I]);
}

// Every record the reference holds is found with its value, and nothing else.
void ExpectSame(const TComponentTable<int>& Table, const std::unordered_map<size_t, int>& Ref,
                size_t Keys) {
  ASSERT_EQ(Table.Size(), Ref.size());
  for (size_t K = 0; K < Keys; ++K) {
    const int* Found = Table.Find(Address(K));
    const auto It = Ref.find(K);
    ASSERT_EQ(Found != nullptr, It != Ref.end()) << "key " << K;
    if (Found) {
      EXPECT_EQ(*Found, It->second) << "key " << K;
    }
  }
}

// Additions and erasures in a random order, against a map: erasing moves
// records in the array and slots back along the probe, which must leave
// every other record found.
TEST(ComponentTable, KeepsEveryRecordThroughAdditionsAndErasures) {
  for (const size_t Keys : {3u, 40u, 700u}) {
    TComponentTable<int> Table;
    std::unordered_map<size_t, int> Ref;
    std::mt19937 Random(static_cast<unsigned>(Keys));
    for (int Step = 0; Step < 6000; ++Step) {
      const size_t K = Random() % Keys;
      if (Random() % 3 == 0) {
        EXPECT_EQ(Table.Erase(Address(K)), Ref.erase(K) == 1);
      } else {
        Table[Address(K)] = Step;
        Ref[K] = Step;
      }
      if (Step % 500 == 0) ExpectSame(Table, Ref, Keys);
    }
    ExpectSame(Table, Ref, Keys);
    for (size_t K = 0; K < Keys; ++K) Table.Erase(Address(K));
    EXPECT_TRUE(Table.Empty());
    EXPECT_EQ(Table.Find(Address(0)), nullptr);
  }
}

}  // namespace
