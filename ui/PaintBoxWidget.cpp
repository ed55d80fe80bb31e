#include "ui/PaintBoxWidget.h"

#include "ui/OverviewMap.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tessarin {

namespace {

/// One notch of a common mouse wheel, in eighths of a degree.
constexpr int WheelNotch = 120;

/// The corner that keeps the view within a picture of `picture` pixels on this axis.
std::int64_t Within(std::int64_t corner, std::int64_t size, std::int64_t picture)
{
    return std::clamp<std::int64_t>(corner, 0, std::max<std::int64_t>(picture - size, 0));
}

QAction *MakeAction(QWidget *owner, const QString &text, const char *name, const QList<QKeySequence> &keys)
{
    auto *action = new QAction(text, owner);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    // Keys anywhere in the window zoom, as the window's other keys act.
    action->setShortcutContext(Qt::WindowShortcut);
    owner->addAction(action);
    return action;
}

/// Whether `image` holds a pixel other than the background.
bool HoldsLine(const QImage &image)
{
    const QRgb face = ToQColor(clBtnFace).rgb();
    for (int row = 0; row < image.height(); ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(row));
        if (std::any_of(pixels, pixels + image.width(), [face](QRgb pixel) { return ((pixel ^ face) & 0xffffff) != 0; }))
            return true;
    }
    return false;
}

} // namespace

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

    ZoomInAction = MakeAction(this, QStringLiteral("Vergrößern"), "ZoomInAction",
                              {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ZoomOutAction = MakeAction(this, QStringLiteral("Verkleinern"), "ZoomOutAction",
                               {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    WholePictureAction = MakeAction(this, QStringLiteral("Ganzes Bild"), "WholePictureAction",
                                    {QKeySequence(Qt::CTRL | Qt::Key_0)});
    const QPointF middle(width / 2.0, height / 2.0);
    connect(ZoomInAction, &QAction::triggered, this, [this, middle] { Request(ZoomedView(1, middle)); });
    connect(ZoomOutAction, &QAction::triggered, this, [this, middle] { Request(ZoomedView(-1, middle)); });
    connect(WholePictureAction, &QAction::triggered, this, [this] { Request(View{}); });
    OverviewAction = MakeAction(this, QStringLiteral("Übersicht"), "OverviewAction", {QKeySequence(Qt::CTRL | Qt::Key_M)});
    OverviewAction->setCheckable(true);
    OverviewAction->setChecked(true);
    connect(OverviewAction, &QAction::toggled, this, &PaintBoxWidget::UpdateMap);

    // Over the picture like the progress strip, never in it; opaque, so that no line runs
    // through their text.
    const QString overlayStyle = QStringLiteral("background: rgb(64, 64, 64); color: white; padding: %1;");
    scaleMark = new QLabel(this);
    scaleMark->setObjectName(QStringLiteral("ScaleMark"));
    scaleMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    scaleMark->setStyleSheet(overlayStyle.arg(QStringLiteral("1px 5px")));
    map = new OverviewMap(QSize(width, height), this);
    connect(map, &OverviewMap::ViewRequested, this, &PaintBoxWidget::Request);
    connect(map, &OverviewMap::ViewFollowed, this, [this](const View &view) {
        if (IsNew(view))
            emit ViewFollowed(view);
    });
    hint = new QLabel(QStringLiteral("Dieser Ausschnitt enthält keine Linie der Figur.\n"
                                     "Strg+0: ganzes Bild. Die Übersicht (Strg+M) zeigt, wo die Figur liegt."),
                      this);
    hint->setObjectName(QStringLiteral("EmptyViewHint"));
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setStyleSheet(overlayStyle.arg(QStringLiteral("6px 10px")));
    hint->setFixedWidth(width * 3 / 4);
    hint->adjustSize();
    hint->move((width - hint->width()) / 2, (height - hint->height()) / 2);
    hint->hide();
    UpdateZoomControls();
}

void PaintBoxWidget::ShowView(const View &view)
{
    surface.SetView(view);
    // A drag that follows the hand goes on showing the picture it holds.
    if (!(dragging && dragFollows))
        dragShift = QPoint();
    hint->hide();
    UpdateZoomControls();
    update();
}

void PaintBoxWidget::ViewDrawn(const RunSession &session, bool whole)
{
    if (dragging && dragFollows) {
        held = surface.Image().copy();
        heldView = ShownView();
        dragShift = QPoint(heldView.Left - dragTarget.Left, heldView.Top - dragTarget.Top);
        update();
    }
    map->Follow(session, surface);
    hint->setVisible(whole && ShownView().Scale > 1 && !HoldsLine(surface.Image()));
}

View PaintBoxWidget::ZoomedView(int steps, QPointF about) const
{
    const View &shown = ShownView();
    int exponent = 0;
    while ((std::uint32_t{1} << exponent) < shown.Scale)
        ++exponent;
    const int target = std::clamp(exponent + steps, 0, View::MaxScaleExponent);
    if (target == 0)
        return View{};
    // The picture pixel under `about`, at the new scale, stays under it.
    const auto corner = [&](std::int32_t shownCorner, qreal at, int size, int side) {
        const std::int64_t pixel = shownCorner + std::int64_t(std::floor(at));
        const std::int64_t scaled = target >= exponent ? pixel << (target - exponent) : pixel >> (exponent - target);
        return std::int32_t(Within(scaled - std::int64_t(std::floor(at)), size, std::int64_t{side} << target));
    };
    return View{std::uint32_t{1} << target, corner(shown.Left, about.x(), shown.Width, surface.Width()),
                corner(shown.Top, about.y(), shown.Height, surface.Height()), shown.Width, shown.Height};
}

View PaintBoxWidget::MovedView(QPoint by) const
{
    return MovedFrom(ShownView(), by);
}

View PaintBoxWidget::MovedFrom(View view, QPoint by) const
{
    if (view.Scale == 1)
        return view;
    view.Left = std::int32_t(Within(std::int64_t{view.Left} - by.x(), view.Width, view.Magnified(surface.Width())));
    view.Top = std::int32_t(Within(std::int64_t{view.Top} - by.y(), view.Height, view.Magnified(surface.Height())));
    return view;
}

bool PaintBoxWidget::MoveByKey(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (modifiers != Qt::ControlModifier)
        return false;
    const View &view = ShownView();
    // The picture moves the other way: Ctrl+Left shows what lies to the left.
    QPoint by;
    switch (event.key()) {
    case Qt::Key_Left: by = QPoint(view.Width / 4, 0); break;
    case Qt::Key_Right: by = QPoint(-view.Width / 4, 0); break;
    case Qt::Key_Up: by = QPoint(0, view.Height / 4); break;
    case Qt::Key_Down: by = QPoint(0, -view.Height / 4); break;
    default: return false;
    }
    if (!dragging)
        Request(MovedView(by));
    return true;
}

bool PaintBoxWidget::IsNew(View view) const
{
    // The whole picture may be asked for with any size; compare views as they would show.
    return !(ImageSurface::SizedView(surface.Width(), surface.Height(), view) == ShownView());
}

void PaintBoxWidget::Request(const View &view)
{
    if (!IsNew(view))
        return;
    ShowView(view);
    emit ViewRequested(view);
}

void PaintBoxWidget::UpdateMap()
{
    map->setVisible(OverviewAction->isChecked() && ShownView().Scale > 1);
    map->ShowFrame(ShownView());
}

void PaintBoxWidget::UpdateZoomControls()
{
    const std::uint32_t scale = ShownView().Scale;
    ZoomInAction->setEnabled(scale < View::MaxScale);
    ZoomOutAction->setEnabled(scale > 1);
    WholePictureAction->setEnabled(scale > 1);
    scaleMark->setVisible(scale > 1);
    if (scale > 1) {
        scaleMark->setText(QStringLiteral("Lupe %1×").arg(scale));
        scaleMark->adjustSize();
        scaleMark->move(surface.Width() - scaleMark->width(), 0);
    }
    map->move(surface.Width() - map->width(), scaleMark->height());
    UpdateMap();
    setCursor(scale > 1 ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void PaintBoxWidget::ShowDrawing()
{
    const QRect drawn = surface.TakeDirtyRect();
    if (!drawn.isEmpty())
        update(dragShift.isNull() ? drawn : rect());
}

void PaintBoxWidget::paintEvent(QPaintEvent *event)
{
    const QImage &image = surface.Image();
    const qreal ratio = image.devicePixelRatio();
    QPainter painter(this);
    if (dragging && dragFollows) {
        painter.fillRect(rect(), ToQColor(clBtnFace));
        painter.drawImage(QPointF(dragShift), held);
        return;
    }
    if (!dragShift.isNull()) {
        // The picture follows the pointer; what it uncovers waits for the new view.
        painter.fillRect(rect(), ToQColor(clBtnFace));
        painter.drawImage(QPointF(dragShift), image);
        return;
    }
    const QRect area = event->rect();
    const QRectF source(area.x() * ratio, area.y() * ratio, area.width() * ratio,
                        area.height() * ratio);
    painter.drawImage(QRectF(area), image, source);
}

void PaintBoxWidget::wheelEvent(QWheelEvent *event)
{
    wheelRest += event->angleDelta().y();
    const int steps = wheelRest / WheelNotch;
    wheelRest -= steps * WheelNotch;
    if (steps != 0 && !dragging)
        Request(ZoomedView(steps, event->position()));
    event->accept();
}

bool PaintBoxWidget::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        const auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::BeginNativeGesture)
            pinchFactor = 1;
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            pinchFactor *= 1 + gesture->value();
            // A step each time the fingers have spread or closed by a factor of two.
            const int steps = pinchFactor >= 2 ? 1 : pinchFactor <= 0.5 ? -1 : 0;
            if (steps != 0) {
                pinchFactor = 1;
                Request(ZoomedView(steps, gesture->position()));
            }
        }
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void PaintBoxWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || ShownView().Scale == 1) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging = true;
    dragStart = event->position().toPoint();
    dragOrigin = ShownView();
    dragTarget = dragOrigin;
    dragShift = QPoint();
    dragFollows = followsHand;
    if (dragFollows) {
        held = surface.Image().copy();
        heldView = dragOrigin;
    }
    setCursor(Qt::ClosedHandCursor);
}

View PaintBoxWidget::DraggedView(QPoint pointer) const
{
    return MovedFrom(dragOrigin, pointer - dragStart);
}

void PaintBoxWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging)
        return;
    const View target = DraggedView(event->position().toPoint());
    if (target == dragTarget)
        return;
    dragTarget = target;
    const View &from = dragFollows ? heldView : ShownView();
    dragShift = QPoint(from.Left - target.Left, from.Top - target.Top);
    update();
    if (dragFollows && IsNew(target))
        emit ViewFollowed(target);
}

void PaintBoxWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (!dragging || event->button() != Qt::LeftButton)
        return;
    dragging = false;
    held = QImage();
    setCursor(Qt::OpenHandCursor);
    const View moved = DraggedView(event->position().toPoint());
    // The shifted picture stays until the new view is shown.
    dragShift = QPoint(ShownView().Left - moved.Left, ShownView().Top - moved.Top);
    update();
    Request(moved);
}

} // namespace Tessarin
