#pragma once

#include <cstdint>
#include <vector>

namespace Tessarin {

/// A small copy of a picture (`width` x `height` pixels 0xffRRGGBB, row by row), `side` x
/// `side` pixels, for a map of the picture. Each pixel takes the mean colour of the lines in
/// its part of the picture, at least half strong and the stronger the more of the part they
/// cover: a thin line stays visible at a quarter of the size, and a dense figure is as light
/// or dark, as coloured, as it is at full size.
std::vector<std::uint32_t> OverviewPixels(const std::uint32_t *pixels, int width, int height, int side);

} // namespace Tessarin
