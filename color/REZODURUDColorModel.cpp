#include "color/REZODURUDColorModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The .5-boundary results of the custom page (0.6/0.75 giving 76, hue 0.15
// giving 230) hold only with a 64-bit significand; a 53-bit long double would
// silently change them.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the color model needs the x87 extended format");

namespace {

// Trunc toward zero into 32 bits. Fractions far outside [0, 1] are not the
// model's concern, but they must not reach an undefined conversion: NaN gives
// 0 and the rest saturates.
Integer TruncToInteger(Extended X) {
  if (std::isnan(X)) return 0;
  if (X >= static_cast<Extended>(std::numeric_limits<Integer>::max()))
    return std::numeric_limits<Integer>::max();
  if (X <= static_cast<Extended>(std::numeric_limits<Integer>::min()))
    return std::numeric_limits<Integer>::min();
  return static_cast<Integer>(X);
}

// x - Floor(x). Floor's integer is exact in extended precision, so taking
// floorl's value directly is the same subtraction for every 32-bit floor and
// stays defined beyond it.
Extended FractionalPart(Extended X) {
  const Extended F = std::floor(X);
  return X - F;
}

// Trunc((x * 255) + 0.5): the product, then the sum, then the cut.
Integer Channel(Extended X) {
  const Extended Scaled = X * 255.0L;
  const Extended Shifted = Scaled + 0.5L;
  return TruncToInteger(Shifted);
}

Integer Pack(Integer R, Integer G, Integer B) {
  // Unsigned, so that channels outside 0..255 (from fractions outside
  // [0, 1]) wrap instead of overflowing.
  const uint32_t V =
      static_cast<uint32_t>(R) + (static_cast<uint32_t>(G) << 8) + (static_cast<uint32_t>(B) << 16);
  return static_cast<Integer>(V);
}

// Channel() for the plane, where x * 255 + 0.5 lies in [0, 2^52): the same
// product and sum, then the cut without switching the x87 unit to
// truncation, which costs more than the rest of a pixel. Adding and
// subtracting 2^63 rounds the sum to an integer (the significand has no
// room for a fraction at that magnitude); that integer is exact in a double,
// whose conversion is a plain instruction, and is one above the truncation
// exactly when it lies above the sum.
Integer PlaneChannel(Extended X) {
  const Extended Scaled = X * 255.0L;
  const Extended Shifted = Scaled + 0.5L;
  constexpr Extended Magic = 0x1p63L;
  const Extended Sum = Shifted + Magic;
  const Extended Rounded = Sum - Magic;
  const auto Whole = static_cast<int64_t>(static_cast<double>(Rounded));
  return static_cast<Integer>(Whole - (Rounded > Shifted ? 1 : 0));
}

}  // namespace

void HSBPlane(Extended Bright, Integer* Colors, std::ptrdiff_t RowStride) {
  // What depends on the hue step alone, once per column: the sector and the
  // position within it.
  struct TColumn {
    Integer Sector;
    Extended Position, Rest;
  };
  TColumn Columns[HueCount];
  for (Integer X = 0; X < HueCount; ++X) {
    const Extended Hue = static_cast<Extended>(X) / static_cast<Extended>(HueCount);
    const Extended H = FractionalPart(Hue) * 6.0L;
    const Extended Position = FractionalPart(H);
    Columns[X] = {(H >= 0.0L && H < 7.0L) ? static_cast<Integer>(H) : -1, Position,
                  1.0L - Position};
  }
  const Integer Full = PlaneChannel(Bright);
  for (Integer N = SatCount - 1; N >= 0; --N) {
    Integer* Row = Colors + static_cast<std::ptrdiff_t>(SatCount - 1 - N) * RowStride;
    const Extended Sat = static_cast<Extended>(N) / static_cast<Extended>(SatCount);
    if (Sat == 0.0L) {
      for (Integer X = 0; X < HueCount; ++X) Row[X] = Pack(Full, Full, Full);
      continue;
    }
    const Integer Low = PlaneChannel((1.0L - Sat) * Bright);
    for (Integer X = 0; X < HueCount; ++X) {
      const TColumn& C = Columns[X];
      // Only one of the falling and rising fractions shows in a sector.
      switch (C.Sector) {
        case 0:
          Row[X] = Pack(Full, PlaneChannel((1.0L - C.Rest * Sat) * Bright), Low);
          break;
        case 1:
          Row[X] = Pack(PlaneChannel((1.0L - Sat * C.Position) * Bright), Full, Low);
          break;
        case 2:
          Row[X] = Pack(Low, Full, PlaneChannel((1.0L - C.Rest * Sat) * Bright));
          break;
        case 3:
          Row[X] = Pack(Low, PlaneChannel((1.0L - Sat * C.Position) * Bright), Full);
          break;
        case 4:
          Row[X] = Pack(PlaneChannel((1.0L - C.Rest * Sat) * Bright), Low, Full);
          break;
        case 5:
          Row[X] = Pack(Full, Low, PlaneChannel((1.0L - Sat * C.Position) * Bright));
          break;
        default:
          Row[X] = 0;
      }
    }
  }
}

Integer HSBtoRGB(Extended Hue, Extended Sat, Extended Bright) {
  if (Sat == 0.0L) {
    const Integer Grey = Channel(Bright);
    return Pack(Grey, Grey, Grey);
  }
  const Extended H = FractionalPart(Hue) * 6.0L;
  const Extended Position = FractionalPart(H);
  const Extended Low = (1.0L - Sat) * Bright;
  const Extended SatTimesPosition = Sat * Position;
  const Extended Falling = (1.0L - SatTimesPosition) * Bright;
  const Extended RestTimesSat = (1.0L - Position) * Sat;
  const Extended Rising = (1.0L - RestTimesSat) * Bright;
  // A sector outside 0..5 (the rounded fractional part reached 1, or the hue
  // was not finite) is black.
  const Integer Sector = (H >= 0.0L && H < 7.0L) ? static_cast<Integer>(H) : -1;
  switch (Sector) {
    case 0:
      return Pack(Channel(Bright), Channel(Rising), Channel(Low));
    case 1:
      return Pack(Channel(Falling), Channel(Bright), Channel(Low));
    case 2:
      return Pack(Channel(Low), Channel(Bright), Channel(Rising));
    case 3:
      return Pack(Channel(Low), Channel(Falling), Channel(Bright));
    case 4:
      return Pack(Channel(Rising), Channel(Low), Channel(Bright));
    case 5:
      return Pack(Channel(Bright), Channel(Low), Channel(Falling));
    default:
      return 0;
  }
}

void RGBToHSB(Integer R, Integer G, Integer B, Extended& Hue, Extended& Sat, Extended& Bright) {
  // Differences in 64 bits: the same integers for channels, and no overflow
  // for any other input.
  const int64_t Max = std::max(std::max(R, G), B);
  const int64_t Min = std::min(std::min(R, G), B);
  const Extended V = static_cast<Extended>(Max) / 255.0L;
  const Extended S =
      Max == 0 ? 0.0L : static_cast<Extended>(Max - Min) / static_cast<Extended>(Max);
  Extended H = 0.0L;
  if (S != 0.0L) {
    const Extended D = static_cast<Extended>(Max - Min);
    const Extended RedDistance = static_cast<Extended>(Max - R) / D;
    const Extended GreenDistance = static_cast<Extended>(Max - G) / D;
    const Extended BlueDistance = static_cast<Extended>(Max - B) / D;
    if (R == Max) {
      H = BlueDistance - GreenDistance;
    } else if (G == Max) {
      const Extended Shifted = RedDistance + 2.0L;
      H = Shifted - BlueDistance;
    } else {
      const Extended Shifted = GreenDistance + 4.0L;
      H = Shifted - RedDistance;
    }
    H = H / 6.0L;
    if (H < 0.0L) H = H + 1.0L;
  }
  // Stored last and in the order hue, saturation, brightness: a caller that
  // passes one variable for two results gets the later one.
  Hue = H;
  Sat = S;
  Bright = V;
}

Integer FractionToStep(Extended Value, Integer Count) {
  const Extended Scaled = static_cast<Extended>(Count) * Value;
  // nearbyint rounds in the current mode, which the platform leaves at
  // nearest-even.
  return TruncToInteger(std::nearbyint(Scaled));
}
