#pragma once

#include "figures/Arithmetic.h"
#include "figures/run/HilbertSequences.h"
#include "figures/run/Run.h"
#include "figures/skipping/DenseHilbert.h"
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
void Hilbert(Run<SurfaceType, PumpType> &run, std::uint8_t i, Real &x, Real &y, Real &h);

/// What a routine does once its preamble let it go on.
template <HilbertRoutine Routine, bool Skipping, typename SurfaceType, typename PumpType>
[[gnu::always_inline]] inline void HilbertBody(Run<SurfaceType, PumpType> &run, std::uint8_t i, Real &x, Real &y,
                                               Real &h)
{
    if (i == 0)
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

template <HilbertRoutine Routine, bool Skipping, typename SurfaceType, typename PumpType>
void Hilbert(Run<SurfaceType, PumpType> &run, std::uint8_t i, Real &x, Real &y, Real &h)
{
    if (run.Preamble())
        HilbertBody<Routine, Skipping>(run, i, x, y, h);
}

/// The routine's curve from a call inside it on: its first `calls` calls, in call order, are
/// already accounted for (this one's own included, if any), and the shared position is where
/// the next one begins. Each routine on the way down goes on as it would after that call.
template <typename SurfaceType, typename PumpType>
void HilbertFrom(Run<SurfaceType, PumpType> &run, HilbertRoutine routine, std::uint8_t i, std::uint64_t calls, Real &x,
                 Real &y, Real &h, CallMade made = CallMade::Not)
{
    if (calls == 0) {
        const auto go = [&]<HilbertRoutine Routine>() {
            if (made == CallMade::Not)
                Hilbert<Routine, true>(run, i, x, y, h);
            else if (made == CallMade::Going)
                HilbertBody<Routine, true>(run, i, x, y, h);
        };
        switch (routine) {
        case HilbertA: go.template operator()<HilbertA>(); break;
        case HilbertB: go.template operator()<HilbertB>(); break;
        case HilbertC: go.template operator()<HilbertC>(); break;
        case HilbertD: go.template operator()<HilbertD>(); break;
        }
        return;
    }
    const HilbertSequence &sequence = HilbertSequences[routine];
    const auto sub = static_cast<std::uint8_t>(i - 1);
    const std::uint64_t subCalls = SubtreeCalls(4, i);
    const auto under = static_cast<int>((calls - 1) / subCalls);
    HilbertFrom(run, sequence.Sub(under), sub, (calls - 1) % subCalls, x, y, h, made);
    for (int k = under; k < 3; ++k) {
        switch (sequence.MoveAfter(k)) {
        case Left: HilbertStep<Left, true>(run.canvas, x, y, h); break;
        case Up: HilbertStep<Up, true>(run.canvas, x, y, h); break;
        case Right: HilbertStep<Right, true>(run.canvas, x, y, h); break;
        case Down: HilbertStep<Down, true>(run.canvas, x, y, h); break;
        }
        HilbertFrom(run, sequence.Sub(k + 1), sub, 0, x, y, h);
    }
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
        } else if (const std::optional<DenseHilbertEnd> dense = DrawDenseHilbert(run, i, orders, x0, y0, h)) {
            if (dense->finished)
                return;
            // The routines go on from the call where the pixels could not, and the next order
            // tries the pixels again.
            i = dense->order;
            x0 = dense->x0;
            y0 = dense->y0;
            h = dense->step;
            x = dense->x;
            y = dense->y;
            HilbertFrom(run, HilbertA, static_cast<std::uint8_t>(i), dense->calls, x, y, h, dense->made);
        } else
            Hilbert<HilbertA, true>(run, static_cast<std::uint8_t>(i), x, y, h);
    }
}

} // namespace Tessarin::engine
