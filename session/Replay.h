#pragma once

#include "figures/View.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Tessarin {

class DispatchCounter;
class RunRecord;
class Surface;

/// What a caller does while a run is drawn again: `schedule` puts actions on the replay's
/// dispatches before it starts (after its own cancel), and `stopped`, asked at every
/// dispatch, cancels the replay once it says so.
struct ReplayWatch {
    std::function<void(DispatchCounter &)> schedule;
    std::function<bool()> stopped;
};

/// Draws the recorded run again onto `surface`, headless, in `view`: from its settings,
/// line colour and random start, cancelled where it was, skipping as a window's run skips so
/// that a deep figure is drawn again as fast and with the same lines. With `calls`, only as
/// far as the run's first `calls` calls take it (a run still under way). Only for a
/// reproducible record.
void DrawRunAgain(const RunRecord &run, Surface &surface, const View &view,
                  std::optional<std::uint64_t> calls = std::nullopt, const ReplayWatch &watch = {});

} // namespace Tessarin
