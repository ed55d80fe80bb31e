#include "raster/Overview.h"

#include "pixels/Overview.h"

#include <vector>

namespace Tessarin {

QImage OverviewPicture(const QImage &whole, int side)
{
    // 32-bit rows need no padding: the image's pixels lie row after row.
    const QImage source = whole.convertToFormat(QImage::Format_RGB32);
    const std::vector<std::uint32_t> pixels = OverviewPixels(
        reinterpret_cast<const std::uint32_t *>(source.constBits()), source.width(), source.height(), side);
    return QImage(reinterpret_cast<const uchar *>(pixels.data()), side, side, QImage::Format_RGB32).copy();
}

} // namespace Tessarin
