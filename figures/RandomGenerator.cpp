#include "figures/RandomGenerator.h"

#include <chrono>

namespace Tessarin {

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

namespace {

/// The step x -> a*x + c composed with itself `draws` times, by repeated squaring.
struct Affine {
    std::uint32_t mul = 1u, add = 0u;
};

Affine Steps(std::uint64_t draws)
{
    std::uint32_t mul = 134775813u, add = 1u;
    Affine result;
    for (; draws != 0; draws >>= 1) {
        if (draws & 1u) {
            result.mul = result.mul * mul;
            result.add = result.add * mul + add;
        }
        add = add * mul + add;
        mul = mul * mul;
    }
    return result;
}

/// The steps for v * 256^b draws, so that any jump takes one composition a byte of `draws`.
/// The step's multiplier is 1 mod 4 and its increment odd, so the states run through all 2^32
/// values before they repeat: 2^32 draws come back to the same state, and only the four low
/// bytes of a jump count.
class Jumps {
public:
    Jumps()
    {
        for (int b = 0; b < 4; ++b)
            for (int v = 0; v < 256; ++v)
                table[b][v] = Steps(std::uint64_t(v) << (8 * b));
    }

    std::uint32_t Advance(std::uint32_t state, std::uint64_t draws) const
    {
        auto rest = std::uint32_t(draws);
        for (int b = 0; rest != 0; ++b, rest >>= 8) {
            const Affine &step = table[b][rest & 0xFF];
            state = step.mul * state + step.add;
        }
        return state;
    }

private:
    Affine table[4][256];
};

} // namespace

std::uint32_t RandomGenerator::Advance(std::uint32_t from, std::uint64_t draws)
{
    static const Jumps jumps;
    return jumps.Advance(from, draws);
}

} // namespace Tessarin
