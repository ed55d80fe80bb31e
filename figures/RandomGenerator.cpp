#include "figures/RandomGenerator.h"

#include <chrono>

namespace Tessarin {

std::uint32_t RandomGenerator::Random(std::uint32_t range)
{
    Step();
    return std::uint32_t((std::uint64_t(state) * range) >> 32);
}

Real RandomGenerator::Random()
{
    Step();
    return Real(state) * Real(0x1p-32);
}

void RandomGenerator::Randomize()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceMidnight = now - floor<days>(now);
    state = std::uint32_t(duration_cast<milliseconds>(sinceMidnight).count());
}

std::uint32_t RandomGenerator::Advance(std::uint32_t from, std::uint64_t draws)
{
    // Compose the affine step x -> a*x + c with itself by repeated squaring.
    std::uint32_t mul = 134775813u, add = 1u;
    std::uint32_t accMul = 1u, accAdd = 0u;
    for (; draws != 0; draws >>= 1) {
        if (draws & 1u) {
            accMul = accMul * mul;
            accAdd = accAdd * mul + add;
        }
        add = add * mul + add;
        mul = mul * mul;
    }
    return from * accMul + accAdd;
}

} // namespace Tessarin
