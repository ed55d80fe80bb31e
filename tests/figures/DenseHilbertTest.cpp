// Hilbert orders whose step is below a pixel are drawn pixel by pixel, from the curve's cells
// alone. The cell look-ups against a walk along the curve, and whole runs against the full
// recursion: cancels and switches in the middle of the dense orders, every colour mode, views
// of magnified pictures and sizes of every kind.

#include "figures/skipping/DenseHilbert.h"
#include "figures/CallCounts.h"
#include "figures/skipping/DenseCurves.h"
#include "tests/figures/Differential.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace Tessarin {
namespace {

using namespace Testing;
using engine::CellBox;

/// The last of the lines 0 .. end - 1 that leaves `box`, walking the curve.
std::int64_t LastLineLeavingByWalking(unsigned order, const CellBox &box, std::uint64_t end)
{
    const auto inside = [&](std::uint64_t index) {
        const engine::Cell cell = engine::CellOf(order, index);
        return cell.column >= box.left && cell.column <= box.right && cell.row >= box.top && cell.row <= box.bottom;
    };
    std::int64_t found = -1;
    for (std::uint64_t t = 0; t < end; ++t)
        if (inside(t) && !inside(t + 1))
            found = std::int64_t(t);
    return found;
}

TEST(DenseHilbertTest, CellLookUpsAgreeWithAWalkAlongTheCurve)
{
    for (unsigned order = 1; order <= 6; ++order) {
        // Neighbouring points are neighbouring cells, and every cell is visited once.
        const std::uint64_t points = std::uint64_t{1} << 2 * order;
        std::vector<bool> seen(points);
        for (std::uint64_t t = 0; t < points; ++t) {
            const engine::Cell cell = engine::CellOf(order, t);
            const auto at = std::size_t(cell.row << order | cell.column);
            ASSERT_FALSE(seen[at]) << "order " << order << " point " << t;
            seen[at] = true;
            if (t > 0) {
                const engine::Cell before = engine::CellOf(order, t - 1);
                EXPECT_EQ(std::abs(cell.column - before.column) + std::abs(cell.row - before.row), 1);
            }
        }
    }
    std::mt19937 random(20);
    for (int trial = 0; trial < 4000; ++trial) {
        const unsigned order = 1 + trial % 6;
        const std::int64_t side = std::int64_t{1} << order;
        std::uniform_int_distribution<std::int64_t> coordinate(0, side - 1);
        std::int64_t a = coordinate(random), b = coordinate(random), c = coordinate(random), d = coordinate(random);
        const CellBox box{std::min(a, b), std::max(a, b), std::min(c, d), std::max(c, d)};
        const std::uint64_t last = std::uint64_t(side * side - 1);
        // Whole curves, and the ends that a cut in the middle of one leaves.
        const std::uint64_t end = trial % 3 == 0 ? last : std::uniform_int_distribution<std::uint64_t>(0, last)(random);
        SCOPED_TRACE("order " + std::to_string(order) + " box " + std::to_string(box.left) + ".." +
                     std::to_string(box.right) + " x " + std::to_string(box.top) + ".." + std::to_string(box.bottom) +
                     " end " + std::to_string(end));
        EXPECT_EQ(engine::LastLineLeaving(order, box, end), LastLineLeavingByWalking(order, box, end));
        std::int64_t largest = -1;
        for (std::uint64_t t = 0; t <= end; ++t) {
            const engine::Cell cell = engine::CellOf(order, t);
            if (cell.column >= box.left && cell.column <= box.right && cell.row >= box.top && cell.row <= box.bottom)
                largest = std::int64_t(t);
        }
        EXPECT_EQ(engine::LargestIndexIn(order, box, std::int64_t(end)), largest);
    }
}

TEST(DenseHilbertTest, RowsOfBoxesGetTheLargestIndicesOfEachBoxAlone)
{
    // The pixels of a row, as LargestIndicesIn gets them: boxes side by side, now and then one
    // over the whole curve, one outside it or one that reaches over its edge. Each must come out
    // as the box alone (checked against the walk above) does.
    std::mt19937 random(21);
    for (int trial = 0; trial < 600; ++trial) {
        const unsigned order = trial % 3 == 0 ? 13 + trial % 8 : 1 + trial % 8;
        const std::int64_t side = std::int64_t{1} << order;
        std::uniform_int_distribution<std::int64_t> coordinate(-2, side + 1);
        const std::int64_t width =
            std::uniform_int_distribution<std::int64_t>(1, std::max<std::int64_t>(side / 8, 1))(random);
        std::int64_t a = coordinate(random), b = coordinate(random);
        const std::int64_t top = std::min(a, b), bottom = std::max(a, b);
        std::vector<CellBox> boxes;
        for (std::int64_t left = coordinate(random) - side / 2; left < side + 2 && boxes.size() < 200;) {
            const std::int64_t right = left + std::uniform_int_distribution<std::int64_t>(0, 2 * width)(random);
            switch (random() % 16) {
            case 0: boxes.push_back({0, side - 1, 0, side - 1}); break;
            case 1: boxes.push_back({left, right, side, side + 3}); break;
            default: boxes.push_back({left, right, top, bottom}); break;
            }
            left = right + 1;
        }
        std::vector<std::int64_t> largest(boxes.size());
        engine::LargestIndicesIn(order, boxes.data(), boxes.size(), largest.data());
        for (std::size_t k = 0; k < boxes.size(); ++k)
            ASSERT_EQ(largest[k], engine::LargestIndexIn(order, boxes[k]))
                << "order " << order << " trial " << trial << " box " << k;
    }
}

TEST(DenseHilbertTest, FirstCellsOfPixelsAreFoundWhereverTheGuessLands)
{
    // Steps and starts on eighths put points on the halves between pixels, where a guess by
    // division lands a cell off; each first cell as the points' pixels say.
    for (const double startValue : {0.0, 0.5, 1.5, 3.375, -2.625}) {
        for (const double stepValue : {0.125, 0.375, 0.5, 0.875}) {
            const Real start(startValue), step(stepValue);
            for (const std::int64_t startCell : {0, 3}) {
                engine::dense::Order order;
                order.order = 5;
                order.step = step;
                const std::int64_t cells = std::int64_t{1} << order.order;
                for (std::int64_t pixel = -5; pixel <= 35; ++pixel) {
                    std::int64_t first = 0;
                    while (first < cells && Round(order.Coordinate(start, first, startCell)) < pixel)
                        ++first;
                    ASSERT_EQ(order.FirstCellFrom(start, startCell, pixel), first)
                        << "start " << startValue << " step " << stepValue << " start cell " << startCell << " pixel "
                        << pixel;
                }
            }
        }
    }
}

TEST(DenseHilbertTest, ColourDrawsAndCallPlacesFollowTheCallOrder)
{
    // Walk the call tree of an order-5 curve: each call of order 1 or more draws a colour as it
    // begins, and every line is drawn in the latest one.
    constexpr unsigned Order = 5;
    std::uint64_t calls = 0, draws = 0, point = 0;
    std::vector<std::uint64_t> lineDraws;
    std::vector<engine::CallPlace> places;
    const auto walk = [&](auto &self, unsigned i) -> void {
        places.push_back({draws, point});
        ++calls;
        if (i == 0)
            return;
        ++draws;
        for (int k = 0; k < 4; ++k) {
            self(self, i - 1);
            if (k < 3) {
                lineDraws.push_back(draws);
                ++point;
            }
        }
    };
    walk(walk, Order);
    ASSERT_EQ(calls, SubtreeCalls(4, Order + 1));
    for (std::uint64_t t = 0; t < lineDraws.size(); ++t)
        ASSERT_EQ(engine::ColorDrawOfLine(Order, t), lineDraws[t]) << "line " << t;
    // In deep orders, too long to walk: the calls of order j (0 < j < the curve's) begun by
    // line t are those of the sub-curves that start at the multiples of 4^j up to t.
    std::mt19937_64 lines(5);
    for (unsigned order = 6; order <= 20; ++order) {
        for (int trial = 0; trial < 200; ++trial) {
            const std::uint64_t t =
                std::uniform_int_distribution<std::uint64_t>(0, (std::uint64_t{1} << 2 * order) - 2)(lines);
            std::uint64_t draws = 1;
            for (unsigned j = 1; j < order; ++j)
                draws += t / (std::uint64_t{1} << 2 * j) + 1;
            ASSERT_EQ(engine::ColorDrawOfLine(order, t), draws) << "order " << order << " line " << t;
        }
    }
    for (std::uint64_t c = 0; c < places.size(); ++c) {
        const engine::CallPlace place = engine::PlaceOfCall(Order, c);
        ASSERT_EQ(place.curvesBegun, places[c].curvesBegun) << "call " << c;
        ASSERT_EQ(place.firstPoint, places[c].firstPoint) << "call " << c;
    }
    // The jumps land on the same colours as drawing them one by one.
    RandomGenerator generator(77);
    for (std::uint64_t draw = 1; draw <= 300; ++draw) {
        const auto blue = std::uint8_t(generator.Random(256));
        const auto green = std::uint8_t(generator.Random(256));
        const auto red = std::uint8_t(generator.Random(256));
        ASSERT_EQ(engine::NthRandomColor(77, draw), RGBColor(red, green, blue)) << "draw " << draw;
    }
}

struct Case {
    const char *level;
    /// The size the formulas read.
    int width, height;
    std::uint32_t scale = 1;
    /// The view, in the magnified picture's pixels; no width for the whole picture.
    std::int32_t left = 0, top = 0, viewWidth = 0, viewHeight = 0;
    Script script = Script::None;
    double at = 0;
    /// A second script, later in the run.
    Script then = Script::None;
    double thenAt = 0;
};

struct Result {
    Outcome outcome;
    std::uint64_t painted;
};

Result RunCase(const Case &c, ColorMode colors, bool full)
{
    Settings settings;
    settings.SelectedFigure = Figure::Hilbert;
    settings.LevelText = c.level;
    settings.Colors = colors;
    settings.LineColor = 0x2468AC;
    const auto [outcome, painted] =
        RunScripted(settings, c.width, c.height, {c.scale, c.left, c.top, c.viewWidth, c.viewHeight}, full,
                    0x5EED0u + static_cast<std::uint32_t>(colors), c.script, c.at, c.then, c.thenAt);
    return {outcome, painted};
}

/// Runs every case in every colour mode, pixel by pixel and in full.
void ExpectSameAsTheFullRecursion(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        for (const ColorMode colors : {ColorMode::One, ColorMode::Level, ColorMode::More}) {
            SCOPED_TRACE(std::string("level ") + c.level + " size " + std::to_string(c.width) + "x" +
                         std::to_string(c.height) + " scale " + std::to_string(c.scale) + " view " +
                         std::to_string(c.left) + "," + std::to_string(c.top) + " script " +
                         std::to_string(int(c.script)) + " at " + std::to_string(c.at) + " colour mode " +
                         std::to_string(int(colors)));
            const Result full = RunCase(c, colors, true);
            const Result dense = RunCase(c, colors, false);
            ExpectSameOutcome(dense.outcome, full.outcome);
            EXPECT_EQ(full.painted, 0u);
            // The comparison means something only where pixels were painted one by one.
            if (c.scale < View::MaxScale) {
                EXPECT_GT(dense.painted, 0u);
            }
        }
    }
}

// Fractions of the run's calls: from 0.25 on a level-n run is in its order n, the deepest,
// and at 0.06 to 0.25 in order n - 1.

TEST(DenseHilbertTest, WholePicturesComeOutAsInTheFullRecursion)
{
    ExpectSameAsTheFullRecursion({
        {"11", 505, 505},
        {"10", 200, 131},
        {"10", 505, 505, 1, 0, 0, 0, 0, Script::Cancel, 0.1},
        {"9", 37, 300},
        {"10", 2, 2},
        {"10", 3, 600},
        {"10", 505, 505, 1, 0, 0, 0, 0, Script::Cancel, 0.55},
        {"10", 129, 129, 1, 0, 0, 0, 0, Script::Cancel, 0.999},
        {"10", 129, 129, 1, 0, 0, 0, 0, Script::Cancel, 0.2},
        {"10", 300, 257, 1, 0, 0, 0, 0, Script::Pause, 0.7},
        {"10", 505, 505, 1, 0, 0, 0, 0, Script::SwitchToMore, 0.4},
        {"10", 505, 505, 1, 0, 0, 0, 0, Script::SwitchToLevel, 0.9},
        {"10", 64, 64, 1, 0, 0, 0, 0, Script::SwitchToOne, 0.3},
        {"10", 505, 505, 1, 0, 0, 0, 0, Script::NestedSame, 0.6},
        {"10", 250, 250, 1, 0, 0, 0, 0, Script::NestedHilbert, 0.1},
        {"10", 100, 400, 1, 0, 0, 0, 0, Script::NestedTree, 0.5},
        // Taken up again after the first, the pixels meet the second.
        {"10", 505, 505, 1, 0, 0, 0, 0, Script::SwitchToMore, 0.3, Script::Cancel, 0.8},
        {"10", 300, 300, 1, 0, 0, 0, 0, Script::Pause, 0.5, Script::SwitchToOne, 0.51},
        {"10", 200, 333, 1, 0, 0, 0, 0, Script::NestedSame, 0.2, Script::SwitchToLevel, 0.7},
    });
}

TEST(DenseHilbertTest, ViewsOfMagnifiedPicturesComeOutAsInTheFullRecursion)
{
    constexpr std::uint32_t Max = View::MaxScale;
    // The middle, a corner, an edge, past the curve's end.
    ExpectSameAsTheFullRecursion({
        {"11", 505, 505, 4, 760, 760, 505, 505},
        {"10", 200, 200, 4, 0, 0, 300, 200, Script::Cancel, 0.8},
        {"10", 250, 250, 2, 250, 0, 505, 200, Script::SwitchToMore, 0.35},
        {"10", 9, 9, 64, 100, 100, 400, 300},
        {"10", 9, 9, 64, 0, 200, 577, 100, Script::Pause, 0.45},
        {"11", 2, 2, 1024, 900, 0, 505, 505},
        {"11", 2, 2, 1024, 300, 600, 505, 505, Script::Cancel, 0.3},
        {"10", 33, 17, 16, -40, -30, 200, 100, Script::NestedSame, 0.7},
        {"10", 200, 200, 4, 100, 300, 505, 505, Script::SwitchToLevel, 0.4, Script::Pause, 0.9},
        // No order is below a pixel here: the routines draw it all, as before.
        {"9", 505, 505, Max, 252 * Max - 250, 252 * Max - 250, 505, 505},
    });
}

TEST(DenseHilbertTest, PiecesLetGoOneAfterAnotherComeOutAsInTheFullRecursion)
{
    // The pump acts after every piece and the pixels go on from there: pieces within one curve
    // of the deepest order, across orders, one call at a time; and pieces the pump only
    // prefers, as the window's does, which the figure takes where it likes (in "Komplett
    // bunt", all at once in a view of a window's size).
    struct PieceCase {
        const char *level;
        int side;
        std::uint32_t scale;
        std::uint64_t piece;
        Script script = Script::None;
        double at = 0;
        bool preferred = false;
    };
    const PieceCase cases[] = {
        {"7", 21, 1, 1},
        {"7", 30, 1, 7},
        {"8", 40, 1, 100},
        {"9", 100, 1, 4093},
        {"9", 60, 4, 50'000},
        {"8", 50, 1, 333, Script::Cancel, 0.6},
        {"8", 50, 1, 20, Script::SwitchToMore, 0.4},
        {"8", 50, 1, 1, Script::None, 0, true},
        {"9", 70, 2, 999, Script::SwitchToMore, 0.3, true},
        // Larger than a window's paint box: "Komplett bunt" takes the preferred pieces too.
        {"10", 600, 1, 300'000, Script::None, 0, true},
    };
    for (const PieceCase &c : cases) {
        for (const ColorMode colors : {ColorMode::One, ColorMode::Level, ColorMode::More}) {
            SCOPED_TRACE(std::string("level ") + c.level + " side " + std::to_string(c.side) + " scale " +
                         std::to_string(c.scale) + " piece " + std::to_string(c.piece) +
                         (c.preferred ? " preferred" : "") + " colour mode " + std::to_string(int(colors)));
            Settings settings;
            settings.SelectedFigure = Figure::Hilbert;
            settings.LevelText = c.level;
            settings.Colors = colors;
            const View view{c.scale, 0, 0, c.side, c.side};
            const std::uint32_t seed = 0xC0FFEEu + static_cast<std::uint32_t>(colors);
            const auto run = [&](bool full, std::uint64_t piece) {
                return RunScripted(settings, c.side, c.side, view, full, seed, c.script, c.at, Script::None, 0, piece,
                                   c.preferred);
            };
            const auto [full, fullPainted] = run(true, 0);
            const auto [pieces, painted] = run(false, c.piece);
            ExpectSameOutcome(pieces, full);
            EXPECT_GT(painted, 0u);
        }
    }
}

} // namespace
} // namespace Tessarin
