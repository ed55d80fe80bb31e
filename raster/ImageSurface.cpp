#include "raster/ImageSurface.h"

#include "figures/Clipping.h"

#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tessarin {

namespace {

// Line ends lie anywhere in 32 bits, so a major run and a minor delta each reach 2^32 and
// the exact start term 2 * first * minorDelta needs 66 bits.
__extension__ using Int128 = __int128;

// The raster engine works in fixed point and loses precision far outside the image, so
// wide lines reaching beyond this distance are cut down to the part near the image first.
constexpr double SafeCoordinate = 1 << 20;

bool IsFar(QPoint p)
{
    return std::abs(double(p.x())) > SafeCoordinate || std::abs(double(p.y())) > SafeCoordinate;
}

std::int64_t FloorDiv(Int128 a, Int128 b)
{
    Int128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return static_cast<std::int64_t>(q);
}

} // namespace

ImageSurface::ImageSurface(int width, int height, qreal devicePixelRatio)
    : width(width),
      height(height),
      scale(std::max(1, qRound(devicePixelRatio))),
      image(QSize(width, height) * scale, QImage::Format_RGB32)
{
    image.setDevicePixelRatio(scale);
    image.fill(ToQColor(clBtnFace));
    // Pixels are written both by the painter and directly; neither may make the image
    // detach from the other, so the buffer is taken once and never asked for again.
    pixels = image.bits();
    bytesPerLine = image.bytesPerLine();
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    ApplyPen();
}

void ImageSurface::MoveTo(std::int32_t x, std::int32_t y)
{
    position = QPoint(x, y);
}

void ImageSurface::LineTo(std::int32_t x, std::int32_t y)
{
    const QPoint from = position;
    const QPoint to(x, y);
    position = to;
    if (penWidth <= 1)
        DrawThinLine(from, to);
    else
        DrawWideLine(from, to);
}

void ImageSurface::DrawThinLine(QPoint from, QPoint to)
{
    // Bresenham in closed form: the pixel at step i along the major axis lies at
    // minor = start + floor((2 i d_minor + d_major) / (2 d_major)). That lets a line from far
    // outside start right at the image edge, and the end pixel (step d_major) is left out.
    const std::int64_t x0 = from.x(), y0 = from.y();
    const std::int64_t dx = std::int64_t(to.x()) - x0, dy = std::int64_t(to.y()) - y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t major = xMajor ? std::abs(dx) : std::abs(dy);
    if (major == 0)
        return;
    const std::int64_t minorDelta = xMajor ? std::abs(dy) : std::abs(dx);
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t majorStart = xMajor ? x0 : y0;
    const std::int64_t minorStart = xMajor ? y0 : x0;
    const std::int64_t majorLimit = xMajor ? width : height;
    const std::int64_t minorLimit = xMajor ? height : width;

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
    const Int128 startNumerator = Int128(2) * first * minorDelta + major;
    std::int64_t offset = FloorDiv(startNumerator, twiceMajor);
    std::int64_t remainder = static_cast<std::int64_t>(startNumerator - Int128(offset) * twiceMajor);
    int left = width, top = height, right = -1, bottom = -1;
    bool changed = false;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t minor = minorStart + minorStep * offset;
        if (minor >= 0 && minor < minorLimit) {
            const std::int64_t majorCoordinate = majorStart + majorStep * i;
            const int px = int(xMajor ? majorCoordinate : minor);
            const int py = int(xMajor ? minor : majorCoordinate);
            // Once one pixel has changed, the line counts; the others need no look.
            if (changed)
                SetPixel(px, py);
            else
                changed = SetPixel(px, py);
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
        MarkDirty(QRect(QPoint(left, top), QPoint(right, bottom)));
    visibleLines += changed;
}

bool ImageSurface::SetPixel(int x, int y)
{
    // Every device pixel of a logical one has the same colour, so the first tells.
    const bool changed =
        reinterpret_cast<const QRgb *>(pixels + qsizetype(y) * scale * bytesPerLine)[qsizetype(x) * scale]
        != penRgb;
    for (int row = 0; row < scale; ++row) {
        auto *line = reinterpret_cast<QRgb *>(pixels + (qsizetype(y) * scale + row) * bytesPerLine);
        std::fill_n(line + qsizetype(x) * scale, scale, penRgb);
    }
    return changed;
}

void ImageSurface::DrawWideLine(QPoint from, QPoint to)
{
    const int reach = penWidth / 2 + 2;
    QLineF line(from, to);
    if (IsFar(from) || IsFar(to)) {
        Segment near{double(from.x()), double(from.y()), double(to.x()), double(to.y())};
        if (!ClipSegment(near, -reach, -reach, width + reach, height + reach))
            return;
        line = QLineF(near.x1, near.y1, near.x2, near.y2);
    }
    painter.drawLine(line);
    const QRect area =
        QRectF(line.p1(), line.p2()).normalized().toAlignedRect().adjusted(-reach, -reach, reach, reach);
    if (area.intersects(QRect(0, 0, width, height)))
        ++visibleLines;
    MarkDirty(area);
}

void ImageSurface::MarkDirty(const QRect &area)
{
    if (dirty.isEmpty() && Drawn)
        Drawn();
    dirty |= area;
}

void ImageSurface::SetPenColor(Color color)
{
    if (color == penColor)
        return;
    penColor = color;
    ApplyPen();
}

void ImageSurface::SetPenWidth(int newWidth)
{
    if (newWidth == penWidth)
        return;
    penWidth = newWidth;
    ApplyPen();
}

void ImageSurface::Refresh()
{
    painter.fillRect(QRect(0, 0, width, height), ToQColor(clBtnFace));
    MarkDirty(QRect(0, 0, width, height));
}

QRect ImageSurface::TakeDirtyRect()
{
    const QRect area = dirty & QRect(0, 0, width, height);
    dirty = QRect();
    return area;
}

void ImageSurface::ApplyPen()
{
    penRgb = qRgb(RedOf(penColor), GreenOf(penColor), BlueOf(penColor));
    QPen pen(ToQColor(penColor));
    pen.setWidth(std::max(penWidth, 1));
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
}

} // namespace Tessarin
