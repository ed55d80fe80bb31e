/*
 * Narrows the range of t over the four edges in turn, and writes the segment only once that range
 * has survived them all.
 */
#include "figures/Clipping.h"

#include <algorithm>

namespace Tessarin {

bool ClipSegment(Segment &segment, double left, double top, double right, double bottom)
{
    const double dx = segment.x2 - segment.x1;
    const double dy = segment.y2 - segment.y1;
    double enter = 0.0, leave = 1.0;
    // Each edge as (p, q): the segment is inside that edge where p * t <= q.
    const double edges[4][2] = {
        {-dx, segment.x1 - left},
        {dx, right - segment.x1},
        {-dy, segment.y1 - top},
        {dy, bottom - segment.y1},
    };
    for (const auto &[p, q] : edges) {
        // Parallel to this edge, so the sign of q alone decides, without dividing by zero.
        if (p == 0.0) {
            if (q < 0.0)
                return false;
            continue;
        }
        const double t = q / p;
        // Heading inward: x from -10 to 10 with left 0 enters at -10 / -20 = 0.5.
        if (p < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return false;
    }
    const double x = segment.x1, y = segment.y1;
    segment = {x + enter * dx, y + enter * dy, x + leave * dx, y + leave * dy};
    return true;
}

} // namespace Tessarin
