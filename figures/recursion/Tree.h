#pragma once

#include "figures/Arithmetic.h"
#include "figures/FieldText.h"
#include "figures/run/Run.h"

namespace Tessarin::engine {

template <typename SurfaceType, typename PumpType>
void DrawTree(Run<SurfaceType, PumpType> &run, std::uint32_t x, std::uint32_t y, std::uint32_t length,
              std::int32_t angle, std::uint16_t level)
{
    if (!run.Preamble())
        return;
    RunState &state = run.state;
    if (level > state.MaxLevel)
        return;

    // Coordinates travel as unsigned values; only the low 32 bits of the rounded end point
    // are kept, so a point that went negative comes out as signed arithmetic would give it.
    // A branch of no length ends exactly where it starts (x - cos * 0 is x), which spares
    // the trigonometry for the many zero-length twigs of a deep tree.
    std::int32_t x2 = static_cast<std::int32_t>(x);
    std::int32_t y2 = static_cast<std::int32_t>(y);
    if (length != 0) {
        const SinCos direction = DegreeSinCos(angle);
        const Real realLength = length;
        x2 = Round32(Real(x) - direction.cos * realLength);
        y2 = Round32(Real(y) - direction.sin * realLength);
    }

    const Settings &settings = run.settings;
    Canvas<SurfaceType> &canvas = run.canvas;
    // "Eine Farbe pro Level" gives the tree, unlike the other figures, a new random colour
    // for every branch rather than its level's colour from the run state, and keeps the pen
    // width; "Komplett bunt" draws the tree as a single colour does.
    if (settings.Colors == ColorMode::Level) {
        canvas.SetPenColor(run.RandomColor());
    } else if (settings.TreeLook) {
        // The top fifth of the levels is the crown; a level exactly at four fifths belongs to it.
        if (level >= state.MaxLevel - state.MaxLevel * OneFifth) {
            canvas.SetPenWidth(3);
            canvas.SetPenColor(clGreen);
        } else {
            canvas.SetPenWidth(level < 8 ? 10 - level : 3);
            canvas.SetPenColor(clMaroon);
        }
    } else {
        canvas.SetPenWidth(1);
        canvas.SetPenColor(settings.LineColor);
    }

    canvas.DrawLine(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), x2, y2);

    // Each branch works out its length before it draws its turn. The branch angle and the
    // scale factor are read again at every use: a nested run may have replaced them.
    const auto ux2 = static_cast<std::uint32_t>(x2);
    const auto uy2 = static_cast<std::uint32_t>(y2);
    const auto next = static_cast<std::uint16_t>(level + 1);
    const auto branchLength = [&] {
        if (settings.RandomScaling)
            state.ScaleFactor = run.generator.Random();
        return length == 0 ? 0u : static_cast<std::uint32_t>(Round(length * state.ScaleFactor));
    };
    if (state.BranchAngle < 1) {
        const std::uint32_t leftLength = branchLength();
        const auto leftTurn = static_cast<std::int32_t>(run.generator.Random(90) + 1);
        DrawTree(run, ux2, uy2, leftLength, WrapSub(angle, leftTurn), next);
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
    run.state.ScaleFactor = Real(run.settings.ScalePosition) / 100;
    DrawTree(run, static_cast<std::uint32_t>(frame.Scaled(run.canvas.Width() / 2)),
             static_cast<std::uint32_t>(frame.Scaled(run.canvas.Height() - 10)), length, 90, 1);
}

} // namespace Tessarin::engine
