#pragma once

// Operands for checking the software extended real against the x87 FPU: a table of edge cases
// and a generator of random operands that lean towards where rounding is hard. Shared by the
// tests and by the long check in bench/.

#include "figures/Extended.h"

#include <cstdint>
#include <vector>

namespace Tessarin::Testing {

inline Extended Fields(bool negative, int field, std::uint64_t mantissa)
{
    return Extended::FromFields(negative, field, mantissa);
}

inline constexpr std::uint64_t Top = std::uint64_t{1} << 63;
inline constexpr int One = 16383; // the exponent field of 1

/// Both signs of each.
inline std::vector<Extended> EdgeCases()
{
    const Extended positive[] = {
        Extended(0),
        Extended::SmallestDenormal(),
        Fields(false, 0, 3),
        Fields(false, 0, Top - 1), // the largest denormal
        Extended::SmallestNormal(),
        Fields(false, 1, Top | 1),
        Fields(false, 2, Top),
        Fields(false, 64, Top), // products with it reach the denormals
        Extended(1),
        Fields(false, One, Top | 1),               // 1 + ulp
        Fields(false, One, ~std::uint64_t{0}),     // 2 - ulp
        Fields(false, One - 1, ~std::uint64_t{0}), // 1 - ulp/2
        Fields(false, One - 64, Top),              // half an ulp of 1: ties in sums
        Fields(false, One - 64, Top | 1),          // a little more
        Fields(false, One - 63, Top),              // one ulp of 1
        Fields(false, One - 65, Top),              // a quarter ulp
        Extended(2),
        Extended(3),
        Extended(0.5),
        Extended(1.5),
        Extended(2.5),
        Extended(10),
        Extended(0.1),
        Fields(false, One + 62, ~std::uint64_t{0}), // 2^63 - 0.5 ... out of Round's range
        Fields(false, One + 63, Top),               // 2^63
        Fields(false, One + 63, ~std::uint64_t{0}),
        Fields(false, 32766 - 64, Top),
        Fields(false, 32766, Top),
        Extended::Largest(),
        Extended::Infinity(),
        Extended::DefaultNaN().Abs(),
        Fields(false, 0x7FFF, Top | 1),                  // signalling NaN
        Fields(false, 0x7FFF, Top | (Top >> 1) | 12345), // quiet NaN with a payload
        Fields(false, 0x7FFF, ~std::uint64_t{0}),
    };
    std::vector<Extended> cases;
    for (const Extended &value : positive) {
        cases.push_back(value);
        cases.push_back(-value);
    }
    return cases;
}

/// Values that Round must take exactly: halves on both sides of even and odd numbers, and
/// the edges of the 64-bit range.
inline std::vector<Extended> RoundCases()
{
    std::vector<Extended> cases;
    for (const double half : {0.5, 1.5, 2.5, 3.5, 0.49999999999999994, 0.5000000000000001, 4503599627370495.5, -0.5,
                              -1.5, -2.5, 1e-300, 0.75, 0.25})
        cases.push_back(Extended(half));
    for (const std::int64_t whole :
         {std::int64_t{1} << 62, (std::int64_t{1} << 62) + 1, INT64_MAX, INT64_MIN, INT64_MIN + 1, std::int64_t{-1}})
        cases.push_back(Extended(whole));
    const Extended half(0.5);
    for (const Extended &big : {Extended(INT64_MAX), Extended(INT64_MIN), Extended(std::int64_t{1} << 62)}) {
        cases.push_back(big + half);
        cases.push_back(big - half);
        cases.push_back(big + 1);
        cases.push_back(big - 1);
    }
    cases.push_back(Fields(false, One + 62, ~std::uint64_t{0})); // 2^63 - 0.5, rounds to 2^63: out
    cases.push_back(Fields(true, One + 62, ~std::uint64_t{0}));  // -(2^63 - 0.5), rounds to -2^63: in
    cases.push_back(Fields(false, One + 61, ~std::uint64_t{0})); // 2^62 - 0.25
    for (const Extended &edge : EdgeCases())
        cases.push_back(edge);
    return cases;
}

/// splitmix64: fast, and the same sequence everywhere.
class RandomBits {
public:
    explicit RandomBits(std::uint64_t seed) : state(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state;
};

/// Random operands: mantissas with long runs of ones or zeros (where carries and ties
/// happen), exponents near each other (cancellation, alignment), near the ends of the range
/// (denormals, overflow), and now and then an infinity, a NaN or a zero.
class RandomOperands {
public:
    explicit RandomOperands(std::uint64_t seed) : bits(seed) {}

    Extended Mantissa(bool negative, int field)
    {
        std::uint64_t m = bits.Next();
        switch (bits.Next() % 6) {
        case 0: m |= ~std::uint64_t{0} >> (bits.Next() % 64); break;        // a run of ones
        case 1: m &= ~(~std::uint64_t{0} >> (bits.Next() % 64)) | 1; break; // a run of zeros, low bit set
        case 2: m &= ~std::uint64_t{0} << (bits.Next() % 64); break;        // trailing zeros
        default: break;
        }
        return Fields(negative, field, field == 0 ? m >> (1 + bits.Next() % 63) : m | Top);
    }

    Extended Any()
    {
        const std::uint64_t r = bits.Next();
        const bool negative = (r & 1) != 0;
        switch (r >> 1 & 31) {
        case 0: return Fields(negative, 0x7FFF, r % 3 == 0 ? Top : (Top | bits.Next() >> 1 | 1));
        case 1: return Fields(negative, 0, 0);
        case 2: return Mantissa(negative, 0);
        case 3: return Mantissa(negative, 1 + int(bits.Next() % 70));
        case 4: return Mantissa(negative, 32766 - int(bits.Next() % 70));
        case 5: return Mantissa(negative, 1 + int(bits.Next() % 32766));
        default: return Mantissa(negative, One - 40 + int(bits.Next() % 80));
        }
    }

    /// A second operand near the first in size, or anywhere.
    Extended Near(const Extended &a)
    {
        const std::uint64_t r = bits.Next();
        const bool negative = (r & 1) != 0;
        const int field = a.ExponentField();
        if (field == 0x7FFF || r % 8 == 0)
            return Any();
        int other = field + int(bits.Next() % 141) - 70;
        other = other < 0 ? 0 : other > 32766 ? 32766 : other;
        if (r % 8 == 1) // almost the same: the sum cancels
        {
            const std::uint64_t m = a.Mantissa() ^ (bits.Next() >> (bits.Next() % 64));
            return Fields(negative, field, field == 0 ? m & ~Top : m | Top);
        }
        return Mantissa(negative, other);
    }

    /// Operands whose product or quotient lands near the ends of the range.
    Extended Scaled(const Extended &a, bool quotient)
    {
        const int field = a.ExponentField();
        if (field == 0x7FFF || bits.Next() % 4 == 0)
            return Near(a);
        // For a product near 2^-16382 or 2^16384 the fields add up to about 0 or 2 * 32767
        // above 2 * 16383; for a quotient they differ by that.
        const int target = bits.Next() % 2 == 0 ? 0 : 32767;
        int other = quotient ? field - (target - One) : (target + One) - field;
        other += int(bits.Next() % 130) - 65;
        other = other < 0 ? 0 : other > 32766 ? 32766 : other;
        return Mantissa(bits.Next() % 2 == 0, other);
    }

    std::uint64_t Bits() { return bits.Next(); }

private:
    RandomBits bits;
};

inline bool SameBits(const Extended &a, const Extended &b)
{
    return a.Mantissa() == b.Mantissa() && a.ExponentField() == b.ExponentField() && a.Negative() == b.Negative();
}

} // namespace Tessarin::Testing
