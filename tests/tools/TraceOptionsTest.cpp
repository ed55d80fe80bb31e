#include "tools/TraceOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Tessarin {
namespace {

using Arguments = std::vector<std::string>;

TEST(TraceOptionsTest, NoArgumentsGiveTheWindowDefaults)
{
    const auto parsed = ParseTraceOptions({});
    ASSERT_TRUE(std::holds_alternative<TraceOptions>(parsed)) << std::get<std::string>(parsed);
    const auto &options = std::get<TraceOptions>(parsed);
    EXPECT_EQ(options.Run.SelectedFigure, Figure::Tree);
    EXPECT_EQ(options.Run.LevelText, "7");
    EXPECT_EQ(options.Run.Colors, ColorMode::One);
    EXPECT_EQ(options.Run.LengthText, "150");
    EXPECT_EQ(options.Run.AngleText, "45");
    EXPECT_EQ(options.Run.ScalePosition, 50);
    EXPECT_FALSE(options.Run.RandomScaling);
    EXPECT_FALSE(options.Run.TreeLook);
    EXPECT_EQ(options.Run.LineColor, clBlack);
    EXPECT_FALSE(options.Seed);
    EXPECT_EQ(options.Width, 505);
    EXPECT_EQ(options.Height, 505);
    EXPECT_FALSE(options.CancelAt);
    EXPECT_EQ(options.Format, OutputFormat::Trace);
    EXPECT_FALSE(options.Output);
    EXPECT_FALSE(options.Help);
}

TEST(TraceOptionsTest, GoodArguments)
{
    struct Case {
        Arguments arguments;
        std::function<bool(const TraceOptions &)> holds;
    };
    const Case cases[] = {
        {{"--figure", "koch"}, [](auto &o) { return o.Run.SelectedFigure == Figure::Koch; }},
        {{"--figure", "sierpinski", "--figure", "hilbert"}, [](auto &o) { return o.Run.SelectedFigure == Figure::Hilbert; }},
        // Values that look like options, or are empty, are still values.
        {{"--length", "-150"}, [](auto &o) { return o.Run.LengthText == "-150"; }},
        {{"--level", ""}, [](auto &o) { return o.Run.LevelText.empty(); }},
        {{"--level", "--help"}, [](auto &o) { return o.Run.LevelText == "--help" && !o.Help; }},
        {{"--angle", " 3x"}, [](auto &o) { return o.Run.AngleText == " 3x"; }},
        {{"--colors", "level"}, [](auto &o) { return o.Run.Colors == ColorMode::Level; }},
        {{"--colors", "more"}, [](auto &o) { return o.Run.Colors == ColorMode::More; }},
        {{"--factor", "1"}, [](auto &o) { return o.Run.ScalePosition == 1; }},
        {{"--factor", "100"}, [](auto &o) { return o.Run.ScalePosition == 100; }},
        {{"--random-scaling", "--tree-look"}, [](auto &o) { return o.Run.RandomScaling && o.Run.TreeLook; }},
        {{"--full-recursion"}, [](auto &o) { return o.FullRecursion; }},
        {{"--line-color", "#FF8000"}, [](auto &o) { return o.Run.LineColor == 0x0080FFu; }},
        {{"--line-color", "#0000ff"}, [](auto &o) { return o.Run.LineColor == 0xFF0000u; }},
        {{"--seed", "0"}, [](auto &o) { return o.Seed == 0u; }},
        {{"--seed", "4294967295"}, [](auto &o) { return o.Seed == 4294967295u; }},
        {{"--size", "1x16384"}, [](auto &o) { return o.Width == 1 && o.Height == 16384; }},
        {{"--cancel-at", "18446744073709551615"},
         [](auto &o) { return o.CancelAt == 18446744073709551615u; }},
        {{"--format", "png", "--output", "a.png"},
         [](auto &o) { return o.Format == OutputFormat::Png && o.Output == "a.png"; }},
        {{"--format", "svg", "--output", "-x"}, [](auto &o) { return o.Output == "-x"; }},
        {{"--help", "--bogus"}, [](auto &o) { return o.Help; }},
        {{"--level=3", "--angle=-5"}, [](auto &o) { return o.Run.LevelText == "3" && o.Run.AngleText == "-5"; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const auto parsed = ParseTraceOptions(c.arguments);
        ASSERT_TRUE(std::holds_alternative<TraceOptions>(parsed)) << std::get<std::string>(parsed);
        EXPECT_TRUE(c.holds(std::get<TraceOptions>(parsed)));
    }
}

TEST(TraceOptionsTest, BadArgumentsNameTheOption)
{
    struct Case {
        Arguments arguments;
        std::string named;
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-f"}, "-f"},
        {{"-figure", "koch"}, "-figure"},
        {{"-"}, "-"},
        {{"--tree-look=1"}, "--tree-look=1"},
        {{"tree"}, "'tree'"},
        {{"--level"}, "--level"},
        {{"--figure", "tree", "--seed"}, "--seed"},
        {{"--figure", "Tree"}, "--figure"},
        {{"--colors", ""}, "--colors"},
        {{"--factor", "0"}, "--factor"},
        {{"--factor", "101"}, "--factor"},
        {{"--factor", "+5"}, "--factor"},
        {{"--factor", " 5"}, "--factor"},
        {{"--factor", "5.0"}, "--factor"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--cancel-at", "0"}, "--cancel-at"},
        {{"--cancel-at", "18446744073709551616"}, "--cancel-at"},
        {{"--size", "505"}, "--size"},
        {{"--size", "0x505"}, "--size"},
        {{"--size", "505x16385"}, "--size"},
        {{"--size", "505x"}, "--size"},
        {{"--size", "505x505x5"}, "--size"},
        {{"--line-color", "000000"}, "--line-color"},
        {{"--line-color", "#00000"}, "--line-color"},
        {{"--line-color", "#00000g"}, "--line-color"},
        {{"--line-color", "#0x0000"}, "--line-color"},
        {{"--format", "jpg"}, "--format"},
        {{"--output", ""}, "--output"},
        {{"--format", "png"}, "--output"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const auto parsed = ParseTraceOptions(c.arguments);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        const auto &message = std::get<std::string>(parsed);
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

} // namespace
} // namespace Tessarin
