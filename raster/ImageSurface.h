#pragma once

#include "figures/Surface.h"
#include "figures/View.h"
#include "raster/QtColor.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace Tessarin {

/// A surface that draws into a QImage the way the window's paint box draws: solid pens,
/// a thin line leaves out its end pixel, wider lines have round ends, and everything
/// outside the image is clipped. The window shows the image; the export tool saves it.
///
/// The image may show a view of a magnified picture: its pixel (0, 0) is then the
/// picture's pixel (Left, Top), and it is as large as the view, while Width() and Height()
/// stay the size the figures' formulas read. Every pixel of a view is the same as in the
/// same crop of the whole magnified picture.
class ImageSurface final : public Surface {
public:
    /// width x height logical pixels. The image holds a whole multiple of that, the device
    /// pixel ratio rounded, so that lines stay crisp on dense screens.
    ImageSurface(int width, int height, qreal devicePixelRatio = 1.0);
    /// A view of the picture that a width x height surface magnifies by view.Scale.
    ImageSurface(int width, int height, const View &view, qreal devicePixelRatio = 1.0);

    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void SetPenColor(Color color) override;
    void SetPenWidth(int width) override;
    void Refresh() override;
    int Width() const override { return width; }
    int Height() const override { return height; }
    bool PaintsPixels() const override { return true; }
    void PaintPixel(std::int64_t x, std::int64_t y, Color color) override
    {
        const std::int64_t column = x - view.Left, row = y - view.Top;
        if (column < 0 || row < 0 || column >= view.Width || row >= view.Height)
            return;
        pixelsChanged |= SetPixel(column, row, ToQRgb(color));
    }
    /// The pixels painted count as one line, if any of them changed.
    void PixelsPainted(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) override;

    /// Shows another view from now on. The image takes the view's size and is cleared to the
    /// background if that size changes; otherwise it keeps its pixels until the next Refresh.
    void SetView(const View &view);
    /// The view shown, with its size worked out (never 0).
    const View &ShownView() const { return view; }
    /// The logical size of the image: the view's size.
    QSize PixelSize() const { return QSize(view.Width, view.Height); }
    /// The view as a width x height surface shows it: with its own size, or what is left of
    /// the magnified picture right and below its corner, at least one pixel.
    static View SizedView(int width, int height, View view);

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
    void MakeImage();
    void ApplyPen();
    void DrawThinLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    void DrawWideLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    /// Draws the part of a wide line inside `tile` (image pixels), or all of it if the tile
    /// is empty; true if that reached the image.
    bool DrawWidePiece(const QLineF &line, const QRect &tile);
    /// Sets the image's pixel (x, y), all its device pixels; true if that changed it.
    bool SetPixel(qsizetype x, qsizetype y, QRgb rgb)
    {
        uchar *const firstLine = pixels + y * devicePixelRatio * bytesPerLine;
        const qsizetype firstColumn = x * devicePixelRatio;
        // Every device pixel of a logical one has the same colour, so the first tells.
        const bool changed = reinterpret_cast<const QRgb *>(firstLine)[firstColumn] != rgb;
        for (int row = 0; row < devicePixelRatio; ++row)
            std::fill_n(reinterpret_cast<QRgb *>(firstLine + row * bytesPerLine) + firstColumn, devicePixelRatio, rgb);
        return changed;
    }
    void MarkDirty(const QRect &area);

    int width;
    int height;
    /// Device pixels per picture pixel on each axis, a whole number.
    int devicePixelRatio;
    View view;
    QImage image;
    QPainter painter;
    uchar *pixels = nullptr;
    qsizetype bytesPerLine = 0;
    /// The current position, in the magnified picture's pixels.
    std::int32_t positionX = 0;
    std::int32_t positionY = 0;
    Color penColor = clBlack;
    QRgb penRgb = ToQRgb(clBlack);
    int penWidth = 1;
    /// Whether the painter holds the current pen; only wide lines need it.
    bool painterPenKnown = false;
    QRect dirty;
    std::uint64_t visibleLines = 0;
    bool pixelsChanged = false;
};

} // namespace Tessarin
