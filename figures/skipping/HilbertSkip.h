#pragma once

#include "figures/CallCounts.h"
#include "figures/run/HilbertSequences.h"
#include "figures/run/Run.h"
#include "figures/skipping/HilbertAnalysis.h"
#include "figures/skipping/Skipping.h"
#include "figures/skipping/ViewCulling.h"

#include <cstdint>
#include <optional>

namespace Tessarin::engine {

/// What a skipped curve of order i leaves behind once its lines are accounted for: the
/// generator and pen colour after its colour steps, the surface's position on its end pixel,
/// and the shared position moved along by its end's offset in steps.
template <typename SurfaceType, typename PumpType>
void LeaveAsTheCurveDoes(Run<SurfaceType, PumpType> &run, std::uint8_t i, std::int32_t endX, std::int32_t endY,
                         std::int64_t moveX, std::int64_t moveY, Real &x, Real &y, Real h)
{
    if (run.settings.Colors == ColorMode::More)
        SkipRandomColors(run, SubtreeCalls(4, i));
    if (!run.canvas.PositionIs(endX, endY))
        run.canvas.MoveTo(endX, endY);
    x = x + moveX * h;
    y = y + moveY * h;
}

/// A curve less than a pixel wide is accounted for by the lines it draws between its pixels,
/// worked out from its order and where the pixel borders cut it. Kept out of line, away from
/// the hot recursion.
template <typename SurfaceType, typename PumpType>
[[gnu::noinline]] bool ReplaySubPixelHilbert(Run<SurfaceType, PumpType> &run, HilbertRoutine routine, std::uint8_t i,
                                             Real &x, Real &y, Real h)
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
    if (more)
        run.generator.SetState(start);
    LeaveAsTheCurveDoes(run, i, curve->endX, curve->endY, curve->moveX, curve->moveY, x, y, h);
    return true;
}

/// A curve wholly outside the view draws nothing there: it leaves only the generator, the pen
/// colour and the position (its end) as its calls would, and moves the shared position along.
/// Its first line starts where the surface stands, which must be its start's pixel.
template <typename SurfaceType, typename PumpType>
[[gnu::noinline]] bool SkipHilbertOutsideView(Run<SurfaceType, PumpType> &run, HilbertRoutine routine, std::uint8_t i,
                                              Real &x, Real &y, Real h)
{
    const std::optional<CurveOutline> outline = OutlineOfCurve(routine, i, x, y, h);
    Canvas<SurfaceType> &canvas = run.canvas;
    if (!outline || !OutsideView(run, outline->left, outline->top, outline->right, outline->bottom) ||
        !canvas.PositionIs(Round32(x), Round32(y)) || !SkipCalls(run, SubtreeCalls(4, i + 1u) - 1))
        return false;
    LeaveAsTheCurveDoes(run, i, outline->endX, outline->endY, outline->moveX, outline->moveY, x, y, h);
    return true;
}

/// The one place where a Hilbert routine may account for its curve without its calls. True if
/// it was; false if the calls have to be made. The cheap tests come first, since this runs at
/// every call.
template <typename SurfaceType, typename PumpType>
bool SkipHilbertCurve(Run<SurfaceType, PumpType> &run, HilbertRoutine routine, std::uint8_t i, Real &x, Real &y, Real h)
{
    if (run.fullRecursion)
        return false;
    if (run.frame.cropped && SkipHilbertOutsideView(run, routine, i, x, y, h))
        return true;
    return run.canvas.ThinPen() && ReplaySubPixelHilbert(run, routine, i, x, y, h);
}

} // namespace Tessarin::engine
