// Records kept per component, found by the component's address: the records
// stand in one array, and an open-addressing index of 32-bit positions into
// it finds them, so a form of many components costs a record and a few
// bytes each rather than a node of a hash map. The address is compared,
// never followed: a record may outlive its component until it is erased.
//
// Adding or erasing a record may move others: a pointer or reference to a
// record holds until the table next changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class TComponent;

template <class T>
class TComponentTable {
 public:
  struct TEntry {
    const TComponent* Key;
    T Value;
  };

  size_t Size() const { return FEntries.size(); }
  bool Empty() const { return FEntries.empty(); }
  bool Contains(const TComponent* C) const { return Find(C) != nullptr; }

  T* Find(const TComponent* C) {
    const uint32_t At = FSlots.empty() ? Free : FSlots[SlotOf(C)];
    return At == Free ? nullptr : &FEntries[At].Value;
  }
  const T* Find(const TComponent* C) const { return const_cast<TComponentTable*>(this)->Find(C); }

  // C's record, made (value-initialised) when C had none.
  T& operator[](const TComponent* C) {
    if (T* Found = Find(C)) return *Found;
    if ((FEntries.size() + 1) * 5 > FSlots.size() * 4) Grow(FEntries.size() + 1);
    FSlots[SlotOf(C)] = static_cast<uint32_t>(FEntries.size());
    return FEntries.emplace_back(TEntry{C, T{}}).Value;
  }

  // Drops C's record; the last record takes its place in the array.
  bool Erase(const TComponent* C) {
    if (FSlots.empty()) return false;
    size_t Slot = SlotOf(C);
    const uint32_t At = FSlots[Slot];
    if (At == Free) return false;
    const uint32_t Last = static_cast<uint32_t>(FEntries.size() - 1);
    if (At != Last) {
      FSlots[SlotOf(FEntries[Last].Key)] = At;
      FEntries[At] = std::move(FEntries[Last]);
    }
    FEntries.pop_back();
    // Those probed past the emptied slot move back into it, so that every
    // record stays reachable from where its address hashes to.
    const size_t Mask = FSlots.size() - 1;
    for (size_t Next = (Slot + 1) & Mask; FSlots[Next] != Free; Next = (Next + 1) & Mask) {
      const size_t Home = Hash(FEntries[FSlots[Next]].Key) & Mask;
      // Next may move to Slot unless its home lies cyclically in (Slot, Next].
      if (((Next - Home) & Mask) >= ((Next - Slot) & Mask)) {
        FSlots[Slot] = FSlots[Next];
        Slot = Next;
      }
    }
    FSlots[Slot] = Free;
    return true;
  }

  void Clear() {
    FEntries.clear();
    FSlots.clear();
  }
  void Reserve(size_t Count) {
    FEntries.reserve(Count);
    if (Count * 5 > FSlots.size() * 4) Grow(Count);
  }
  // Gives back the room kept for records to come.
  void ShrinkToFit() { FEntries.shrink_to_fit(); }

  // The records, in no particular order; their keys stay as they are.
  typename std::vector<TEntry>::iterator begin() { return FEntries.begin(); }
  typename std::vector<TEntry>::iterator end() { return FEntries.end(); }
  typename std::vector<TEntry>::const_iterator begin() const { return FEntries.begin(); }
  typename std::vector<TEntry>::const_iterator end() const { return FEntries.end(); }

 private:
  static constexpr uint32_t Free = UINT32_MAX;

  static size_t Hash(const TComponent* C) {
    // Fibonacci hashing of the address: its low bits, alike for objects of
    // one size, spread over the high ones.
    const uint64_t A = reinterpret_cast<uintptr_t>(C);
    return static_cast<size_t>((A ^ (A >> 29)) * 0x9E3779B97F4A7C15ull >> 16);
  }
  // The slot holding C, or the free one where C would go.
  size_t SlotOf(const TComponent* C) const {
    const size_t Mask = FSlots.size() - 1;
    size_t S = Hash(C) & Mask;
    while (FSlots[S] != Free && FEntries[FSlots[S]].Key != C) S = (S + 1) & Mask;
    return S;
  }
  // Room for Count records, the slots at most four fifths full.
  void Grow(size_t Count) {
    size_t Size = 16;
    while (Count * 5 > Size * 4) Size *= 2;
    FSlots.assign(Size, Free);
    for (size_t I = 0; I < FEntries.size(); ++I)
      FSlots[SlotOf(FEntries[I].Key)] = static_cast<uint32_t>(I);
  }

  std::vector<TEntry> FEntries;
  std::vector<uint32_t> FSlots;
};
