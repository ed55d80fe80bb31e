#include "ui/PaintBoxWidget.h"

#include <QPaintEvent>
#include <QPainter>

namespace Tessarin {

PaintBoxWidget::PaintBoxWidget(int width, int height, QWidget *parent)
    : QWidget(parent), surface(width, height, devicePixelRatioF())
{
    // Every pixel comes from the image, and what is already shown stays valid.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);

    // The first line after a frame starts the timer for the next one; an idle paint box
    // has no timer running.
    frameTimer.setSingleShot(true);
    frameTimer.setInterval(FrameInterval);
    connect(&frameTimer, &QTimer::timeout, this, &PaintBoxWidget::ShowDrawing);
    surface.Drawn = [this] {
        if (!frameTimer.isActive())
            frameTimer.start();
    };
}

void PaintBoxWidget::ShowDrawing()
{
    const QRect drawn = surface.TakeDirtyRect();
    if (!drawn.isEmpty())
        update(drawn);
}

void PaintBoxWidget::paintEvent(QPaintEvent *event)
{
    const QImage &image = surface.Image();
    const qreal ratio = image.devicePixelRatio();
    const QRect area = event->rect();
    const QRectF source(area.x() * ratio, area.y() * ratio, area.width() * ratio,
                        area.height() * ratio);
    QPainter painter(this);
    painter.drawImage(QRectF(area), image, source);
}

} // namespace Tessarin
