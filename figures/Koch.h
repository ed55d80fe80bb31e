#pragma once

#include "Arithmetic.h"
#include "CallCounts.h"
#include "Drawing.h"

#include <cmath>

namespace Tessarin {

template <typename SurfaceType, typename PumpType>
void BasicDrawing<SurfaceType, PumpType>::StartKoch()
{
    const std::int32_t width = surface.Width();
    const std::int32_t s = 4 * (width / 6);
    const std::int32_t x0 = width / 8;
    const std::int32_t y0 = surface.Height() - 100;
    const std::int32_t t = Round32(s * std::sqrt(3.0L) / 2);
    DrawKoch(x0, y0, x0 + s, y0, 0, s, 1);
    DrawKoch(x0 + s, y0, x0 + s / 2, y0 - t, 120, s, 1);
    DrawKoch(x0 + s / 2, y0 - t, x0, y0, 240, s, 1);
}

template <typename SurfaceType, typename PumpType>
void BasicDrawing<SurfaceType, PumpType>::DrawKoch(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       std::int32_t angle, std::int32_t length, std::int32_t level)
{
    if (!Preamble())
        return;
    if (level >= MaxLevel) {
        DrawLine(x1, y1, x2, y2);
        return;
    }
    if (length >= -1 && length <= 1 && SkipShortKoch(x1, y1, x2, y2, level))
        return;

    if (settings.Colors == ColorMode::More)
        surface.SetPenColor(RandomColor());
    else if (settings.Colors == ColorMode::Level)
        surface.SetPenColor(LevelColors[static_cast<std::size_t>(level)]);

    // The end point is handed in, never recomputed, so every segment ends exactly where
    // its caller wants it; the length only places the inner points. Angles are passed on
    // unreduced: reducing them would change the rounded radians.
    const std::int32_t part = length / 3;
    const std::int32_t next = level + 1;
    if (length >= -1 && length <= 1) {
        // A third of at most one pixel rounds to nothing: the inner points fall on the
        // ends, and only the third sub-segment has any length.
        DrawKoch(x1, y1, x1, y1, angle, part, next);
        DrawKoch(x1, y1, x1, y1, WrapSub(angle, 60), part, next);
        DrawKoch(x1, y1, x2, y2, WrapAdd(angle, 60), part, next);
        DrawKoch(x2, y2, x2, y2, angle, part, next);
        return;
    }

    const long double realLength = length;
    const SinCos along = DegreeSinCos(angle);

    // Multiplied by the length first and divided by 3 after: a third of the length taken
    // first can round a point to the neighbouring pixel.
    const std::int32_t xa = WrapAdd(x1, Round32(along.cos * realLength / 3));
    const std::int32_t ya = WrapSub(y1, Round32(along.sin * realLength / 3));
    DrawKoch(x1, y1, xa, ya, angle, part, next);

    // The spike turns 60 degrees outwards, (cos(angle - 60), -sin(angle - 60)) on screen,
    // written as sine and cosine of angle + 30: equal in theory, and this form's rounding is
    // the one the picture has.
    const SinCos spike = DegreeSinCos(WrapAdd(angle, 30));
    const std::int32_t xb = WrapAdd(xa, Round32(spike.sin * realLength / 3));
    const std::int32_t yb = WrapAdd(ya, Round32(spike.cos * realLength / 3));
    DrawKoch(xa, ya, xb, yb, WrapSub(angle, 60), part, next);

    const std::int32_t xc = WrapSub(x2, Round32(along.cos * realLength / 3));
    const std::int32_t yc = WrapAdd(y2, Round32(along.sin * realLength / 3));
    DrawKoch(xb, yb, xc, yc, WrapAdd(angle, 60), part, next);
    DrawKoch(xc, yc, x2, y2, angle, part, next);
}

// A segment at most one pixel long hands its ends down unchanged: of its four pieces the
// first two sit on its start, the third runs from start to end and is as short again, and
// the fourth sits on its end. So its whole subtree draws the one line from start to end, at
// the bottom of the chain of third pieces, and otherwise only lines of no length.
template <typename SurfaceType, typename PumpType>
bool BasicDrawing<SurfaceType, PumpType>::SkipShortKoch(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                            std::int32_t level)
{
    if (!ThinPen())
        return false;
    // Levels of subdividing calls from this one down; the calls below them only draw.
    const auto subdividing = static_cast<unsigned>(MaxLevel - level);
    if (!SkipCalls(SubtreeCalls(4, subdividing + 1) - 1))
        return false;

    if (settings.Colors == ColorMode::More) {
        // Colour steps come in call order. Before the step of each third piece come the step
        // of its parent and the whole subtrees of the two pieces on its parent's start.
        std::uint64_t before = 0;
        for (unsigned depth = 1; depth < subdividing; ++depth)
            before += 1 + 2 * SubtreeCalls(4, subdividing - depth);
        generator.SetState(RandomGenerator::Advance(generator.State(), 3 * before));
        surface.SetPenColor(RandomColor());
        DrawLine(x1, y1, x2, y2);
        SkipRandomColors(SubtreeCalls(4, subdividing) - before - 1);
        return true;
    }
    if (settings.Colors == ColorMode::Level)
        surface.SetPenColor(LevelColors[MaxLevel - 1u]);
    DrawLine(x1, y1, x2, y2);
    return true;
}

} // namespace Tessarin
