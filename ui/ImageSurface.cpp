#include "ImageSurface.h"

#include <QPen>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tessarin {

namespace {

// The raster engine works in fixed point and loses precision far outside the image, so
// lines reaching beyond this distance are cut down to the part near the image first.
constexpr double SafeCoordinate = 1 << 20;

bool NeedsClipping(QPoint from, QPoint to)
{
    const auto far = [](int v) { return std::abs(double(v)) > SafeCoordinate; };
    return far(from.x()) || far(from.y()) || far(to.x()) || far(to.y());
}

// Liang-Barsky: the part of the segment inside `box`, or nothing.
bool ClipSegment(QPointF &from, QPointF &to, const QRectF &box)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    double enter = 0.0, leave = 1.0;
    const std::pair<double, double> edges[] = {
        {-dx, from.x() - box.left()}, {dx, box.right() - from.x()},
        {-dy, from.y() - box.top()},  {dy, box.bottom() - from.y()},
    };
    for (const auto &[p, q] : edges) {
        if (p == 0.0) {
            if (q < 0.0)
                return false;
            continue;
        }
        const double t = q / p;
        if (p < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return false;
    }
    const QPointF start = from;
    from = QPointF(start.x() + enter * dx, start.y() + enter * dy);
    to = QPointF(start.x() + leave * dx, start.y() + leave * dy);
    return true;
}

} // namespace

ImageSurface::ImageSurface(int width, int height, qreal devicePixelRatio)
    : width(width),
      height(height),
      image(QSize(width, height) * devicePixelRatio, QImage::Format_RGB32)
{
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(ToQColor(clBtnFace));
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
    // A thin line of no length leaves no mark, as its only pixel is the end pixel.
    if (from == to && penWidth <= 1)
        return;

    const int reach = penWidth / 2 + 2;
    if (!NeedsClipping(from, to)) {
        painter.drawLine(from, to);
        dirty |= QRect(from, to).normalized().adjusted(-reach, -reach, reach, reach);
        return;
    }
    QPointF clippedFrom = from;
    QPointF clippedTo = to;
    const QRectF box = QRectF(0, 0, width, height).adjusted(-reach, -reach, reach, reach);
    if (!ClipSegment(clippedFrom, clippedTo, box))
        return;
    painter.drawLine(QLineF(clippedFrom, clippedTo));
    dirty |= QRectF(clippedFrom, clippedTo).normalized().toAlignedRect().adjusted(-reach, -reach, reach, reach);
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
    image.fill(ToQColor(clBtnFace));
    dirty = QRect(0, 0, width, height);
}

QRect ImageSurface::TakeDirtyRect()
{
    const QRect area = dirty & QRect(0, 0, width, height);
    dirty = QRect();
    return area;
}

QColor ImageSurface::ToQColor(Color color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

void ImageSurface::ApplyPen()
{
    // A one-pixel pen leaves out the end pixel of every line (a flat cap ends exactly at
    // the end point); wider pens draw round ends that cover it.
    QPen pen(ToQColor(penColor));
    pen.setWidth(std::max(penWidth, 1));
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(penWidth > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
}

} // namespace Tessarin
