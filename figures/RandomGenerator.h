#pragma once

#include "figures/Real.h"

#include <cstdint>

namespace Tessarin {

/// The linear congruential generator of the run time: a 32-bit state, stepped by
/// state := state * 134775813 + 1 (mod 2^32) before every draw.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t state = 0) : state(state) {}

    /// A whole number uniform in 0 .. range - 1: the high 32 bits of state * range.
    std::uint32_t Random(std::uint32_t range)
    {
        Step();
        return std::uint32_t((std::uint64_t(state) * range) >> 32);
    }
    /// A real uniform in [0, 1): state * 2^-32.
    Real Random();
    /// Seeds the state from the UTC time of day in milliseconds.
    void Randomize();

    std::uint32_t State() const { return state; }
    void SetState(std::uint32_t value) { state = value; }

    /// The state after `draws` further draws from `from`, in O(log draws).
    static std::uint32_t Advance(std::uint32_t from, std::uint64_t draws);

private:
    void Step() { state = state * 134775813u + 1u; }

    std::uint32_t state;
};

} // namespace Tessarin
