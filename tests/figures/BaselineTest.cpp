/*
 * Draws each case twice from the same settings and seed, once with BasicDrawing onto a checksum
 * surface and once with Baseline::Run, then compares the checksums and the final random states.
 * Each side owns its generator, so neither can disturb the other's draws.
 */
#include "baseline/Baseline.h"
#include "baseline/NullPlatform.h"
#include "figures/Drawing.h"

#include <gtest/gtest.h>

#include <string>

namespace Tessarin {
namespace {

// The defaults let a case name only what sets it apart; as they are filled by position, a new
// field belongs at the end.
struct Case {
    const char *name;
    Figure figure;
    const char *level;
    ColorMode colors = ColorMode::One;
    bool treeLook = false;
    bool randomScaling = false;
    const char *angle = "45";
    const char *length = "150";
    int width = 505;
    int height = 505;
};

// figure-bench times the engine against the baseline; the times only compare like with like
// while both draw exactly the same, point for point and pen for pen, with the same draws.
TEST(BaselineTest, DrawsWhatTheEngineDraws)
{
    // Besides the ordinary runs, some cases strain the arithmetic: a length of 2147483647 with an
    // angle of -7, and lopsided surfaces such as 1001 by 3.
    const Case cases[] = {
        {"tree", Figure::Tree, "12"},
        {"tree look", Figure::Tree, "12", ColorMode::One, true},
        {"tree, random angles and shortening", Figure::Tree, "12", ColorMode::One, false, true, "0"},
        {"tree, level colours", Figure::Tree, "12", ColorMode::Level},
        {"tree, odd length and angle", Figure::Tree, "10", ColorMode::More, true, false, "-7", "2147483647"},
        {"sierpinski", Figure::Sierpinski, "7"},
        {"sierpinski, level colours", Figure::Sierpinski, "7", ColorMode::Level},
        {"sierpinski, more colours", Figure::Sierpinski, "7", ColorMode::More},
        {"hilbert", Figure::Hilbert, "5"},
        {"hilbert, level colours, odd size", Figure::Hilbert, "5", ColorMode::Level, false, false, "45", "150", 300,
         77},
        {"hilbert, more colours", Figure::Hilbert, "5", ColorMode::More},
        {"koch", Figure::Koch, "6"},
        {"koch, level colours, odd size", Figure::Koch, "6", ColorMode::Level, false, false, "45", "150", 1001, 3},
        {"koch, more colours", Figure::Koch, "6", ColorMode::More},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.SelectedFigure = c.figure;
        settings.LevelText = c.level;
        settings.Colors = c.colors;
        settings.TreeLook = c.treeLook;
        settings.RandomScaling = c.randomScaling;
        settings.AngleText = c.angle;
        settings.LengthText = c.length;
        settings.LineColor = 0x00123456;
        constexpr std::uint32_t seed = 20240501;

        Baseline::ChecksumSurface surface(c.width, c.height);
        Baseline::IdlePump pump;
        BasicDrawing<Baseline::ChecksumSurface, Baseline::IdlePump> drawing(settings, surface, pump);
        // The state must be set before Start, which already draws from it.
        drawing.SetRandomState(seed);
        drawing.Start();

        RandomGenerator generator(seed);
        EXPECT_EQ(Baseline::Run(settings, generator, c.width, c.height), surface.sum.Value());
        // Equal pictures do not prove equal draws, since a run in one colour may draw random
        // colours that no line shows. The state reveals a missing or extra draw, and is read only
        // after Run has advanced the generator.
        EXPECT_EQ(generator.State(), drawing.RandomState());
    }
}

} // namespace
} // namespace Tessarin
