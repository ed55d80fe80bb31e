#pragma once

#include "figures/Extended.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Tessarin {

// The figures compute in 80-bit extended reals with 64-bit precision: shorter reals round,
// and so draw, differently. On x86-64 the FPU's own long double is that format and the
// fastest; everywhere else, or with TESSARIN_SOFTWARE_EXTENDED, the software type computes
// the same bits.
#if defined(__x86_64__) && !defined(TESSARIN_SOFTWARE_EXTENDED)
using Real = long double;
static_assert(std::numeric_limits<long double>::digits == 64, "long double needs a 64-bit mantissa");
#else
using Real = Extended;
#endif

/// 0.2 in extended precision, the nearest extended real to it (as the literal 0.2L is on x86).
inline constexpr Real OneFifth = Real(1) / 5;

/// The raw fields of a real: mantissa with its leading bit, biased exponent, sign.
struct RealFields {
    std::uint64_t mantissa;
    int exponentField;
    bool negative;
};

#if defined(__x86_64__) && !defined(TESSARIN_SOFTWARE_EXTENDED)
inline Extended ToExtended(Real value)
{
    return Extended::FromLongDouble(value);
}
inline Real FromExtended(Extended value)
{
    return value.ToLongDouble();
}
#else
constexpr Extended ToExtended(Real value)
{
    return value;
}
constexpr Real FromExtended(Extended value)
{
    return value;
}
#endif

inline RealFields FieldsOf(Real value)
{
    const Extended e = ToExtended(value);
    return {e.Mantissa(), e.ExponentField(), e.Negative()};
}

inline std::int64_t RoundToInt64(long double value)
{
    // The default rounding mode is to nearest, ties to even; on x86 this is one fistp,
    // whose "integer indefinite" is INT64_MIN for anything out of range.
    return std::llrintl(value);
}
constexpr std::int64_t RoundToInt64(Extended value)
{
    return value.Round();
}

inline long double Sqrt(long double value)
{
    return std::sqrt(value);
}
constexpr Extended Sqrt(Extended value)
{
    return value.Sqrt();
}

inline long double Abs(long double value)
{
    return std::fabs(value);
}
constexpr Extended Abs(Extended value)
{
    return value.Abs();
}

inline bool IsFinite(long double value)
{
    return std::isfinite(value);
}
constexpr bool IsFinite(Extended value)
{
    return value.IsFinite();
}

} // namespace Tessarin
