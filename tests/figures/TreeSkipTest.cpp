// The tree's subtrees that cannot change a pixel: those of no length, drawn with thin pens,
// and those wholly outside a magnified view. Accounted for without their calls, they must leave
// what the full recursion leaves, whatever the options and whatever the pump does meanwhile.

#include "figures/CallCounts.h"
#include "tests/figures/Differential.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Tessarin {
namespace {

using namespace Testing;

struct Case {
    const char *level;
    const char *length = "150";
    const char *angle = "45";
    bool randomScaling = false;
    bool treeLook = false;
    int factor = 50;
    /// The view, in the magnified picture's pixels; scale 1 with no width for the whole one.
    std::uint32_t scale = 1;
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    Script script = Script::None;
    double at = 0;
};

Outcome RunCase(const Case &c, ColorMode colors, bool full)
{
    Settings settings;
    settings.SelectedFigure = Figure::Tree;
    settings.LevelText = c.level;
    settings.LengthText = c.length;
    settings.AngleText = c.angle;
    settings.RandomScaling = c.randomScaling;
    settings.TreeLook = c.treeLook;
    settings.ScalePosition = c.factor;
    settings.Colors = colors;
    settings.LineColor = 0x123456;
    return RunScripted(settings, 505, 505, {c.scale, c.left, c.top, c.width, c.height}, full,
                       0x7EEu + static_cast<std::uint32_t>(colors), c.script, c.at)
        .first;
}

TEST(TreeSkipTest, SkippedSubtreesLeaveWhatTheFullRecursionLeaves)
{
    constexpr std::uint32_t Max = View::MaxScale;
    const Case cases[] = {
        // Branches of no length from level 9 on, and from the start.
        {"14"},
        {"13", "150", "0"},
        {"12", "150", "45", true},
        {"12", "", "-7"},
        {"13", "150", "30", false, false, 30},
        {"13", "150", "45", false, true},
        {"13", "150", "0", true, false, 50, 1, 0, 0, 0, 0, Script::Cancel, 0.6},
        {"13", "150", "45", false, false, 50, 1, 0, 0, 0, 0, Script::SwitchToLevel, 0.3},
        {"13", "150", "45", false, false, 50, 1, 0, 0, 0, 0, Script::SwitchToOne, 0.7},
        {"12", "150", "45", false, false, 50, 1, 0, 0, 0, 0, Script::NestedTree, 0.5},
        {"12", "150", "0", true, false, 50, 1, 0, 0, 0, 0, Script::NestedSame, 0.4},
        {"12", "150", "45", false, false, 50, 1, 0, 0, 0, 0, Script::NestedHilbert, 0.8},
        // Views: the trunk, the crown's edge, empty paper, far out at the largest scale.
        {"12", "150", "45", false, false, 50, 4, 800, 1200, 505, 505},
        {"13", "150", "0", true, false, 50, 16, 2000, 3000, 505, 300},
        {"12", "150", "45", false, true, 50, 4, 300, 300, 505, 505},
        {"12", "150", "45", false, false, 70, 1024, 200 * 1024, 200 * 1024, 505, 505},
        {"12", "150", "20", false, false, 60, Max, 252 * Max - 250, 345 * Max - 250, 505, 505},
        {"12", "150", "45", false, false, 50, Max, 0, 0, 505, 505},
        {"12", "150", "45", false, true, 50, 8, 1500, 2500, 505, 505, Script::Cancel, 0.5},
        {"12", "150", "0", false, false, 50, 64, 16000, 20000, 505, 505, Script::SwitchToLevel, 0.2},
        {"12", "150", "45", true, false, 50, 4, 800, 1200, 505, 505, Script::NestedTree, 0.6},
        // Subtrees that start outside the view and reach into it.
        {"12", "150", "30", false, false, 60, 4, 400, 600, 505, 505},
    };
    for (const Case &c : cases) {
        for (const ColorMode colors : {ColorMode::One, ColorMode::Level, ColorMode::More}) {
            SCOPED_TRACE(std::string("level ") + c.level + " length " + c.length + " angle " + c.angle + " random " +
                         std::to_string(c.randomScaling) + " look " + std::to_string(c.treeLook) + " scale " +
                         std::to_string(c.scale) + " view " + std::to_string(c.left) + "," + std::to_string(c.top) +
                         " script " + std::to_string(int(c.script)) + " colour mode " + std::to_string(int(colors)));
            const Outcome full = RunCase(c, colors, true);
            const Outcome skipping = RunCase(c, colors, false);
            ExpectSameOutcome(skipping, full);
            // The tree look draws with wide pens, on which a branch of no length is a dot.
            if (!c.treeLook || colors == ColorMode::Level || c.scale > 1) {
                EXPECT_LT(skipping.lines, full.lines);
            }
        }
    }
}

} // namespace
} // namespace Tessarin
