#pragma once

#include "figures/CallCounts.h"
#include "figures/engine/Run.h"
#include "figures/skipping/Skipping.h"

namespace Tessarin::engine {

/// A segment at most one pixel long hands its ends down unchanged: of its four pieces the
/// first two sit on its start, the third runs from start to end and is as short again, and
/// the fourth sits on its end. So its whole subtree draws the one line from start to end, at
/// the bottom of the chain of third pieces, and otherwise only lines of no length. False if
/// the subtree has to be drawn call by call.
template <typename SurfaceType, typename PumpType>
bool SkipShortKoch(Run<SurfaceType, PumpType> &run, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, std::int32_t level)
{
    Canvas<SurfaceType> &canvas = run.canvas;
    if (!canvas.ThinPen())
        return false;
    // Levels of subdividing calls from this one down; the calls below them only draw.
    const auto subdividing = static_cast<unsigned>(run.state.MaxLevel - level);
    if (!SkipCalls(run, SubtreeCalls(4, subdividing + 1) - 1))
        return false;

    if (run.settings.Colors == ColorMode::More) {
        // Colour steps come in call order. Before the step of each third piece come the step
        // of its parent and the whole subtrees of the two pieces on its parent's start.
        std::uint64_t before = 0;
        for (unsigned depth = 1; depth < subdividing; ++depth)
            before += 1 + 2 * SubtreeCalls(4, subdividing - depth);
        run.generator.SetState(RandomGenerator::Advance(run.generator.State(), 3 * before));
        canvas.SetPenColor(run.RandomColor());
        canvas.DrawLine(x1, y1, x2, y2);
        SkipRandomColors(run, SubtreeCalls(4, subdividing) - before - 1);
        return true;
    }
    if (run.settings.Colors == ColorMode::Level)
        canvas.SetPenColor(run.state.LevelColors[run.state.MaxLevel - 1u]);
    canvas.DrawLine(x1, y1, x2, y2);
    return true;
}

} // namespace Tessarin::engine
