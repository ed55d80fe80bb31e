#include "raster/ImageSurface.h"

#include <algorithm>

namespace Tessarin {

ImageSurface::ImageSurface(int width, int height, qreal devicePixelRatio)
    : ImageSurface(width, height, View{}, devicePixelRatio)
{
}

ImageSurface::ImageSurface(int width, int height, const View &view, qreal devicePixelRatio)
    : RasterSurface(width, height, view, std::max(1, qRound(devicePixelRatio)))
{
    BufferRenewed();
}

void ImageSurface::BufferRenewed()
{
    // The pixels are 0xffRRGGBB, as QRgb lays them out. Read-only: a copy of the image that
    // is written to detaches from the surface instead of drawing on it.
    image = QImage(reinterpret_cast<const uchar *>(Pixels()), BufferWidth(), BufferHeight(),
                   qsizetype(BufferWidth()) * qsizetype(sizeof(*Pixels())), QImage::Format_RGB32);
    image.setDevicePixelRatio(Ratio());
}

QRect ImageSurface::TakeDirtyRect()
{
    const PixelRect area = TakeDirtyArea();
    return area.IsEmpty() ? QRect() : QRect(area.Left, area.Top, area.Width(), area.Height());
}

} // namespace Tessarin
