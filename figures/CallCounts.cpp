#include "figures/CallCounts.h"

#include <algorithm>

namespace Tessarin {

namespace {

std::uint64_t Power(std::uint64_t base, unsigned exponent)
{
    std::uint64_t result = 1;
    while (exponent-- > 0)
        result *= base;
    return result;
}

} // namespace

std::uint64_t SubtreeCalls(std::uint64_t base, unsigned levels)
{
    std::uint64_t calls = 0;
    for (unsigned level = 0; level < levels; ++level)
        calls = calls * base + 1;
    return calls;
}

// The tree, the triangles and the curves call themselves once more below the deepest level
// they draw, and those calls dispatch and return at once (the tree and the triangles find
// their level above the maximum, a curve its order at 0): a figure that draws L levels
// makes the calls of L + 1. The snowflake tests its level before it calls again and draws
// its deepest segments itself, so its calls span exactly its levels.
std::uint64_t CallCount(Figure figure, unsigned level)
{
    switch (figure) {
    case Figure::Tree: return Power(2, level + 1) - 1;
    case Figure::Sierpinski: return (Power(3, level + 1) - 1) / 2;
    case Figure::Hilbert: {
        std::uint64_t calls = 0;
        for (unsigned order = 1; order <= level; ++order)
            calls += (Power(4, order + 1) - 1) / 3;
        return calls;
    }
    case Figure::Koch: return Power(4, level) - 1;
    }
    return 0;
}

std::vector<std::uint64_t> StageCalls(Figure figure, unsigned level)
{
    if (figure != Figure::Hilbert)
        return {CallCount(figure, level)};
    std::vector<std::uint64_t> stages;
    for (unsigned order = 1; order <= level; ++order)
        stages.push_back((Power(4, order + 1) - 1) / 3);
    return stages;
}

unsigned StageOfCall(Figure figure, unsigned level, std::uint64_t call)
{
    call = std::min(call, CallCount(figure, level) - 1);
    switch (figure) {
    case Figure::Hilbert: {
        unsigned order = 1;
        for (const std::uint64_t calls : StageCalls(figure, level)) {
            if (call < calls)
                break;
            call -= calls;
            ++order;
        }
        return order;
    }
    case Figure::Koch: return unsigned(call / SubtreeCalls(4, level)) + 1;
    case Figure::Tree:
    case Figure::Sierpinski: {
        // Down the depth-first order: past the call itself, each child's subtree in turn.
        const std::uint64_t base = figure == Figure::Tree ? 2 : 3;
        unsigned depth = 1;
        while (call > 0) {
            call = (call - 1) % SubtreeCalls(base, level + 1 - depth);
            ++depth;
        }
        return std::min(depth, level);
    }
    }
    return 1;
}

} // namespace Tessarin
