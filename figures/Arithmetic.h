#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace Tessarin {

// The figures' arithmetic is x87 extended precision: rounding, sines and cosines give other
// pixels with a shorter long double.
static_assert(std::numeric_limits<long double>::digits == 64, "long double needs a 64-bit mantissa");

/// Rounds to the nearest whole number, halves to the even neighbour, into 64 bits.
/// A result outside the 64-bit range (or NaN) gives INT64_MIN, as the x87 FPU stores it.
inline std::int64_t Round(long double value)
{
    // The default rounding mode is to nearest, ties to even; on x86 this is one fistp,
    // whose "integer indefinite" is INT64_MIN for anything out of range.
    return std::llrintl(value);
}

/// Round, keeping the low 32 bits: the value wraps modulo 2^32.
inline std::int32_t Round32(long double value)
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
    long double sin;
    long double cos;
};

/// Sine and cosine of a whole number of degrees, with the angle turned into radians as
/// degrees * (pi / 180) in extended precision. The angle is never reduced modulo 360
/// first, since that would change the rounded radians. Results are cached by angle and
/// always come from the same computation, so they are bit-identical on every call.
SinCos DegreeSinCos(std::int32_t degrees);

} // namespace Tessarin
