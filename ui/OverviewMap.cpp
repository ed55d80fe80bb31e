/*
 * Paints a small copy of the whole picture with a frame over it, and turns left-button presses and
 * drags into requests for another view. The view stored by ShowFrame is the base for both
 * FrameRect and ViewAt, so a request keeps its scale and size. The mouse handlers only emit
 * signals; the frame moves when the paint box answers with ShowFrame.
 */
#include "ui/OverviewMap.h"

#include "raster/QtColor.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tessarin {

namespace {

constexpr int Border = 1;
/// The frame never gets smaller than this, so that it can be found at any scale.
constexpr int LeastFrame = 5;

} // namespace

OverviewMap::OverviewMap(QSize pictureSize, QWidget *paintBox) : QWidget(paintBox), pictureSize(pictureSize)
{
    setObjectName(QStringLiteral("OverviewMap"));
    // Qt erases nothing beforehand, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(Side + 2 * Border, Side + 2 * Border);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Übersicht: Klicken oder Ziehen zeigt diese Stelle"));
}

void OverviewMap::SetPicture(const QImage &whole)
{
    picture = whole;
    update();
}

void OverviewMap::ShowFrame(const View &view)
{
    shown = view;
    update();
}

QRect OverviewMap::FrameRect() const
{
    const double scale = shown.Scale;
    // Map pixels per magnified pixel: for a picture 504 wide at scale 4, 126 / 504 / 4 = 1/16, so
    // Left 1008 lies at 1 + 63 = 64.
    const double kx = double(Side) / pictureSize.width() / scale;
    const double ky = double(Side) / pictureSize.height() / scale;
    const QRectF exact(Border + shown.Left * kx, Border + shown.Top * ky, shown.Width * kx, shown.Height * ky);
    const QSizeF size(std::max<qreal>(exact.width(), LeastFrame), std::max<qreal>(exact.height(), LeastFrame));
    QRectF frame(QPointF(), size);
    // A frame enlarged to LeastFrame stays centred on the view.
    frame.moveCenter(exact.center());
    return frame.toAlignedRect();
}

View OverviewMap::ViewAt(QPointF at) const
{
    View view = shown;
    const auto corner = [&](qreal mapped, int picture, std::int32_t length) {
        const std::int64_t whole = view.Magnified(picture);
        // With a magnified width of 2016 and a view 504 wide, x = 64 gives point 1008 and corner
        // 1008 - 252 = 756, within 0 to 1512.
        const auto point = std::int64_t(std::floor((mapped - Border) / Side * double(whole)));
        return std::int32_t(std::clamp<std::int64_t>(point - length / 2, 0, std::max<std::int64_t>(whole - length, 0)));
    };
    view.Left = corner(at.x(), pictureSize.width(), view.Width);
    view.Top = corner(at.y(), pictureSize.height(), view.Height);
    return view;
}

void OverviewMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(clBtnFace));
    if (!picture.isNull())
        painter.drawImage(Border, Border, picture);
    painter.setPen(QColor(96, 96, 96));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect frame = FrameRect();
    // The wider white stroke goes first, leaving a light edge on both sides of the red line.
    painter.setPen(QPen(Qt::white, 3));
    painter.drawRect(frame);
    painter.setPen(QPen(QColor(208, 0, 0), 1));
    painter.drawRect(frame);
}

void OverviewMap::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging = true;
    emit ViewRequested(ViewAt(event->position()));
}

void OverviewMap::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging)
        emit ViewFollowed(ViewAt(event->position()));
}

void OverviewMap::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragging = false;
}

} // namespace Tessarin
