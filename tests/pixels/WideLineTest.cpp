// Wide lines: every pixel whose point lies within half the pen's width of the closed segment.
// The surface's pixels against the rule read plainly, pixel by pixel, in long double.

#include "pixels/WideLine.h"
#include "pixels/RasterSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace Tessarin {
namespace {

struct Line {
    std::int32_t x1, y1, x2, y2;
    int width;
};

enum class Side { Outside, Inside, Borderline };

/// The rule as it reads: the distance from the pixel's point to the nearest point of the
/// segment, its first end, its second or the foot of the perpendicular, against half the
/// width. Every term is exact while it fits the long double's 64 digits; where one does not
/// (far out, across long lines), pixels within the rounding's reach of the edge are left
/// undecided.
Side Reference(const Line &line, std::int64_t x, std::int64_t y)
{
    using Real = long double;
    const Real exact = 0x1p63L;
    const Real dx = Real(line.x2) - line.x1, dy = Real(line.y2) - line.y1;
    const Real ex = Real(x) - line.x1, ey = Real(y) - line.y1;
    const Real lengthSquared = dx * dx + dy * dy, along = ex * dx + ey * dy;
    // How far the distance squared may be off.
    Real distanceSquared, error = 0;
    if (along <= 0 || along >= lengthSquared) {
        const Real fx = along <= 0 ? ex : Real(x) - line.x2, fy = along <= 0 ? ey : Real(y) - line.y2;
        distanceSquared = fx * fx + fy * fy;
        if (distanceSquared >= exact)
            error = distanceSquared * 0x1p-60L;
    } else {
        const Real first = ex * dy, second = ey * dx, cross = first - second;
        distanceSquared = cross * cross / lengthSquared;
        if (std::abs(first) >= exact || std::abs(second) >= exact) {
            const Real off = (std::abs(first) + std::abs(second)) * 0x1p-62L;
            error = (2 * std::abs(cross) + off) * off / lengthSquared;
        }
        if (cross * cross >= exact || lengthSquared >= exact)
            error += distanceSquared * 0x1p-60L;
    }
    const Real limit = Real(line.width) * line.width / 4;
    if (error > 0 && std::abs(distanceSquared - limit) <= error)
        return Side::Borderline;
    return distanceSquared <= limit ? Side::Inside : Side::Outside;
}

struct Case {
    std::string name;
    Line line;
    View view;
    int ratio = 1;
};

/// Lines of every width from 2 to 9 in every direction, short and of no length, through and
/// beside small views: near the origin, far out in a magnified picture, and from ends at the
/// far reaches of 32 bits.
std::vector<Case> Cases()
{
    std::vector<Case> cases;
    const View nearOrigin{1, -6, -5, 40, 36};
    const View farOut{View::MaxScale, 1'900'000'000, -1'700'000'000, 41, 33};
    const struct {
        int dx, dy;
    } directions[] = {{0, 0},  {1, 0},  {1, 1},   {2, 1},   {14, 0}, {0, 14},  {-14, 0},  {0, -14}, {9, 9},
                      {-9, 9}, {13, 5}, {5, -13}, {-3, 11}, {20, 1}, {1, -20}, {-17, -6}, {40, 3},  {-3, -40}};
    for (int width = 2; width <= 9; ++width) {
        for (const auto &[dx, dy] : directions) {
            for (const View &view : {nearOrigin, farOut}) {
                // From near the view's middle, and from just beside it, so that views crop.
                for (const int shift : {12, -4 - width}) {
                    const std::int32_t x = view.Left + shift, y = view.Top + shift + 3;
                    cases.push_back({"width " + std::to_string(width) + " by (" + std::to_string(dx) + ", " +
                                         std::to_string(dy) + ") from " + std::to_string(x) + ", " + std::to_string(y),
                                     {x, y, x + dx, y + dy, width},
                                     view,
                                     1 + std::abs(width + dx) % 2});
                }
            }
        }
    }
    const std::int32_t min = INT32_MIN, max = INT32_MAX;
    cases.push_back({"across the whole 32 bits, through the origin", {min, min, max, max, 7}, nearOrigin});
    cases.push_back({"across the whole 32 bits, far out", {min, 2'100'000'000, max, -2'000'000'000, 9}, farOut});
    cases.push_back({"steep from far above", {3, min, 17, max, 4}, nearOrigin});
    cases.push_back({"flat from far left", {min, 20, max, 19, 5}, nearOrigin});
    cases.push_back({"from far out to beside the view", {max, max, -10, 12, 6}, nearOrigin});
    cases.push_back({"far out, passing a corner", {min, 0, 200, -1'000'000, 9}, nearOrigin});
    // A pixel at the picture's right end, about 2^31 across from the line: its cross product
    // is exactly 2^63, whose square times 4 is 2^128.
    cases.push_back(
        {"far across a line of 2^32", {min, -(1 << 30), max, 1 << 30, 3}, View{1, max - 20, -(1 << 30) - 10, 24, 20}});
    cases.push_back(
        {"huge, at the picture's corner", {max - 3, max - 3, max, max - 9, 8}, View{1, max - 30, max - 30, 31, 31}});

    // And lines at random: through the views, near them and from anywhere.
    std::mt19937 random(20240501);
    const auto within = [&](std::int64_t from, std::int64_t to) {
        return std::int32_t(std::uniform_int_distribution<std::int64_t>(from, to)(random));
    };
    for (int i = 0; i < 400; ++i) {
        const View &view = i % 2 ? farOut : nearOrigin;
        const std::int64_t spread = i % 4 < 2 ? 30 : i % 4 == 2 ? 1 << 20 : 1ll << 31;
        const std::int32_t x = within(view.Left - 8, std::int64_t{view.Left} + view.Width + 8);
        const std::int32_t y = within(view.Top - 8, std::int64_t{view.Top} + view.Height + 8);
        const auto far = [&](std::int32_t from) {
            return within(std::max<std::int64_t>(INT32_MIN, from - spread),
                          std::min<std::int64_t>(INT32_MAX, from + spread));
        };
        cases.push_back({"at random " + std::to_string(i), {x, y, far(x), far(y), within(2, 9)}, view, 1 + i % 3 / 2});
    }
    return cases;
}

TEST(WideLineTest, SetsThePixelsWithinHalfTheWidth)
{
    for (const Case &c : Cases()) {
        SCOPED_TRACE(c.name);
        RasterSurface surface(505, 505, c.view, c.ratio);
        surface.SetPenWidth(c.line.width);
        surface.SetPenColor(clMaroon);
        surface.MoveTo(c.line.x1, c.line.y1);
        surface.LineTo(c.line.x2, c.line.y2);
        PixelRect inside{c.view.Width, c.view.Height, 0, 0};
        int undecided = 0, wrong = 0;
        for (int y = 0; y < surface.BufferHeight(); ++y) {
            for (int x = 0; x < surface.BufferWidth(); ++x) {
                const int column = x / c.ratio, row = y / c.ratio;
                const Side side = Reference(c.line, std::int64_t{c.view.Left} + column, std::int64_t{c.view.Top} + row);
                const std::uint32_t pixel = surface.Pixels()[std::size_t(y) * std::size_t(surface.BufferWidth()) + x];
                if (side == Side::Borderline) {
                    ++undecided;
                    if (pixel != RasterSurface::Background)
                        inside = inside.United({column, row, column + 1, row + 1});
                    continue;
                }
                if (side == Side::Inside)
                    inside = inside.United({column, row, column + 1, row + 1});
                if ((pixel == ToPixel(clMaroon)) != (side == Side::Inside) && wrong++ < 3)
                    ADD_FAILURE() << "pixel (" << column << ", " << row
                                  << ") of the view: " << (side == Side::Inside ? "left out" : "set");
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(undecided, 0);
        // The line counts where any of its pixels is in the view, and marks just those.
        EXPECT_EQ(surface.VisibleLines(), inside.IsEmpty() ? 0u : 1u);
        EXPECT_EQ(surface.TakeDirtyArea(), inside.IsEmpty() ? PixelRect{} : inside);
    }
}

TEST(WideLineTest, DotsAndEnds)
{
    // A line of no length is a dot: the pixels of the disc, those on its edge included (the
    // lattice points within radius w / 2: 5 at radius 1, 13 at 2, 29 at 3, 49 at 4).
    const int dots[] = {5, 9, 13, 21, 29, 37, 49, 69};
    for (int width = 2; width <= 9; ++width) {
        SCOPED_TRACE(width);
        RasterSurface surface(40, 40);
        surface.SetPenWidth(width);
        surface.MoveTo(20, 20);
        surface.LineTo(20, 20);
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                count += surface.Pixel(x, y) != RasterSurface::Background;
        EXPECT_EQ(count, dots[width - 2]);
        EXPECT_NE(surface.Pixel(20 + width / 2, 20), RasterSurface::Background);
        EXPECT_EQ(surface.Pixel(20 + width / 2 + 1, 20), RasterSurface::Background);
    }

    // A wide line has both its ends, half the width beyond them; a thin one leaves out its last
    // pixel. Rows 9 and 11 lie exactly half the width (1) from the segment.
    RasterSurface surface(40, 20);
    surface.SetPenWidth(2);
    surface.MoveTo(10, 10);
    surface.LineTo(20, 10);
    surface.SetPenWidth(1);
    surface.MoveTo(10, 15);
    surface.LineTo(20, 15);
    const auto row = [&](int y) {
        std::string pixels;
        for (int x = 7; x < 24; ++x)
            pixels += surface.Pixel(x, y) == RasterSurface::Background ? '.' : '#';
        return pixels;
    };
    EXPECT_EQ(row(8), ".................");
    EXPECT_EQ(row(9), "...###########...");
    EXPECT_EQ(row(10), "..#############..");
    EXPECT_EQ(row(11), "...###########...");
    EXPECT_EQ(row(12), ".................");
    EXPECT_EQ(row(15), "...##########....");
}

TEST(WideLineTest, FarPixelsAreNotCovered)
{
    // The cross product of a pixel far across a line of 2^32 does not fit a square in 128
    // bits; the pixel is far outside all the same.
    const WideLine line(INT32_MIN, -(1 << 30), INT32_MAX, 1 << 30, 3);
    EXPECT_FALSE(line.Covers(std::int64_t{1} << 31, -(1 << 30)));
    EXPECT_FALSE(line.Covers(INT32_MIN, 1 << 30));
    EXPECT_TRUE(line.Covers(-1, 0));
    EXPECT_TRUE(line.Covers(INT32_MAX + std::int64_t{1}, 1 << 30));
    EXPECT_FALSE(line.Covers(INT32_MAX + std::int64_t{2}, 1 << 30));
}

} // namespace
} // namespace Tessarin
