#pragma once

#include "figures/Settings.h"
#include "figures/View.h"
#include "session/PacedTimeLeft.h"
#include "session/ProgressText.h"
#include "session/TimeLeftEstimate.h"

#include <cstdint>
#include <optional>

namespace Tessarin {

class RunRecord;

/// How a paced run goes, as its front end sees it: the tempo's visible lines a second (0
/// where nothing waits), and the lines that changed pixels since the run began.
struct PacedLines {
    int perSecond = 0;
    std::uint64_t drawn = 0;
};

/// The progress of a run at a moment, as a front end shows it.
struct ProgressReading {
    /// The run's level, the stage it is drawing, and what to show of its share and time left.
    unsigned level = 0;
    RunStage stage;
    ShownProgress shown;
    /// The share done and the time left that `shown` tells, unrounded.
    double share = 0;
    std::optional<double> secondsLeft;
    /// A close waits for the run's end.
    bool closing = false;
};

/// The progress of the outermost run under way: which stage it draws, the share done and the
/// time it likely has left. At a paced tempo that comes from the lines its figure will draw
/// that change pixels, known before it began; otherwise from how long its stages took so far.
class RunProgress {
public:
    /// For figures that read a surface of this size.
    RunProgress(int surfaceWidth, int surfaceHeight) : surfaceWidth(surfaceWidth), surfaceHeight(surfaceHeight) {}

    /// The recorded run begins; one that draws no figure has no progress.
    void Begin(const RunRecord &run);
    /// The progress once the run has made `calls` calls in `seconds` (not counting time in
    /// which something else held the drawing), at a paced tempo with the lines it has drawn;
    /// asked with values that never go down.
    ProgressReading At(std::uint64_t calls, double seconds, const PacedLines &pace);

private:
    RunStage StageOf(std::uint64_t calls) const;

    int surfaceWidth;
    int surfaceHeight;
    const RunRecord *run = nullptr;
    unsigned level = 0;
    TimeLeftEstimate estimate;
    /// Worked out at the first look at a paced tempo.
    std::optional<PacedTimeLeft> paced;
};

} // namespace Tessarin
