/*
 * Draws one-pixel-wide lines into a 32-bit pixel buffer that holds just the shown part of the
 * figure. SetView sizes the buffer; LineTo shifts both ends into view coordinates and passes them
 * to Thin, which clips and sets pixels. A line that changes a pixel raises the dirty flag, which
 * TakeDirty reads and clears, and adds one to the count of visible lines.
 */
#pragma once
// Interim: stands in for the pixel library until it lands; thin lines only.

#include "figures/Int128.h"
#include "figures/Surface.h"
#include "figures/View.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Tessarin {

class RasterSurface final : public Surface {
public:
    RasterSurface(int width, int height) : width(width), height(height) { SetView(View{}); }

    void MoveTo(std::int32_t x, std::int32_t y) override { px = x, py = y; }
    void LineTo(std::int32_t x, std::int32_t y) override
    {
        // Widened to 64 bits before subtracting, since the difference of two 32-bit coordinates
        // may not fit in 32 bits.
        Thin(std::int64_t{px} - view.Left, std::int64_t{py} - view.Top, std::int64_t{x} - view.Left,
             std::int64_t{y} - view.Top);
        px = x, py = y;
    }
    void SetPenColor(Color color) override { pen = 0xFF000000u | RedOf(color) << 16 | GreenOf(color) << 8 | BlueOf(color); }
    void SetPenWidth(int) override {}
    void Refresh() override
    {
        std::fill(pixels.begin(), pixels.end(), Face);
        dirty = true;
    }
    int Width() const override { return width; }
    int Height() const override { return height; }

    void SetView(const View &shown)
    {
        view = shown;
        // Each side is capped at 16384, so the buffer never exceeds 2^28 pixels.
        view.Width = int(std::min<std::int64_t>(view.WidthIn(width), 1 << 14));
        view.Height = int(std::min<std::int64_t>(view.HeightIn(height), 1 << 14));
        // An unchanged pixel count keeps the old picture until Refresh; a reallocation here
        // invalidates pointers handed out by Pixels().
        if (pixels.size() != std::size_t(view.Width) * view.Height)
            pixels.assign(std::size_t(view.Width) * view.Height, Face);
    }
    const View &ShownView() const { return view; }
    const std::uint32_t *Pixels() const { return pixels.data(); }
    std::uint64_t VisibleLines() const { return lines; }
    bool TakeDirty()
    {
        const bool was = dirty;
        dirty = false;
        return was;
    }

private:
    static constexpr std::uint32_t Face = 0xFFF0F0F0;
    void Thin(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
    {
        const std::int64_t dx = x1 - x0, dy = y1 - y0;
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const std::int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
        if (major == 0)
            return;
        const std::int64_t minorDelta = xMajor ? std::llabs(dy) : std::llabs(dx);
        const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
        const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
        const std::int64_t majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
        const std::int64_t majorLimit = xMajor ? view.Width : view.Height;
        const std::int64_t minorLimit = xMajor ? view.Height : view.Width;
        // The end point is left out, so joined lines do not draw their shared point twice.
        std::int64_t first = 0, last = major - 1;
        if (majorStep > 0) {
            // Clips by step number: with majorStart -5, the first step inside is 5.
            first = std::max(first, -majorStart);
            last = std::min(last, majorLimit - 1 - majorStart);
        } else {
            first = std::max(first, majorStart - (majorLimit - 1));
            last = std::min(last, majorStart);
        }
        if (first > last)
            return;
        const std::int64_t twiceMajor = 2 * major;
        std::int64_t offset = 0, remainder = major;
        if (first > 0) {
            // Jumps to the state the loop would reach at step first. With major 4, minorDelta 2
            // and first 3, n is 16, giving offset 2 and remainder 0. The doubled product can
            // exceed 64 bits.
            const Int128 n = Int128(2) * first * minorDelta + major;
            offset = std::int64_t(n / twiceMajor);
            remainder = std::int64_t(n - Int128(offset) * twiceMajor);
        }
        bool changed = false;
        for (std::int64_t i = first; i <= last; ++i) {
            const std::int64_t minor = minorStart + minorStep * offset;
            if (minor >= 0 && minor < minorLimit) {
                const std::int64_t m = majorStart + majorStep * i;
                std::uint32_t &p = pixels[std::size_t(xMajor ? minor : m) * view.Width + std::size_t(xMajor ? m : minor)];
                changed |= p != pen;
                p = pen;
            } else if ((minorStep > 0) == (minor >= minorLimit)) {
                break;
            }
            remainder += 2 * minorDelta;
            if (remainder >= twiceMajor) {
                remainder -= twiceMajor;
                ++offset;
            }
        }
        // Redrawing in the same colour, or wholly outside the view, counts as nothing.
        lines += changed;
        dirty |= changed;
    }

    int width, height;
    View view;
    std::vector<std::uint32_t> pixels;
    std::int32_t px = 0, py = 0;
    std::uint32_t pen = 0xFF000000;
    std::uint64_t lines = 0;
    bool dirty = false;
};

} // namespace Tessarin
