// The magnifier: at scale S the figures start from their start values times S, and a view
// shows a crop of that picture. Skipping the subtrees that lie wholly outside the view must
// leave everything as the full recursion does: the crop's pixels, the pen and position left on
// the surface, the generator and the dispatch count, whatever the pump does during the run.

#include "figures/View.h"
#include "figures/CallCounts.h"
#include "figures/Drawing.h"

#include "tests/figures/Differential.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Tessarin {
namespace {

using namespace Testing;

constexpr Figure Tree = Figure::Tree, Sierpinski = Figure::Sierpinski, Hilbert = Figure::Hilbert, Koch = Figure::Koch;

TEST(ViewTest, ResolvesItsSizeAgainstThePicture)
{
    struct Case {
        const char *name;
        View view;
        std::int64_t width, height;
    };
    // A 505 x 400 surface; the whole picture at scale 4 is 2020 x 1600.
    const Case cases[] = {
        {"its own size", View{4, 100, 200, 300, 50}, 300, 50},
        {"to the end of the picture", View{4, 20, 600, 0, 0}, 2000, 1000},
        {"the whole picture", View{View::MaxScale, 0, 0, 0, 0}, 505ll << 20, 400ll << 20},
        {"a corner at or past the end keeps one pixel", View{4, 2020, 1700, 0, 0}, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.view.WidthIn(505), c.width);
        EXPECT_EQ(c.view.HeightIn(400), c.height);
    }
}

/// The lines of a one-level run at scale S, as the surface receives them.
std::vector<Line> FirstLevel(Figure figure, std::uint32_t scale)
{
    Settings settings;
    settings.SelectedFigure = figure;
    settings.LevelText = "1";
    RecordingSurface surface;
    ScriptedPump pump;
    BasicDrawing<Surface, MessagePump> drawing(settings, surface, pump);
    drawing.SetView({scale});
    drawing.Start();
    return surface.Lines();
}

TEST(ViewTest, StartValuesAreTheirValuesAtScaleOneTimesTheScale)
{
    // Level 1 at scale 1 and 2: every point doubles exactly, since nothing is rounded yet.
    EXPECT_EQ(FirstLevel(Tree, 2), (std::vector<Line>{{504, 990, 504, 690}}));
    EXPECT_EQ(FirstLevel(Hilbert, 2),
              (std::vector<Line>{{756, 756, 252, 756}, {252, 756, 252, 252}, {252, 252, 756, 252}}));
    EXPECT_EQ(FirstLevel(Koch, 2),
              (std::vector<Line>{{126, 810, 798, 810}, {798, 810, 462, 228}, {462, 228, 126, 810}}));
    // Whatever is rounded at scale 1 is rounded there and then multiplied, at every scale:
    // the Sierpinski base row, the snowflake's height (worked out from the magnified side,
    // the apex would move by about 0.02 pixels times the scale), the tree's trunk.
    for (const Figure figure : {Tree, Sierpinski, Hilbert, Koch}) {
        const std::vector<Line> once = FirstLevel(figure, 1);
        for (const std::uint32_t scale : {4u, 64u, 1024u, View::MaxScale}) {
            SCOPED_TRACE("figure " + std::to_string(int(figure)) + " scale " + std::to_string(scale));
            const std::vector<Line> magnified = FirstLevel(figure, scale);
            ASSERT_EQ(magnified.size(), once.size());
            const std::int64_t s = scale;
            for (std::size_t i = 0; i < once.size(); ++i) {
                EXPECT_EQ(
                    (std::vector<std::int64_t>{magnified[i].x1, magnified[i].y1, magnified[i].x2, magnified[i].y2}),
                    (std::vector<std::int64_t>{s * once[i].x1, s * once[i].y1, s * once[i].x2, s * once[i].y2}));
            }
        }
    }
}

struct Case {
    Figure figure;
    const char *level;
    std::uint32_t scale;
    /// The view, in the magnified picture's pixels.
    std::int32_t left, top, width, height;
    Script script = Script::None;
    /// Fraction of the run's calls at which the script acts.
    double at = 0;
};

Outcome RunCase(const Case &c, ColorMode colors, bool full)
{
    Settings settings;
    settings.SelectedFigure = c.figure;
    settings.LevelText = c.level;
    settings.Colors = colors;
    settings.LineColor = 0x123456;
    PixelSurface surface(c.width, c.height, c.left, c.top, 505, 505);
    ScriptedPump pump;
    BasicDrawing<Surface, MessagePump> drawing(settings, surface, pump);
    drawing.SetFullRecursion(full);
    drawing.SetRandomState(0xBADCAFEu + static_cast<std::uint32_t>(colors));
    drawing.SetView({c.scale, c.left, c.top, c.width, c.height});
    Arrange(c.script, c.at, settings, drawing, pump);
    drawing.Start();
    return OutcomeOf(surface, drawing, pump);
}

TEST(ViewTest, SkippingOutsideTheViewLeavesWhatTheFullRecursionLeaves)
{
    constexpr std::uint32_t Max = View::MaxScale;
    const Case cases[] = {
        // Koch: the base's spike, a corner, empty space inside and outside the snowflake.
        {Koch, "8", 4, 800, 1700, 300, 300},
        {Koch, "9", 16, 2016, 6480, 505, 505},
        {Koch, "7", 1024, 231 * 1024, 114 * 1024 - 200, 505, 505},
        {Koch, "8", Max, 63 * Max - 250, 405 * Max - 250, 505, 505},
        {Koch, "8", 8, 1000, 1000, 505, 505},
        {Koch, "8", 4, 0, 0, 40, 3000, Script::Cancel, 0.5},
        {Koch, "8", 4, 250, 1600, 505, 505, Script::SwitchToMore, 0.4},
        {Koch, "8", 2, 100, 700, 300, 200, Script::NestedTree, 0.5},
        {Koch, "7", 4, 250, 1600, 505, 505, Script::NestedSame, 0.3},
        // Sierpinski: the apex, the base's middle, the left corner, an empty inner triangle.
        {Sierpinski, "10", 8, 247 * 8 - 250, 0, 505, 505},
        {Sierpinski, "10", 64, 247 * 64, 437 * 64 - 300, 505, 505},
        {Sierpinski, "9", 1024, 10 * 1024 - 100, 437 * 1024 - 400, 505, 505},
        {Sierpinski, "9", Max, 247 * Max - 252, 10 * Max - 10, 505, 505},
        {Sierpinski, "9", 4, 900, 1400, 200, 200, Script::Cancel, 0.7},
        {Sierpinski, "9", 4, 900, 1400, 200, 200, Script::SwitchToMore, 0.2},
        {Sierpinski, "9", 2, 300, 300, 505, 505, Script::NestedTree, 0.6},
        {Sierpinski, "9", 4, 900, 1400, 505, 505, Script::NestedSame, 0.5},
        // A pen 9 pixels wide, left by a nested tree: lines just outside the view reach in.
        {Sierpinski, "8", 2, 799, 581, 204, 369, Script::NestedWideTree, 0.04},
        // Hilbert: the middle, a corner, an edge, past the edge.
        {Hilbert, "7", 4, 760, 760, 505, 505},
        {Hilbert, "7", 64, 0, 0, 505, 505},
        {Hilbert, "6", 1024, 252 * 1024, 126 * 1024 - 250, 505, 505},
        {Hilbert, "6", Max, 378 * Max - 250, 126 * Max - 250, 505, 505},
        {Hilbert, "7", 4, 2100, 2100, 505, 505},
        {Hilbert, "7", 4, 500, 1000, 505, 505, Script::Cancel, 0.5},
        {Hilbert, "7", 4, 500, 1000, 505, 505, Script::SwitchToMore, 0.3},
        {Hilbert, "7", 2, 400, 200, 505, 505, Script::NestedTree, 0.5},
        // After the tree, a pen 3 pixels wide reaches a row above the curves' top lines.
        {Hilbert, "5", 2, 0, 0, 1008, 126, Script::NestedTree, 0.004},
        {Hilbert, "7", 4, 500, 1000, 505, 505, Script::NestedSame, 0.6},
        {Hilbert, "6", 4, 280, 429, 370, 370, Script::NestedWideTree, 0.28},
        // The tree is drawn in full; its geometry scales all the same.
        {Tree, "9", 4, 800, 1200, 505, 505},
        {Tree, "9", 1024, 252 * 1024 - 250, 400 * 1024, 505, 505, Script::NestedSame, 0.5},
    };
    for (const Case &c : cases) {
        for (const ColorMode colors : {ColorMode::One, ColorMode::Level, ColorMode::More}) {
            SCOPED_TRACE("figure " + std::to_string(int(c.figure)) + " level " + c.level + " scale " +
                         std::to_string(c.scale) + " view " + std::to_string(c.left) + "," + std::to_string(c.top) +
                         " script " + std::to_string(int(c.script)) + " colour mode " + std::to_string(int(colors)));
            const Outcome full = RunCase(c, colors, true);
            const Outcome skipping = RunCase(c, colors, false);
            ExpectSameOutcome(skipping, full);
            if (c.script == Script::NestedWideTree && colors != ColorMode::Level) {
                EXPECT_EQ(full.penWidth, 9);
            }
            if (c.figure != Tree) {
                EXPECT_LT(skipping.lines, full.lines);
            }
        }
    }
}

/// Points of the whole magnified snowflake that lie farthest out in twelve directions, a
/// twelfth of a turn apart: the tips of the spikes, as far from their segments as a subtree
/// reaches (sqrt(3) / 6 of the segment's length).
std::vector<Point> OutermostPoints(const char *level, std::uint32_t scale)
{
    Settings settings;
    settings.SelectedFigure = Koch;
    settings.LevelText = level;
    RecordingSurface surface(false);
    ScriptedPump pump;
    BasicDrawing<Surface, MessagePump> drawing(settings, surface, pump);
    drawing.SetFullRecursion(true);
    drawing.SetView({scale});
    drawing.Start();
    std::vector<Point> outermost;
    for (int direction = 0; direction < 12; ++direction) {
        const double angle = direction * 3.14159265358979323846 / 6;
        const auto reach = [&](std::int32_t x, std::int32_t y) { return x * std::cos(angle) + y * std::sin(angle); };
        Point best{surface.Segments.front().line.x1, surface.Segments.front().line.y1};
        for (const Segment &segment : surface.Segments) {
            for (const Point end : {Point{segment.line.x1, segment.line.y1}, Point{segment.line.x2, segment.line.y2}}) {
                if (reach(end.x, end.y) > reach(best.x, best.y))
                    best = end;
            }
        }
        if (std::find(outermost.begin(), outermost.end(), best) == outermost.end())
            outermost.push_back(best);
    }
    return outermost;
}

TEST(ViewTest, SnowflakeViewsAtTheTrueReachOfASubtree)
{
    // A small view around a spike's tip lies outside every box narrower than the subtree's
    // true reach: skipping by such a box would lose the tip.
    struct Magnified {
        const char *level;
        std::uint32_t scale;
    };
    std::vector<Case> cases{{Koch, "3", 64, 14284, 31400, 1000, 800}};
    for (const Magnified m :
         {Magnified{"2", 1024}, Magnified{"3", 64}, Magnified{"4", 4}, Magnified{"5", 16}, Magnified{"6", 2}}) {
        for (const Point tip : OutermostPoints(m.level, m.scale)) {
            constexpr std::int32_t Side = 9;
            cases.push_back(
                {Koch, m.level, m.scale, std::max(tip.x - Side / 2, 0), std::max(tip.y - Side / 2, 0), Side, Side});
        }
    }
    for (const Case &c : cases) {
        for (const ColorMode colors : {ColorMode::One, ColorMode::Level, ColorMode::More}) {
            SCOPED_TRACE("level " + std::string(c.level) + " scale " + std::to_string(c.scale) + " view " +
                         std::to_string(c.left) + "," + std::to_string(c.top) + " colour mode " +
                         std::to_string(int(colors)));
            const Outcome full = RunCase(c, colors, true);
            ASSERT_TRUE(std::any_of(full.pixels.begin(), full.pixels.end(),
                                    [](Color pixel) { return pixel != PixelSurface::Background; }));
            ExpectSameOutcome(RunCase(c, colors, false), full);
        }
    }
}

TEST(ViewTest, TheWholePictureAtScaleOneMakesEveryCall)
{
    // With nothing outside the view, nothing is skipped for being outside it: a tree far out
    // of the paint box still draws all its lines.
    Settings settings;
    settings.LengthText = "100000";
    settings.LevelText = "4";
    RecordingSurface surface(false);
    ScriptedPump pump;
    BasicDrawing<Surface, MessagePump> drawing(settings, surface, pump);
    drawing.Start();
    EXPECT_EQ(surface.Segments.size(), 15u);
}

} // namespace
} // namespace Tessarin
