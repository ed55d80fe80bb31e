#include "raster/ImageSurface.h"

#include "figures/Clipping.h"
#include "figures/Int128.h"

#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tessarin {

namespace {

// The raster engine works in fixed point and loses precision far outside the image, so
// wide lines reaching beyond this distance are cut down to the part near the picture first.
constexpr double SafeCoordinate = 1 << 20;

// A magnified picture larger than this is drawn in tiles of this size: a wide line is cut
// down to its part near each tile, the same part whichever view shows the tile, so that
// the raster engine never sees the far reaches of a huge picture.
constexpr std::int64_t TileSide = 1 << 16;

bool IsFar(double x, double y)
{
    return std::abs(x) > SafeCoordinate || std::abs(y) > SafeCoordinate;
}

std::int64_t FloorDiv(Int128 a, Int128 b)
{
    Int128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return static_cast<std::int64_t>(q);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return FloorDiv(Int128(a), Int128(b));
}

/// The pixels a wide line may touch, in the magnified picture, as doubles: a huge picture's
/// lines reach beyond int.
struct Box {
    double left, top, right, bottom;
    bool Meets(const Box &other) const
    {
        return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
    }
};

Box Around(const QLineF &line, int reach)
{
    // The pixels of the line's aligned bounding rectangle, widened by the reach.
    return {std::floor(std::min(line.x1(), line.x2())) - reach, std::floor(std::min(line.y1(), line.y2())) - reach,
            std::ceil(std::max(line.x1(), line.x2())) - 1 + reach,
            std::ceil(std::max(line.y1(), line.y2())) - 1 + reach};
}

} // namespace

ImageSurface::ImageSurface(int width, int height, qreal devicePixelRatio)
    : ImageSurface(width, height, View{}, devicePixelRatio)
{
}

ImageSurface::ImageSurface(int width, int height, const View &shown, qreal ratio)
    : width(width), height(height), devicePixelRatio(std::max(1, qRound(ratio)))
{
    view = SizedView(width, height, shown);
    MakeImage();
}

View ImageSurface::SizedView(int width, int height, View view)
{
    // An image's side is an int.
    const auto side = [](std::int64_t resolved) { return int(std::min<std::int64_t>(resolved, INT32_MAX)); };
    const int sizedWidth = side(view.WidthIn(width)), sizedHeight = side(view.HeightIn(height));
    view.Width = sizedWidth;
    view.Height = sizedHeight;
    return view;
}

void ImageSurface::SetView(const View &shown)
{
    const QSize before = PixelSize();
    view = SizedView(width, height, shown);
    const QSize size = PixelSize();
    const bool resized = size != before;
    if (resized) {
        MakeImage();
        MarkDirty(QRect(QPoint(0, 0), size));
    } else {
        painter.setWorldTransform(QTransform::fromTranslate(-qreal(view.Left), -qreal(view.Top)));
    }
}

void ImageSurface::MakeImage()
{
    if (painter.isActive())
        painter.end();
    image = QImage(PixelSize() * devicePixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(ToQColor(clBtnFace));
    // Pixels are written both by the painter and directly; neither may make the image
    // detach from the other, so the buffer is taken once and never asked for again.
    pixels = image.bits();
    bytesPerLine = image.bytesPerLine();
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The painter works in the magnified picture's pixels, so a wide line meets the raster
    // engine with the same coordinates in every view; only whole pixels are added to them.
    painter.setWorldTransform(QTransform::fromTranslate(-qreal(view.Left), -qreal(view.Top)));
    ApplyPen();
}

void ImageSurface::MoveTo(std::int32_t x, std::int32_t y)
{
    positionX = x;
    positionY = y;
}

void ImageSurface::LineTo(std::int32_t x, std::int32_t y)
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

void ImageSurface::DrawThinLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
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
                SetPixel(px, py, penRgb);
            else
                changed = SetPixel(px, py, penRgb);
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

void ImageSurface::PixelsPainted(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    const std::int64_t first = std::max<std::int64_t>(left - view.Left, 0);
    const std::int64_t last = std::min<std::int64_t>(right - view.Left, view.Width - 1);
    const std::int64_t upper = std::max<std::int64_t>(top - view.Top, 0);
    const std::int64_t lower = std::min<std::int64_t>(bottom - view.Top, view.Height - 1);
    if (first <= last && upper <= lower)
        MarkDirty(QRect(QPoint(int(first), int(upper)), QPoint(int(last), int(lower))));
    visibleLines += pixelsChanged;
    pixelsChanged = false;
}

void ImageSurface::DrawWideLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    // Which part of the line is drawn depends on the line and the magnified picture alone,
    // never on the view, so that a view shows exactly its crop of the whole picture.
    const int reach = penWidth / 2 + 2;
    const double pictureWidth = double(view.Magnified(width));
    const double pictureHeight = double(view.Magnified(height));
    QLineF line(x1, y1, x2, y2);
    if (IsFar(x1, y1) || IsFar(x2, y2)) {
        Segment near{double(x1), double(y1), double(x2), double(y2)};
        if (!ClipSegment(near, -reach, -reach, pictureWidth + reach, pictureHeight + reach))
            return;
        line = QLineF(near.x1, near.y1, near.x2, near.y2);
    }
    const Box shown{double(view.Left), double(view.Top), double(view.Left) + view.Width - 1,
                    double(view.Top) + view.Height - 1};
    if (!Around(line, reach).Meets(shown))
        return;

    if (pictureWidth <= TileSide && pictureHeight <= TileSide) {
        visibleLines += DrawWidePiece(line, QRect());
        return;
    }
    bool reached = false;
    const std::int64_t firstColumn = FloorDiv(view.Left, TileSide);
    const std::int64_t lastColumn = FloorDiv(std::int64_t{view.Left} + view.Width - 1, TileSide);
    const std::int64_t firstRow = FloorDiv(view.Top, TileSide);
    const std::int64_t lastRow = FloorDiv(std::int64_t{view.Top} + view.Height - 1, TileSide);
    for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        for (std::int64_t column = firstColumn; column <= lastColumn; ++column) {
            const double left = double(column * TileSide), top = double(row * TileSide);
            Segment piece{line.x1(), line.y1(), line.x2(), line.y2()};
            if (!ClipSegment(piece, left - reach, top - reach, left + TileSide + reach, top + TileSide + reach))
                continue;
            // The tile's pixels that the view shows, in the picture's pixels.
            const std::int64_t tileLeft = std::max<std::int64_t>(column * TileSide, view.Left);
            const std::int64_t tileTop = std::max<std::int64_t>(row * TileSide, view.Top);
            const std::int64_t tileRight = std::min((column + 1) * TileSide, std::int64_t{view.Left} + view.Width);
            const std::int64_t tileBottom = std::min((row + 1) * TileSide, std::int64_t{view.Top} + view.Height);
            const QRect tile(QPoint(int(tileLeft), int(tileTop)), QPoint(int(tileRight - 1), int(tileBottom - 1)));
            reached |= DrawWidePiece(QLineF(piece.x1, piece.y1, piece.x2, piece.y2), tile);
        }
    }
    visibleLines += reached;
}

bool ImageSurface::DrawWidePiece(const QLineF &line, const QRect &tile)
{
    const int reach = penWidth / 2 + 2;
    Box area = Around(line, reach);
    if (!tile.isEmpty()) {
        const Box limit{double(tile.left()), double(tile.top()), double(tile.right()), double(tile.bottom())};
        if (!area.Meets(limit))
            return false;
        area = {std::max(area.left, limit.left), std::max(area.top, limit.top), std::min(area.right, limit.right),
                std::min(area.bottom, limit.bottom)};
        painter.setClipRect(tile);
    }
    if (!painterPenKnown)
        ApplyPen();
    painter.drawLine(line);
    if (!tile.isEmpty())
        painter.setClipping(false);

    // The area in the image's pixels, kept within the image so that it fits an int.
    const double left = std::max(area.left - view.Left, -1.0);
    const double top = std::max(area.top - view.Top, -1.0);
    const double right = std::min(area.right - view.Left, double(view.Width));
    const double bottom = std::min(area.bottom - view.Top, double(view.Height));
    if (left > right || top > bottom)
        return false;
    const QRect dirtyArea{QPoint(int(left), int(top)), QPoint(int(right), int(bottom))};
    MarkDirty(dirtyArea);
    return dirtyArea.intersects(QRect(QPoint(0, 0), PixelSize()));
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
    penRgb = ToQRgb(penColor);
    // Thin lines set their pixels themselves: the painter's pen waits for a wide line.
    painterPenKnown = false;
}

void ImageSurface::SetPenWidth(int newWidth)
{
    if (newWidth == penWidth)
        return;
    penWidth = newWidth;
    painterPenKnown = false;
}

void ImageSurface::Refresh()
{
    const QRgb face = ToQRgb(clBtnFace);
    for (int row = 0; row < image.height(); ++row)
        std::fill_n(reinterpret_cast<QRgb *>(pixels + qsizetype(row) * bytesPerLine), image.width(), face);
    MarkDirty(QRect(QPoint(0, 0), PixelSize()));
}

QRect ImageSurface::TakeDirtyRect()
{
    const QRect area = dirty & QRect(QPoint(0, 0), PixelSize());
    dirty = QRect();
    return area;
}

void ImageSurface::ApplyPen()
{
    QPen pen(ToQColor(penColor));
    pen.setWidth(std::max(penWidth, 1));
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painterPenKnown = true;
}

} // namespace Tessarin
