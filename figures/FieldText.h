#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tessarin {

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
