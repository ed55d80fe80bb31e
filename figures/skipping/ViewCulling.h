#pragma once

#include "figures/run/Run.h"

#include <cstdint>
#include <limits>

namespace Tessarin::engine {

/// Whether nothing drawn within the box (pixel bounds, all included) with the current pen can
/// reach a pixel of the view: a wide pen reaches past its line by half its width.
template <typename SurfaceType, typename PumpType>
bool OutsideView(const Run<SurfaceType, PumpType> &run, std::int64_t left, std::int64_t top, std::int64_t right,
                 std::int64_t bottom)
{
    const Frame &frame = run.frame;
    const int width = run.canvas.PenWidth();
    const std::int64_t reach = (width < 0 ? -std::int64_t{width} : width) + 1;
    return right + reach < frame.left || left - reach >= frame.right || bottom + reach < frame.top ||
           top - reach >= frame.bottom;
}

/// Whether every point of the box is a 32-bit coordinate, so that nothing within it wraps.
constexpr bool WithinCoordinates(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    constexpr std::int64_t least = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    return left >= least && top >= least && right <= most && bottom <= most;
}

} // namespace Tessarin::engine
