#pragma once

#include "figures/CallCounts.h"
#include "figures/run/Run.h"
#include "figures/skipping/Skipping.h"
#include "figures/skipping/ViewCulling.h"

#include <algorithm>
#include <cstdlib>

namespace Tessarin::engine {

/// A segment at most one pixel long hands its ends down unchanged: of its four pieces the
/// first two sit on its start, the third runs from start to end and is as short again, and
/// the fourth sits on its end. So its whole subtree draws the one line from start to end, at
/// the bottom of the chain of third pieces, and otherwise only lines of no length. False if
/// the subtree has to be drawn call by call.
template <typename SurfaceType, typename PumpType>
bool SkipShortKoch(Run<SurfaceType, PumpType> &run, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t level)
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

/// A segment's subtree lies within its length of its ends: within the box of its two ends,
/// widened on every side by |length| (n below). A subtree that lies so wholly outside the view
/// draws nothing there: it leaves only the generator, the pen colour and the position (the
/// segment's end) as its calls would. False if the subtree has to be drawn call by call.
///
/// Why n is enough, rounding included. Write n = 3q + r with r in {0, 1, 2}. Every inner
/// point is an end moved by rounded multiples of n / 3 along a sine or cosine, each of at most
/// 1 in size, so every coordinate moves by at most a = round(n / 3), which is q, or q + 1 for
/// r = 2 (n / 3 is never a tie). The first and third inner points lie within a of an end and
/// the middle one within 2a of the first end; the four pieces have length q (the division
/// truncates), and their ends lie within 2a of the box. A segment of length at most 1 has
/// its inner points on its ends, so its subtree stays in the box: E(n) = 0 for n <= 1. For
/// the largest distance E(n) of a subtree's point from the box: E(n) <= 2a + E(q), and by
/// induction E(n) <= 2a + q = 3q + 2[r = 2] <= 3q + r = n. Lines join points of the subtree
/// and a thin line sets only pixels on its way, so they stay in the widened box too; a wide
/// pen's reach beyond its line is OutsideView's to add.
///
/// The bound is generous: a subtree truly reaches sqrt(3) / 6 (about 0.29) of the length
/// beyond its segment, at the tip of its spike. A margin of a third would still hold; a
/// quarter would cut off the tips, which the views at the spikes' tips in ViewTest show.
template <typename SurfaceType, typename PumpType>
bool SkipKochOutsideView(Run<SurfaceType, PumpType> &run, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                         std::int32_t y2, std::int32_t length, std::int32_t level)
{
    if (!run.frame.cropped || run.fullRecursion)
        return false;
    const auto subdividing = static_cast<unsigned>(run.state.MaxLevel - level);
    const std::int64_t margin = std::llabs(std::int64_t{length});
    const std::int64_t left = std::int64_t{std::min(x1, x2)} - margin, right = std::int64_t{std::max(x1, x2)} + margin;
    const std::int64_t top = std::int64_t{std::min(y1, y2)} - margin, bottom = std::int64_t{std::max(y1, y2)} + margin;
    if (!WithinCoordinates(left, top, right, bottom) || !OutsideView(run, left, top, right, bottom) ||
        !SkipCalls(run, SubtreeCalls(4, subdividing + 1) - 1))
        return false;

    if (run.settings.Colors == ColorMode::More)
        SkipRandomColors(run, SubtreeCalls(4, subdividing));
    else if (run.settings.Colors == ColorMode::Level)
        run.canvas.SetPenColor(run.state.LevelColors[run.state.MaxLevel - 1u]);
    // Its last line is the last of the chain of fourth pieces, which ends on the segment's end.
    if (!run.canvas.PositionIs(x2, y2))
        run.canvas.MoveTo(x2, y2);
    return true;
}

/// The one place where a subdividing Koch call may account for its subtree without its calls.
template <typename SurfaceType, typename PumpType>
bool SkipKochSubtree(Run<SurfaceType, PumpType> &run, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                     std::int32_t y2, std::int32_t length, std::int32_t level)
{
    const bool shortSegment = length >= -1 && length <= 1;
    return (shortSegment && SkipShortKoch(run, x1, y1, x2, y2, level)) ||
           SkipKochOutsideView(run, x1, y1, x2, y2, length, level);
}

} // namespace Tessarin::engine
