#include "ui/OverviewMap.h"

#include "raster/ImageSurface.h"
#include "session/RunSession.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tessarin {

namespace {

constexpr int Border = 1;
/// The frame never gets smaller than this, so that it can be found at any scale.
constexpr int LeastFrame = 5;

/// How far a pixel's colour lies from the background's.
int Distance(QRgb pixel, QRgb background)
{
    return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background))
           + std::abs(qBlue(pixel) - qBlue(background));
}

} // namespace

OverviewMap::OverviewMap(QSize pictureSize, QWidget *paintBox)
    : QWidget(paintBox), pictureSize(pictureSize)
{
    setObjectName(QStringLiteral("OverviewMap"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(Side + 2 * Border, Side + 2 * Border);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Übersicht: Klicken oder Ziehen zeigt diese Stelle"));
}

std::optional<OverviewMap::Source> OverviewMap::SourceOf(const RunRecord &run)
{
    if (run.Reproducible() != RunRecord::Obstacle::None)
        return std::nullopt;
    return Source{run.RunSettings(), run.RandomState(), run.CancelPoint()};
}

void OverviewMap::Follow(const RunSession &session, const ImageSurface &shownSurface)
{
    const std::optional<Source> source = SourceOf(session.LastRun());
    if (shownSurface.ShownView().Scale == 1) {
        // The map is hidden at 1x. Its picture is made when a magnified view first needs
        // it, so that a run at 1x costs nothing more in the window than headless.
        pictureSource = source;
        picture = QImage();
        return;
    }
    if (source && source == pictureSource && !picture.isNull())
        return;
    pictureSource = source;
    if (!source) {
        picture = QImage();
        update();
        return;
    }
    // The same run at 1x, headless: from its settings and random start, up to where it
    // was cancelled.
    ImageSurface whole(pictureSize.width(), pictureSize.height());
    session.DrawAgain(whole, View{});
    TakePicture(whole.Image());
}

void OverviewMap::TakePicture(const QImage &whole)
{
    // Each map pixel takes the colour of its part of the picture that stands out most from
    // the background, at least half strong and the stronger the more of the part is
    // covered, so that a thin line stays visible at a quarter of the size and a dense
    // figure keeps some of its texture.
    const QImage source = whole.convertToFormat(QImage::Format_RGB32);
    const QRgb background = ToQColor(clBtnFace).rgb();
    picture = QImage(Side, Side, QImage::Format_RGB32);
    const auto cut = [](int i, int length) { return int(std::int64_t{i} * length / Side); };
    for (int y = 0; y < Side; ++y) {
        const int top = cut(y, source.height());
        const int bottom = std::max(top + 1, cut(y + 1, source.height()));
        auto *out = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < Side; ++x) {
            const int left = cut(x, source.width());
            const int right = std::max(left + 1, cut(x + 1, source.width()));
            QRgb strongest = background;
            int distance = 0;
            int covered = 0;
            for (int row = top; row < bottom; ++row) {
                const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(row));
                for (int column = left; column < right; ++column) {
                    const int d = Distance(in[column], background);
                    covered += d > 0;
                    if (d > distance) {
                        distance = d;
                        strongest = in[column];
                    }
                }
            }
            const int all = (bottom - top) * (right - left);
            // Out of 2 * all: half the strongest colour, and the covered share of the rest.
            const int weight = all + covered;
            const auto mix = [&](int line, int face) { return (line * weight + face * (2 * all - weight)) / (2 * all); };
            out[x] = covered == 0 ? background
                                  : qRgb(mix(qRed(strongest), qRed(background)), mix(qGreen(strongest), qGreen(background)),
                                         mix(qBlue(strongest), qBlue(background)));
        }
    }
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
    const double kx = double(Side) / pictureSize.width() / scale;
    const double ky = double(Side) / pictureSize.height() / scale;
    const QRectF exact(Border + shown.Left * kx, Border + shown.Top * ky, shown.Width * kx, shown.Height * ky);
    const QSizeF size(std::max<qreal>(exact.width(), LeastFrame), std::max<qreal>(exact.height(), LeastFrame));
    QRectF frame(QPointF(), size);
    frame.moveCenter(exact.center());
    return frame.toAlignedRect();
}

View OverviewMap::ViewAt(QPointF at) const
{
    View view = shown;
    const auto corner = [&](qreal mapped, int picture, std::int32_t length) {
        const std::int64_t whole = view.Magnified(picture);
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
