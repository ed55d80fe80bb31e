#pragma once

#include "figures/View.h"
#include "raster/ImageSurface.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>

class QAction;
class QLabel;

namespace Tessarin {

/// The paint box: shows the picture that the figures draw into its image surface. The
/// picture is kept, so a window that covered it or a minimised window does not erase it.
/// What is drawn appears at the next frame, at most FrameInterval later; the frame timer
/// fires whenever events are dispatched, in the middle of a run as well as after it.
///
/// The paint box is also the magnifier's control: the mouse wheel, a touchpad pinch and
/// its zoom actions ask for a view magnified twice as much or half as much, a drag with the
/// left button for a moved one. It shows the new view and tells its owner by ViewRequested,
/// which has the picture drawn for it: a view goes from here to the figures, never back.
/// While a drag goes on, the picture follows the pointer.
class PaintBoxWidget : public QWidget {
    Q_OBJECT

public:
    /// width x height logical pixels; the surface is made at the screen's pixel ratio.
    PaintBoxWidget(int width, int height, QWidget *parent = nullptr);

    /// Where the figures draw.
    ImageSurface &Surface() { return surface; }
    const ImageSurface &Surface() const { return surface; }

    /// The part of the magnified picture the paint box shows.
    const View &ShownView() const { return surface.ShownView(); }
    /// Shows `view` (of the paint box's size) from now on: the figures draw into it, and the
    /// scale mark follows. The image keeps its pixels until the next run clears it.
    void ShowView(const View &view);

    /// The view `steps` doublings (negative: halvings) of the scale away from the shown one,
    /// keeping the picture point at `about` (in the paint box) where it is, within 1x to
    /// View::MaxScale; the whole picture at 1x.
    View ZoomedView(int steps, QPointF about) const;
    /// The shown view with the picture moved by `by` pixels, as far as the picture reaches.
    View MovedView(QPoint by) const;

    /// "Vergrößern" (Ctrl++), "Verkleinern" (Ctrl+-) and "Ganzes Bild" (Ctrl+0), about the
    /// middle of the paint box; in its context menu.
    QAction *ZoomInAction;
    QAction *ZoomOutAction;
    QAction *WholePictureAction;

    /// Least time between two repaints while a figure draws.
    static constexpr std::chrono::milliseconds FrameInterval{16};

signals:
    /// The user asked for another view, which is shown now; its picture is still to be drawn.
    /// Not emitted for the view already shown.
    void ViewRequested(const View &view);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void ShowDrawing();
    void Request(const View &view);
    void UpdateZoomControls();
    /// The drag's shift as far as the picture reaches.
    QPoint DragShift(QPoint pointer) const;

    ImageSurface surface;
    QTimer frameTimer;
    QLabel *scaleMark;
    /// Where a drag with the left button began, and how far the picture follows it now.
    bool dragging = false;
    QPoint dragStart;
    QPoint dragShift;
    /// Wheel turns not yet made into a step, in eighths of a degree.
    int wheelRest = 0;
    /// How far the current pinch has zoomed since its last step.
    qreal pinchFactor = 1;
};

} // namespace Tessarin
