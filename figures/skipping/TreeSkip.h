#pragma once

#include "figures/CallCounts.h"
#include "figures/run/Run.h"
#include "figures/run/TreeBranch.h"
#include "figures/skipping/Skipping.h"
#include "figures/skipping/ViewCulling.h"

#include <algorithm>
#include <cstdint>

namespace Tessarin::engine {

/// How far the branches of a subtree can reach from its start at most: its branch lengths level
/// by level, each rounded end a pixel more. Nothing if they may grow.
template <typename SurfaceType, typename PumpType>
std::optional<std::int64_t> TreeReach(const Run<SurfaceType, PumpType> &run, std::uint32_t length, std::uint16_t level)
{
    const Real factor = run.state.ScaleFactor;
    // A random shortening is a draw below 1, which never lengthens a branch either.
    const bool random = run.settings.RandomScaling;
    if (!random && !(factor >= 0 && factor <= 1))
        return std::nullopt;
    std::int64_t reach = 0;
    for (unsigned j = level; j <= run.state.MaxLevel; ++j) {
        reach += std::int64_t{length} + 1;
        if (!random)
            length = static_cast<std::uint32_t>(Round(length * factor));
    }
    return reach;
}

/// What the subtree of the branch at (x, y) leaves behind, worked out along its last branches
/// alone: the generator after every draw of its branches, and the pen, the scale factor and the
/// position that its last branch leaves. Every branch of it draws the same way: nothing can
/// change between them.
template <typename SurfaceType, typename PumpType>
void LeaveAsTheSubtreeDoes(Run<SurfaceType, PumpType> &run, std::uint32_t x, std::uint32_t y, std::uint32_t length,
                           std::int32_t angle, std::uint16_t level)
{
    const Settings &settings = run.settings;
    const unsigned last = run.state.MaxLevel;
    const bool randomTurns = run.state.BranchAngle < 1;
    // Per branch: its colour, then for each sub-branch a shortening and a turn.
    const std::uint64_t draws =
        (settings.Colors == ColorMode::Level ? 3 : 0) + (settings.RandomScaling ? 2 : 0) + (randomTurns ? 2 : 0);
    for (unsigned j = level;; ++j) {
        const auto [x2, y2] = BranchEnd(x, y, length, angle);
        if (j == last) {
            // The last branch: its pen and line, and its sub-branches' draws.
            SetBranchPen(run, static_cast<std::uint16_t>(j));
            run.canvas.MoveTo(x2, y2);
            for (int side = 0; side < 2; ++side) {
                NextBranchLength(run, 0);
                if (randomTurns)
                    run.generator.Random(90);
            }
            return;
        }
        // Its own draws and its left subtree's go by; the right sub-branch is the next.
        const std::uint64_t leftBranches = SubtreeCalls(2, last - j);
        run.generator.SetState(RandomGenerator::Advance(run.generator.State(), draws * (1 + leftBranches) -
                                                                                   (settings.RandomScaling ? 1 : 0) -
                                                                                   (randomTurns ? 1 : 0)));
        length = NextBranchLength(run, length);
        angle = WrapAdd(angle,
                        randomTurns ? static_cast<std::int32_t>(run.generator.Random(90) + 1) : run.state.BranchAngle);
        x = static_cast<std::uint32_t>(x2);
        y = static_cast<std::uint32_t>(y2);
    }
}

/// The one place where a branch may account for its subtree without its calls: when no line of
/// it can change a pixel the view shows. That is so when it has no length, so that none of its
/// branches has any, and every pen it draws with is thin; or when all of it lies outside a
/// magnified view by more than the widest pen. True if it was accounted for.
template <typename SurfaceType, typename PumpType>
bool SkipTreeBranch(Run<SurfaceType, PumpType> &run, std::uint32_t x, std::uint32_t y, std::uint32_t length,
                    std::int32_t angle, std::uint16_t level)
{
    if (run.fullRecursion)
        return false;
    const Settings &settings = run.settings;
    // A colour per level leaves the width as it is; otherwise the tree look sets wide pens.
    const bool thin = settings.Colors == ColorMode::Level ? run.canvas.ThinPen() : !settings.TreeLook;
    bool invisible = length == 0 && thin;
    if (!invisible && run.frame.cropped) {
        const std::optional<std::int64_t> reach = TreeReach(run, length, level);
        // The tree look's widest pen is 9 pixels; a colour per level keeps the one it finds.
        // This is the bound that is proven. The reach's pixel a level to spare seems to cover
        // the pens as well (without this margin no view of the tests changes a pixel), but
        // nothing proves that, and the margin costs next to nothing.
        const std::int64_t pen = std::max(10, run.canvas.PenWidth());
        if (reach) {
            const std::int64_t far = *reach + pen;
            const std::int64_t sx = static_cast<std::int32_t>(x), sy = static_cast<std::int32_t>(y);
            // Within 32 bits the branches never wrap round, so the box holds them all.
            invisible = WithinCoordinates(sx - far - 1, sy - far - 1, sx + far + 1, sy + far + 1) &&
                        OutsideView(run, sx - far, sy - far, sx + far, sy + far);
        }
    }
    if (!invisible || !SkipCalls(run, SubtreeCalls(2, run.state.MaxLevel - level + 2u) - 1))
        return false;
    LeaveAsTheSubtreeDoes(run, x, y, length, angle, level);
    return true;
}

} // namespace Tessarin::engine
