#pragma once

#include "ImageSurface.h"

#include <QWidget>

/// The paint box: shows the picture that the figures draw into its image surface. The
/// picture is kept, so a window that covered it or a minimised window does not erase it.
class PaintBoxWidget : public QWidget {
    Q_OBJECT

public:
    /// width x height logical pixels; the surface is made at the screen's pixel ratio.
    PaintBoxWidget(int width, int height, QWidget *parent = nullptr);

    /// Where the figures draw.
    Tessarin::ImageSurface &Surface() { return surface; }
    const Tessarin::ImageSurface &Surface() const { return surface; }

    /// Schedules a repaint of what has been drawn since the last call.
    void ShowDrawing();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Tessarin::ImageSurface surface;
};
