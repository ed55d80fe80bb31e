#pragma once

#include "figures/Arithmetic.h"
#include "figures/run/HilbertSequences.h"
#include "figures/run/Run.h"
#include "figures/skipping/HilbertSkip.h"

#include <cstdint>

namespace Tessarin::engine {

/// Moves the shared pen position by the step and draws the connecting line to it.
template <HilbertMove Move, bool Skipping, typename SurfaceType>
void HilbertStep(Canvas<SurfaceType> &canvas, Real &x, Real &y, Real h)
{
    if constexpr (Move == Left)
        x = x - h;
    else if constexpr (Move == Right)
        x = x + h;
    else if constexpr (Move == Up)
        y = y - h;
    else
        y = y + h;
    if constexpr (Skipping)
        canvas.LineToRounded(x, y);
    else
        canvas.LineToRoundedUntracked(x, y);
}

/// One of HilbertA to HilbertD: the curve of order i in the routine's orientation, from the
/// shared position (x, y). Its connecting moves are drawn even while a cancelled run unwinds:
/// the sub-calls return at once, but each routine finishes its own sequence.
///
/// Skipping is a parameter so that the full recursion spends nothing on looking for curves to
/// skip: the check alone costs it about a third of its time.
template <HilbertRoutine Routine, bool Skipping, typename SurfaceType, typename PumpType>
void Hilbert(Run<SurfaceType, PumpType> &run, std::uint8_t i, Real &x, Real &y, Real &h)
{
    if (!run.Preamble() || i == 0)
        return;
    if constexpr (Skipping) {
        if (SkipHilbertCurve(run, Routine, i, x, y, h))
            return;
    }
    if (run.settings.Colors == ColorMode::More)
        run.canvas.SetPenColor(run.RandomColor());

    constexpr HilbertSequence sequence = HilbertSequences[Routine];
    const auto sub = static_cast<std::uint8_t>(i - 1);
    Hilbert<sequence.first, Skipping>(run, sub, x, y, h);
    HilbertStep<sequence.afterFirst, Skipping>(run.canvas, x, y, h);
    Hilbert<sequence.second, Skipping>(run, sub, x, y, h);
    HilbertStep<sequence.afterSecond, Skipping>(run.canvas, x, y, h);
    Hilbert<sequence.third, Skipping>(run, sub, x, y, h);
    HilbertStep<sequence.afterThird, Skipping>(run.canvas, x, y, h);
    Hilbert<sequence.fourth, Skipping>(run, sub, x, y, h);
}

template <typename SurfaceType, typename PumpType>
void StartHilbert(Run<SurfaceType, PumpType> &run)
{
    Real h = Real(run.canvas.Height() - 1) * run.frame.scale;
    Real x0 = h / 2;
    Real y0 = h / 2;
    Real x = 0;
    Real y = 0;
    // The number of orders is fixed here: a nested run that changes the level does not
    // change how many orders this figure still draws.
    const unsigned orders = run.state.MaxLevel;
    for (unsigned i = 1; i <= orders; ++i) {
        h = h / 2;
        x0 = x0 + h / 2;
        y0 = y0 + h / 2;
        x = x0;
        y = y0;
        if (run.settings.Colors == ColorMode::Level)
            run.canvas.SetPenColor(run.RandomColor());
        run.canvas.MoveTo(Round32(x), Round32(y));
        if (run.fullRecursion) {
            run.canvas.ForgetPosition();
            Hilbert<HilbertA, false>(run, static_cast<std::uint8_t>(i), x, y, h);
        }
        else
            Hilbert<HilbertA, true>(run, static_cast<std::uint8_t>(i), x, y, h);
    }
}

} // namespace Tessarin::engine
