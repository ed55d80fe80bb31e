#pragma once

#include "figures/Extended.h"
#include "figures/Int128.h"

#include <cstdint>

namespace Tessarin {

/// pi / 180 in extended precision: pi rounded to 64 bits, divided by 180 and rounded again.
inline constexpr Extended DegreeInRadians = Extended::FromFields(false, 16383 + 1, 0xC90FDAA22168C235) / Extended(180);

/// A whole number of degrees in radians, degrees * (pi / 180), rounded once in extended
/// precision. The angle is never reduced modulo 360 first: that would change the rounding.
constexpr Extended DegreesToRadians(std::int32_t degrees)
{
    return Extended(degrees) * DegreeInRadians;
}

struct ExtendedSinCos {
    Extended sin;
    Extended cos;
};

/// The sine and cosine of DegreesToRadians(degrees), each the extended real nearest the exact
/// value (halves to even): the same bits on every machine and with every C library.
ExtendedSinCos DegreeSinCosExtended(std::int32_t degrees);

/// The steps of that evaluation, for checking it.
namespace sine {

/// The rounded results of one evaluation, and whether both are proven to be the nearest:
/// the approximation's error bound leaves no doubt about the rounding.
struct Evaluation {
    Extended sin;
    Extended cos;
    bool certain;
};

/// Fixed-point evaluation with 2 (fast) or 4 (for the rare close cases) 64-bit limbs, for
/// radians of magnitude below 2^26 (the whole 32-bit range of degrees).
Evaluation Evaluate(Extended radians, int limbs);

/// What the fast evaluation proves: |sin| and |cos| each lie in [low, high] * 2^exponent.
struct Enclosure {
    bool negative;
    int exponent;
    UInt128 low;
    UInt128 high;
};
struct Enclosures {
    Enclosure sin;
    Enclosure cos;
};
Enclosures Enclose(Extended radians);

} // namespace sine

} // namespace Tessarin
