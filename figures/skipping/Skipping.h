#pragma once

#include "figures/RandomGenerator.h"
#include "figures/run/Run.h"

#include <cstdint>

namespace Tessarin::engine {

/// Counts `calls` calls as made without making them, if skipping is on and the pump agrees;
/// false means they must be made.
template <typename SurfaceType, typename PumpType>
bool SkipCalls(Run<SurfaceType, PumpType> &run, std::uint64_t calls)
{
    return !run.fullRecursion && run.pump.SkipCalls(calls);
}

/// Leaves generator and pen as `steps` random colour steps would.
template <typename SurfaceType, typename PumpType>
void SkipRandomColors(Run<SurfaceType, PumpType> &run, std::uint64_t steps)
{
    if (steps == 0)
        return;
    // Only the last of the colours is ever seen: jump over the draws of the others.
    run.generator.SetState(RandomGenerator::Advance(run.generator.State(), 3 * (steps - 1)));
    run.canvas.SetPenColor(run.RandomColor());
}

} // namespace Tessarin::engine
