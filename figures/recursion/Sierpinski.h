#pragma once

#include "figures/Arithmetic.h"
#include "figures/run/Run.h"
#include "figures/skipping/SierpinskiSkip.h"

namespace Tessarin::engine {

template <typename SurfaceType, typename PumpType>
void DrawSierpinski(Run<SurfaceType, PumpType> &run, std::uint32_t x1, std::uint32_t y1, std::uint32_t x2,
                    std::uint32_t y2, std::uint32_t x3, std::uint32_t y3, std::uint32_t level)
{
    if (!run.Preamble())
        return;
    if (level > run.state.MaxLevel)
        return;
    if (SkipSierpinskiSubtree(run, x1, y1, x2, y2, x3, y3, level))
        return;

    Canvas<SurfaceType> &canvas = run.canvas;
    if (run.settings.Colors == ColorMode::More)
        canvas.SetPenColor(run.RandomColor());
    else if (run.settings.Colors == ColorMode::Level)
        canvas.SetPenColor(run.state.LevelColors[level]);

    const auto s = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
    canvas.DrawLine(s(x1), s(y1), s(x2), s(y2));
    canvas.DrawLine(s(x2), s(y2), s(x3), s(y3));
    canvas.DrawLine(s(x3), s(y3), s(x1), s(y1));

    const std::uint32_t mx12 = (x1 + x2) >> 1, my12 = (y1 + y2) >> 1;
    const std::uint32_t mx13 = (x1 + x3) >> 1, my13 = (y1 + y3) >> 1;
    // The lower two share the point of the base straight below the apex, not the
    // midpoint of the base, so they differ in width by the apex's offset.
    DrawSierpinski(run, x1, y1, mx12, my12, mx13, my13, level + 1);
    DrawSierpinski(run, mx12, my12, x2, y2, x1, y2, level + 1);
    DrawSierpinski(run, mx13, my13, x1, y2, x3, y3, level + 1);
}

template <typename SurfaceType, typename PumpType>
void StartSierpinski(Run<SurfaceType, PumpType> &run)
{
    const std::int32_t width = run.canvas.Width();
    const std::int32_t x1 = (width - 10) / 2;
    const std::int32_t y1 = 10;
    // Left to right in extended precision, (sqrt(3) / 2 * width + y1) - 10: grouped another
    // way, the base line can round to another pixel row.
    const std::int32_t yb = Round32(Sqrt(Real(3)) / 2 * width + y1 - 10);
    const auto scaled = [&](std::int32_t value) { return static_cast<std::uint32_t>(run.frame.Scaled(value)); };
    DrawSierpinski(run, scaled(x1), scaled(y1), scaled(10), scaled(yb), scaled(width - 10), scaled(yb), 1);
}

} // namespace Tessarin::engine
