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
class RunSession;

/// The paint box: shows the picture that the figures draw into its image surface. The
/// picture is kept, so a window that covered it or a minimised window does not erase it.
/// What is drawn appears at the next frame, at most FrameInterval later; the frame timer
/// fires whenever events are dispatched, in the middle of a run as well as after it.
///
/// The paint box is also the magnifier's control: the mouse wheel, a touchpad pinch and
/// its zoom actions ask for a view magnified twice as much or half as much, a drag with the
/// left button for a moved one. It shows the new view and tells its owner by ViewRequested,
/// which has the picture drawn for it: a view goes from here to the figures, never back.
/// While a drag goes on, the picture follows the pointer. A drag that follows the hand
/// tells its owner of each view it reaches by ViewFollowed instead, without showing it:
/// the view is shown once its drawing begins, which may wait for a view being drawn.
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

    /// Ctrl with an arrow key moves a magnified view by a quarter of its size; true if the
    /// key was one of those. The window passes its keys here, whichever control has the
    /// focus, so no control's keys change.
    bool MoveByKey(const QKeyEvent &event);
    /// Whether a drag asks for the view under the pointer at every move (the picture is
    /// drawn again while the hand moves), or only once the button is let go.
    void SetFollowsHand(bool on) { followsHand = on; }
    /// The run that draws the shown view is over and no other view waits: the picture is as
    /// the view shows it. A drag goes on from this picture, and the map and the hint follow
    /// the session's latest run. `whole`: the run was not cut short by the user, so a view
    /// without a line truly holds none of the figure (as far as the run draws it).
    void ViewDrawn(const RunSession &session, bool whole = true);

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
    /// The user asked for another view, which is shown now; its picture is still to be drawn.
    /// Not emitted for the view already shown.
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
    void Request(const View &view);
    /// Whether `view` differs from the one shown, compared as it would show.
    bool IsNew(View view) const;
    View MovedFrom(View view, QPoint by) const;
    void UpdateZoomControls();
    void UpdateMap();
    /// The view a drag asks for with the pointer at `pointer`.
    View DraggedView(QPoint pointer) const;

    ImageSurface surface;
    QTimer frameTimer;
    QLabel *scaleMark;
    OverviewMap *map;
    QLabel *hint;
    bool followsHand = false;
    /// The drag under way follows the hand: it began so.
    bool dragFollows = false;
    /// Where a drag with the left button began, from which view, and how far the picture
    /// shown follows it now.
    bool dragging = false;
    QPoint dragStart;
    View dragOrigin;
    View dragTarget;
    QPoint dragShift;
    /// While a drag follows the hand: the latest finished picture and its view, which the
    /// drag shows until the next one is finished, so that no half-drawn view flickers by.
    QImage held;
    View heldView;
    /// Wheel turns not yet made into a step, in eighths of a degree.
    int wheelRest = 0;
    /// How far the current pinch has zoomed since its last step.
    qreal pinchFactor = 1;
};

} // namespace Tessarin
