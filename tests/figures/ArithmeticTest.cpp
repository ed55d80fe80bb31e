/*
 * Pins down the number handling that the figures build on: rounding, 32-bit wrapping, sines of
 * whole degrees and the reading of typed numbers. Nearly every test walks a table of inputs and
 * expected results, with the current case in a trace so that a failure names it. The text tests
 * build on one another: ParseWholeNumber decides what counts as a number, and the level and field
 * readers are then checked for what they make of a number and of its absence.
 */
#include "figures/Arithmetic.h"
#include "figures/FieldText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace Tessarin {
namespace {

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

TEST(ArithmeticTest, RoundGoesToTheEvenNeighbourAtHalves)
{
    struct Case {
        Real value;
        std::int64_t expected;
    };
    // 2.5 gives 2 but 3.5 gives 4, which neither rounding up nor cutting off would do. The values
    // just beside a half must still go to the nearer number, and those past 2^32 need the full
    // 64-bit result. The last sum is made in Real because a double has no room for a half at
    // 10^18.
    const Case cases[] = {
        {Real(2.5), 2},
        {Real(3.5), 4},
        {Real(9.5), 10},
        {Real(0.5), 0},
        {Real(1.5), 2},
        {Real(-0.5), 0},
        {Real(-1.5), -2},
        {Real(-2.5), -2},
        {Real(-9.5), -10},
        {Real(2.4999999), 2},
        {Real(2.5000001), 3},
        {Real(-2.5000001), -3},
        {Real(37.5), 38},
        {Real(1073741786.5), 1073741786},
        {Real(4294967296.5), 4294967296},
        {Real(-4294967296.5), -4294967296},
        {Real(1000000000000000000) + Real(0.5), 1000000000000000000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Round(c.value), c.expected);
    }
}

TEST(ArithmeticTest, Round32KeepsTheLow32Bits)
{
    struct Case {
        Real value;
        std::int32_t expected;
    };
    // Out-of-range values must wrap, not saturate: 4294967301 is 2^32 + 5 and leaves 5, while
    // -4294966651 + 2^32 leaves 645. Rounding comes before the cut to 32 bits, so a half can still
    // change the result.
    const Case cases[] = {
        {Real(2147483647.0), Int32Max},
        {Real(2147483648.0), Int32Min},
        {Real(4294967295.0), -1},
        {Real(4294967296.5), 0},
        {Real(4294967301.0), 5},
        {Real(-2147483649.0), Int32Max},
        {Real(-4294966651.0), 645},
        {Real(6442450943.5), Int32Min}, // the half goes up to the even 1.5 * 2^32 first
        {Real(1000000000000000000) + Real(0.5), -1486618624},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Round32(c.value), c.expected);
    }
}

TEST(ArithmeticTest, WrapAddAndSubWrapModulo2To32)
{
    // Signed overflow is undefined in plain C++, so these sums need the helpers. 90 - Int32Min is
    // 2147483738, which less 2^32 gives -2147483558.
    EXPECT_EQ(WrapAdd(Int32Max, 1), Int32Min);
    EXPECT_EQ(WrapAdd(Int32Min, -1), Int32Max);
    EXPECT_EQ(WrapAdd(90, 45), 135);
    EXPECT_EQ(WrapSub(Int32Min, 1), Int32Max);
    EXPECT_EQ(WrapSub(90, Int32Min), -2147483558);
    EXPECT_EQ(WrapSub(90, 45), 45);
}

TEST(ArithmeticTest, DegreeSinCosTakesDegrees)
{
    struct Case {
        std::int32_t degrees;
        double sin, cos;
    };
    const double halfRoot3 = std::sqrt(3.0) / 2;
    // Angles outside one turn count as well: 450 is 90 after a full turn, and -330 is 30.
    const Case cases[] = {
        {0, 0, 1},    {30, 0.5, halfRoot3},    {90, 1, 0},  {180, 0, -1},
        {-90, -1, 0}, {240, -halfRoot3, -0.5}, {450, 1, 0}, {-330, 0.5, halfRoot3},
    };
    const auto approximately = [](Real value) { return static_cast<double>(ToExtended(value).ToLongDouble()); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.degrees);
        const SinCos result = DegreeSinCos(c.degrees);
        // A tolerance is needed because the radians of 90 or 180 degrees are rounded, so the zero
        // expected there comes out as a tiny number instead.
        EXPECT_NEAR(approximately(result.sin), c.sin, 1e-15);
        EXPECT_NEAR(approximately(result.cos), c.cos, 1e-15);
    }
    // Zero degrees has exact radians, so here the results must match without tolerance.
    EXPECT_EQ(DegreeSinCos(0).sin, Real(0));
    EXPECT_EQ(DegreeSinCos(0).cos, Real(1));
}

TEST(ArithmeticTest, ParseWholeNumberTakesASignAndDigitsWithin32Bits)
{
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> expected;
    };
    // Both ends of the 32-bit range are accepted and one step beyond either is refused, neither
    // wrapped nor clamped. A number followed by anything else is refused whole: "7a" does not
    // become 7. An empty result keeps bad text apart from a real "0".
    const Case cases[] = {
        {"7", 7},
        {"+5", 5},
        {"-12", -12},
        {"007", 7},
        {"0", 0},
        {"2147483647", Int32Max},
        {"-2147483648", Int32Min},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"--5", std::nullopt},
        {"+-5", std::nullopt},
        {"abc", std::nullopt},
        {"7a", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseWholeNumber(c.text), c.expected);
    }
}

TEST(ArithmeticTest, LevelFromTextFallsBackToOneAndClampsTo1Through20)
{
    struct Case {
        std::string_view text;
        std::uint16_t expected;
    };
    // Clamping applies only to text that parses: 2147483647 becomes 20, but 2147483648 is no
    // 32-bit number and falls back to 1. Likewise "7.5" gives 1, not 7.
    const Case cases[] = {
        {"", 1},    {"-", 1},   {"0", 1},           {"1", 1},          {"7", 7},
        {"+5", 5},  {"20", 20}, {"21", 20},         {"99", 20},        {"-5", 1},
        {"abc", 1}, {"7.5", 1}, {"2147483647", 20}, {"2147483648", 1}, {"-2147483649", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LevelFromText(c.text), c.expected);
    }
}

TEST(ArithmeticTest, LeadingBlankIsEitherAcceptedOrNotANumberConsistently)
{
    // Whether a blank is accepted is left open; what matters is that both readers follow
    // ParseWholeNumber, each with its own fallback, 1 or 0.
    const std::optional<std::int32_t> parsed = ParseWholeNumber(" 7");
    EXPECT_EQ(LevelFromText(" 7"), parsed ? 7 : 1);
    EXPECT_EQ(FieldValueFromText(" 7"), parsed ? 7 : 0);
}

TEST(ArithmeticTest, FieldValueFromTextTakesAny32BitNumberAndOtherwiseZero)
{
    struct Case {
        std::string_view text;
        std::int32_t expected;
    };
    // Unlike levels, field values are not clamped, so negative numbers and both ends of the range
    // pass through unchanged.
    const Case cases[] = {
        {"150", 150},
        {"-150", -150},
        {"+45", 45},
        {"", 0},
        {"-", 0},
        {"abc", 0},
        {"2147483647", Int32Max},
        {"-2147483648", Int32Min},
        {"2147483648", 0},
        {"12x", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FieldValueFromText(c.text), c.expected);
    }
}

} // namespace
} // namespace Tessarin
