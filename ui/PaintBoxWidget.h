#pragma once

#include "raster/ImageSurface.h"

#include <QTimer>
#include <QWidget>

namespace Tessarin {

/// The paint box: shows the picture that the figures draw into its image surface. The
/// picture is kept, so a window that covered it or a minimised window does not erase it.
/// What is drawn appears at the next frame, at most FrameInterval later; the frame timer
/// fires whenever events are dispatched, in the middle of a run as well as after it.
class PaintBoxWidget : public QWidget {
    Q_OBJECT

public:
    /// width x height logical pixels; the surface is made at the screen's pixel ratio.
    PaintBoxWidget(int width, int height, QWidget *parent = nullptr);

    /// Where the figures draw.
    Tessarin::ImageSurface &Surface() { return surface; }
    const Tessarin::ImageSurface &Surface() const { return surface; }

    /// Least time between two repaints while a figure draws.
    static constexpr std::chrono::milliseconds FrameInterval{16};

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void ShowDrawing();

    Tessarin::ImageSurface surface;
    QTimer frameTimer;
};

} // namespace Tessarin
