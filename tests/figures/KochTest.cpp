#include "tests/figures/Fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace Tessarin {
namespace {

using namespace Testing;

constexpr Figure KochFigure = Figure::Koch;

TEST(KochTest, SidesInDrawingOrder)
{
    struct Case {
        const char *level;
        std::vector<std::vector<Point>> sides;
    };
    const Case cases[] = {
        {"1", {{{63, 405}, {399, 405}, {231, 114}, {63, 405}}}},
        // Each side's spike points outwards: a six-pointed star.
        {"2",
         {{{63, 405}, {175, 405}, {231, 502}, {287, 405}, {399, 405}},
          {{399, 405}, {343, 308}, {399, 211}, {287, 211}, {231, 114}},
          {{231, 114}, {175, 211}, {63, 211}, {119, 308}, {63, 405}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        std::vector<Line> expected;
        for (const auto &side : c.sides)
            for (std::size_t i = 1; i < side.size(); ++i)
                expected.push_back({side[i - 1].x, side[i - 1].y, side[i].x, side[i].y});
        Rig rig(KochFigure, c.level);
        EXPECT_EQ(rig.Run(), expected);
    }
}

TEST(KochTest, PaintBoxOfAnotherSize)
{
    // 300 x 200: the triangle's side and left corner follow the width, its base the height
    // (100 above the bottom edge); the apex lies above the top edge. Each spike is a step
    // in the direction of its segment turned by -60 degrees.
    Rig rig(KochFigure, "2", true, 300, 200);
    const std::vector<std::vector<Point>> sides = {
        {{37, 100}, {104, 100}, {137, 158}, {170, 100}, {237, 100}},
        {{237, 100}, {204, 42}, {237, -16}, {170, -15}, {137, -73}},
        {{137, -73}, {104, -15}, {37, -15}, {70, 42}, {37, 100}},
    };
    std::vector<Line> expected;
    for (const auto &side : sides)
        for (std::size_t i = 1; i < side.size(); ++i)
            expected.push_back({side[i - 1].x, side[i - 1].y, side[i].x, side[i].y});
    EXPECT_EQ(rig.Run(), expected);
}

/// The snowflake's segments as its definition gives them: each side a third, a spike
/// turned by -60 degrees (a step along angle + 30 with sine and cosine swapped), the way
/// back from the end, and the last third.
void DefinedKoch(std::vector<Line> &lines, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 std::int32_t angle, std::int32_t length, std::int32_t level, std::int32_t maxLevel)
{
    if (level >= maxLevel) {
        lines.push_back({x1, y1, x2, y2});
        return;
    }
    const auto radians = [](std::int32_t degrees) { return degrees * (std::numbers::pi_v<long double> / 180); };
    const auto round = [](long double value) { return std::int32_t(std::nearbyint(value)); };
    const long double third = length;
    const std::int32_t xa = x1 + round(std::cos(radians(angle)) * third / 3);
    const std::int32_t ya = y1 - round(std::sin(radians(angle)) * third / 3);
    const std::int32_t xb = xa + round(std::sin(radians(angle + 30)) * third / 3);
    const std::int32_t yb = ya + round(std::cos(radians(angle + 30)) * third / 3);
    const std::int32_t xc = x2 - round(std::cos(radians(angle)) * third / 3);
    const std::int32_t yc = y2 + round(std::sin(radians(angle)) * third / 3);
    DefinedKoch(lines, x1, y1, xa, ya, angle, length / 3, level + 1, maxLevel);
    DefinedKoch(lines, xa, ya, xb, yb, angle - 60, length / 3, level + 1, maxLevel);
    DefinedKoch(lines, xb, yb, xc, yc, angle + 60, length / 3, level + 1, maxLevel);
    DefinedKoch(lines, xc, yc, x2, y2, angle, length / 3, level + 1, maxLevel);
}

TEST(KochTest, EverySizeAsDefined)
{
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "the definition is computed in long double, the figures' own format only on x86";
    for (const auto &[width, height] :
         {std::pair{505, 505}, {300, 200}, {97, 61}, {640, 480}, {1001, 333}, {2000, 1500}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const std::int32_t s = 4 * (width / 6), x0 = width / 8, y0 = height - 100;
        const auto t = std::int32_t(std::nearbyint(s * std::sqrt(3.0L) / 2));
        std::vector<Line> expected;
        DefinedKoch(expected, x0, y0, x0 + s, y0, 0, s, 1, 5);
        DefinedKoch(expected, x0 + s, y0, x0 + s / 2, y0 - t, 120, s, 1, 5);
        DefinedKoch(expected, x0 + s / 2, y0 - t, x0, y0, 240, s, 1, 5);
        Rig rig(KochFigure, "5", false, width, height);
        rig.drawing.SetFullRecursion(true);
        EXPECT_EQ(rig.Run(), expected);
    }
}

TEST(KochTest, LevelThreeIsOneClosedPathOfSegmentsAThirdAsLong)
{
    // Nominal length 336 / 9 = 37.3; rounded inner points move the ends by a pixel or so.
    Rig rig(KochFigure, "3");
    const std::vector<Line> lines = rig.Run();
    ASSERT_EQ(lines.size(), 48u);
    EXPECT_EQ(lines.front().x1, 63);
    EXPECT_EQ(lines.front().y1, 405);
    EXPECT_EQ(lines.back().x2, 63);
    EXPECT_EQ(lines.back().y2, 405);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        if (i > 0) {
            EXPECT_EQ(line.x1, lines[i - 1].x2) << "segment " << i;
            EXPECT_EQ(line.y1, lines[i - 1].y2) << "segment " << i;
        }
        const double length = std::hypot(line.x2 - line.x1, line.y2 - line.y1);
        EXPECT_TRUE(length >= 36 && length <= 39) << "segment " << i << ": " << line;
    }
}

TEST(KochTest, CancelledSnowflakeStillCallsEachSide)
{
    // The start routine makes its three side calls whatever happened in the one before;
    // each returns at once after a Cancel.
    const struct {
        const char *name;
        std::uint64_t cancelAt;
        std::size_t lines;
        std::uint64_t dispatches;
    } cases[] = {
        {"in the first side", 1, 0, 3},
        {"in the first side's first segment", 2, 0, 7},
        {"in the second side", 6, 4, 7},
        {"in the third side's last segment", 15, 11, 15},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(KochFigure, "2");
        rig.CancelAt(c.cancelAt);
        EXPECT_EQ(rig.Run().size(), c.lines);
        EXPECT_EQ(rig.pump.Dispatches(), c.dispatches);
    }
}

TEST(KochTest, FromLevelSevenOnlyEmptySegmentsAreAdded)
{
    auto visibleSegments = [](const char *level, std::size_t segments) {
        Rig rig(KochFigure, level, false);
        rig.drawing.SetFullRecursion(true);
        const std::vector<Line> lines = rig.Run();
        EXPECT_EQ(lines.size(), segments) << "level " << level;
        std::vector<Line> visible;
        for (const Line &line : lines)
            if (line.x1 != line.x2 || line.y1 != line.y2)
                visible.push_back(line);
        return visible;
    };
    // 3 * 4^(level - 1) segments, most of them empty from level 7 on.
    const std::vector<Line> six = visibleSegments("6", 3072);
    EXPECT_FALSE(six.empty());
    EXPECT_EQ(visibleSegments("7", 12288), six);
}

} // namespace
} // namespace Tessarin
