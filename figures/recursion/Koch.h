#pragma once

#include "figures/Arithmetic.h"
#include "figures/run/Run.h"
#include "figures/skipping/KochSkip.h"

#include <cstddef>

namespace Tessarin::engine {

template <typename SurfaceType, typename PumpType>
void DrawKoch(Run<SurfaceType, PumpType> &run, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              std::int32_t angle, std::int32_t length, std::int32_t level)
{
    if (!run.Preamble())
        return;
    if (level >= run.state.MaxLevel) {
        run.canvas.DrawLine(x1, y1, x2, y2);
        return;
    }
    if (SkipKochSubtree(run, x1, y1, x2, y2, length, level))
        return;

    if (run.settings.Colors == ColorMode::More)
        run.canvas.SetPenColor(run.RandomColor());
    else if (run.settings.Colors == ColorMode::Level)
        run.canvas.SetPenColor(run.state.LevelColors[static_cast<std::size_t>(level)]);

    // The end point is handed in, never recomputed, so every segment ends exactly where
    // its caller wants it; the length only places the inner points. Angles are passed on
    // unreduced: reducing them would change the rounded radians.
    const std::int32_t part = length / 3;
    const std::int32_t next = level + 1;
    if (length >= -1 && length <= 1) {
        // A third of at most one pixel rounds to nothing: the inner points fall on the
        // ends, and only the third sub-segment has any length.
        DrawKoch(run, x1, y1, x1, y1, angle, part, next);
        DrawKoch(run, x1, y1, x1, y1, WrapSub(angle, 60), part, next);
        DrawKoch(run, x1, y1, x2, y2, WrapAdd(angle, 60), part, next);
        DrawKoch(run, x2, y2, x2, y2, angle, part, next);
        return;
    }

    const Real realLength = length;
    const SinCos along = DegreeSinCos(angle);

    // Multiplied by the length first and divided by 3 after: a third of the length taken
    // first can round a point to the neighbouring pixel.
    const std::int32_t xa = WrapAdd(x1, Round32(along.cos * realLength / 3));
    const std::int32_t ya = WrapSub(y1, Round32(along.sin * realLength / 3));
    DrawKoch(run, x1, y1, xa, ya, angle, part, next);

    // The spike turns 60 degrees outwards, (cos(angle - 60), -sin(angle - 60)) on screen,
    // written as sine and cosine of angle + 30: equal in theory, and this form's rounding is
    // the one the picture has.
    const SinCos spike = DegreeSinCos(WrapAdd(angle, 30));
    const std::int32_t xb = WrapAdd(xa, Round32(spike.sin * realLength / 3));
    const std::int32_t yb = WrapAdd(ya, Round32(spike.cos * realLength / 3));
    DrawKoch(run, xa, ya, xb, yb, WrapSub(angle, 60), part, next);

    const std::int32_t xc = WrapSub(x2, Round32(along.cos * realLength / 3));
    const std::int32_t yc = WrapAdd(y2, Round32(along.sin * realLength / 3));
    DrawKoch(run, xb, yb, xc, yc, WrapAdd(angle, 60), part, next);
    DrawKoch(run, xc, yc, x2, y2, angle, part, next);
}

template <typename SurfaceType, typename PumpType>
void StartKoch(Run<SurfaceType, PumpType> &run)
{
    const std::int32_t width = run.canvas.Width();
    const std::int32_t side = 4 * (width / 6);
    const Frame &frame = run.frame;
    const std::int32_t s = frame.Scaled(side);
    const std::int32_t x0 = frame.Scaled(width / 8);
    const std::int32_t y0 = frame.Scaled(run.canvas.Height() - 100);
    const std::int32_t t = frame.Scaled(Round32(side * Sqrt(Real(3)) / 2));
    const std::int32_t half = frame.Scaled(side / 2);
    DrawKoch(run, x0, y0, WrapAdd(x0, s), y0, 0, s, 1);
    DrawKoch(run, WrapAdd(x0, s), y0, WrapAdd(x0, half), WrapSub(y0, t), 120, s, 1);
    DrawKoch(run, WrapAdd(x0, half), WrapSub(y0, t), x0, y0, 240, s, 1);
}

} // namespace Tessarin::engine
