#pragma once

#include "session/TimeLeftEstimate.h"

#include <string>

namespace Tessarin {

/// The stage a run is drawing, as a viewer can follow it: the level of the call under way
/// (the depth-first tree and triangles), the order being drawn (the Hilbert curves), or the
/// side of the snowflake; `number` of `of`, in a run of `level` levels.
struct RunStage {
    enum class Kind { Level, Order, Side };
    Kind kind = Kind::Level;
    unsigned number = 1;
    unsigned of = 1;
    unsigned level = 1;
};

/// The progress line that the window's strip and the tool's meter both show, in German:
/// "Ordnung 5 von 8: 37 %, noch etwa 1 h 12 min".
std::string ProgressText(const RunStage &stage, const ShownProgress &shown);

} // namespace Tessarin
