#pragma once

#include "figures/Settings.h"
#include "figures/View.h"

#include <cstdint>
#include <vector>

namespace Tessarin {

/// The lines of a complete run that change pixels: by level (order for the Hilbert curves),
/// entry i for level i + 1; and along the run, in pieces of its calls one after another (the
/// parts of each Hilbert order, stretches of about the same calls in the depth-first
/// figures), with the lines drawn in each piece.
struct LinesAhead {
    std::vector<double> byLevel;
    std::vector<std::uint64_t> pieceCalls;
    std::vector<double> pieceLines;
};

/// About how many lines of a complete run change pixels, and where in its calls, on a
/// `width` x `height` surface that shows `view`, with the generator at `randomState` as the
/// run starts: what a paced tempo waits for. Worked out before the run from the figure's geometry, without drawing:
///
/// - a line changes pixels while it is at least a pixel long, and the lines of a subtree
///   below a pixel go by almost without any (a Hilbert order below a pixel changes about
///   each pixel it covers once in one colour per order, and at every crossing of a pixel
///   border where each call draws its own colour; in one colour, only pixels not yet set);
/// - in one colour, two of the three edges of a triangle lie on its parent's, and change
///   nothing; in the colour modes they do;
/// - the tree's branches shrink by the factor each level and turn by the angle, with the
///   run's own draws where the shortening or the angle (0) is random, and it is drawn into a
///   bitmap where one colour lets branches fold onto each other's pixels; with the tree
///   look, every branch is drawn with a wide pen and counts, however short;
/// - a magnified view sees the parts of the figure that lie in it: the tree's, triangles' and
///   snowflake's from paths followed down their calls at random, the curves' from the boxes
///   of the parts of each order.
LinesAhead VisibleLinesAhead(const Settings &settings, const View &view, int width, int height,
                             std::uint32_t randomState);

} // namespace Tessarin
