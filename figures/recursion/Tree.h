/*
 * Draws a branching figure depth first: each call draws one line, then hands its end point to two
 * calls one level deeper, the left subtree finishing before the right one starts. The starting
 * routine must fill in the branch angle and scale factor first, since the recursion reads them
 * from the run's shared state. Random turns come from the run's one generator, so call order
 * shapes the picture.
 */
#pragma once

#include "figures/Arithmetic.h"
#include "figures/FieldText.h"
#include "figures/run/Run.h"
#include "figures/run/TreeBranch.h"
#include "figures/skipping/TreeSkip.h"

namespace Tessarin::engine {

template <typename SurfaceType, typename PumpType>
void DrawTree(Run<SurfaceType, PumpType> &run, std::uint32_t x, std::uint32_t y, std::uint32_t length,
              std::int32_t angle, std::uint16_t level)
{
    if (!run.Preamble())
        return;
    RunState &state = run.state;
    // Levels start at 1: a MaxLevel of 3 allows 1 + 2 + 4 = 7 branches, and the calls at level 4
    // end here.
    if (level > state.MaxLevel)
        return;
    if (SkipTreeBranch(run, x, y, length, angle, level))
        return;

    const auto [x2, y2] = BranchEnd(x, y, length, angle);

    SetBranchPen(run, level);
    run.canvas.DrawLine(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), x2, y2);

    // Each branch works out its length before it draws its turn. The branch angle and the
    // scale factor are read again at every use: a nested run may have replaced them.
    const auto ux2 = static_cast<std::uint32_t>(x2);
    const auto uy2 = static_cast<std::uint32_t>(y2);
    const auto next = static_cast<std::uint16_t>(level + 1);
    const auto branchLength = [&] { return NextBranchLength(run, length); };
    if (state.BranchAngle < 1) {
        const std::uint32_t leftLength = branchLength();
        const auto leftTurn = static_cast<std::int32_t>(run.generator.Random(90) + 1);
        DrawTree(run, ux2, uy2, leftLength, WrapSub(angle, leftTurn), next);
        // Worked out only after the whole left subtree: moving it up would reorder the draws when
        // the shortening is random.
        const std::uint32_t rightLength = branchLength();
        const auto rightTurn = static_cast<std::int32_t>(run.generator.Random(90) + 1);
        DrawTree(run, ux2, uy2, rightLength, WrapAdd(angle, rightTurn), next);
    } else {
        const std::uint32_t leftLength = branchLength();
        DrawTree(run, ux2, uy2, leftLength, WrapSub(angle, state.BranchAngle), next);
        const std::uint32_t rightLength = branchLength();
        DrawTree(run, ux2, uy2, rightLength, WrapAdd(angle, state.BranchAngle), next);
    }
}

template <typename SurfaceType, typename PumpType>
void StartTree(Run<SurfaceType, PumpType> &run)
{
    const Frame &frame = run.frame;
    const auto length = static_cast<std::uint32_t>(frame.Scaled(FieldValueFromText(run.settings.LengthText)));
    run.state.BranchAngle = FieldValueFromText(run.settings.AngleText);
    // Converted before dividing, so position 70 gives 0.7 and not an integer 0.
    run.state.ScaleFactor = Real(run.settings.ScalePosition) / 100;
    // Before scaling, an 800 x 600 surface puts the root at (400, 590).
    DrawTree(run, static_cast<std::uint32_t>(frame.Scaled(run.canvas.Width() / 2)),
             static_cast<std::uint32_t>(frame.Scaled(run.canvas.Height() - 10)), length, 90, 1);
}

} // namespace Tessarin::engine
