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
        long double value;
        std::int64_t expected;
    };
    const Case cases[] = {
        {2.5L, 2},
        {3.5L, 4},
        {9.5L, 10},
        {0.5L, 0},
        {1.5L, 2},
        {-0.5L, 0},
        {-1.5L, -2},
        {-2.5L, -2},
        {-9.5L, -10},
        {2.4999999L, 2},
        {2.5000001L, 3},
        {-2.5000001L, -3},
        {37.5L, 38},
        {1073741786.5L, 1073741786},
        {4294967296.5L, 4294967296},
        {-4294967296.5L, -4294967296},
        {1e18L + 0.5L, 1000000000000000000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        EXPECT_EQ(Round(c.value), c.expected);
    }
}

TEST(ArithmeticTest, Round32KeepsTheLow32Bits)
{
    struct Case {
        long double value;
        std::int32_t expected;
    };
    const Case cases[] = {
        {2147483647.0L, Int32Max},
        {2147483648.0L, Int32Min},
        {4294967295.0L, -1},
        {4294967296.5L, 0},
        {4294967301.0L, 5},
        {-2147483649.0L, Int32Max},
        {-4294966651.0L, 645},
        {6442450943.5L, Int32Min}, // the half goes up to the even 1.5 * 2^32 first
        {1e18L + 0.5L, -1486618624},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        EXPECT_EQ(Round32(c.value), c.expected);
    }
}

TEST(ArithmeticTest, WrapAddAndSubWrapModulo2To32)
{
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
        long double sin, cos;
    };
    const long double halfRoot3 = std::sqrt(3.0L) / 2;
    const Case cases[] = {
        {0, 0, 1},     {30, 0.5L, halfRoot3}, {90, 1, 0},  {180, 0, -1},
        {-90, -1, 0},  {240, -halfRoot3, -0.5L}, {450, 1, 0}, {-330, 0.5L, halfRoot3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.degrees);
        const SinCos result = DegreeSinCos(c.degrees);
        EXPECT_NEAR(static_cast<double>(result.sin), static_cast<double>(c.sin), 1e-15);
        EXPECT_NEAR(static_cast<double>(result.cos), static_cast<double>(c.cos), 1e-15);
    }
    EXPECT_EQ(DegreeSinCos(0).sin, 0.0L);
    EXPECT_EQ(DegreeSinCos(0).cos, 1.0L);
}

TEST(ArithmeticTest, ParseWholeNumberTakesASignAndDigitsWithin32Bits)
{
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> expected;
    };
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
    const Case cases[] = {
        {"", 1},      {"-", 1},    {"0", 1},          {"1", 1},           {"7", 7},
        {"+5", 5},    {"20", 20},  {"21", 20},        {"99", 20},         {"-5", 1},
        {"abc", 1},   {"7.5", 1},  {"2147483647", 20}, {"2147483648", 1}, {"-2147483649", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LevelFromText(c.text), c.expected);
    }
}

TEST(ArithmeticTest, LeadingBlankIsEitherAcceptedOrNotANumberConsistently)
{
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
    const Case cases[] = {
        {"150", 150},        {"-150", -150},      {"+45", 45},         {"", 0},
        {"-", 0},            {"abc", 0},          {"2147483647", Int32Max},
        {"-2147483648", Int32Min}, {"2147483648", 0}, {"12x", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FieldValueFromText(c.text), c.expected);
    }
}

} // namespace
} // namespace Tessarin
