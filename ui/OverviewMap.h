#pragma once

#include "figures/Settings.h"
#include "figures/View.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace Tessarin {

class ImageSurface;
class RunRecord;
class RunSession;

/// "Übersicht": a small copy of the whole picture in a corner of the paint box, with a
/// frame where the magnified view lies. A click in it asks for the view of the same scale
/// centred there, and a drag follows the pointer with it. It lies over the picture and is never drawn into it.
class OverviewMap : public QWidget {
    Q_OBJECT

public:
    /// For a paint box whose figures read `pictureSize`; its owner places it.
    OverviewMap(QSize pictureSize, QWidget *paintBox);

    /// After a run: keeps the whole picture of the session's latest run. In a magnified
    /// view the run is drawn again at 1x, unless it is the run the map already holds (a
    /// move or zoom draws the same run again) or it cannot be drawn again, and then the map
    /// shows no picture. With the whole picture shown the map is hidden and waits for the
    /// first magnified view.
    void Follow(const RunSession &session, const ImageSurface &shown);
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
    /// What a run was drawn from: the same source draws the same whole picture.
    struct Source {
        Settings RunSettings;
        std::uint32_t RandomState = 0;
        std::optional<std::uint64_t> CancelPoint;
        friend bool operator==(const Source &, const Source &) = default;
    };
    static std::optional<Source> SourceOf(const RunRecord &run);
    void TakePicture(const QImage &whole);

    QSize pictureSize;
    QImage picture;
    std::optional<Source> pictureSource;
    View shown;
    bool dragging = false;
};

} // namespace Tessarin
