#include "figures/Arithmetic.h"

#include "figures/DegreeSine.h"

#include <array>
#include <limits>

namespace Tessarin {

namespace {

struct SinCosSlot {
    std::int32_t degrees;
    bool filled;
    SinCos value;
};

// Direct-mapped: the tree and the snowflake use a few dozen angles at a time, clustered
// around their start angles, so neighbouring degrees land in neighbouring slots.
constexpr std::size_t CacheSize = 1024;
thread_local std::array<SinCosSlot, CacheSize> cache{};

// Out of line and called last, so that the cache's hit path saves no registers.
[[gnu::noinline]] SinCos Fill(SinCosSlot &slot, std::int32_t degrees)
{
    const ExtendedSinCos value = DegreeSinCosExtended(degrees);
    slot.value = {FromExtended(value.sin), FromExtended(value.cos)};
    slot.degrees = degrees;
    slot.filled = true;
    return slot.value;
}

} // namespace

SinCos DegreeSinCos(std::int32_t degrees)
{
    SinCosSlot &slot = cache[static_cast<std::uint32_t>(degrees) % CacheSize];
    if (slot.filled && slot.degrees == degrees)
        return slot.value;
    return Fill(slot, degrees);
}

} // namespace Tessarin
