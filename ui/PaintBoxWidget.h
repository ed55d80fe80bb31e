#pragma once

#include "figures/View.h"
#include "raster/ImageSurface.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>

class QAction;
class QKeyEvent;
class QLabel;

namespace Tessarin {

class OverviewMap;

/// The paint box: shows the picture that the figures draw into its image surface. The
/// picture is kept, so a window that covered it or a minimised window does not erase it.
/// What is drawn appears at the next frame, at most FrameInterval later; the frame timer
/// fires whenever events are dispatched, in the middle of a run as well as after it.
///
/// The paint box is also the magnifier's control: the mouse wheel, a touchpad pinch and
/// its zoom actions ask for a view magnified twice as much or half as much, a drag with the
/// left button for a moved one. It tells its owner by ViewRequested (or, for each view a
/// drag that follows the hand reaches, by ViewFollowed) and goes on showing the picture it
/// showed, moved and scaled to the view asked for, with blank paper where it does not reach,
/// until its owner says that a run draws that view (DrawsView) and that it is finished
/// (ViewDrawn). So the picture follows the hand at once and a view never grows in sight
/// unless the run it belongs to does.
///
/// While the picture is magnified, the map ("Übersicht") shows where the view lies, and a
/// hint says so when the view holds no line of the figure.
class PaintBoxWidget : public QWidget {
    Q_OBJECT

public:
    /// width x height logical pixels; the surface is made at the screen's pixel ratio.
    PaintBoxWidget(int width, int height, QWidget *parent = nullptr);

    /// Where the figures draw.
    ImageSurface &Surface() { return surface; }
    const ImageSurface &Surface() const { return surface; }

    /// The part of the magnified picture the paint box shows: the view asked for last.
    View ShownView() const;
    /// A run begins to draw `view` into the surface: shown as it grows, or `outOfSight`, in
    /// which case the picture shown so far stays until ViewDrawn.
    void DrawsView(const View &view, bool outOfSight);
    /// The surface holds the finished picture of its view, as far as its run has come: shown
    /// now if that is the view asked for last, otherwise shown moved and scaled on the way
    /// there. `complete`: the run is over and was not cut short, so a view without a line
    /// truly holds none of the figure.
    void ViewDrawn(bool complete);

    /// The view `steps` doublings (negative: halvings) of the scale away from the shown one,
    /// keeping the picture point at `about` (in the paint box) where it is, within 1x to
    /// View::MaxScale; the whole picture at 1x.
    View ZoomedView(int steps, QPointF about) const;
    /// The shown view with the picture moved by `by` pixels, as far as the picture reaches.
    View MovedView(QPoint by) const;

    /// Ctrl with an arrow key moves a magnified view by a quarter of its size; true if the
    /// key was one of those. The window passes its keys here, whichever control has the
    /// focus, so no control's keys change.
    bool MoveByKey(const QKeyEvent &event);
    /// Whether a drag asks for the view under the pointer at every move (the picture is
    /// drawn again while the hand moves), or only once the button is let go.
    void SetFollowsHand(bool on) { followsHand = on; }

    /// The map of the magnified picture, and the hint over a view without a line.
    OverviewMap *Map() const { return map; }
    QLabel *EmptyViewHint() const { return hint; }

    /// "Vergrößern" (Ctrl++), "Verkleinern" (Ctrl+-) and "Ganzes Bild" (Ctrl+0), about the
    /// middle of the paint box; in its context menu.
    QAction *ZoomInAction;
    QAction *ZoomOutAction;
    QAction *WholePictureAction;
    /// "Übersicht" (Ctrl+M): shows or hides the map while the picture is magnified.
    QAction *OverviewAction;

    /// Least time between two repaints while a figure draws.
    static constexpr std::chrono::milliseconds FrameInterval{16};

signals:
    /// The user asked for another view, which the paint box shows from now on, moved and
    /// scaled from the picture it had until its own is drawn. Not emitted for the view
    /// already shown.
    void ViewRequested(const View &view);
    /// A drag that follows the hand has reached `view`: it is to be drawn once the drawing
    /// of a view under way is over, in place of any view followed before.
    void ViewFollowed(const View &view);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void ShowDrawing();
    /// Shows `view` from the held picture, if it is new; true if it was.
    bool Show(const View &view);
    /// Asks for `view`, or follows it in a drag, if it is new.
    void Request(const View &view);
    void Follow(const View &view);
    /// Goes on showing the picture shown now, whatever the surface draws, until the view
    /// asked for is drawn.
    void Hold();
    /// Whether `view` differs from the one shown, compared as it would show.
    bool IsNew(View view) const;
    View MovedFrom(View view, QPoint by) const;
    void UpdateZoomControls();
    void UpdateMap();
    /// The view a drag asks for with the pointer at `pointer`.
    View DraggedView(QPoint pointer) const;
    /// Paints the held picture where it lies in the view asked for.
    void PaintHeld(QPainter &painter) const;

    ImageSurface surface;
    QTimer frameTimer;
    QLabel *scaleMark;
    OverviewMap *map;
    QLabel *hint;
    bool followsHand = false;
    /// The drag under way follows the hand: it began so.
    bool dragFollows = false;
    /// Where a drag with the left button began, and from which view.
    bool dragging = false;
    QPoint dragStart;
    View dragOrigin;
    /// While a view asked for is not drawn yet: the latest finished picture, its view, and
    /// the view asked for, where the held picture is shown.
    bool holding = false;
    QImage held;
    View heldView;
    View target;
    /// A view was asked for and its drawing has not been finished yet.
    bool awaiting = false;
    /// Wheel turns not yet made into a step, in eighths of a degree.
    int wheelRest = 0;
    /// How far the current pinch has zoomed since its last step.
    qreal pinchFactor = 1;
};

} // namespace Tessarin
