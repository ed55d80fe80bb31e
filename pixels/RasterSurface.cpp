#include "pixels/RasterSurface.h"

#include "figures/Int128.h"
#include "pixels/WideLine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Tessarin {

namespace {

std::int64_t FloorDiv(Int128 a, Int128 b)
{
    Int128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return static_cast<std::int64_t>(q);
}

} // namespace

RasterSurface::RasterSurface(int width, int height, const View &shown, int ratio)
    : width(width), height(height), ratio(std::max(1, ratio)), view(SizedView(width, height, shown))
{
    MakeBuffer();
}

View RasterSurface::SizedView(int width, int height, View view)
{
    // A buffer's side is an int.
    const auto side = [](std::int64_t resolved) { return int(std::min<std::int64_t>(resolved, INT32_MAX)); };
    const int sizedWidth = side(view.WidthIn(width)), sizedHeight = side(view.HeightIn(height));
    view.Width = sizedWidth;
    view.Height = sizedHeight;
    return view;
}

void RasterSurface::SetView(const View &shown)
{
    const View before = view;
    view = SizedView(width, height, shown);
    if (view.Width != before.Width || view.Height != before.Height) {
        MakeBuffer();
        MarkDirty({0, 0, view.Width, view.Height});
        BufferRenewed();
    }
}

void RasterSurface::MakeBuffer()
{
    pixels.assign(std::size_t(BufferWidth()) * std::size_t(BufferHeight()), Background);
}

void RasterSurface::MoveTo(std::int32_t x, std::int32_t y)
{
    positionX = x;
    positionY = y;
}

void RasterSurface::LineTo(std::int32_t x, std::int32_t y)
{
    const std::int32_t fromX = positionX, fromY = positionY;
    positionX = x;
    positionY = y;
    if (penWidth <= 1)
        DrawThinLine(std::int64_t{fromX} - view.Left, std::int64_t{fromY} - view.Top, std::int64_t{x} - view.Left,
                     std::int64_t{y} - view.Top);
    else
        DrawWideLine(fromX, fromY, x, y);
}

void RasterSurface::DrawThinLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    // Bresenham in closed form: the pixel at step i along the major axis lies at
    // minor = start + floor((2 i d_minor + d_major) / (2 d_major)). That lets a line from far
    // outside start right at the image edge, and the end pixel (step d_major) is left out.
    // Only the line's own deltas enter, so a view's pixels are exactly those of the same
    // crop of the whole picture.
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t major = xMajor ? std::abs(dx) : std::abs(dy);
    if (major == 0)
        return;
    const std::int64_t minorDelta = xMajor ? std::abs(dy) : std::abs(dx);
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t majorStart = xMajor ? x0 : y0;
    const std::int64_t minorStart = xMajor ? y0 : x0;
    const std::int64_t majorLimit = xMajor ? view.Width : view.Height;
    const std::int64_t minorLimit = xMajor ? view.Height : view.Width;

    // Steps whose major coordinate lies inside the image.
    std::int64_t first = 0, last = major - 1;
    if (majorStep > 0) {
        first = std::max(first, -majorStart);
        last = std::min(last, majorLimit - 1 - majorStart);
    } else {
        first = std::max(first, majorStart - (majorLimit - 1));
        last = std::min(last, majorStart);
    }
    if (first > last)
        return;

    // Exact start, then the usual incremental error term: offset = floor(n / (2 major)),
    // n growing by 2 d_minor per step, with the remainder kept in [0, 2 major).
    const std::int64_t twiceMajor = 2 * major;
    std::int64_t offset = 0, remainder = major;
    if (first > 0) {
        // A line from outside the image: its first step inside, in 128 bits. Line ends lie
        // anywhere in 32 bits, so a major run and a minor delta each reach 2^32 and the
        // exact start term 2 * first * minorDelta needs 66 bits.
        const Int128 startNumerator = Int128(2) * first * minorDelta + major;
        offset = FloorDiv(startNumerator, Int128(twiceMajor));
        remainder = static_cast<std::int64_t>(startNumerator - Int128(offset) * twiceMajor);
    }
    int left = view.Width, top = view.Height, right = -1, bottom = -1;
    bool changed = false;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t minor = minorStart + minorStep * offset;
        if (minor >= 0 && minor < minorLimit) {
            const std::int64_t majorCoordinate = majorStart + majorStep * i;
            const int px = int(xMajor ? majorCoordinate : minor);
            const int py = int(xMajor ? minor : majorCoordinate);
            // Once one pixel has changed, the line counts; the others need no look.
            if (changed)
                SetPixel(px, py, penPixel);
            else
                changed = SetPixel(px, py, penPixel);
            left = std::min(left, px);
            right = std::max(right, px);
            top = std::min(top, py);
            bottom = std::max(bottom, py);
        } else if ((minorStep > 0) == (minor >= minorLimit)) {
            break; // the minor coordinate only moves one way: once past the far side, done
        }
        remainder += 2 * minorDelta;
        if (remainder >= twiceMajor) {
            remainder -= twiceMajor;
            ++offset;
        }
    }
    if (right >= 0)
        MarkDirty({left, top, right + 1, bottom + 1});
    visibleLines += changed;
}

void RasterSurface::DrawWideLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    // Row by row over the rows of the view that the line's box meets. Whether a pixel is
    // drawn depends on the line and the pixel alone, so a view shows exactly its crop of the
    // whole picture.
    const WideLine line(x1, y1, x2, y2, penWidth);
    const std::int64_t left = std::max<std::int64_t>(line.Left(), view.Left);
    const std::int64_t right = std::min<std::int64_t>(line.Right(), std::int64_t{view.Left} + view.Width - 1);
    const std::int64_t top = std::max<std::int64_t>(line.Top(), view.Top);
    const std::int64_t bottom = std::min<std::int64_t>(line.Bottom(), std::int64_t{view.Top} + view.Height - 1);
    if (left > right || top > bottom)
        return;
    PixelRect drawn{view.Width, view.Height, 0, 0};
    for (std::int64_t y = top; y <= bottom; ++y) {
        const WideLine::Span span = line.Row(y, left, right);
        if (span.IsEmpty())
            continue;
        const int first = int(span.First - view.Left), last = int(span.Last - view.Left), row = int(y - view.Top);
        SetSpan(std::size_t(first), std::size_t(last), std::size_t(row), penPixel);
        drawn = {std::min(drawn.Left, first), std::min(drawn.Top, row), std::max(drawn.Right, last + 1), row + 1};
    }
    if (drawn.IsEmpty())
        return;
    MarkDirty(drawn);
    ++visibleLines;
}

void RasterSurface::SetSpan(std::size_t first, std::size_t last, std::size_t y, std::uint32_t pixel)
{
    const std::size_t stride = std::size_t(BufferWidth()), count = (last - first + 1) * std::size_t(ratio);
    std::uint32_t *const start = pixels.data() + (y * stride + first) * std::size_t(ratio);
    for (int row = 0; row < ratio; ++row)
        std::fill_n(start + std::size_t(row) * stride, count, pixel);
}

void RasterSurface::PixelsPainted(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    const std::int64_t first = std::max<std::int64_t>(left - view.Left, 0);
    const std::int64_t last = std::min<std::int64_t>(right - view.Left, view.Width - 1);
    const std::int64_t upper = std::max<std::int64_t>(top - view.Top, 0);
    const std::int64_t lower = std::min<std::int64_t>(bottom - view.Top, view.Height - 1);
    if (first <= last && upper <= lower)
        MarkDirty({int(first), int(upper), int(last) + 1, int(lower) + 1});
    visibleLines += pixelsChanged;
    pixelsChanged = false;
}

void RasterSurface::MarkDirty(const PixelRect &area)
{
    if (dirty.IsEmpty() && Drawn)
        Drawn();
    dirty = dirty.United(area);
}

void RasterSurface::SetPenColor(Color color)
{
    penPixel = ToPixel(color);
}

void RasterSurface::SetPenWidth(int newWidth)
{
    penWidth = newWidth;
}

void RasterSurface::Refresh()
{
    std::fill(pixels.begin(), pixels.end(), Background);
    MarkDirty({0, 0, view.Width, view.Height});
}

PixelRect RasterSurface::TakeDirtyArea()
{
    const PixelRect area = dirty;
    dirty = {};
    return area;
}

} // namespace Tessarin
