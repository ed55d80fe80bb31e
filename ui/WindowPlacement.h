#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace Tessarin {

/// Where a window's frame goes so that the frame, the window manager's decoration around
/// a clientSize client area included, stands in the middle of area. A frame wider or
/// higher than area starts at its left or top edge instead.
QPoint CentredFramePosition(QSize clientSize, QSize decoration, const QRect &area);

/// What the window manager adds around the client area of window; nothing until the
/// window has been shown and framed.
QSize Decoration(const QWidget &window);

/// Moves window so that its frame stands in the middle of the available area of its
/// screen (the screen without panels and docks). decoration stands in for the frame of a
/// window that has none (yet).
void CentreFrame(QWidget &window, QSize decoration);

} // namespace Tessarin
