#pragma once

#include "figures/Int128.h"
#include "figures/Surface.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Tessarin::Testing {

/// A raster without any toolkit, for comparing two runs pixel by pixel. A thin line sets the
/// pixels the paint box sets (the closed-form Bresenham line, end pixel left out); a wider
/// pen stamps a square at every point of the line, both ends included, so that even a line
/// of no length leaves a mark with it.
class PixelSurface final : public Surface {
public:
    static constexpr Color Background = 0xFF000000;

    PixelSurface(int width, int height)
        : width(width), height(height),
          pixels(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)), Background)
    {
    }

    /// Shows the part of a larger picture whose top-left pixel is (left, top), while the
    /// figures still read `formulaWidth` x `formulaHeight` as the surface's size.
    PixelSurface(int width, int height, std::int64_t left, std::int64_t top, int formulaWidth, int formulaHeight)
        : PixelSurface(width, height)
    {
        originX = left;
        originY = top;
        this->formulaWidth = formulaWidth;
        this->formulaHeight = formulaHeight;
    }

    void MoveTo(std::int32_t x, std::int32_t y) override { position = {x, y}; }
    void LineTo(std::int32_t x, std::int32_t y) override
    {
        ++Lines;
        Draw(position.x - originX, position.y - originY, x - originX, y - originY);
        position = {x, y};
    }
    void SetPenColor(Color color) override { penColor = color; }
    void SetPenWidth(int penWidth) override { this->penWidth = penWidth; }
    void Refresh() override { std::fill(pixels.begin(), pixels.end(), Background); }
    int Width() const override { return formulaWidth ? formulaWidth : width; }
    int Height() const override { return formulaHeight ? formulaHeight : height; }
    /// Single pixels too, unless told otherwise, so that runs on it take the pixel-by-pixel ways.
    bool PaintsPixels() const override { return TakesPixels; }
    void PaintPixel(std::int64_t x, std::int64_t y, Color color) override
    {
        ++Painted;
        const Color pen = penColor;
        penColor = color;
        Set(x - originX, y - originY);
        penColor = pen;
    }

    bool TakesPixels = true;
    /// PaintPixel calls so far.
    std::uint64_t Painted = 0;

    const std::vector<Color> &Pixels() const { return pixels; }
    Color PenColor() const { return penColor; }
    int PenWidth() const { return penWidth; }
    std::int32_t X() const { return position.x; }
    std::int32_t Y() const { return position.y; }

    /// LineTo calls so far.
    std::uint64_t Lines = 0;

private:
    struct Position {
        std::int32_t x, y;
    };

    void Draw(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
    {
        const bool thin = penWidth <= 1;
        const std::int64_t dx = x1 - x0, dy = y1 - y0;
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const std::int64_t major = std::max(std::llabs(dx), std::llabs(dy));
        const std::int64_t minorDelta = std::min(std::llabs(dx), std::llabs(dy));
        const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
        const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
        const std::int64_t majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
        const std::int64_t reach = thin ? 0 : penWidth;
        const std::int64_t limit = (xMajor ? width : height) - 1 + reach;
        // Only the steps whose major coordinate can touch the raster.
        std::int64_t first = 0, last = thin ? major - 1 : major;
        if (majorStep > 0) {
            first = std::max(first, -reach - majorStart);
            last = std::min(last, limit - majorStart);
        } else {
            first = std::max(first, majorStart - limit);
            last = std::min(last, majorStart + reach);
        }
        for (std::int64_t i = first; i <= last; ++i) {
            const auto offset = major == 0 ? 0
                                           : std::int64_t((Int128(2) * i * minorDelta + major) / (Int128(2) * major));
            const std::int64_t a = majorStart + majorStep * i, b = minorStart + minorStep * offset;
            const std::int64_t x = xMajor ? a : b, y = xMajor ? b : a;
            if (thin)
                Set(x, y);
            else
                for (std::int64_t sy = y - penWidth / 2; sy < y - penWidth / 2 + penWidth; ++sy)
                    for (std::int64_t sx = x - penWidth / 2; sx < x - penWidth / 2 + penWidth; ++sx)
                        Set(sx, sy);
        }
    }

    void Set(std::int64_t x, std::int64_t y)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = penColor;
    }

    int width;
    int height;
    std::vector<Color> pixels;
    Position position{0, 0};
    std::int64_t originX = 0, originY = 0;
    int formulaWidth = 0, formulaHeight = 0;
    Color penColor = 0;
    int penWidth = 1;
};

} // namespace Tessarin::Testing
