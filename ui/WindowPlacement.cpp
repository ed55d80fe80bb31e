#include "ui/WindowPlacement.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace Tessarin {

QPoint CentredFramePosition(QSize clientSize, QSize decoration, const QRect &area)
{
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, clientSize + decoration, area)
        .topLeft();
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
