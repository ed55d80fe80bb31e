#pragma once

#include "figures/CallCounts.h"
#include "figures/engine/HilbertSequences.h"
#include "figures/engine/Run.h"
#include "figures/skipping/HilbertAnalysis.h"
#include "figures/skipping/Skipping.h"

#include <cstdint>
#include <optional>

namespace Tessarin::engine {

/// A curve less than a pixel wide is accounted for by the lines it draws between its pixels,
/// worked out from its order and where the pixel borders cut it. Kept out of line, away from
/// the hot recursion.
template <typename SurfaceType, typename PumpType>
[[gnu::noinline]] bool ReplaySubPixelHilbert(Run<SurfaceType, PumpType> &run, HilbertRoutine routine, std::uint8_t i,
                                             long double &x, long double &y, long double h)
{
    const std::optional<SubPixelCurve> curve = AnalyseSubPixelCurve(routine, i, x, y, h);
    Canvas<SurfaceType> &canvas = run.canvas;
    // The curve's first line starts where the surface stands, which must be its start's pixel.
    if (!curve || !canvas.PositionIs(curve->startX, curve->startY) || !SkipCalls(run, SubtreeCalls(4, i + 1u) - 1))
        return false;
    const bool more = run.settings.Colors == ColorMode::More;
    const std::uint32_t start = run.generator.State();
    for (std::size_t k = 0; k < curve->lineCount; ++k) {
        const SubPixelCurve::Line &line = curve->lines[k];
        if (more) {
            run.generator.SetState(RandomGenerator::Advance(start, 3 * line.colorStep));
            canvas.SetPenColor(run.RandomColor());
        }
        canvas.DrawLine(line.x1, line.y1, line.x2, line.y2);
    }
    if (more) {
        run.generator.SetState(start);
        SkipRandomColors(run, SubtreeCalls(4, i));
    }
    if (!canvas.PositionIs(curve->endX, curve->endY))
        canvas.MoveTo(curve->endX, curve->endY);
    x = x + curve->moveX * h;
    y = y + curve->moveY * h;
    return true;
}

/// True if the curve was accounted for without its calls; false if they have to be made.
/// The cheap tests come first, since this runs at every call.
template <typename SurfaceType, typename PumpType>
bool SkipSubPixelHilbert(Run<SurfaceType, PumpType> &run, HilbertRoutine routine, std::uint8_t i, long double &x,
                         long double &y, long double h)
{
    return !run.fullRecursion && run.canvas.ThinPen() && ReplaySubPixelHilbert(run, routine, i, x, y, h);
}

} // namespace Tessarin::engine
