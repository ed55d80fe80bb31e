#pragma once

#include <QImage>

namespace Tessarin {

/// A small copy of `whole`, `side` x `side` pixels, for a map of the picture. Each pixel takes
/// the mean colour of the lines in its part of the picture, at least half strong and the
/// stronger the more of the part they cover: a thin line stays visible at a quarter of the
/// size, and a dense figure is as light or dark, as coloured, as it is at full size.
QImage OverviewPicture(const QImage &whole, int side);

} // namespace Tessarin
