#pragma once

#include "Arithmetic.h"
#include "Drawing.h"
#include "SierpinskiShapes.h"

#include <cmath>

namespace Tessarin {

template <typename SurfaceType, typename PumpType>
void BasicDrawing<SurfaceType, PumpType>::StartSierpinski()
{
    const std::int32_t width = surface.Width();
    const std::int32_t x1 = (width - 10) / 2;
    const std::int32_t y1 = 10;
    // Left to right in extended precision, (sqrt(3) / 2 * width + y1) - 10: grouped another
    // way, the base line can round to another pixel row.
    const std::int32_t yb = Round32(std::sqrt(3.0L) / 2 * width + y1 - 10);
    DrawSierpinski(static_cast<std::uint32_t>(x1), y1, 10, static_cast<std::uint32_t>(yb),
                   static_cast<std::uint32_t>(width - 10), static_cast<std::uint32_t>(yb), 1);
}

template <typename SurfaceType, typename PumpType>
void BasicDrawing<SurfaceType, PumpType>::DrawSierpinski(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2,
                             std::uint32_t x3, std::uint32_t y3, std::uint32_t level)
{
    if (!Preamble())
        return;
    if (level > MaxLevel)
        return;
    if (SkipSmallSierpinski(x1, y1, x2, y2, x3, y3, level))
        return;

    if (settings.Colors == ColorMode::More)
        surface.SetPenColor(RandomColor());
    else if (settings.Colors == ColorMode::Level)
        surface.SetPenColor(LevelColors[level]);

    const auto s = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
    DrawLine(s(x1), s(y1), s(x2), s(y2));
    DrawLine(s(x2), s(y2), s(x3), s(y3));
    DrawLine(s(x3), s(y3), s(x1), s(y1));

    const std::uint32_t mx12 = (x1 + x2) >> 1, my12 = (y1 + y2) >> 1;
    const std::uint32_t mx13 = (x1 + x3) >> 1, my13 = (y1 + y3) >> 1;
    // The lower two share the point of the base straight below the apex, not the
    // midpoint of the base, so they differ in width by the apex's offset.
    DrawSierpinski(x1, y1, mx12, my12, mx13, my13, level + 1);
    DrawSierpinski(mx12, my12, x2, y2, x1, y2, level + 1);
    DrawSierpinski(mx13, my13, x1, y2, x3, y3, level + 1);
}

// A small triangle's subtree is replayed from its cached effect: its distinct lines in the
// order and colours of their last drawings, then the pen, generator and position as its last
// triangle leaves them.
template <typename SurfaceType, typename PumpType>
bool BasicDrawing<SurfaceType, PumpType>::SkipSmallSierpinski(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2,
                                  std::uint32_t x3, std::uint32_t y3, std::uint32_t level)
{
    if (fullRecursion || !ThinPen())
        return false;
    const auto [left, right] = std::minmax({x1, x2, x3});
    const auto [top, bottom] = std::minmax({y1, y2, y3});
    // Below 2^31 no sum of two coordinates wraps, and every point fits a signed coordinate.
    if (right - left > SmallTriangleSide || bottom - top > SmallTriangleSide || right >= 0x80000000u || bottom >= 0x80000000u)
        return false;
    const auto relative = [](std::uint32_t v, std::uint32_t origin) {
        return static_cast<std::int32_t>(v) - static_cast<std::int32_t>(origin);
    };
    const unsigned depth = MaxLevel - level;
    const SierpinskiEffect effect = SmallTriangleEffect(
        {relative(x2, x1), relative(y2, y1), relative(x3, x1), relative(y3, y1)}, depth);
    // Levels of drawing calls from this one down; one level of calls that only return follows.
    if (!effect.fits || !SkipCalls(SubtreeCalls(3, depth + 2) - 1))
        return false;

    const auto apexX = static_cast<std::int32_t>(x1), apexY = static_cast<std::int32_t>(y1);
    const std::uint32_t start = generator.State();
    for (std::size_t i = 0; i < effect.count; ++i) {
        const TriangleLine &line = effect.lines[i];
        if (settings.Colors == ColorMode::More) {
            generator.SetState(RandomGenerator::Advance(start, 3 * std::uint64_t(line.triangle)));
            surface.SetPenColor(RandomColor());
        } else if (settings.Colors == ColorMode::Level) {
            surface.SetPenColor(LevelColors[level + line.depth]);
        }
        DrawLine(apexX + line.x1, apexY + line.y1, apexX + line.x2, apexY + line.y2);
    }
    if (settings.Colors == ColorMode::More) {
        generator.SetState(start);
        SkipRandomColors(SubtreeCalls(3, depth + 1));
    } else if (settings.Colors == ColorMode::Level) {
        surface.SetPenColor(LevelColors[MaxLevel]);
    }
    if (!PositionIs(apexX + effect.endX, apexY + effect.endY))
        MoveTo(apexX + effect.endX, apexY + effect.endY);
    return true;
}

} // namespace Tessarin
