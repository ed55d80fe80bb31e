#pragma once

#include "figures/CallCounts.h"
#include "figures/Settings.h"

#include <cstdint>

namespace Tessarin::Testing {

/// How many lines a complete run of `figure` at `level` draws: a branch for each of the
/// tree's calls over its levels, three lines for each triangle, 4^k - 1 for each Hilbert
/// curve of order k, and 4^(level - 1) on each of the snowflake's three sides.
inline std::uint64_t LineCount(Figure figure, unsigned level)
{
    switch (figure) {
    case Figure::Tree: return SubtreeCalls(2, level);
    case Figure::Sierpinski: return 3 * SubtreeCalls(3, level);
    case Figure::Hilbert: {
        std::uint64_t lines = 0;
        for (unsigned order = 1; order <= level; ++order)
            lines += 3 * SubtreeCalls(4, order);
        return lines;
    }
    case Figure::Koch: return 3 * (std::uint64_t{1} << 2 * (level - 1));
    }
    return 0;
}

} // namespace Tessarin::Testing
