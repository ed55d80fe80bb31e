#pragma once

#include "figures/Surface.h"
#include "raster/QtColor.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>

namespace Tessarin {

/// A surface that draws into a QImage the way the window's paint box draws: solid pens,
/// a thin line leaves out its end pixel, wider lines have round ends, and everything
/// outside the image is clipped. The window shows the image; the export tool saves it.
class ImageSurface final : public Surface {
public:
    /// width x height logical pixels. The image holds a whole multiple of that, the device
    /// pixel ratio rounded, so that lines stay crisp on dense screens.
    ImageSurface(int width, int height, qreal devicePixelRatio = 1.0);

    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void SetPenColor(Color color) override;
    void SetPenWidth(int width) override;
    void Refresh() override;
    int Width() const override { return width; }
    int Height() const override { return height; }

    /// The live picture: it shares its pixels with the surface and changes as it draws.
    /// Take image.copy() to keep a snapshot.
    const QImage &Image() const { return image; }
    /// The logical area drawn on since the last call (empty if none), and forget it.
    QRect TakeDirtyRect();
    /// Called whenever something is drawn while the area drawn on is empty, that is, once
    /// after each TakeDirtyRect that had emptied it; leave empty to call nothing.
    std::function<void()> Drawn;

    /// Lines so far that changed at least one pixel. A wide line counts when it reaches
    /// the image.
    std::uint64_t VisibleLines() const { return visibleLines; }

private:
    void ApplyPen();
    void DrawThinLine(QPoint from, QPoint to);
    void DrawWideLine(QPoint from, QPoint to);
    /// Sets the pixel; true if that changed it.
    bool SetPixel(int x, int y);
    void MarkDirty(const QRect &area);

    int width;
    int height;
    int scale;
    QImage image;
    QPainter painter;
    uchar *pixels = nullptr;
    qsizetype bytesPerLine = 0;
    QPoint position;
    Color penColor = clBlack;
    QRgb penRgb = 0;
    int penWidth = 1;
    QRect dirty;
    std::uint64_t visibleLines = 0;
};

} // namespace Tessarin
