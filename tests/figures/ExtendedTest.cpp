/*
 * Checks the software Extended type in two layers. The first three tests need only long double and
 * the IEEE comparison rules: they convert values whose exact result is known and compare those.
 * The remaining tests are compiled only where TESSARIN_HAS_X87 is defined, and hold arithmetic,
 * square root, rounding and comparison against the FPU's own results. They take operands first
 * from fixed tables, then from a seeded generator, and compare arithmetic results bit by bit.
 */
#include "figures/Extended.h"

#include "tests/figures/ExtendedOperands.h"
#include "tests/figures/X87.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace Tessarin {
namespace {

using Testing::Fields;
using Testing::SameBits;

// Gives sign, exponent field and mantissa, so that 1 reads "+3fff:8000000000000000". Its callers
// all sit inside the x87 block, hence maybe_unused for builds without it.
[[maybe_unused]] std::string Hex(const Extended &value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%s%04x:%016" PRIx64, value.Negative() ? "-" : "+", value.ExponentField(),
                  value.Mantissa());
    return text;
}

TEST(ExtendedTest, IntegersAndDoublesConvertExactly)
{
    // Each converts exactly, so the value back from a wider reference is the same.
    for (const std::int64_t v : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{INT32_MIN},
                                 std::int64_t{INT32_MAX}, INT64_MIN, INT64_MAX, INT64_MAX - 1, std::int64_t{1} << 53}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(Extended(v).ToLongDouble(), static_cast<long double>(v));
        // INT64_MAX has 63 significant bits and fits the 64-bit mantissa, so even the ends of the
        // range come back unchanged.
        EXPECT_EQ(Extended(v).Round(), v);
    }
    // 2^63 + 1 uses both the top and the bottom mantissa bit; a detour through double, with its 53
    // bits, would lose the low one.
    for (const std::uint64_t v : {std::uint64_t{UINT32_MAX}, ~std::uint64_t{0}, (std::uint64_t{1} << 63) + 1})
        EXPECT_EQ(Extended(v).ToLongDouble(), static_cast<long double>(v));
    EXPECT_EQ(Extended(std::uint16_t{65535}).ToLongDouble(), 65535.0L);
    // The sign is asked for separately because -0.0 == 0.0 would hide its loss.
    EXPECT_TRUE(Extended(-0.0).Negative() && Extended(-0.0).IsZero());
    // -1e-310 and 5e-324 are denormal as doubles but lie well inside the normal range here, so the
    // conversion has to normalize them.
    for (const double v : {0.1, -1e-310, 5e-324, 1.7976931348623157e308, 1.5, -3.0})
        EXPECT_EQ(Extended(v).ToLongDouble(), static_cast<long double>(v)) << v;
    EXPECT_TRUE(std::isnan(Extended(std::numeric_limits<double>::quiet_NaN()).ToLongDouble()));
    EXPECT_EQ(Extended(-std::numeric_limits<double>::infinity()).ToLongDouble(),
              -std::numeric_limits<long double>::infinity());
}

TEST(ExtendedTest, LongDoubleHoldsEveryExtendedValue)
{
    // Where long double is wider (the 113-bit format), the conversion still has to be exact
    // down to the denormals and up to the largest value.
    EXPECT_EQ(Extended::SmallestDenormal().ToLongDouble(), std::ldexp(1.0L, -16445));
    // With field 0 the mantissa counts units of 2^-16445: 0x5555 is 21845 such units.
    EXPECT_EQ(Fields(true, 0, 0x5555).ToLongDouble(), -std::ldexp(21845.0L, -16445));
    EXPECT_EQ(Extended::SmallestNormal().ToLongDouble(), std::ldexp(1.0L, -16382));
    EXPECT_EQ(Extended::Largest().ToLongDouble(), std::ldexp(static_cast<long double>(~std::uint64_t{0}), 16384 - 64));
    EXPECT_EQ(Fields(false, 16383, (std::uint64_t{1} << 63) | 1).ToLongDouble(), 1 + std::ldexp(1.0L, -63));
    EXPECT_EQ(Extended::Infinity(true).ToLongDouble(), -std::numeric_limits<long double>::infinity());
    EXPECT_TRUE(std::isnan(Extended::DefaultNaN().ToLongDouble()));
}

TEST(ExtendedTest, ComparisonsFollowIEEE)
{
    const Extended nan = Extended::DefaultNaN();
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    // Both must be false for a NaN, so >= can't be computed as the negation of <.
    EXPECT_FALSE(nan < Extended(1) || nan >= Extended(1));
    EXPECT_TRUE(Extended(0) == Extended(-0.0));
    EXPECT_TRUE(Extended(-2) < Extended(-1) && Extended(-1) < Extended::SmallestDenormal().operator-());
    // The largest exponent field doesn't decide alone: field 0 with bit 62 set is half the
    // smallest normal.
    EXPECT_TRUE(Fields(false, 0, std::uint64_t{1} << 62) < Extended::SmallestNormal());
}

#ifdef TESSARIN_HAS_X87

// One operator in both implementations. The first character of the name also selects the operand
// mix in the random test.
struct BinaryOperation {
    const char *name;
    Extended (*software)(Extended, Extended);
    Extended (*fpu)(Extended, Extended);
};

const BinaryOperation BinaryOperations[] = {
    {"+", [](Extended a, Extended b) { return a + b; }, Testing::X87::Add},
    {"-", [](Extended a, Extended b) { return a - b; }, Testing::X87::Subtract},
    {"*", [](Extended a, Extended b) { return a * b; }, Testing::X87::Multiply},
    {"/", [](Extended a, Extended b) { return a / b; }, Testing::X87::Divide},
};

TEST(ExtendedTest, EdgeCasesGiveTheFpusBits)
{
    const std::vector<Extended> cases = Testing::EdgeCases();
    for (const BinaryOperation &operation : BinaryOperations) {
        int failures = 0;
        for (const Extended &a : cases) {
            for (const Extended &b : cases) {
                const Extended mine = operation.software(a, b), fpu = operation.fpu(a, b);
                // SameBits tells apart zeros of different sign and NaNs of different payload,
                // which == can't. Every mismatch is counted, but only the first five are printed.
                if (!SameBits(mine, fpu) && ++failures <= 5)
                    ADD_FAILURE() << Hex(a) << ' ' << operation.name << ' ' << Hex(b) << " gives " << Hex(mine)
                                  << ", the FPU " << Hex(fpu);
                if (Testing::Compare(a, b) != Testing::X87::Compare(a, b) && ++failures <= 5)
                    ADD_FAILURE() << "comparing " << Hex(a) << " with " << Hex(b);
            }
        }
        EXPECT_EQ(failures, 0) << operation.name;
    }
    for (const Extended &a : cases) {
        EXPECT_TRUE(SameBits(a.Sqrt(), Testing::X87::Sqrt(a))) << "sqrt " << Hex(a) << " gives " << Hex(a.Sqrt());
    }
}

TEST(ExtendedTest, RoundGivesTheFpusIntegers)
{
    for (const Extended &value : Testing::RoundCases())
        EXPECT_EQ(value.Round(), Testing::X87::Round(value)) << Hex(value);
}

TEST(ExtendedTest, RandomOperandsGiveTheFpusBits)
{
    constexpr int Count = 200000;
    // The fixed seed makes a failure repeatable. The generator runs on from one operation to the
    // next, so changing Count or the table's order changes the later operands.
    Testing::RandomOperands operands(20261217);
    for (const BinaryOperation &operation : BinaryOperations) {
        const bool scaled = operation.name[0] == '*' || operation.name[0] == '/';
        int failures = 0;
        for (int i = 0; i < Count; ++i) {
            const Extended a = operands.Any();
            // For products and quotients, even rounds aim at overflow and denormals; sums and
            // differences always take a neighbour, where alignment and cancellation matter.
            const Extended b = scaled && i % 2 == 0 ? operands.Scaled(a, operation.name[0] == '/') : operands.Near(a);
            const Extended mine = operation.software(a, b), fpu = operation.fpu(a, b);
            if (!SameBits(mine, fpu) && ++failures <= 5)
                ADD_FAILURE() << Hex(a) << ' ' << operation.name << ' ' << Hex(b) << " gives " << Hex(mine)
                              << ", the FPU " << Hex(fpu);
        }
        EXPECT_EQ(failures, 0) << operation.name;
    }
    int failures = 0;
    for (int i = 0; i < Count; ++i) {
        const Extended a = operands.Any(), b = operands.Near(a);
        failures += !SameBits(a.Sqrt(), Testing::X87::Sqrt(a));
        failures += a.Round() != Testing::X87::Round(a);
        // Round's interesting inputs lie between 2^-2 and 2^64.
        const Extended near = Fields(a.Negative(), 16383 - 2 + int(operands.Bits() % 67), a.Mantissa() | Testing::Top);
        // Setting the top bit made this a normal number even if a was zero or denormal. The fields
        // run from 16381 to 16447, so some values exceed the 64-bit integer range.
        failures += near.Round() != Testing::X87::Round(near);
        failures += Testing::Compare(a, b) != Testing::X87::Compare(a, b);
        // The random shift of 0 to 63 varies the integer's bit length; only an unshifted word can
        // turn out negative.
        const auto whole = static_cast<std::int64_t>(operands.Bits() >> (operands.Bits() % 64));
        failures += !SameBits(Extended(whole), Extended::FromLongDouble(static_cast<long double>(whole)));
    }
    EXPECT_EQ(failures, 0) << "sqrt, Round, comparisons and conversions";
}

#endif

} // namespace
} // namespace Tessarin
