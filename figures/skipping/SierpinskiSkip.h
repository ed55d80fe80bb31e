#pragma once

#include "figures/CallCounts.h"
#include "figures/run/Run.h"
#include "figures/skipping/SierpinskiShapes.h"
#include "figures/skipping/Skipping.h"
#include "figures/skipping/ViewCulling.h"

#include <algorithm>

namespace Tessarin::engine {

/// A small triangle's subtree is replayed from its cached effect: its distinct lines in the
/// order and colours of their last drawings, then the pen, generator and position as its last
/// triangle leaves them. False if the subtree has to be drawn call by call.
template <typename SurfaceType, typename PumpType>
bool SkipSmallSierpinski(Run<SurfaceType, PumpType> &run, std::uint32_t x1, std::uint32_t y1, std::uint32_t x2,
                         std::uint32_t y2, std::uint32_t x3, std::uint32_t y3, std::uint32_t level)
{
    Canvas<SurfaceType> &canvas = run.canvas;
    if (run.fullRecursion || !canvas.ThinPen())
        return false;
    const auto [left, right] = std::minmax({x1, x2, x3});
    const auto [top, bottom] = std::minmax({y1, y2, y3});
    // Below 2^31 no sum of two coordinates wraps, and every point fits a signed coordinate.
    if (right - left > SmallTriangleSide || bottom - top > SmallTriangleSide || right >= 0x80000000u ||
        bottom >= 0x80000000u)
        return false;
    const auto relative = [](std::uint32_t v, std::uint32_t origin) {
        return static_cast<std::int32_t>(v) - static_cast<std::int32_t>(origin);
    };
    const RunState &state = run.state;
    const unsigned depth = state.MaxLevel - level;
    const SierpinskiEffect effect =
        SmallTriangleEffect({relative(x2, x1), relative(y2, y1), relative(x3, x1), relative(y3, y1)}, depth);
    // Levels of drawing calls from this one down; one level of calls that only return follows.
    if (!effect.fits || !SkipCalls(run, SubtreeCalls(3, depth + 2) - 1))
        return false;

    const ColorMode colors = run.settings.Colors;
    const auto apexX = static_cast<std::int32_t>(x1), apexY = static_cast<std::int32_t>(y1);
    const std::uint32_t start = run.generator.State();
    for (std::size_t i = 0; i < effect.count; ++i) {
        const TriangleLine &line = effect.lines[i];
        if (colors == ColorMode::More) {
            run.generator.SetState(RandomGenerator::Advance(start, 3 * std::uint64_t(line.triangle)));
            canvas.SetPenColor(run.RandomColor());
        } else if (colors == ColorMode::Level) {
            canvas.SetPenColor(state.LevelColors[level + line.depth]);
        }
        canvas.DrawLine(apexX + line.x1, apexY + line.y1, apexX + line.x2, apexY + line.y2);
    }
    if (colors == ColorMode::More) {
        run.generator.SetState(start);
        SkipRandomColors(run, SubtreeCalls(3, depth + 1));
    } else if (colors == ColorMode::Level) {
        canvas.SetPenColor(state.LevelColors[state.MaxLevel]);
    }
    if (!canvas.PositionIs(apexX + effect.endX, apexY + effect.endY))
        canvas.MoveTo(apexX + effect.endX, apexY + effect.endY);
    return true;
}

/// A triangle's subtree stays within the triangle's box: every sub-triangle has its corners
/// among the points of its parent's box, as long as no sum of two coordinates wraps. A subtree
/// wholly outside the view draws nothing there: it leaves only the generator, the pen colour
/// and the position (the apex of its last triangle) as its calls would. False if the subtree
/// has to be drawn call by call.
template <typename SurfaceType, typename PumpType>
bool SkipSierpinskiOutsideView(Run<SurfaceType, PumpType> &run, std::uint32_t x1, std::uint32_t y1, std::uint32_t x2,
                               std::uint32_t y2, std::uint32_t x3, std::uint32_t y3, std::uint32_t level)
{
    if (!run.frame.cropped || run.fullRecursion)
        return false;
    const auto [left, right] = std::minmax({x1, x2, x3});
    const auto [top, bottom] = std::minmax({y1, y2, y3});
    if (right >= 0x80000000u || bottom >= 0x80000000u || !OutsideView(run, left, top, right, bottom))
        return false;
    const RunState &state = run.state;
    const unsigned depth = state.MaxLevel - level;
    if (!SkipCalls(run, SubtreeCalls(3, depth + 2) - 1))
        return false;

    if (run.settings.Colors == ColorMode::More)
        SkipRandomColors(run, SubtreeCalls(3, depth + 1));
    else if (run.settings.Colors == ColorMode::Level)
        run.canvas.SetPenColor(state.LevelColors[state.MaxLevel]);
    // The last triangle is the last of the chain of third sub-triangles, each with its apex
    // halfway from its parent's apex to the third corner; it ends its lines on its apex.
    std::uint32_t apexX = x1, apexY = y1;
    for (unsigned k = 0; k < depth; ++k) {
        apexX = (apexX + x3) >> 1;
        apexY = (apexY + y3) >> 1;
    }
    const auto endX = static_cast<std::int32_t>(apexX), endY = static_cast<std::int32_t>(apexY);
    if (!run.canvas.PositionIs(endX, endY))
        run.canvas.MoveTo(endX, endY);
    return true;
}

/// The one place where a drawing Sierpinski call may account for its subtree without its calls.
template <typename SurfaceType, typename PumpType>
bool SkipSierpinskiSubtree(Run<SurfaceType, PumpType> &run, std::uint32_t x1, std::uint32_t y1, std::uint32_t x2,
                           std::uint32_t y2, std::uint32_t x3, std::uint32_t y3, std::uint32_t level)
{
    return SkipSmallSierpinski(run, x1, y1, x2, y2, x3, y3, level) ||
           SkipSierpinskiOutsideView(run, x1, y1, x2, y2, x3, y3, level);
}

} // namespace Tessarin::engine
