#pragma once

#include "session/ProgressText.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace Tessarin {

class RunSession;

/// A one-line display of how far a run has got on a terminal, as the window's progress
/// strip shows it: "Ordnung 5 von 8: 37 %, noch etwa 12 s". Redrawn at most ten times a second;
/// runs that end within the first tenth of a second never show it.
class ProgressMeter {
public:
    /// Shows the progress of `session`'s outermost run, as the session estimates it. Neither
    /// is owned.
    ProgressMeter(std::FILE *terminal, RunSession &session);
    ~ProgressMeter() { Finish(); }

    ProgressMeter(const ProgressMeter &) = delete;
    ProgressMeter &operator=(const ProgressMeter &) = delete;

    /// Asks the session for its run's progress after the time it has gone on so far; redraws
    /// the line if a tenth of a second has passed since the last redraw.
    void Update();
    /// Clears the line if it was shown.
    void Finish();

    /// The line for a run at `stage` with the progress `shown`.
    static std::string Describe(const RunStage &stage, const ShownProgress &shown);

private:
    using Clock = std::chrono::steady_clock;

    std::FILE *terminal;
    RunSession &session;
    Clock::time_point start;
    Clock::time_point lastDrawn;
    bool shown = false;
};

} // namespace Tessarin
