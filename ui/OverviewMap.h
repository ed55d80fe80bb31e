#pragma once

#include "figures/View.h"

#include <QImage>
#include <QWidget>

namespace Tessarin {

/// "Übersicht": a small copy of the whole picture in a corner of the paint box, with a
/// frame where the magnified view lies. A click in it asks for the view of the same scale
/// centred there, and a drag follows the pointer with it. It lies over the picture and is never drawn into it.
class OverviewMap : public QWidget {
    Q_OBJECT

public:
    /// For a paint box whose figures read `pictureSize`; its owner places it.
    OverviewMap(QSize pictureSize, QWidget *paintBox);

    /// Shows `picture`, Side x Side pixels of the whole figure (OverviewPicture); null: none.
    void SetPicture(const QImage &picture);
    /// The view shown, for the frame.
    void ShowFrame(const View &view);
    /// The view of the shown one's scale and size centred at the map's point `at`, within
    /// the picture.
    View ViewAt(QPointF at) const;
    /// The frame around the view, in the map's pixels, at least a few pixels large.
    QRect FrameRect() const;
    /// The map's copy of the whole picture, without the frame; null if it has none.
    const QImage &Picture() const { return picture; }

    /// Width and height of the map's picture, without its border.
    static constexpr int Side = 126;

signals:
    /// A click asks for `view`.
    void ViewRequested(const View &view);
    /// A drag has reached `view`.
    void ViewFollowed(const View &view);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QSize pictureSize;
    QImage picture;
    View shown;
    bool dragging = false;
};

} // namespace Tessarin
