// TSet<E>: the platform's small sets over an enumeration. Bit n stands for the
// member with ordinal n, so [paValueList, paSortList] has the value 33.
#pragma once

#include <cstdint>
#include <initializer_list>

template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Members) {
    for (E M : Members) Bits_ |= Bit(M);
  }
  static constexpr TSet FromBits(uint64_t Bits) {
    TSet S;
    S.Bits_ = Bits;
    return S;
  }

  constexpr uint64_t Bits() const { return Bits_; }
  constexpr bool Contains(E M) const { return (Bits_ & Bit(M)) != 0; }
  constexpr bool Empty() const { return Bits_ == 0; }
  constexpr TSet& Include(E M) {
    Bits_ |= Bit(M);
    return *this;
  }
  constexpr TSet& Exclude(E M) {
    Bits_ &= ~Bit(M);
    return *this;
  }
  constexpr TSet operator+(TSet O) const { return FromBits(Bits_ | O.Bits_); }
  constexpr TSet operator-(TSet O) const { return FromBits(Bits_ & ~O.Bits_); }
  constexpr TSet operator*(TSet O) const { return FromBits(Bits_ & O.Bits_); }
  constexpr bool operator==(const TSet&) const = default;

 private:
  static constexpr uint64_t Bit(E M) { return uint64_t{1} << static_cast<unsigned>(M); }
  uint64_t Bits_ = 0;
};
