#pragma once

#include "figures/Color.h"
#include "figures/Surface.h"
#include "figures/View.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Tessarin {

/// The colour as a pixel of the buffer: 0xffRRGGBB, opaque.
constexpr std::uint32_t ToPixel(Color color)
{
    return 0xFF000000u | std::uint32_t{RedOf(color)} << 16 | std::uint32_t{GreenOf(color)} << 8 | BlueOf(color);
}

/// A rectangle of a picture's pixels: Left and Top included, Right and Bottom not.
struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    /// The smallest rectangle that holds both; an empty one adds nothing.
    PixelRect United(const PixelRect &other) const
    {
        if (IsEmpty())
            return other;
        if (other.IsEmpty())
            return *this;
        return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
                std::max(Bottom, other.Bottom)};
    }

    friend bool operator==(const PixelRect &, const PixelRect &) = default;
};

/// A surface that draws into a buffer of pixels by the program's own rules: solid pens; a thin
/// line is the closed-form Bresenham line without its end pixel; a wider line (WideLine) covers
/// the pixels within half its width of the segment, with round ends; everything outside the
/// buffer is clipped. The window shows the buffer and the export tool saves it.
///
/// The buffer may show a view of a magnified picture: its pixel (0, 0) is then the picture's
/// pixel (Left, Top), and it is as large as the view, while Width() and Height() stay the size
/// the figures' formulas read. Every pixel of a view is the same as in the same crop of the
/// whole magnified picture. Each of its pixels may be a block of ratio x ratio pixels of the
/// buffer, for dense screens.
class RasterSurface : public Surface {
public:
    /// The paint box's paper, where nothing is drawn.
    static constexpr std::uint32_t Background = ToPixel(clBtnFace);

    /// A view of the picture that a width x height surface magnifies by view.Scale, each of
    /// its pixels `ratio` x `ratio` pixels of the buffer (at least 1).
    RasterSurface(int width, int height, const View &view = {}, int ratio = 1);

    void MoveTo(std::int32_t x, std::int32_t y) final;
    void LineTo(std::int32_t x, std::int32_t y) final;
    void SetPenColor(Color color) final;
    void SetPenWidth(int width) final;
    void Refresh() final;
    int Width() const final { return width; }
    int Height() const final { return height; }
    bool PaintsPixels() const final { return true; }
    void PaintPixel(std::int64_t x, std::int64_t y, Color color) final
    {
        const std::int64_t column = x - view.Left, row = y - view.Top;
        if (column < 0 || row < 0 || column >= view.Width || row >= view.Height)
            return;
        pixelsChanged |= SetPixel(std::size_t(column), std::size_t(row), ToPixel(color));
    }
    /// The pixels painted count as one line, if any of them changed.
    void PixelsPainted(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) final;

    /// Shows another view from now on. The buffer takes the view's size and is cleared to the
    /// background if that size changes; otherwise it keeps its pixels until the next Refresh.
    void SetView(const View &view);
    /// The view shown, with its size worked out (never 0).
    const View &ShownView() const { return view; }
    /// The view as a width x height surface shows it: with its own size, or what is left of
    /// the magnified picture right and below its corner, at least one pixel.
    static View SizedView(int width, int height, View view);

    /// Buffer pixels per picture pixel on each axis.
    int Ratio() const { return ratio; }
    /// The buffer: BufferHeight() rows of BufferWidth() pixels, one after the other, top
    /// down. It changes as the surface draws, and moves when SetView changes its size.
    const std::uint32_t *Pixels() const { return pixels.data(); }
    int BufferWidth() const { return view.Width * ratio; }
    int BufferHeight() const { return view.Height * ratio; }
    /// The view's pixel (x, y).
    std::uint32_t Pixel(int x, int y) const
    {
        return pixels[(std::size_t(y) * std::size_t(BufferWidth()) + std::size_t(x)) * std::size_t(ratio)];
    }

    /// The area of the view drawn on since the last call (empty if none), and forget it.
    PixelRect TakeDirtyArea();
    /// Called whenever something is drawn while the area drawn on is empty, that is, once
    /// after each TakeDirtyArea that had emptied it; leave empty to call nothing.
    std::function<void()> Drawn;

    /// Lines so far that changed at least one pixel. A wide line counts when any of its
    /// pixels lies in the view, whether or not it changed one.
    std::uint64_t VisibleLines() const { return visibleLines; }

protected:
    /// Called after SetView has made a new buffer for a view of another size.
    virtual void BufferRenewed() {}

private:
    void MakeBuffer();
    void DrawThinLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    void DrawWideLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    /// Sets the view's pixel (x, y), all its buffer pixels; true if that changed it.
    bool SetPixel(std::size_t x, std::size_t y, std::uint32_t pixel)
    {
        const std::size_t stride = std::size_t(BufferWidth());
        std::uint32_t *const first = pixels.data() + (y * stride + x) * std::size_t(ratio);
        // Every buffer pixel of a view's pixel has the same colour, so the first tells.
        const bool changed = *first != pixel;
        for (int row = 0; row < ratio; ++row)
            std::fill_n(first + std::size_t(row) * stride, ratio, pixel);
        return changed;
    }
    /// Sets the view's pixels `first` to `last` of row y.
    void SetSpan(std::size_t first, std::size_t last, std::size_t y, std::uint32_t pixel);
    void MarkDirty(const PixelRect &area);

    int width;
    int height;
    int ratio;
    View view;
    std::vector<std::uint32_t> pixels;
    /// The current position, in the magnified picture's pixels.
    std::int32_t positionX = 0;
    std::int32_t positionY = 0;
    std::uint32_t penPixel = ToPixel(clBlack);
    int penWidth = 1;
    PixelRect dirty;
    std::uint64_t visibleLines = 0;
    bool pixelsChanged = false;
};

} // namespace Tessarin
