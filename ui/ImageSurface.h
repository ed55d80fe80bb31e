#pragma once

#include "Surface.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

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

    static QColor ToQColor(Color color);

private:
    void ApplyPen();
    void DrawThinLine(QPoint from, QPoint to);
    void DrawWideLine(QPoint from, QPoint to);
    void SetPixel(int x, int y);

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
};

} // namespace Tessarin
