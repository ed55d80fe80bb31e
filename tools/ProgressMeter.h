#pragma once

#include "session/TimeLeftEstimate.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Tessarin {

/// A one-line display of how far a run has got on a terminal, as the window's progress
/// strip shows it: "level 20: 37 %, about 12 s left". Redrawn at most ten times a second;
/// runs that end within the first tenth of a second never show it.
class ProgressMeter {
public:
    /// `terminal` is not owned; `stageCalls` are the calls of the stages a complete run at
    /// `level` goes through.
    ProgressMeter(std::FILE *terminal, unsigned level, std::vector<std::uint64_t> stageCalls);
    ~ProgressMeter() { Finish(); }

    ProgressMeter(const ProgressMeter &) = delete;
    ProgressMeter &operator=(const ProgressMeter &) = delete;

    /// `done` calls have been made or skipped; redraws the line if a tenth of a second has
    /// passed since the last redraw.
    void Update(std::uint64_t done);
    /// Clears the line if it was shown.
    void Finish();

    /// The line for a run at `level` as far as `estimate` has seen it.
    static std::string Describe(unsigned level, const TimeLeftEstimate &estimate);

private:
    using Clock = std::chrono::steady_clock;

    std::FILE *terminal;
    unsigned level;
    TimeLeftEstimate estimate;
    Clock::time_point start;
    Clock::time_point lastDrawn;
    bool shown = false;
};

} // namespace Tessarin
