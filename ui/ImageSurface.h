#pragma once

#include "Surface.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

namespace Tessarin {

/// The window face colour: the background of the window and of the paint box.
inline constexpr Color clBtnFace = 0xF0F0F0;

/// A surface that draws into a QImage through one persistent painter, the way the window's
/// paint box draws: solid pens, round ends for lines wider than a pixel, a line leaves out
/// its end pixel, and everything outside the image is clipped. The window shows the image;
/// the export tool saves it.
class ImageSurface final : public Surface {
public:
    /// width x height logical pixels; the image holds devicePixelRatio times as many.
    ImageSurface(int width, int height, qreal devicePixelRatio = 1.0);

    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void SetPenColor(Color color) override;
    void SetPenWidth(int width) override;
    void Refresh() override;
    int Width() const override { return width; }
    int Height() const override { return height; }

    /// The picture so far. Valid until the next drawing call.
    const QImage &Image() const { return image; }
    /// The logical area drawn on since the last call (empty if none), and forget it.
    QRect TakeDirtyRect();

    static QColor ToQColor(Color color);

private:
    void ApplyPen();

    int width;
    int height;
    QImage image;
    QPainter painter;
    QPoint position;
    Color penColor = clBlack;
    int penWidth = 1;
    QRect dirty;
};

} // namespace Tessarin
