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
    const QRgb face = ToQRgb(clBtnFace);
    for (int row = 0; row < image.height(); ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(row));
        if (std::any_of(pixels, pixels + image.width(),
                        [face](QRgb pixel) { return ((pixel ^ face) & 0xffffff) != 0; }))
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
    ZoomOutAction =
        MakeAction(this, QStringLiteral("Verkleinern"), "ZoomOutAction", {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    WholePictureAction =
        MakeAction(this, QStringLiteral("Ganzes Bild"), "WholePictureAction", {QKeySequence(Qt::CTRL | Qt::Key_0)});
    const QPointF middle(width / 2.0, height / 2.0);
    connect(ZoomInAction, &QAction::triggered, this, [this, middle] { Request(ZoomedView(1, middle)); });
    connect(ZoomOutAction, &QAction::triggered, this, [this, middle] { Request(ZoomedView(-1, middle)); });
    connect(WholePictureAction, &QAction::triggered, this, [this] { Request(View{}); });
    OverviewAction =
        MakeAction(this, QStringLiteral("Übersicht"), "OverviewAction", {QKeySequence(Qt::CTRL | Qt::Key_M)});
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
    connect(map, &OverviewMap::ViewFollowed, this, &PaintBoxWidget::Follow);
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

View PaintBoxWidget::ShownView() const
{
    return holding ? target : surface.ShownView();
}

void PaintBoxWidget::Hold()
{
    if (holding)
        return;
    held = surface.Image().copy();
    heldView = surface.ShownView();
    target = heldView;
    holding = true;
}

void PaintBoxWidget::DrawsView(const View &view, bool outOfSight)
{
    if (outOfSight) {
        // Taken before the surface changes its view.
        Hold();
    } else {
        holding = false;
        awaiting = false;
        held = QImage();
    }
    surface.SetView(view);
    hint->hide();
    UpdateZoomControls();
    update();
}

void PaintBoxWidget::ViewDrawn(bool complete)
{
    if (holding) {
        if (!(surface.ShownView() == target)) {
            // Nearer to the view asked for than what was held: shown on the way there.
            held = surface.Image().copy();
            heldView = surface.ShownView();
            update();
            return;
        }
        holding = false;
        awaiting = false;
        held = QImage();
        // A drag that goes on moves on from this picture.
        if (dragging)
            Hold();
        update();
    }
    hint->setVisible(complete && surface.ShownView().Scale > 1 && !HoldsLine(surface.Image()));
}

View PaintBoxWidget::ZoomedView(int steps, QPointF about) const
{
    const View shown = ShownView();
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
    const View view = ShownView();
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

bool PaintBoxWidget::Show(const View &view)
{
    if (!IsNew(view))
        return false;
    Hold();
    target = ImageSurface::SizedView(surface.Width(), surface.Height(), view);
    hint->hide();
    UpdateZoomControls();
    update();
    return true;
}

void PaintBoxWidget::Request(const View &view)
{
    if (!Show(view))
        return;
    awaiting = true;
    emit ViewRequested(view);
}

void PaintBoxWidget::Follow(const View &view)
{
    if (!Show(view))
        return;
    awaiting = true;
    emit ViewFollowed(view);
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
    // What a run draws out of sight stays there.
    const QRect drawn = surface.TakeDirtyRect();
    if (!drawn.isEmpty() && !holding)
        update(drawn);
}

void PaintBoxWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (holding) {
        PaintHeld(painter);
        return;
    }
    const QImage &image = surface.Image();
    const qreal ratio = image.devicePixelRatio();
    const QRect area = event->rect();
    const QRectF source(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio);
    painter.drawImage(QRectF(area), image, source);
}

void PaintBoxWidget::PaintHeld(QPainter &painter) const
{
    // The held picture's pixel p lies at p * k in the picture magnified as the view asked
    // for, which shows it shifted by its corner.
    painter.fillRect(rect(), ToQColor(clBtnFace));
    const double k = double(target.Scale) / double(heldView.Scale);
    const QRectF where(double(heldView.Left) * k - double(target.Left), double(heldView.Top) * k - double(target.Top),
                       double(heldView.Width) * k, double(heldView.Height) * k);
    const QRectF shown = where.intersected(QRectF(rect()));
    if (shown.isEmpty())
        return;
    // Only the part in sight, so that a deep zoom scales no more than the paint box's pixels.
    const qreal ratio = held.devicePixelRatio();
    const QRectF source((shown.left() - where.left()) / k * ratio, (shown.top() - where.top()) / k * ratio,
                        shown.width() / k * ratio, shown.height() / k * ratio);
    painter.drawImage(shown, held, source);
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
    dragFollows = followsHand;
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
    const View view = DraggedView(event->position().toPoint());
    // The picture follows the pointer; what it uncovers waits for the new view.
    if (dragFollows)
        Follow(view);
    else
        Show(view);
}

void PaintBoxWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (!dragging || event->button() != Qt::LeftButton)
        return;
    dragging = false;
    setCursor(Qt::OpenHandCursor);
    const View moved = DraggedView(event->position().toPoint());
    if (dragFollows) {
        // Every view on the way was asked for as the hand reached it.
        Follow(moved);
        return;
    }
    // Asked for once: the drag only showed where it would go. Back where it began, with
    // nothing else asked for meanwhile, the picture is as it was.
    if (awaiting || !(surface.ShownView() == moved)) {
        awaiting = true;
        emit ViewRequested(moved);
        return;
    }
    holding = false;
    held = QImage();
    UpdateZoomControls();
    update();
}

} // namespace Tessarin
