#pragma once

#include "figures/Real.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace Tessarin {

/// Rounds to the nearest whole number, halves to the even neighbour, into 64 bits.
/// A result outside the 64-bit range (or NaN) gives INT64_MIN, as the x87 FPU stores it.
inline std::int64_t Round(Real value) { return RoundToInt64(value); }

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

/// Parses an optional sign followed by decimal digits (nothing else) as a 32-bit integer.
/// Anything else, an empty text, or a value outside the 32-bit range gives nothing.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

/// A whole-number field's bounds and how its text is read. Text that is no number counts
/// as the lower bound; a number is brought into Min .. Max. Equal bounds mean the field has
/// none and takes any 32-bit integer.
struct FieldBounds {
    std::int32_t Min = 0;
    std::int32_t Max = 0;

    constexpr bool Bounded() const { return Min != Max; }
    /// `value` brought into the bounds, if the field has any.
    constexpr std::int32_t Clamp(std::int32_t value) const
    {
        if (!Bounded())
            return value;
        return value < Min ? Min : value > Max ? Max : value;
    }
    /// The text's number as it stands, not yet clamped; Min if the text is no number.
    std::int32_t Read(std::string_view text) const { return ParseWholeNumber(text).value_or(Min); }
    /// The value a run takes from the text.
    std::int32_t ValueOf(std::string_view text) const { return Clamp(Read(text)); }
};

/// The level field: a run takes 1 to 20 from whatever it holds.
inline constexpr FieldBounds LevelBounds{1, 20};

/// The level a run takes from the level field's text.
inline std::uint16_t LevelFromText(std::string_view text)
{
    return static_cast<std::uint16_t>(LevelBounds.ValueOf(text));
}

/// A length or angle field's value: any 32-bit integer; not a number gives 0.
inline std::int32_t FieldValueFromText(std::string_view text)
{
    return FieldBounds{}.ValueOf(text);
}

} // namespace Tessarin
