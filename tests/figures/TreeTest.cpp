#include "figures/Arithmetic.h"
#include "figures/FieldText.h"
#include "tests/figures/Fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace Tessarin {
namespace {

using namespace Testing;

constexpr Figure TreeFigure = Figure::Tree;

/// Levels of the branches in drawing order: each branch, then its whole left sub-tree,
/// then its right one.
void BranchLevels(int level, int maxLevel, std::vector<int> &levels)
{
    levels.push_back(level);
    if (level < maxLevel) {
        BranchLevels(level + 1, maxLevel, levels);
        BranchLevels(level + 1, maxLevel, levels);
    }
}

TEST(TreeTest, BranchEndPoints)
{
    struct Case {
        const char *name;
        const char *level, *length, *angle;
        int scale;
        std::vector<Line> firstLines;
    };
    const Case cases[] = {
        {"level 1 draws only the trunk", "1", "150", "45", 50, {{252, 495, 252, 345}}},
        {"level 2 draws the left branch first",
         "2",
         "150",
         "45",
         50,
         {{252, 495, 252, 345}, {252, 345, 199, 292}, {252, 345, 305, 292}}},
        {"angle 30 puts both ends on halves, rounded to even",
         "2",
         "150",
         "30",
         50,
         {{252, 495, 252, 345}, {252, 345, 214, 280}, {252, 345, 290, 280}}},
        // Degrees times (pi / 180): cos(240 degrees) * 75 is exactly -37.5, a tie that rounds
        // to the even 290; (degrees * pi) / 180 would give 289.4999... and 289.
        {"angle 150 ends the right branch on a half",
         "2",
         "150",
         "150",
         50,
         {{252, 495, 252, 345}, {252, 345, 214, 410}, {252, 345, 290, 410}}},
        {"slider 100 keeps every branch as long as the trunk",
         "2",
         "150",
         "45",
         100,
         {{252, 495, 252, 345}, {252, 345, 146, 239}, {252, 345, 358, 239}}},
        {"empty length gives length 0", "3", "", "45", 50, std::vector<Line>(7, Line{252, 495, 252, 495})},
        // Lengths 150, 75, 38, 19, 10, 5, 2 along the leftmost path, turning 45 degrees each time.
        {"default tree, leftmost path",
         "7",
         "150",
         "45",
         50,
         {{252, 495, 252, 345},
          {252, 345, 199, 292},
          {199, 292, 161, 292},
          {161, 292, 148, 305},
          {148, 305, 148, 315},
          {148, 315, 152, 319},
          {152, 319, 154, 319}}},
        // -150 is taken as 2^32 - 150: the trunk points down, and coordinates wrap in 32 bits.
        {"negative length",
         "3",
         "-150",
         "45",
         50,
         {{252, 495, 252, 645},
          {252, 645, -1518499945, -1518499552},
          {-1518499945, -1518499552, 1702725565, -1518499552},
          {-1518499945, -1518499552, -1518499945, 1702725958}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(TreeFigure, c.level);
        rig.settings.LengthText = c.length;
        rig.settings.AngleText = c.angle;
        rig.settings.ScalePosition = c.scale;
        // Every branch as the surface gets it, those of no length too, as in a trace.
        rig.drawing.SetFullRecursion(true);
        const std::vector<Line> lines = rig.Run();
        const std::size_t branches = (std::size_t{1} << LevelFromText(c.level)) - 1;
        ASSERT_EQ(lines.size(), branches);
        EXPECT_EQ(std::vector<Line>(lines.begin(), lines.begin() + c.firstLines.size()), c.firstLines);
    }
}

TEST(TreeTest, DefaultLengthsHalveWithHalvesRoundedToEven)
{
    // At angle 90 every branch is horizontal or vertical, so its length can be read off.
    Rig rig(TreeFigure, "7");
    rig.settings.AngleText = "90";
    std::map<int, int> branchesByLength;
    for (const Line &line : rig.Run()) {
        ASSERT_TRUE(line.x1 == line.x2 || line.y1 == line.y2) << line;
        ++branchesByLength[std::abs(line.x2 - line.x1) + std::abs(line.y2 - line.y1)];
    }
    const std::map<int, int> expected = {{150, 1}, {75, 2}, {38, 4}, {19, 8}, {10, 16}, {5, 32}, {2, 64}};
    EXPECT_EQ(branchesByLength, expected);
}

TEST(TreeTest, TreeLookPensByLevel)
{
    struct Pen {
        int width;
        Color color;
        bool operator==(const Pen &) const = default;
    };
    const Pen M9{9, clMaroon}, M8{8, clMaroon}, M7{7, clMaroon}, M6{6, clMaroon}, M5{5, clMaroon}, M4{4, clMaroon},
        M3{3, clMaroon}, G3{3, clGreen};
    struct Case {
        int maxLevel;
        std::vector<Pen> penByLevel; // entry k-1 for level k
    };
    const Case cases[] = {
        {7, {M9, M8, M7, M6, M5, G3, G3}},
        {5, {M9, M8, M7, G3, G3}}, // level 4 is exactly four fifths of 5
        {1, {G3}},
        {20, {M9, M8, M7, M6, M5, M4, M3, M3, M3, M3, M3, M3, M3, M3, M3, G3, G3, G3, G3, G3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.maxLevel);
        Rig rig(TreeFigure, std::to_string(c.maxLevel), false);
        rig.settings.TreeLook = true;
        rig.drawing.Start();
        std::vector<int> levels;
        BranchLevels(1, c.maxLevel, levels);
        ASSERT_EQ(rig.surface.Segments.size(), levels.size());
        int wrong = 0;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const Segment &segment = rig.surface.Segments[i];
            const Pen expected = c.penByLevel[levels[i] - 1];
            if (!(Pen{segment.width, segment.color} == expected) && wrong++ < 5)
                ADD_FAILURE() << "branch " << i << " at level " << levels[i] << ": width " << segment.width
                              << " colour " << HexText(segment.color);
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(TreeTest, LevelColourModeGivesEveryBranchANewColourAndKeepsTheWidth)
{
    Rig rig(TreeFigure, "3");
    rig.settings.TreeLook = true; // no effect in this mode
    rig.settings.Colors = ColorMode::Level;
    rig.drawing.SetRandomState(77);
    ReferenceRandom reference{77};
    reference.Colors(3, 0); // the level colours
    rig.drawing.Start();
    ASSERT_EQ(rig.surface.Segments.size(), 7u);
    for (const Segment &segment : rig.surface.Segments) {
        EXPECT_EQ(segment.width, 1);
        EXPECT_EQ(segment.color, reference.NextColor());
    }
    EXPECT_EQ(rig.drawing.RandomState(), reference.state);
}

TEST(TreeTest, LevelColourModeSwitchedOnMidRunKeepsTheLastTreeLookWidth)
{
    Rig rig(TreeFigure, "3");
    rig.settings.TreeLook = true;
    rig.pump.On(3, [&] { rig.settings.Colors = ColorMode::Level; }); // the first level-3 branch
    rig.drawing.SetRandomState(5);
    ReferenceRandom reference{5};
    reference.Colors(3, 0);
    rig.drawing.Start();
    const auto &segments = rig.surface.Segments;
    ASSERT_EQ(segments.size(), 7u);
    EXPECT_EQ(segments[0].width, 9);
    EXPECT_EQ(segments[0].color, clMaroon);
    EXPECT_EQ(segments[1].width, 8);
    EXPECT_EQ(segments[1].color, clMaroon);
    for (std::size_t i = 2; i < segments.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(segments[i].width, 8);
        EXPECT_EQ(segments[i].color, reference.NextColor());
    }
}

TEST(TreeTest, NewLineColourTakesEffectAtTheNextBranch)
{
    Rig rig(TreeFigure, "2");
    rig.settings.Colors = ColorMode::More; // drawn like the single colour mode
    rig.settings.LineColor = 0x00010203;
    rig.pump.On(3, [&] { rig.settings.LineColor = 0x00A0B0C0; });
    rig.drawing.Start();
    const auto &segments = rig.surface.Segments;
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].color, 0x00010203u);
    EXPECT_EQ(segments[1].color, 0x00010203u);
    EXPECT_EQ(segments[2].color, 0x00A0B0C0u);
    for (const Segment &segment : segments)
        EXPECT_EQ(segment.width, 1);
}

TEST(TreeTest, CancelledTreeStillDrawsTheNumbersOfEachPendingSecondBranch)
{
    // Random angles and random shortening: every fork draws a length and a turn for each
    // branch. While a cancelled tree unwinds, each fork still works out its second branch,
    // whose call then returns at once.
    const struct {
        const char *name;
        std::uint64_t cancelAt;
        int forks;
        std::uint64_t dispatches;
    } cases[] = {
        // The trunk's fork: both branches' numbers.
        {"in the trunk's left branch", 2, 2, 3},
        // The trunk's fork and the left branch's fork, two branches each.
        {"in the left branch's left twig", 3, 4, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(TreeFigure, "3");
        rig.settings.AngleText = "0";
        rig.settings.RandomScaling = true;
        rig.drawing.SetRandomState(11);
        rig.CancelAt(c.cancelAt);
        rig.drawing.Start();
        ReferenceRandom reference{11};
        reference.Colors(3, 0);
        for (int draw = 0; draw < c.forks * 2; ++draw)
            reference.Next();
        EXPECT_EQ(rig.drawing.RandomState(), reference.state);
        EXPECT_EQ(rig.pump.Dispatches(), c.dispatches);
    }
}

TEST(TreeTest, RandomAngleAndShorteningDrawInForkOrder)
{
    Rig rig(TreeFigure, "2");
    rig.settings.AngleText = "0";
    rig.settings.RandomScaling = true;
    rig.drawing.SetRandomState(0x12345678);

    ReferenceRandom reference{0x12345678};
    reference.Colors(2, 0);
    auto drawForCallPastTheEnd = [&] {
        reference.Real();
        reference.Int(90);
    };
    const long double firstFactor = reference.Real();
    const std::int32_t firstTurn = std::int32_t(reference.Int(90)) + 1;
    // The first level-2 branch forks into two calls past the last level; each still draws.
    drawForCallPastTheEnd();
    drawForCallPastTheEnd();
    const long double secondFactor = reference.Real();
    const std::int32_t secondTurn = std::int32_t(reference.Int(90)) + 1;
    drawForCallPastTheEnd();
    reference.Real(); // the last factor
    reference.Int(90);

    auto branchEnd = [](std::int32_t x, std::int32_t y, long double length, std::int32_t angle) {
        const long double radians = angle * (std::numbers::pi_v<long double> / 180);
        return Line{x, y, std::int32_t(std::nearbyint(x - std::cos(radians) * length)),
                    std::int32_t(std::nearbyint(y - std::sin(radians) * length))};
    };
    const std::vector<Line> expected = {
        {252, 495, 252, 345},
        branchEnd(252, 345, std::nearbyint(150 * firstFactor), 90 - firstTurn),
        branchEnd(252, 345, std::nearbyint(150 * secondFactor), 90 + secondTurn),
    };
    EXPECT_EQ(rig.Run(), expected);
    EXPECT_EQ(rig.drawing.RandomState(), reference.state);
}

TEST(TreeTest, ShorteningSwitchedOffMidRunKeepsTheLastRandomFactor)
{
    // Random shortening is on for the trunk's fork only: switched off in the dispatch of the
    // first level-2 branch. Every branch after it is shortened by the factor drawn last, not
    // by the slider's, until the next tree starts.
    Rig rig(TreeFigure, "3");
    rig.settings.RandomScaling = true;
    rig.drawing.SetRandomState(0x2468ACE);
    rig.pump.On(2, [&] { rig.settings.RandomScaling = false; });

    ReferenceRandom reference{0x2468ACE};
    reference.Colors(3, 0);
    const long double factor = reference.Real();
    const auto branch = [](const Line &from, long double length, std::int32_t angle) {
        const long double radians = angle * (std::numbers::pi_v<long double> / 180);
        return Line{from.x2, from.y2, std::int32_t(std::nearbyint(from.x2 - std::cos(radians) * length)),
                    std::int32_t(std::nearbyint(from.y2 - std::sin(radians) * length))};
    };
    const Line trunk{252, 495, 252, 345};
    const long double second = std::nearbyint(150 * factor);
    const long double third = std::nearbyint(second * factor);
    const Line left = branch(trunk, second, 45), right = branch(trunk, second, 135);
    const std::vector<Line> expected = {
        trunk,
        left,
        branch(left, third, 0),
        branch(left, third, 90),
        right,
        branch(right, third, 90),
        branch(right, third, 180),
    };
    EXPECT_EQ(rig.Run(), expected);
    EXPECT_EQ(rig.drawing.RandomState(), reference.state);

    // The next tree takes the slider's factor again.
    rig.settings.LevelText = "2";
    const std::vector<Line> lines = rig.Run();
    ASSERT_EQ(lines.size(), expected.size() + 3);
    EXPECT_EQ(lines[expected.size() + 1], branch(trunk, 75, 45));
}

TEST(TreeTest, AngleBelowOneOrNotANumberTurnsByRandomAngles)
{
    struct Case {
        const char *angle;
        bool random;
    };
    const Case cases[] = {{"0", true}, {"-5", true}, {"", true}, {"abc", true}, {"1", false}, {"45", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        Rig rig(TreeFigure, "3");
        rig.settings.AngleText = c.angle;
        rig.drawing.Start();
        // 9 draws for the level colours, 2 turns at each of the 7 forks.
        EXPECT_EQ(rig.drawing.RandomState(), RandomGenerator::Advance(0, c.random ? 23 : 9));
    }
}

} // namespace
} // namespace Tessarin
