// The numeric core of the color dialog's custom page: hue/saturation/
// brightness <-> red/green/blue, and the mapping between HSB steps and the
// pixels of the hue/saturation plane. Depends on nothing but the standard
// library, so it builds and is tested without any user interface.
//
// Every real operation is done in extended precision (64-bit significand),
// rounded once per operation, in the order the sources show. Neighbouring
// values on a .5 boundary decide differently at 53 bits, so the order and the
// precision are part of the contract, not an implementation detail.
#pragma once

#include <cstddef>
#include <cstdint>

// The run-time library's names for the two number types; redeclaring an alias
// to the same type is allowed, so this header needs nothing from it.
using Extended = long double;  // an HSB fraction, nominally in [0, 1]
using Integer = int32_t;       // an HSB step, a channel, a color value

// Scale constants: HSB steps run 0..count-1 when typed (a conversion from
// red, green and blue can reach the count itself), channels 0..255.
constexpr Integer HueCount = 200;
constexpr Integer SatCount = 200;
constexpr Integer BrightCount = 200;
constexpr Integer RedCount = 256;
constexpr Integer GreenCount = 256;
constexpr Integer BlueCount = 256;

// Color value in the platform's layout $00BBGGRR. A hue of any value wraps
// through its fractional part; a saturation of exactly 0 gives grey. Inputs
// are not checked; fractions in [0, 1] give channels in 0..255.
Integer HSBtoRGB(Extended Hue, Extended Sat, Extended Bright);

// The hue/saturation plane at brightness Bright: HueCount x SatCount color
// values, row by row from the top (saturation step SatCount - 1) and left to
// right within a row (hue step 0 first). Each value is bit for bit
// HSBtoRGB(x / HueCount, n / SatCount, Bright) for its hue step x and
// saturation step n, for any Bright in [0, 1]: the plane does the same
// operations in the same order, only fewer times. Each row starts RowStride
// values after the one above it, so the plane may land inside a larger image.
constexpr Integer PlanePixelCount = HueCount * SatCount;
void HSBPlane(Extended Bright, Integer* Colors, std::ptrdiff_t RowStride = HueCount);

// Channels in, fractions out. Never divides by zero; when two or three
// channels share the maximum, the first of red, green, blue decides the hue.
void RGBToHSB(Integer R, Integer G, Integer B, Extended& Hue, Extended& Sat, Extended& Bright);

// Count x Fraction in extended precision, rounded to the nearest integer with
// ties to even: the step a fraction from RGBToHSB turns into. A fraction of 1
// gives the count itself.
Integer FractionToStep(Extended Value, Integer Count);

// The plane draws hue steps left to right and saturation steps bottom to top
// inside a one-pixel frame. Plain integer arithmetic; each pair is inverse.
constexpr Integer HueToX(Integer Hue) { return Hue + 1; }
constexpr Integer XToHue(Integer X) { return X - 1; }
constexpr Integer SatToY(Integer Sat) { return SatCount - Sat; }
constexpr Integer YToSat(Integer Y) { return (SatCount - 1) - (Y - 1); }
