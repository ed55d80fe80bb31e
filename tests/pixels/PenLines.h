#pragma once
// Test pictures for surfaces: many lines of every kind around a box, and drawing them.

#include "figures/Color.h"
#include "pixels/RasterSurface.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace Tessarin {

/// One line of a test picture, with its pen.
struct PenLine {
    int width;
    Color color;
    std::int32_t x1, y1, x2, y2;
};

/// Lines of every kind around the box [left, left + size) x [top, top + size): thin and up to
/// nine pixels wide, short ones inside and near it, long ones across it, and ones whose ends
/// lie anywhere in 32 bits.
inline std::vector<PenLine> LinesAround(std::int64_t left, std::int64_t top, std::int64_t size, unsigned seed)
{
    std::mt19937 random(seed);
    const auto within = [&](std::int64_t from, std::int64_t to) {
        return std::uniform_int_distribution<std::int64_t>(from, to)(random);
    };
    const auto clamp32 = [](std::int64_t value) {
        return std::int32_t(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    };
    const int widths[] = {1, 1, 1, 2, 3, 4, 5, 7, 9};
    std::vector<PenLine> lines;
    for (int i = 0; i < 600; ++i) {
        const int kind = i % 3;
        const std::int64_t spread = kind == 0 ? size / 4 : kind == 1 ? std::int64_t{1} << 22 : INT32_MAX;
        const std::int64_t x1 = within(left - 20, left + size + 20), y1 = within(top - 20, top + size + 20);
        std::int64_t x2 = x1 + within(-spread, spread), y2 = y1 + within(-spread, spread);
        std::int64_t startX = x1, startY = y1;
        if (kind == 2 && i % 2) {
            // Both ends far out, on opposite sides of the box.
            startX = 2 * x1 - x2;
            startY = 2 * y1 - y2;
        }
        lines.push_back({widths[within(0, 8)], RGBColor(std::uint8_t(within(0, 255)), 0, 200), clamp32(startX),
                         clamp32(startY), clamp32(x2), clamp32(y2)});
    }
    return lines;
}

/// Draws `lines` onto `surface`, each with its own pen.
inline void Draw(RasterSurface &surface, const std::vector<PenLine> &lines)
{
    for (const PenLine &line : lines) {
        surface.SetPenWidth(line.width);
        surface.SetPenColor(line.color);
        surface.MoveTo(line.x1, line.y1);
        surface.LineTo(line.x2, line.y2);
    }
}

} // namespace Tessarin
