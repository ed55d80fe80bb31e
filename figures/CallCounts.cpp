#include "CallCounts.h"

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

std::uint64_t CallCount(int figure, unsigned level)
{
    switch (figure) {
    case 0: return Power(2, level + 1) - 1;
    case 1: return (Power(3, level + 1) - 1) / 2;
    case 2: {
        std::uint64_t calls = 0;
        for (unsigned order = 1; order <= level; ++order)
            calls += (Power(4, order + 1) - 1) / 3;
        return calls;
    }
    case 3: return Power(4, level) - 1;
    default: return 0;
    }
}

std::uint64_t LineCount(int figure, unsigned level)
{
    switch (figure) {
    case 0: return Power(2, level) - 1;
    case 1: return 3 * ((Power(3, level) - 1) / 2);
    case 2: {
        std::uint64_t lines = 0;
        for (unsigned order = 1; order <= level; ++order)
            lines += Power(4, order) - 1;
        return lines;
    }
    case 3: return 3 * Power(4, level - 1);
    default: return 0;
    }
}

} // namespace Tessarin
