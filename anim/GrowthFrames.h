#pragma once

#include "figures/Settings.h"
#include "session/RunRecord.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

namespace Tessarin {

/// How a growth animation picks its frames from a run.
struct GrowthPace {
    enum class Way { Time, Stages };

    static constexpr int MinFps = 1;
    /// GIF delays count hundredths of a second, and viewers slow down frames shorter than two.
    static constexpr int MaxFps = 50;
    static constexpr double MinSeconds = 0.1;
    static constexpr double MaxSeconds = 600;
    /// How long the finished picture stands at the end of an animation by time, before it
    /// starts again.
    static constexpr int FinishedHoldMs = 2000;

    /// Time: the lines that change pixels spread evenly over `seconds`, `fps` frames a
    /// second, as the run would draw them at a steady pace. Stages: one frame at the end of
    /// each stage, each standing `hold` seconds.
    Way way = Way::Time;
    double seconds = 10;
    int fps = 25;
    double hold = 1;
};

/// One frame to take from a run drawn again: the picture during its `dispatch`-th dispatch
/// (counted from its start), which is what its first dispatch - 1 calls have drawn; 0 for the
/// picture the run leaves at its end. It stands `milliseconds`.
struct PlannedFrame {
    std::uint64_t dispatch = 0;
    int milliseconds = 0;

    friend bool operator==(const PlannedFrame &, const PlannedFrame &) = default;
};

/// The calls a run makes in full: all of them, or those before the one it was cancelled in.
std::uint64_t CallsMade(const RunRecord &run);

/// The ends of a run's stages, as numbers of calls made: for the Hilbert curves the end of
/// each order; for the depth-first figures, which draw no level before the next, the end of
/// the first subtree of each level from the deepest up (each a copy of the figure's corner
/// one level larger), and for the snowflake then the end of each side. The last one is the
/// whole run.
std::vector<std::uint64_t> StageEnds(Figure figure, unsigned level);

/// The frames of the run's growth, the finished picture last, on a `width` x `height` surface
/// in the run's view. By time, frames that would show the same lines are kept as one that
/// stands longer; by stages, only the stages the run reached before it ended.
std::vector<PlannedFrame> PlanGrowth(const RunRecord &run, int width, int height, const GrowthPace &pace);

/// Draws the run again once, in its own view, at one image pixel per picture pixel, and hands
/// `take` each planned frame's picture in turn: the live image, to be copied if kept. Once
/// `stopped` (asked at every dispatch) says so, the drawing is cancelled; false then, and not
/// every frame was taken.
bool DrawGrowth(const RunRecord &run, int width, int height, const std::vector<PlannedFrame> &plan,
                const std::function<void(const QImage &, const PlannedFrame &)> &take,
                const std::function<bool()> &stopped = {});

} // namespace Tessarin
