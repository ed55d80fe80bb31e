#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Tessarin::engine {

/// A fixed-size cache: one slot per hash of the key, the newest value taking the slot. Its
/// size never changes, so work of any length leaves memory where it was.
template <typename Value, int Bits>
class DirectCache {
public:
    /// The value for `key`, from the cache or else from `compute`, which may use the cache.
    template <typename Compute>
    Value Get(std::uint64_t key, Compute compute)
    {
        const std::size_t index = (key * 0x9E3779B97F4A7C15u) >> (64 - Bits);
        if (slots[index].key == key + 1)
            return slots[index].value;
        const Value value = compute();
        slots[index] = {key + 1, value};
        return value;
    }

private:
    struct Slot {
        std::uint64_t key = 0; ///< the key plus one; 0 when empty
        Value value{};
    };

    std::array<Slot, std::size_t(1) << Bits> slots{};
};

} // namespace Tessarin::engine
