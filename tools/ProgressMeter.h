#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace Tessarin {

/// A one-line "calls done of total" display on a terminal, redrawn at most ten times a
/// second; runs that end within the first tenth of a second never show it.
class ProgressMeter {
public:
    /// `terminal` is not owned; `total` is the number of calls of a complete run.
    ProgressMeter(std::FILE *terminal, std::uint64_t total);
    ~ProgressMeter() { Finish(); }

    ProgressMeter(const ProgressMeter &) = delete;
    ProgressMeter &operator=(const ProgressMeter &) = delete;

    /// Redraws the line if a tenth of a second has passed since the last redraw.
    void Update(std::uint64_t done);
    /// Clears the line if it was shown.
    void Finish();

private:
    using Clock = std::chrono::steady_clock;

    std::FILE *terminal;
    std::uint64_t total;
    Clock::time_point lastDrawn;
    bool shown = false;
};

} // namespace Tessarin
