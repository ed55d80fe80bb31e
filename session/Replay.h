#pragma once

#include "figures/View.h"

#include <cstdint>
#include <optional>

namespace Tessarin {

class RunRecord;
class Surface;

/// Draws the recorded run again onto `surface`, headless, in `view`: from its settings,
/// line colour and random start, cancelled where it was, skipping as a window's run skips so
/// that a deep figure is drawn again as fast and with the same lines. With `calls`, only as
/// far as the run's first `calls` calls take it (a run still under way). Only for a
/// reproducible record.
void DrawRunAgain(const RunRecord &run, Surface &surface, const View &view,
                  std::optional<std::uint64_t> calls = std::nullopt);

} // namespace Tessarin
