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
};

} // namespace Tessarin
