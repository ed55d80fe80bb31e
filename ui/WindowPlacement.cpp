#include "ui/WindowPlacement.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace Tessarin {

QPoint CentredFramePosition(QSize clientSize, QSize decoration, const QRect &area)
{
    const QPoint centred =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, clientSize + decoration, area).topLeft();
    // A frame larger than the area keeps its title bar and left edge on it and hangs over
    // the right and bottom edges instead, so it can still be moved and closed.
    return {std::max(centred.x(), area.left()), std::max(centred.y(), area.top())};
}

QSize Decoration(const QWidget &window)
{
    return window.frameGeometry().size() - window.size();
}

void CentreFrame(QWidget &window, QSize decoration)
{
    const QSize frame = Decoration(window);
    // A window's position is its frame's top left corner.
    window.move(CentredFramePosition(window.size(), frame.isEmpty() ? decoration : frame,
                                     window.screen()->availableGeometry()));
}

} // namespace Tessarin
