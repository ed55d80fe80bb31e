// The colour modes of the triangles, the curves and the snowflake: which line gets which
// colour, how many random colours a run draws, and that a mode changed during a run applies
// from the next call that reads it. The tree's modes differ (a pen per branch, the tree
// look) and are tested with the tree.

#include "tests/figures/Fakes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace Tessarin {
namespace {

using namespace Testing;

/// A change of colour mode made by the user during the given dispatch.
struct ModeSwitch {
    std::uint64_t dispatch;
    ColorMode colors;
};

struct ColorCase {
    const char *name;
    Figure figure;
    const char *level;
    ColorMode colors;
    /// Per line: 0 for the line colour, k for the k-th colour the run draws (level colours first).
    std::vector<int> colorOfLine;
    /// How many colours the whole run draws.
    int colorsDrawn;
    std::optional<ModeSwitch> modeSwitch = std::nullopt;
};

/// Generator states the cases start from, by figure.
std::uint32_t SeedOf(Figure figure)
{
    switch (figure) {
    case Figure::Sierpinski: return 1234;
    case Figure::Hilbert: return 99;
    default: return 2024;
    }
}

// Triangles: per triangle, in drawing order. Dispatch n starts triangle n: the first, then
// the top, left and right one of level 2.
// Curves: per line. Level 2 draws order 1, then order 2.
// Snowflake: per group of four segments from one subdivision (per side at level 1); at
// level 2, dispatches 1, 6 and 11 are the three sides, each subdivided once.
const ColorCase Cases[] = {
    {"triangles, one colour", Figure::Sierpinski, "2", ColorMode::One, Repeat({0, 0, 0, 0}, 3), 2},
    {"triangles, colour per level", Figure::Sierpinski, "2", ColorMode::Level, Repeat({1, 2, 2, 2}, 3), 2},
    {"triangles, fully colourful", Figure::Sierpinski, "2", ColorMode::More, Repeat({3, 4, 5, 6}, 3), 6},
    {"triangles, per level from the second triangle", Figure::Sierpinski, "2", ColorMode::One, Repeat({0, 2, 2, 2}, 3),
     2, ModeSwitch{2, ColorMode::Level}},
    {"triangles, fully colourful from the third", Figure::Sierpinski, "2", ColorMode::Level, Repeat({1, 2, 3, 4}, 3), 4,
     ModeSwitch{3, ColorMode::More}},
    // Without a colour mode the pen is left as it was.
    {"triangles, back to one colour from the third", Figure::Sierpinski, "2", ColorMode::Level, Repeat({1, 2, 2, 2}, 3),
     2, ModeSwitch{3, ColorMode::One}},

    {"curves, one colour", Figure::Hilbert, "2", ColorMode::One, std::vector<int>(18, 0), 2},
    {"curves, one random colour per order",
     Figure::Hilbert,
     "2",
     ColorMode::Level,
     {3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
     4},
    // Order 2: colour 4 (its top call) is replaced by its first sub-curve's before any line.
    {"curves, a colour per routine call",
     Figure::Hilbert,
     "2",
     ColorMode::More,
     {3, 3, 3, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8},
     8},

    {"snowflake, level 1, one colour", Figure::Koch, "1", ColorMode::One, {0, 0, 0}, 1},
    {"snowflake, level 1, colour per level", Figure::Koch, "1", ColorMode::Level, {0, 0, 0}, 1},
    {"snowflake, level 1, fully colourful", Figure::Koch, "1", ColorMode::More, {0, 0, 0}, 1},
    {"snowflake, level 2, one colour", Figure::Koch, "2", ColorMode::One, Repeat({0, 0, 0}, 4), 2},
    {"snowflake, level 2, colour per level", Figure::Koch, "2", ColorMode::Level, Repeat({1, 1, 1}, 4), 2},
    {"snowflake, level 2, fully colourful", Figure::Koch, "2", ColorMode::More, Repeat({3, 4, 5}, 4), 5},
    {"snowflake, level 3, colour per level", Figure::Koch, "3", ColorMode::Level, std::vector<int>(48, 2), 3},
    // Each side's own colour (4, 9, 14) is replaced before its first segment.
    {"snowflake, level 3, fully colourful", Figure::Koch, "3", ColorMode::More,
     Repeat({5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17, 18}, 4), 18},
    {"snowflake, per level from the second side", Figure::Koch, "2", ColorMode::One, Repeat({0, 1, 1}, 4), 2,
     ModeSwitch{6, ColorMode::Level}},
    {"snowflake, fully colourful for the third side", Figure::Koch, "2", ColorMode::Level, Repeat({1, 1, 3}, 4), 3,
     ModeSwitch{11, ColorMode::More}},
    {"snowflake, one colour again keeps the last pen", Figure::Koch, "2", ColorMode::More, Repeat({3, 3, 3}, 4), 3,
     ModeSwitch{6, ColorMode::One}},
};

TEST(ColourModeTest, EveryLineGetsTheColourOfItsMode)
{
    for (const ColorCase &c : Cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t seed = SeedOf(c.figure);
        Rig rig(c.figure, c.level);
        rig.settings.Colors = c.colors;
        if (const std::optional<ModeSwitch> modeSwitch = c.modeSwitch)
            rig.pump.On(modeSwitch->dispatch, [&rig, modeSwitch] { rig.settings.Colors = modeSwitch->colors; });
        rig.settings.LineColor = 0x00ABCDEF;
        rig.drawing.SetRandomState(seed);
        ReferenceRandom reference{seed};
        const std::vector<Color> colors = reference.Colors(c.colorsDrawn, rig.settings.LineColor);
        rig.drawing.Start();
        const std::vector<Segment> &segments = rig.surface.Segments;
        ASSERT_EQ(segments.size(), c.colorOfLine.size());
        for (std::size_t i = 0; i < segments.size(); ++i)
            EXPECT_EQ(HexText(segments[i].color), HexText(colors[c.colorOfLine[i]])) << "line " << i;
        EXPECT_EQ(rig.drawing.RandomState(), reference.state) << "colours drawn";
    }
}

} // namespace
} // namespace Tessarin
