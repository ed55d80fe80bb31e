#pragma once

// The x87 FPU's own results for the software extended real to be compared with. Kept from
// the optimiser (noipa), so that each operation runs on the FPU and is not folded at compile
// time, whose NaNs need not be the FPU's.

#include "figures/Extended.h"

#include <cmath>
#include <cstdint>

#if defined(__x86_64__)
#define TESSARIN_HAS_X87 1

namespace Tessarin::Testing::X87 {

[[gnu::noipa]] inline Extended Add(Extended a, Extended b)
{
    return Extended::FromLongDouble(a.ToLongDouble() + b.ToLongDouble());
}
[[gnu::noipa]] inline Extended Subtract(Extended a, Extended b)
{
    return Extended::FromLongDouble(a.ToLongDouble() - b.ToLongDouble());
}
[[gnu::noipa]] inline Extended Multiply(Extended a, Extended b)
{
    return Extended::FromLongDouble(a.ToLongDouble() * b.ToLongDouble());
}
[[gnu::noipa]] inline Extended Divide(Extended a, Extended b)
{
    return Extended::FromLongDouble(a.ToLongDouble() / b.ToLongDouble());
}
[[gnu::noipa]] inline Extended Sqrt(Extended a)
{
    return Extended::FromLongDouble(std::sqrt(a.ToLongDouble()));
}
[[gnu::noipa]] inline std::int64_t Round(Extended a)
{
    return std::llrintl(a.ToLongDouble());
}

/// The six comparisons as bits: <, <=, ==, !=, >=, >.
[[gnu::noipa]] inline unsigned Compare(Extended a, Extended b)
{
    const long double x = a.ToLongDouble(), y = b.ToLongDouble();
    return unsigned(x < y) | unsigned(x <= y) << 1 | unsigned(x == y) << 2 | unsigned(x != y) << 3 |
           unsigned(x >= y) << 4 | unsigned(x > y) << 5;
}

} // namespace Tessarin::Testing::X87
#endif

namespace Tessarin::Testing {

inline unsigned Compare(Extended a, Extended b)
{
    return unsigned(a < b) | unsigned(a <= b) << 1 | unsigned(a == b) << 2 | unsigned(a != b) << 3 |
           unsigned(a >= b) << 4 | unsigned(a > b) << 5;
}

} // namespace Tessarin::Testing
