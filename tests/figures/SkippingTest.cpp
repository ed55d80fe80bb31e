// The skipping engine against the full recursion: the pixels, the pen and position left on
// the surface, the generator and the dispatch count must come out the same, whatever the
// pump does in the middle of a run.

#include "figures/Arithmetic.h"
#include "figures/CallCounts.h"
#include "tests/figures/Differential.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tessarin {
namespace {

using namespace Testing;

struct Case {
    Figure figure;
    const char *level;
    int width, height;
    Script script;
    /// Fraction of the run's calls at which the script acts.
    double at;
};

/// Runs the case in one colour mode, with or without skipping, on a raster that takes single
/// pixels or, like the SVG surface, only lines.
Outcome RunCase(const Case &c, ColorMode colors, bool full, bool pixels = true)
{
    Settings settings;
    settings.SelectedFigure = c.figure;
    settings.LevelText = c.level;
    settings.Colors = colors;
    settings.AngleText = c.width % 2 ? "45" : "0";
    settings.RandomScaling = c.height % 2 == 0;
    settings.LineColor = 0x123456;
    PixelSurface surface(c.width, c.height);
    surface.TakesPixels = pixels;
    ScriptedPump pump;
    BasicDrawing<Surface, MessagePump> drawing(settings, surface, pump);
    drawing.SetFullRecursion(full);
    drawing.SetRandomState(0xC0FFEEu + static_cast<std::uint32_t>(colors));
    Arrange(c.script, c.at, settings, drawing, pump);
    drawing.Start();
    return OutcomeOf(surface, drawing, pump);
}

constexpr Figure Tree = Figure::Tree, Sierpinski = Figure::Sierpinski, Hilbert = Figure::Hilbert, Koch = Figure::Koch;

TEST(SkippingTest, SameMarksPenPositionAndDrawsAsTheFullRecursion)
{
    const Case cases[] = {
        {Sierpinski, "11", 505, 505, Script::None, 0},
        {Sierpinski, "9", 37, 23, Script::None, 0},
        {Sierpinski, "8", 1, 1, Script::Cancel, 0.6},
        {Sierpinski, "10", 64, 3, Script::SwitchToMore, 0.5},
        {Sierpinski, "11", 505, 505, Script::SwitchToLevel, 0.3},
        {Sierpinski, "9", 2, 7, Script::NestedTree, 0.7},
        {Sierpinski, "12", 300, 300, Script::SwitchToOne, 0.5},
        {Sierpinski, "9", 10, 10, Script::None, 0},
        {Sierpinski, "9", 10, 10, Script::NestedTree, 0.3},
        {Sierpinski, "11", 505, 505, Script::NestedSame, 0.4},
        {Sierpinski, "12", 1000, 1000, Script::NestedHilbert, 0.2},
        {Hilbert, "9", 200, 200, Script::None, 0},
        {Hilbert, "7", 37, 37, Script::None, 0},
        {Hilbert, "7", 505, 2, Script::Cancel, 0.4},
        {Hilbert, "7", 9, 64, Script::SwitchToMore, 0.8},
        {Hilbert, "8", 150, 150, Script::SwitchToOne, 0.6},
        {Hilbert, "7", 100, 101, Script::NestedTree, 0.5},
        {Hilbert, "7", 33, 1, Script::NestedSame, 0.3},
        {Hilbert, "6", 1, 0, Script::None, 0},
        {Hilbert, "7", 5, -7, Script::None, 0},
        {Koch, "9", 505, 505, Script::None, 0},
        {Koch, "8", 37, 23, Script::None, 0},
        {Koch, "8", 1, 1, Script::Cancel, 0.5},
        {Koch, "8", 505, 505, Script::SwitchToMore, 0.7},
        {Koch, "8", 200, 77, Script::SwitchToLevel, 0.2},
        {Koch, "7", 505, 505, Script::NestedTree, 0.6},
        {Koch, "8", 61, 61, Script::NestedSame, 0.3},
        {Koch, "7", 505, 505, Script::NestedHilbert, 0.9},
        {Tree, "9", 505, 505, Script::NestedHilbert, 0.5},
        {Tree, "8", 31, 40, Script::NestedSame, 0.5},
    };
    for (const Case &c : cases) {
        for (const ColorMode colors : {ColorMode::One, ColorMode::Level, ColorMode::More}) {
            SCOPED_TRACE("figure " + std::to_string(int(c.figure)) + " level " + c.level + " size " +
                         std::to_string(c.width) + "x" + std::to_string(c.height) + " script " +
                         std::to_string(int(c.script)) + " colour mode " + std::to_string(int(colors)));
            const Outcome full = RunCase(c, colors, true);
            const Outcome skipping = RunCase(c, colors, false);
            ExpectSameOutcome(skipping, full);
            // The comparison means something only where work was skipped.
            if (c.figure != Tree) {
                EXPECT_LT(skipping.lines, full.lines);
            }
            // Hilbert's curves less than a pixel wide, line by line.
            if (c.figure == Hilbert) {
                const Outcome lines = RunCase(c, colors, false, false);
                ExpectSameOutcome(lines, full);
                EXPECT_LT(lines.lines, full.lines);
            }
        }
    }
}

} // namespace
} // namespace Tessarin
