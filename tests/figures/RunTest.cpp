/*
 * Tests a run as a whole: what Start does before the figure, how Cancel ends it, how many calls
 * and lines a complete run makes, and what happens when a dispatch handler calls Start again. The
 * figures dispatch messages as they recurse, so the tests hook a numbered dispatch, counted across
 * nested runs, and compare the recorded lines. A nested run shares the running flag, the pen, the
 * surface position and some figure parameters with the run it interrupts; the expected lists show
 * which values the outer run picks up afterwards and which it keeps.
 */
#include "figures/CallCounts.h"
#include "figures/TraceSurface.h"
#include "tests/figures/Fakes.h"
#include "tests/figures/LineCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace Tessarin {
namespace {

using namespace Testing;

// With no figure a run does its preparation alone, so that can be checked without lines or
// dispatches.
constexpr std::nullopt_t NoFigure = std::nullopt;

// The four triangles of a level-2 Sierpinski figure, in drawing order.
std::vector<Line> FirstTriangle()
{
    // The outermost triangle has the same corners at level 3, where the test of a cancel in a
    // nested run uses it again.
    return Triangle({247, 10}, {10, 437}, {495, 437});
}
std::vector<Line> TopTriangle()
{
    // The sides are halved and fractions dropped: (247 + 10) / 2 = 128, (10 + 437) / 2 = 223, (247
    // + 495) / 2 = 371.
    return Triangle({247, 10}, {128, 223}, {371, 223});
}
std::vector<Line> LeftTriangle()
{
    // The base is split below the apex at x = 247, not at its own midpoint 252; the left and right
    // triangles meet there.
    return Triangle({128, 223}, {10, 437}, {247, 437});
}
std::vector<Line> RightTriangle()
{
    return Triangle({371, 223}, {247, 437}, {495, 437});
}

// Joins the parts in order and keeps repeats, since a nested run draws the same triangles again.
std::vector<Line> Concat(std::initializer_list<std::vector<Line>> parts)
{
    std::vector<Line> all;
    for (const auto &part : parts)
        Append(all, part);
    return all;
}

TEST(RunTest, StartClearsSetsThePenAndDrawsThreeNumbersPerLevel)
{
    Rig rig(NoFigure, "3");
    rig.settings.LineColor = 0x00336699;
    rig.drawing.SetRandomState(0x12345678);
    // The reference is not reset between the passes, so the second one matches only if the second
    // run goes on from the state the first left.
    ReferenceRandom reference{0x12345678};

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        rig.drawing.Start();
        EXPECT_TRUE(rig.drawing.IsRunning());
        // Three colours of three draws each; successive runs draw new ones.
        reference.Colors(3, 0);
        EXPECT_EQ(rig.drawing.RandomState(), reference.state);
    }
    const std::vector<std::string> once = {"refresh", "color #996633", "width 1"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(rig.surface.Trace, twice);
    EXPECT_EQ(rig.pump.Dispatches(), 0u);
}

TEST(RunTest, LevelFieldTextDecidesTheLevelAndTheColourDraws)
{
    struct Case {
        const char *text;
        std::uint16_t level;
    };
    // Empty or non-numeric text counts as level 1, as does 0, and 99 is cut to 20. The level shows
    // only in the number of draws: 7 gives 21 and 99 gives 60.
    const Case cases[] = {{"", 1}, {"-", 1}, {"0", 1}, {"1", 1}, {"7", 7}, {"99", 20}, {"abc", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Rig rig(NoFigure, c.text);
        rig.drawing.Start();
        EXPECT_EQ(rig.drawing.RandomState(), RandomGenerator::Advance(0, 3u * c.level));
    }
}

TEST(RunTest, CompletedRunLeavesRunningTrueAndLaterCancelDrawsNothing)
{
    Rig rig(Figure::Sierpinski, "2");
    EXPECT_FALSE(rig.drawing.IsRunning());
    rig.drawing.Start();
    // The flag means "not cancelled" rather than "busy": it stays set after the last line until
    // Cancel clears it.
    EXPECT_TRUE(rig.drawing.IsRunning());
    const std::size_t traced = rig.surface.Trace.size();
    rig.drawing.Cancel();
    EXPECT_FALSE(rig.drawing.IsRunning());
    EXPECT_EQ(rig.surface.Trace.size(), traced);
}

TEST(RunTest, StartAfterCancelClearsAndDrawsTheWholeFigure)
{
    Rig rig(Figure::Sierpinski, "2");
    // Dispatch 1 is the outer call, which draws its triangle before its three sub-calls. Dispatch
    // 2 is the top one, so the cancel leaves just the first triangle.
    rig.CancelAt(2);
    rig.drawing.Start();
    EXPECT_FALSE(rig.drawing.IsRunning());
    EXPECT_EQ(rig.surface.Lines(), FirstTriangle());

    // Recorded segments pile up across runs, so those of the first run are dropped here; the
    // refresh count is kept and reaches 2.
    rig.surface.Segments.clear();
    rig.drawing.Start();
    EXPECT_TRUE(rig.drawing.IsRunning());
    EXPECT_EQ(rig.surface.Refreshes, 2);
    EXPECT_EQ(rig.surface.Lines(), Concat({FirstTriangle(), TopTriangle(), LeftTriangle(), RightTriangle()}));
}

TEST(RunTest, CompleteRunsDispatchAndDrawAsManyTimesAsTheClosedForms)
{
    struct Case {
        Figure figure;
        unsigned level;
        std::uint64_t calls, lines;
        bool run;
    };
    // A call past the last level still dispatches before it returns: a level-3 tree makes 1 + 2 +
    // 4 + 8 = 15 calls for 7 branches. Hilbert adds up its orders, 5 + 21 = 26 at level 2, and
    // Koch its three sides, 3 * (1 + 4) = 15. The level-20 rows check the formulas alone, as a
    // Hilbert run there would draw over 10^12 lines; their counts need 64 bits.
    const Case cases[] = {
        {Figure::Tree, 1, 3, 1, true},           {Figure::Tree, 3, 15, 7, true},
        {Figure::Tree, 5, 63, 31, true},         {Figure::Tree, 20, 2097151, 1048575, false},
        {Figure::Sierpinski, 1, 4, 3, true},     {Figure::Sierpinski, 2, 13, 12, true},
        {Figure::Sierpinski, 4, 121, 120, true}, {Figure::Sierpinski, 20, 5230176601, 5230176600, false},
        {Figure::Hilbert, 1, 5, 3, true},        {Figure::Hilbert, 2, 26, 18, true},
        {Figure::Hilbert, 4, 452, 336, true},    {Figure::Hilbert, 20, 1954687338260, 1466015503680, false},
        {Figure::Koch, 1, 3, 3, true},           {Figure::Koch, 2, 15, 12, true},
        {Figure::Koch, 4, 255, 192, true},       {Figure::Koch, 20, 1099511627775, 824633720832, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("figure " + std::to_string(int(c.figure)) + " level " + std::to_string(c.level));
        EXPECT_EQ(CallCount(c.figure, c.level), c.calls);
        EXPECT_EQ(LineCount(c.figure, c.level), c.lines);
        const std::vector<std::uint64_t> stages = StageCalls(c.figure, c.level);
        EXPECT_EQ(std::accumulate(stages.begin(), stages.end(), std::uint64_t{0}), c.calls);
        // Hilbert has one stage for each order; the other figures are a single stage.
        EXPECT_EQ(stages.size(), c.figure == Figure::Hilbert ? c.level : 1u);
        if (!c.run)
            continue;
        Rig rig(c.figure, std::to_string(c.level), false);
        rig.drawing.Start();
        EXPECT_EQ(rig.pump.Dispatches(), c.calls);
        EXPECT_EQ(rig.surface.Segments.size(), c.lines);
    }
}

TEST(RunTest, TraceSurfaceWritesTheSameLinesAsTheRecordingSurface)
{
    for (const Figure figure : {Figure::Tree, Figure::Sierpinski, Figure::Hilbert, Figure::Koch}) {
        SCOPED_TRACE(int(figure));
        Rig rig(figure, "2");
        rig.settings.Colors = ColorMode::More;
        rig.settings.TreeLook = true;
        rig.drawing.Start();

        std::ostringstream text;
        // The size has to equal the rig's, because the coordinates follow from it. The colour mode
        // and tree look set above bring pen changes into the comparison.
        TraceSurface traceSurface(text, 505, 505);
        BasicDrawing<Surface, MessagePump> drawing(rig.settings, traceSurface, rig.pump);
        drawing.Start();

        std::string expected;
        for (const std::string &line : rig.surface.Trace)
            expected += line + '\n';
        EXPECT_EQ(text.str(), expected);
    }
}

TEST(NestedRunTest, StartAfterCancelInTheSameRunResumesTheCancelledFigure)
{
    // The cancelled top triangle stays missing; the rest of the outer figure is drawn.
    Rig rig(Figure::Sierpinski, "2");
    // Dispatch 2 is the top triangle's call, which returns on the cancel. Dispatch 3 is the left
    // one's: the nested Start sets the shared running flag again, so once the nested run is done
    // the left and right triangles are drawn as usual.
    rig.CancelAt(2);
    rig.StartNestedAt(3, "2");
    rig.drawing.Start();
    EXPECT_EQ(rig.surface.Lines(), Concat({FirstTriangle(), FirstTriangle(), TopTriangle(), LeftTriangle(),
                                           RightTriangle(), LeftTriangle(), RightTriangle()}));
    EXPECT_TRUE(rig.drawing.IsRunning());
}

TEST(NestedRunTest, CancelDuringTheNestedRunEndsBothRuns)
{
    Rig rig(Figure::Sierpinski, "3");
    rig.StartNestedAt(2, "2");
    // Dispatch 3 is the nested run's outer call, which draws its triangle, and dispatch 4 is its
    // top call. The flag cleared there is the outer run's too, so each run gets no further than
    // one triangle.
    rig.CancelAt(4);
    rig.drawing.Start();
    EXPECT_EQ(rig.surface.Lines(), Concat({FirstTriangle(), FirstTriangle()}));
    // Outer first triangle, its top (holding the nested run: 4 calls), its left and right.
    EXPECT_EQ(rig.pump.Dispatches(), 8u);
    EXPECT_FALSE(rig.drawing.IsRunning());
}

TEST(NestedRunTest, ResumedTreeUsesTheNestedRunsLevelAngleAndFactor)
{
    Rig rig(Figure::Tree, "3");
    // At dispatch 2 the trunk is drawn and its first branch has been called with its length and
    // angle, but has not drawn yet.
    rig.pump.On(2, [&] {
        // Moved in rather than assigned from literals: g++ 12 warns wrongly about the latter
        // here (-Wrestrict).
        rig.settings.LevelText = std::string("2");
        rig.settings.AngleText = std::string("90");
        rig.settings.ScalePosition = 100;
        rig.drawing.Start();
    });
    rig.drawing.Start();
    // The interrupted branch moves 53 pixels left and 53 up, so it is 75 long at 45 degrees. The
    // last branch is 150 long and horizontal, because the trunk works out its second branch only
    // after the first has returned.
    const std::vector<Line> expected = {
        {252, 495, 252, 345},
        // nested run: level 2, angle 90, factor 1
        {252, 495, 252, 345},
        {252, 345, 102, 345},
        {252, 345, 402, 345},
        // the interrupted branch keeps its own length and angle, then forks past the new level
        {252, 345, 199, 292},
        // the trunk's second branch takes the new angle and factor
        {252, 345, 402, 345},
    };
    EXPECT_EQ(rig.surface.Lines(), expected);
}

TEST(NestedRunTest, ResumedKochReadsTheNestedRunsLevel)
{
    Rig rig(Figure::Koch, "2");
    // Dispatch 2 is the first segment of the first side. That side is already past its level
    // check, so it still makes its four segment calls, which draw straight lines. The second and
    // third sides are checked against the new level 1 and draw one line each.
    rig.StartNestedAt(2, "1");
    rig.drawing.Start();
    std::vector<Line> expected = Chain({{63, 405}, {399, 405}, {231, 114}, {63, 405}});
    Append(expected, Chain({{63, 405}, {175, 405}, {231, 502}, {287, 405}, {399, 405}}));
    Append(expected, Chain({{399, 405}, {231, 114}, {63, 405}}));
    EXPECT_EQ(rig.surface.Lines(), expected);
}

TEST(NestedRunTest, ResumedHilbertKeepsItsOrderCountAndContinuesFromTheSurfacePosition)
{
    Rig rig(Figure::Hilbert, "2");
    // The nested run starts in the order-1 curve's first sub-curve, after the outer move but
    // before the outer run's first line. The resumed curve aims at its own next point, so that
    // line runs diagonally from (378, 126) to (126, 378).
    rig.StartNestedAt(2, "1");
    rig.drawing.Start();
    std::vector<Line> expected = Chain({{378, 378}, {126, 378}, {126, 126}, {378, 126}});
    // The outer order-1 curve goes on from where the nested one ended.
    Append(expected, Chain({{378, 126}, {126, 378}, {126, 126}, {378, 126}}));
    // Order 2 follows in full although the nested run set level 1, since the outer run keeps the
    // number of orders it started with.
    Append(expected, Chain({{441, 441},
                            {441, 315},
                            {315, 315},
                            {315, 441},
                            {189, 441},
                            {63, 441},
                            {63, 315},
                            {189, 315},
                            {189, 189},
                            {63, 189},
                            {63, 63},
                            {189, 63},
                            {315, 63},
                            {315, 189},
                            {441, 189},
                            {441, 63}}));
    EXPECT_EQ(rig.surface.Lines(), expected);
    // The outer run makes two moves and the nested one a third; likewise 26 + 5 = 31 dispatches.
    EXPECT_EQ(rig.surface.Moves, 3);
    EXPECT_EQ(rig.pump.Dispatches(), 31u);
}

TEST(NestedRunTest, ResumedFigureDrawsWithThePenTheNestedRunLeft)
{
    // The outer triangles set no pen in the single colour mode; the nested tree-look tree
    // ends with its crown's green pen three pixels wide, and the outer figure goes on with it.
    Rig rig(Figure::Sierpinski, "2");
    rig.settings.LineColor = 0x00123456;
    // Selecting another figure affects only the nested Start. The outer run goes on with its
    // triangles, which the nine lines after the nested tree show.
    rig.pump.On(2, [&] {
        rig.settings.SelectedFigure = Figure::Tree;
        rig.settings.TreeLook = true;
        rig.drawing.Start();
    });
    rig.drawing.Start();
    const std::vector<Segment> &segments = rig.surface.Segments;
    ASSERT_EQ(segments.size(), 3u + 3u + 9u);
    const std::vector<std::pair<Color, int>> pens = {
        {0x00123456, 1}, {0x00123456, 1}, {0x00123456, 1}, // the outer first triangle
        {clMaroon, 9},   {clGreen, 3},    {clGreen, 3},    // the nested tree
    };
    for (std::size_t i = 0; i < segments.size(); ++i) {
        SCOPED_TRACE(i);
        // From index 6 on the lines are the outer run's again, with the pen that was set last.
        const auto [color, width] = i < pens.size() ? pens[i] : std::pair<Color, int>{clGreen, 3};
        EXPECT_EQ(segments[i].color, color);
        EXPECT_EQ(segments[i].width, width);
    }
}

TEST(NestedRunTest, StartOnEveryDispatchStopsAtTheNestingBound)
{
    Rig rig(Figure::Tree, "1", false);
    int deepest = 0;
    int attempts = 0;
    int attemptsAtBound = 0;
    int refusedButDrew = 0;
    // The handler calls Start, whose dispatches enter the handler again, so the attempt has to be
    // counted before the call. A level-1 tree dispatches three times, so the number of runs would
    // triple with each depth; the limit of 1000 attempts keeps the test short.
    rig.pump.EveryDispatch = [&] {
        const int depth = rig.drawing.NestingDepth();
        deepest = std::max(deepest, depth);
        if (attempts >= 1000)
            return;
        ++attempts;
        // A run begins with a refresh, so an unchanged count shows that Start was refused.
        const int refreshes = rig.surface.Refreshes;
        rig.drawing.Start();
        if (depth >= Drawing::MaxNesting) {
            ++attemptsAtBound;
            refusedButDrew += rig.surface.Refreshes != refreshes;
        }
    };
    rig.drawing.Start();
    EXPECT_EQ(deepest, Drawing::MaxNesting);
    EXPECT_EQ(refusedButDrew, 0);
    // The depth has to return to 0, or later starts would meet the bound too early.
    EXPECT_EQ(rig.drawing.NestingDepth(), 0);
    // Without an attempt at the bound, the check for refused starts would pass without testing
    // anything.
    EXPECT_GT(attemptsAtBound, 0);
    EXPECT_TRUE(rig.drawing.IsRunning());
}

} // namespace
} // namespace Tessarin
