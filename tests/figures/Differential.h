#pragma once

#include "figures/CallCounts.h"
#include "figures/Drawing.h"

#include "tests/figures/Fakes.h"
#include "tests/figures/PixelSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

// Running one case twice, with skipping and with the full recursion, and comparing everything
// a run leaves behind.
namespace Tessarin::Testing {

/// What the pump does in the middle of a run.
enum class Script {
    None,
    Cancel,
    SwitchToMore,
    SwitchToLevel,
    SwitchToOne,
    NestedTree,
    NestedWideTree,
    NestedSame,
    NestedHilbert,
    Pause
};

/// Arranges for the script to act during the dispatch at `fraction` of a complete run's calls.
inline void Arrange(Script script, double fraction, Settings &settings, Drawing &drawing, ScriptedPump &pump)
{
    const Figure figure = settings.SelectedFigure.value_or(Figure::Tree);
    const auto at =
        static_cast<std::uint64_t>(fraction * double(CallCount(figure, LevelFromText(settings.LevelText)))) + 1;
    const auto nested = [&](Figure nestedFigure, const char *level, bool treeLook) {
        pump.On(at, [&, nestedFigure, level, treeLook] {
            settings.SelectedFigure = nestedFigure;
            settings.LevelText = level;
            settings.TreeLook = treeLook;
            drawing.Start();
        });
    };
    switch (script) {
    case Script::None: break;
    case Script::Cancel: pump.On(at, [&] { drawing.Cancel(); }); break;
    case Script::SwitchToMore: pump.On(at, [&] { settings.Colors = ColorMode::More; }); break;
    case Script::SwitchToLevel: pump.On(at, [&] { settings.Colors = ColorMode::Level; }); break;
    case Script::SwitchToOne: pump.On(at, [&] { settings.Colors = ColorMode::One; }); break;
    // The tree look leaves a wide pen behind, on which an empty line draws a dot.
    case Script::NestedTree: nested(Figure::Tree, "6", true); break;
    // The same tree, whose colours turn to one per level right after its trunk: from there
    // on it sets no pen width, so the trunk's, 9 pixels, stays for the rest of the tree and
    // for the run it was started in.
    case Script::NestedWideTree:
        nested(Figure::Tree, "6", true);
        pump.On(at + 2, [&] { settings.Colors = ColorMode::Level; });
        break;
    case Script::NestedSame: nested(figure, "3", false); break;
    case Script::NestedHilbert: nested(Figure::Hilbert, "4", false); break;
    // The pump acts and changes nothing, as when it waits for a tempo's next line.
    case Script::Pause: pump.On(at, [] {}); break;
    }
}

/// Everything a run leaves behind.
struct Outcome {
    std::vector<Color> pixels;
    Color penColor;
    int penWidth;
    Point position;
    std::uint32_t generator;
    std::uint64_t dispatches;
    std::uint64_t lines;
};

inline Outcome OutcomeOf(const PixelSurface &surface, const Drawing &drawing, const ScriptedPump &pump)
{
    return {surface.Pixels(),      surface.PenColor(), surface.PenWidth(), {surface.X(), surface.Y()},
            drawing.RandomState(), pump.Dispatches(),  surface.Lines};
}

/// A run of `settings` from generator state `seed`, on a surface `width` x `height` (the size
/// the formulas read) or, if the view has a width, on that view of it; the script acts at `at`,
/// and a second one, if any, at `thenAt`; the pump lets at most `piece` calls go at once, if
/// not 0, or only prefers so. Also how many pixels were painted one by one.
inline std::pair<Outcome, std::uint64_t> RunScripted(Settings settings, int width, int height, const View &view,
                                                     bool full, std::uint32_t seed, Script script, double at,
                                                     Script then = Script::None, double thenAt = 0,
                                                     std::uint64_t piece = 0, bool preferred = false)
{
    const bool whole = view.Width == 0;
    PixelSurface surface = whole ? PixelSurface(width, height)
                                 : PixelSurface(view.Width, view.Height, view.Left, view.Top, width, height);
    ScriptedPump pump;
    pump.Piece = piece;
    pump.PieceIsPreferred = preferred;
    BasicDrawing<Surface, MessagePump> drawing(settings, surface, pump);
    drawing.SetFullRecursion(full);
    drawing.SetRandomState(seed);
    if (!whole)
        drawing.SetView(view);
    Arrange(script, at, settings, drawing, pump);
    Arrange(then, thenAt, settings, drawing, pump);
    drawing.Start();
    return {OutcomeOf(surface, drawing, pump), surface.Painted};
}

inline void ExpectSameOutcome(const Outcome &skipping, const Outcome &full)
{
    EXPECT_TRUE(skipping.pixels == full.pixels);
    EXPECT_EQ(HexText(skipping.penColor), HexText(full.penColor));
    EXPECT_EQ(skipping.penWidth, full.penWidth);
    EXPECT_TRUE(skipping.position == full.position);
    EXPECT_EQ(skipping.generator, full.generator);
    EXPECT_EQ(skipping.dispatches, full.dispatches);
}

} // namespace Tessarin::Testing
