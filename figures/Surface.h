#pragma once

#include "figures/Color.h"

#include <cstdint>

namespace Tessarin {

/// Where the figures draw. Pixels, origin at the top left, x to the right, y downwards;
/// whatever falls outside Width() x Height() is clipped by the implementation.
class Surface {
public:
    virtual ~Surface() = default;

    /// Sets the current position. It stays put until the next MoveTo or LineTo.
    virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
    /// Draws from the current position to (x, y) with the current pen, leaving out the
    /// end pixel itself, and makes (x, y) the current position.
    virtual void LineTo(std::int32_t x, std::int32_t y) = 0;
    /// Pen colour for the following lines.
    virtual void SetPenColor(Color color) = 0;
    /// Pen width in pixels for the following lines; wider than 1 means round ends.
    virtual void SetPenWidth(int width) = 0;
    /// Clears the whole area to the background at once.
    virtual void Refresh() = 0;
    /// Size of the area in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    /// Whether the surface takes single pixels through PaintPixel. Where it does, work whose
    /// every line is at most one pixel long may be drawn pixel by pixel instead.
    virtual bool PaintsPixels() const { return false; }
    /// Gives the pixel (x, y) the colour `color`, as a thin line of that colour over it would;
    /// in the magnified picture's pixels, and only ever one that the surface shows.
    virtual void PaintPixel(std::int64_t x, std::int64_t y, Color color)
    {
        (void)x;
        (void)y;
        (void)color;
    }
    /// Ends a series of PaintPixel calls: every pixel they painted lies in the box from (left,
    /// top) to (right, bottom), both included.
    virtual void PixelsPainted(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
    {
        (void)left;
        (void)top;
        (void)right;
        (void)bottom;
    }
};

} // namespace Tessarin
