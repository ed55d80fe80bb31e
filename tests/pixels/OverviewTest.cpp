#include "pixels/Overview.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Tessarin;

constexpr std::uint32_t Paper = 0xfff0f0f0;

std::uint32_t Rgb(int red, int green, int blue)
{
    return 0xff000000u | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue);
}

TEST(OverviewTest, EachPartMixesItsLinesMeanColourWithThePaperByHowMuchTheyCover)
{
    // 8 x 8 pixels to 2 x 2: a single black pixel in the top left quarter, a red top right
    // quarter, a blank bottom left one and half of the bottom right quarter blue.
    std::vector<std::uint32_t> picture(64, Paper);
    const auto paint = [&](int x, int y, std::uint32_t colour) { picture[std::size_t(y * 8 + x)] = colour; };
    paint(1, 2, Rgb(0, 0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            paint(x, y, Rgb(255, 0, 0));
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 6; ++x)
            paint(x, y, Rgb(0, 0, 255));

    const std::vector<std::uint32_t> map = OverviewPixels(picture.data(), 8, 8, 2);

    // A line covering 1 of 16 pixels is half strong and a little: (0 * 17 + 240 * 15) / 32.
    // A part full of lines is their colour; half covered: (255 * 24 + 240 * 8) / 32 for blue.
    EXPECT_EQ(map, (std::vector<std::uint32_t>{Rgb(112, 112, 112), Rgb(255, 0, 0), Paper, Rgb(60, 60, 251)}));
}

TEST(OverviewTest, ASmallPictureGivesEveryMapPixelAPartOfItsOwn)
{
    // A 3 x 3 picture on a 6 x 6 map: every map pixel reads at least one picture pixel.
    std::vector<std::uint32_t> picture(9, Paper);
    picture[4] = Rgb(10, 20, 30);
    const std::vector<std::uint32_t> map = OverviewPixels(picture.data(), 3, 3, 6);
    ASSERT_EQ(map.size(), 36u);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(map[std::size_t(y * 6 + x)], x / 2 == 1 && y / 2 == 1 ? Rgb(10, 20, 30) : Paper) << x << "," << y;
}

} // namespace
