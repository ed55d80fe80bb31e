#pragma once

#include "figures/View.h"
#include "pixels/RasterSurface.h"
#include "raster/QtColor.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QtGlobal>

namespace Tessarin {

/// The raster surface as Qt sees it: the window shows its picture, the export tool saves it.
/// The surface draws by the program's own rules (RasterSurface); the image only shows its
/// buffer, without a copy.
class ImageSurface final : public RasterSurface {
public:
    /// width x height logical pixels. The image holds a whole multiple of that, the device
    /// pixel ratio rounded, so that lines stay crisp on dense screens.
    ImageSurface(int width, int height, qreal devicePixelRatio = 1.0);
    /// A view of the picture that a width x height surface magnifies by view.Scale.
    ImageSurface(int width, int height, const View &view, qreal devicePixelRatio = 1.0);

    /// The logical size of the image: the view's size.
    QSize PixelSize() const { return QSize(ShownView().Width, ShownView().Height); }
    /// The live picture: it shows the surface's pixels and changes as it draws, for as long
    /// as the surface lives. Take image.copy() to keep a snapshot.
    const QImage &Image() const { return image; }
    /// The logical area drawn on since the last call (empty if none), and forget it.
    QRect TakeDirtyRect();

private:
    void BufferRenewed() override;

    QImage image;
};

} // namespace Tessarin
