#include "pixels/Overview.h"

#include "pixels/RasterSurface.h"

#include <algorithm>

namespace Tessarin {

std::vector<std::uint32_t> OverviewPixels(const std::uint32_t *pixels, int width, int height, int side)
{
    constexpr std::uint32_t Background = RasterSurface::Background;
    const auto channel = [](std::uint32_t pixel, int shift) { return int(pixel >> shift & 0xff); };
    std::vector<std::uint32_t> picture(std::size_t(side) * std::size_t(side));
    const auto cut = [side](int i, int length) { return int(std::int64_t{i} * length / side); };
    for (int y = 0; y < side; ++y) {
        const int top = cut(y, height);
        const int bottom = std::max(top + 1, cut(y + 1, height));
        std::uint32_t *out = picture.data() + std::size_t(y) * std::size_t(side);
        for (int x = 0; x < side; ++x) {
            const int left = cut(x, width);
            const int right = std::max(left + 1, cut(x + 1, width));
            int covered = 0;
            int red = 0, green = 0, blue = 0;
            for (int row = top; row < bottom; ++row) {
                const std::uint32_t *in = pixels + std::size_t(row) * std::size_t(width);
                for (int column = left; column < right; ++column) {
                    if (((in[column] ^ Background) & 0xffffff) == 0)
                        continue;
                    ++covered;
                    red += channel(in[column], 16);
                    green += channel(in[column], 8);
                    blue += channel(in[column], 0);
                }
            }
            if (covered == 0) {
                out[x] = Background;
                continue;
            }
            // Out of 2 * all: half the lines' colour, and the covered share of the rest.
            const int all = (bottom - top) * (right - left);
            const int weight = all + covered;
            const auto mix = [&](int sum, int shift) {
                const int face = channel(Background, shift);
                const auto mixed = (std::int64_t{sum} * weight + std::int64_t{face} * covered * (2 * all - weight)) /
                                   (std::int64_t{2} * all * covered);
                return std::uint32_t(mixed) << shift;
            };
            out[x] = 0xff000000u | mix(red, 16) | mix(green, 8) | mix(blue, 0);
        }
    }
    return picture;
}

} // namespace Tessarin
