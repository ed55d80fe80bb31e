// The raster surface: a view of a magnified picture holds exactly the crop of the whole one,
// at any scale, and the lines that count, the area drawn on and the Drawn calls.

#include "pixels/RasterSurface.h"
#include "tests/pixels/PenLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace Tessarin {
namespace {

/// Where the view `part` differs from `whole` at the picture pixel (x, y) on, or "".
std::string FirstDifference(const RasterSurface &whole, std::int64_t x, std::int64_t y, const RasterSurface &part)
{
    const View &outer = whole.ShownView(), &inner = part.ShownView();
    for (int row = 0; row < inner.Height; ++row)
        for (int column = 0; column < inner.Width; ++column)
            if (part.Pixel(column, row) != whole.Pixel(int(x - outer.Left + column), int(y - outer.Top + row)))
                return "view pixel (" + std::to_string(column) + ", " + std::to_string(row) + ")";
    return {};
}

TEST(RasterSurfaceTest, ViewsAreCropsOfTheWholePicture)
{
    struct Case {
        const char *name;
        std::uint32_t scale;
        View whole;
    };
    // Drawn whole where it fits; a huge picture by a large view and the small ones inside it.
    const Case cases[] = {
        {"scale 4, the whole picture", 4, View{4, 0, 0, 0, 0}},
        {"scale 2^12", 1u << 12, View{1u << 12, 65536 * 3 - 300, 65536 * 7 - 200, 600, 600}},
        {"scale 2^20, far out", View::MaxScale, View{View::MaxScale, 2'000'000'000, 1'500'000'000, 600, 600}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RasterSurface whole(150, 150, c.whole);
        const View &shown = whole.ShownView();
        const auto lines = LinesAround(shown.Left, shown.Top, 600, c.scale);
        Draw(whole, lines);
        std::mt19937 random(c.scale);
        const auto within = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
        for (int i = 0; i < 10; ++i) {
            const int width = within(1, 300), height = within(1, 300);
            const std::int64_t x = shown.Left + within(0, 600 - width), y = shown.Top + within(0, 600 - height);
            RasterSurface part(150, 150, View{c.scale, std::int32_t(x), std::int32_t(y), width, height}, 1 + i % 2);
            Draw(part, lines);
            EXPECT_EQ(FirstDifference(whole, x, y, part), "") << "view at " << x << ", " << y;
        }
    }
}

TEST(RasterSurfaceTest, WhichLinesCount)
{
    // After a first black line from (2, 5) to (18, 5) in a 20 x 20 view: thin lines count when
    // they change a pixel, wide ones whenever a pixel of theirs is in the view.
    struct Case {
        const char *name;
        int width;
        Color color;
        std::int32_t x1, y1, x2, y2;
        unsigned counted;
    };
    const Color red = RGBColor(255, 0, 0);
    const Case cases[] = {
        {"thin, the same line again", 1, clBlack, 2, 5, 18, 5, 0},
        {"thin, again in red", 1, red, 2, 5, 18, 5, 1},
        {"wide, over the line in its colour", 3, clBlack, 2, 5, 18, 5, 1},
        {"wide, of no length", 2, red, 9, 9, 9, 9, 1},
        {"wide, reaching in by a pixel", 5, red, -40, 10, -2, 10, 1},
        {"wide, ending a pixel short", 5, red, -40, 10, -3, 10, 0},
        {"wide, its box in the view but none of its pixels", 2, red, -4, 1, 1, -4, 0},
        {"wide, far outside", 9, red, INT32_MIN, -30, INT32_MAX, -30, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RasterSurface surface(20, 20);
        surface.MoveTo(2, 5);
        surface.LineTo(18, 5);
        ASSERT_EQ(surface.VisibleLines(), 1u);
        surface.SetPenWidth(c.width);
        surface.SetPenColor(c.color);
        surface.MoveTo(c.x1, c.y1);
        surface.LineTo(c.x2, c.y2);
        EXPECT_EQ(surface.VisibleLines(), 1u + c.counted);
    }
}

TEST(RasterSurfaceTest, DirtyAreaAndDrawn)
{
    RasterSurface surface(30, 20, View{2, 10, 4, 30, 20});
    int calls = 0;
    surface.Drawn = [&] { ++calls; };
    EXPECT_TRUE(surface.TakeDirtyArea().IsEmpty());

    // A wide line marks the pixels it set, within the view; the first drawing since the area
    // was taken calls Drawn, the next ones do not.
    surface.SetPenWidth(6);
    surface.MoveTo(5, 10);
    surface.LineTo(20, 10);
    surface.SetPenWidth(1);
    surface.MoveTo(30, 22);
    surface.LineTo(60, 22);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(surface.TakeDirtyArea(), (PixelRect{0, 3, 30, 19}));
    EXPECT_TRUE(surface.TakeDirtyArea().IsEmpty());

    // Pixels painted one by one mark the box they lie in, as far as the view shows it.
    surface.PaintPixel(12, 6, clGreen);
    surface.PixelsPainted(8, 6, 12, 9);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(surface.TakeDirtyArea(), (PixelRect{0, 2, 3, 6}));

    // A line that sets no pixel marks nothing; Refresh marks everything.
    surface.MoveTo(-50, -50);
    surface.LineTo(-20, -30);
    EXPECT_EQ(calls, 2);
    surface.Refresh();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(surface.TakeDirtyArea(), (PixelRect{0, 0, 30, 20}));

    // Another size: a new buffer, all of it to show, cleared.
    surface.SetView(View{4, 0, 0, 12, 7});
    EXPECT_EQ(surface.BufferWidth(), 12);
    EXPECT_EQ(surface.TakeDirtyArea(), (PixelRect{0, 0, 12, 7}));
    EXPECT_TRUE(std::all_of(surface.Pixels(), surface.Pixels() + 12 * 7,
                            [](std::uint32_t pixel) { return pixel == RasterSurface::Background; }));
}

} // namespace
} // namespace Tessarin
