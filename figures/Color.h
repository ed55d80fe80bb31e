#pragma once

#include <cstdint>
#include <string>

namespace Tessarin {

/// A colour laid out 0x00BBGGRR: red in the low byte, blue in the third.
using Color = std::uint32_t;

inline constexpr Color clBlack = 0x000000;
inline constexpr Color clGreen = 0x008000;
inline constexpr Color clMaroon = 0x000080;
/// The window face: background of the window and of the paint box, never a pen colour.
inline constexpr Color clBtnFace = 0xF0F0F0;

constexpr Color RGBColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return Color(red) | Color(green) << 8 | Color(blue) << 16;
}

constexpr std::uint8_t RedOf(Color color)
{
    return color & 0xFF;
}
constexpr std::uint8_t GreenOf(Color color)
{
    return (color >> 8) & 0xFF;
}
constexpr std::uint8_t BlueOf(Color color)
{
    return (color >> 16) & 0xFF;
}

/// "#rrggbb" in lower case, red first, as traces and SVG documents write colours.
std::string HexText(Color color);

} // namespace Tessarin
