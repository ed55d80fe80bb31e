#pragma once

namespace Tessarin {

/// A segment in real pixel coordinates.
struct Segment {
    double x1, y1, x2, y2;
};

/// Cuts `segment` down to its part inside the box [left, right] x [top, bottom] (Liang-Barsky);
/// false, leaving it unchanged, when none of it lies inside.
bool ClipSegment(Segment &segment, double left, double top, double right, double bottom);

} // namespace Tessarin
