#include "figures/Arithmetic.h"

#include <array>
#include <cmath>
#include <limits>

namespace Tessarin {

namespace {

// Kept out of line so that no call site gets a constant-folded value, which would be
// correctly rounded instead of what the FPU computes at run time.
[[gnu::noinline]] SinCos ComputeDegreeSinCos(std::int32_t degrees)
{
    static constexpr long double degreeInRadians = 3.14159265358979323846264338327950288L / 180.0L;
    const long double radians = static_cast<long double>(degrees) * degreeInRadians;
    return {std::sin(radians), std::cos(radians)};
}

struct SinCosSlot {
    std::int32_t degrees;
    bool filled;
    SinCos value;
};

// Direct-mapped: the tree and the snowflake use a few dozen angles at a time, clustered
// around their start angles, so neighbouring degrees land in neighbouring slots.
constexpr std::size_t CacheSize = 1024;
thread_local std::array<SinCosSlot, CacheSize> cache{};

} // namespace

SinCos DegreeSinCos(std::int32_t degrees)
{
    SinCosSlot &slot = cache[static_cast<std::uint32_t>(degrees) % CacheSize];
    if (!slot.filled || slot.degrees != degrees) {
        slot.value = ComputeDegreeSinCos(degrees);
        slot.degrees = degrees;
        slot.filled = true;
    }
    return slot.value;
}

} // namespace Tessarin
