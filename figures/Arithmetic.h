#pragma once

#include "figures/Real.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace Tessarin {

/// Rounds to the nearest whole number, halves to the even neighbour, into 64 bits.
/// A result outside the 64-bit range (or NaN) gives INT64_MIN, as the x87 FPU stores it.
inline std::int64_t Round(Real value)
{
    return RoundToInt64(value);
}

/// Round, keeping the low 32 bits: the value wraps modulo 2^32.
inline std::int32_t Round32(Real value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Round(value)));
}

/// Two's-complement addition and subtraction modulo 2^32, without signed overflow.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

struct SinCos {
    Real sin;
    Real cos;
};

/// Sine and cosine of a whole number of degrees, with the angle turned into radians as
/// degrees * (pi / 180) in extended precision, each rounded to the nearest extended real
/// (DegreeSinCosExtended). The angle is never reduced modulo 360 first, since that would
/// change the rounded radians. Results are cached by angle.
SinCos DegreeSinCos(std::int32_t degrees);

} // namespace Tessarin
