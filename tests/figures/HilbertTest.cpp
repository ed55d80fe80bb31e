/*
 * Checks the Hilbert figure by the exact lines, pen changes and dispatch counts that a run leaves
 * behind. A run at level n draws the curves of orders 1 to n one after another, each beginning
 * with its own move, so the expected lines for level 2 are those of order 1 with those of order 2
 * appended. The later tests set a cancel at a chosen dispatch before the run and pin what is still
 * drawn after it.
 */
#include "tests/figures/Fakes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace Tessarin {
namespace {

using namespace Testing;

constexpr Figure HilbertFigure = Figure::Hilbert;

std::vector<Line> OrderOne()
{
    // Cell centres of a 2 x 2 grid on a side of 504: 504 / 4 = 126 and 3 * 126 = 378. Four points
    // chain into three lines.
    return Chain({{378, 378}, {126, 378}, {126, 126}, {378, 126}});
}

std::vector<Line> OrderTwo()
{
    // Centres of a 4 x 4 grid, 63 + 126 k: 63, 189, 315 and 441. The 16 points give 15 lines;
    // those at index 3, 7 and 11 join the four sub-curves.
    return Chain({{441, 441},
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
                  {441, 63}});
}

TEST(HilbertTest, LevelOneTrace)
{
    Rig rig(HilbertFigure, "1");
    // The low byte is red, so 0x00563412 is traced as #123456.
    rig.settings.LineColor = 0x00563412;
    rig.drawing.Start();
    const std::vector<std::string> expected = {
        "refresh", "color #123456", "width 1", "move 378 378", "line 126 378", "line 126 126", "line 378 126",
    };
    EXPECT_EQ(rig.surface.Trace, expected);
}

TEST(HilbertTest, LevelTwoAddsTheOrderTwoCurve)
{
    Rig rig(HilbertFigure, "2");
    std::vector<Line> expected = OrderOne();
    Append(expected, OrderTwo());
    EXPECT_EQ(rig.Run(), expected);
    EXPECT_EQ(rig.surface.Moves, 2);
}

TEST(HilbertTest, LevelThreeCurveHasPositionsOnHalves)
{
    Rig rig(HilbertFigure, "3");
    const std::vector<Line> lines = rig.Run();
    ASSERT_EQ(lines.size(), 3u + 15u + 63u);
    // Orders 1 and 2 take the first 3 + 15 = 18 lines. The size has to be asserted before this,
    // since begin() + 18 needs that many.
    const std::vector<Line> orderThree(lines.begin() + 18, lines.end());
    const std::vector<Line> start = Chain({{472, 472}, {410, 472}, {410, 410}, {472, 410}, {472, 346}});
    EXPECT_EQ(std::vector<Line>(orderThree.begin(), orderThree.begin() + 4), start);
    EXPECT_EQ(orderThree.back().x2, 472);
    EXPECT_EQ(orderThree.back().y2, 32);

    // 31.5 + 63 k, rounded to even: every cell of the 8 x 8 grid is visited once.
    const std::set<int> grid = {32, 94, 158, 220, 284, 346, 410, 472};
    // The start point ends no line, so it goes in by hand; the 63 line ends then bring the set to
    // 64 only if no cell repeats.
    std::set<Point> visited = {{orderThree.front().x1, orderThree.front().y1}};
    for (const Line &line : orderThree) {
        // Neighbouring centres are 62 or 64 apart, not 63, because rounding to even moves the
        // halves up and down in turn: 31.5 to 32, 94.5 to 94, 157.5 to 158.
        const int length = std::abs(line.x2 - line.x1) + std::abs(line.y2 - line.y1);
        EXPECT_TRUE((line.x1 == line.x2 || line.y1 == line.y2) && (length == 62 || length == 64)) << line;
        EXPECT_TRUE(grid.count(line.x2) && grid.count(line.y2)) << line;
        visited.insert({line.x2, line.y2});
    }
    EXPECT_EQ(visited.size(), 64u);
}

TEST(HilbertTest, CancelledCurveStillDrawsItsConnectingLines)
{
    struct Case {
        const char *name;
        std::uint64_t cancelAt;
        std::vector<Line> orderTwo;
        std::uint64_t dispatches;
    };
    // Order 1 takes dispatches 1 to 5, the curve and its four sub-curves, and the order-2 curve is
    // number 6. A cancel at 7 hits its first sub-curve; the other three return after one dispatch
    // each, which makes 10. A cancel at 12 comes after the first sub-curve's own four calls, 8 to
    // 11, and leaves 13 and 14.
    const Case cases[] = {
        // The routine under way still finishes its own lines; the next order returns at once.
        {"in the order-1 curve", 2, {}, 6},
        {"at the order-2 curve's first sub-curve", 7, Chain({{441, 441}, {315, 441}, {315, 315}, {441, 315}}), 10},
        {"at the order-2 curve's second sub-curve", 12,
         Chain({{441, 441}, {441, 315}, {315, 315}, {315, 441}, {189, 441}, {189, 315}, {315, 315}}), 14},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(HilbertFigure, "2");
        rig.CancelAt(c.cancelAt);
        std::vector<Line> expected = OrderOne();
        Append(expected, c.orderTwo);
        EXPECT_EQ(rig.Run(), expected);
        // The order-2 curve's move is made even when the cancel came during order 1.
        EXPECT_EQ(rig.surface.Moves, 2);
        EXPECT_EQ(rig.pump.Dispatches(), c.dispatches);
    }
}

TEST(HilbertTest, CancelledCurveStillDrawsAColourForEveryOrder)
{
    // The start routine goes through all its orders after a Cancel, and under "one colour
    // per level" each order draws its colour before its curve returns at once.
    Rig rig(HilbertFigure, "4");
    rig.settings.Colors = ColorMode::Level;
    rig.drawing.SetRandomState(7);
    ReferenceRandom reference{7};
    // The start at level 4 draws four colours and the four orders then draw one each, so the
    // orders' colours are numbers 5 to 8 of the sequence.
    const std::vector<Color> colors = reference.Colors(8, 0);
    rig.CancelAt(1);
    rig.drawing.Start();
    std::vector<std::string> pens;
    for (const std::string &operation : rig.surface.Trace) {
        if (operation.rfind("color", 0) == 0)
            pens.push_back(operation);
    }
    const std::vector<std::string> expected = {"color " + HexText(0), "color " + HexText(colors[5]),
                                               "color " + HexText(colors[6]), "color " + HexText(colors[7]),
                                               "color " + HexText(colors[8])};
    EXPECT_EQ(pens, expected);
    EXPECT_EQ(rig.drawing.RandomState(), reference.state);
    // One dispatch for each order: its curve returns before calling a sub-curve.
    EXPECT_EQ(rig.pump.Dispatches(), 4u);
}

} // namespace
} // namespace Tessarin
