#include "anim/GrowthFrames.h"

#include "figures/CallCounts.h"
#include "figures/FieldText.h"
#include "figures/VisibleLines.h"
#include "raster/ImageSurface.h"
#include "session/DispatchCounter.h"
#include "session/Replay.h"

#include <algorithm>
#include <cmath>

namespace Tessarin {

namespace {

/// Milliseconds from `from` to `to` frames into an animation of `fps` frames a second.
int FrameSpan(int fps, std::int64_t from, std::int64_t to)
{
    const auto at = [fps](std::int64_t frame) { return std::llround(double(frame) * 1000.0 / fps); };
    return int(at(to) - at(from));
}

/// By time: the n-th of `frames` frames shows the first n/frames of the lines that change
/// pixels, as VisibleLinesAhead places them along the calls (evenly within each of its
/// pieces); where it sees no such line, the calls themselves are spread evenly.
std::vector<PlannedFrame> TimeFrames(const RunRecord &run, int width, int height, const GrowthPace &pace,
                                     std::uint64_t calls)
{
    const int frames = std::max(1, int(std::lround(pace.seconds * pace.fps)));
    std::vector<std::uint64_t> pieceCalls;
    std::vector<double> pieceLines;
    if (run.RunSettings().SelectedFigure) {
        LinesAhead ahead = VisibleLinesAhead(run.RunSettings(), run.RunView(), width, height, run.RandomState());
        pieceCalls = std::move(ahead.pieceCalls);
        pieceLines = std::move(ahead.pieceLines);
    }
    // Only the calls the run made.
    double total = 0;
    std::uint64_t covered = 0;
    for (std::size_t i = 0; i < pieceCalls.size(); ++i) {
        const std::uint64_t taken = std::min(pieceCalls[i], calls - std::min(calls, covered));
        if (pieceCalls[i] > 0)
            pieceLines[i] *= double(taken) / double(pieceCalls[i]);
        pieceCalls[i] = taken;
        covered += taken;
        total += pieceLines[i];
    }
    if (!(total > 0)) {
        pieceCalls.assign(1, calls);
        pieceLines.assign(1, double(calls));
        total = double(calls);
    }

    std::vector<PlannedFrame> plan;
    std::size_t piece = 0;
    std::uint64_t callsBefore = 0;
    double linesBefore = 0;
    int n = 1;
    for (; n < frames; ++n) {
        const double target = total * n / frames;
        while (piece < pieceCalls.size() && linesBefore + pieceLines[piece] < target) {
            linesBefore += pieceLines[piece];
            callsBefore += pieceCalls[piece];
            ++piece;
        }
        std::uint64_t made = calls;
        if (piece < pieceCalls.size() && pieceLines[piece] > 0) {
            const double share = std::clamp((target - linesBefore) / pieceLines[piece], 0.0, 1.0);
            made = std::min(calls, callsBefore + std::uint64_t(std::ceil(share * double(pieceCalls[piece]))));
        }
        if (made >= calls)
            break;
        const int span = FrameSpan(pace.fps, n - 1, n);
        if (!plan.empty() && plan.back().dispatch == made + 1)
            plan.back().milliseconds += span;
        else
            plan.push_back({made + 1, span});
    }
    // From the n-th frame on, the finished picture, and then it stands a while.
    plan.push_back({0, FrameSpan(pace.fps, n - 1, frames) + GrowthPace::FinishedHoldMs});
    return plan;
}

std::vector<PlannedFrame> StageFrames(const RunRecord &run, const GrowthPace &pace, std::uint64_t calls)
{
    const int hold = int(std::lround(pace.hold * 1000));
    std::vector<PlannedFrame> plan;
    if (const std::optional<Figure> &figure = run.RunSettings().SelectedFigure) {
        for (const std::uint64_t end : StageEnds(*figure, LevelFromText(run.RunSettings().LevelText))) {
            if (end >= calls)
                break;
            plan.push_back({end + 1, hold});
        }
    }
    plan.push_back({0, hold});
    return plan;
}

} // namespace

std::uint64_t CallsMade(const RunRecord &run)
{
    const Settings &settings = run.RunSettings();
    const std::uint64_t all =
        settings.SelectedFigure ? CallCount(*settings.SelectedFigure, LevelFromText(settings.LevelText)) : 0;
    if (const auto cancelled = run.CancelPoint())
        return std::min(all, *cancelled - 1);
    return all;
}

std::vector<std::uint64_t> StageEnds(Figure figure, unsigned level)
{
    std::vector<std::uint64_t> ends;
    switch (figure) {
    case Figure::Hilbert: {
        std::uint64_t calls = 0;
        for (const std::uint64_t order : StageCalls(figure, level))
            ends.push_back(calls += order);
        break;
    }
    case Figure::Tree:
    case Figure::Sierpinski: {
        // The first call of level l is the run's l-th; its subtree reaches one level below the
        // deepest, whose calls return at once.
        const std::uint64_t base = figure == Figure::Tree ? 2 : 3;
        for (unsigned l = level; l >= 1; --l)
            ends.push_back(l - 1 + SubtreeCalls(base, level + 2 - l));
        break;
    }
    case Figure::Koch: {
        // The snowflake's deepest segments draw themselves, without calls below them.
        for (unsigned l = level; l >= 1; --l)
            ends.push_back(l - 1 + SubtreeCalls(4, level + 1 - l));
        for (std::uint64_t side = 2; side <= 3; ++side)
            ends.push_back(side * SubtreeCalls(4, level));
        break;
    }
    }
    return ends;
}

std::vector<PlannedFrame> PlanGrowth(const RunRecord &run, int width, int height, const GrowthPace &pace)
{
    const std::uint64_t calls = CallsMade(run);
    return pace.way == GrowthPace::Way::Time ? TimeFrames(run, width, height, pace, calls)
                                             : StageFrames(run, pace, calls);
}

bool DrawGrowth(const RunRecord &run, int width, int height, const std::vector<PlannedFrame> &plan,
                const std::function<void(const QImage &, const PlannedFrame &)> &take,
                const std::function<bool()> &stopped)
{
    ImageSurface surface(width, height, run.RunView());
    // Each frame is taken during its dispatch, before that call draws: the picture a cancel
    // there would leave, before the routines that unwind after a cancel draw anything. A
    // dispatch with something scheduled is always made for real, so no frame falls among
    // skipped calls.
    const PlannedFrame *finished = nullptr;
    const auto schedule = [&](DispatchCounter &counter) {
        for (const PlannedFrame &frame : plan) {
            if (frame.dispatch == 0)
                finished = &frame;
            else
                counter.At(frame.dispatch, [&surface, &take, &frame] { take(surface.Image(), frame); });
        }
    };
    DrawRunAgain(run, surface, run.RunView(), std::nullopt, ReplayWatch{schedule, stopped});
    if (stopped && stopped())
        return false;
    if (finished)
        take(surface.Image(), *finished);
    return true;
}

} // namespace Tessarin
