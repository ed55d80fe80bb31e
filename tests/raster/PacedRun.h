#pragma once

#include "figures/Settings.h"
#include "figures/View.h"
#include "raster/ImageSurface.h"
#include "session/CountingPump.h"
#include "session/RunSession.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace Tessarin::Testing {

/// Where a headless run stood at one of its calls: calls made (skipped ones included),
/// visible lines drawn and the time spent computing so far.
struct PacedSample {
    std::uint64_t calls = 0;
    std::uint64_t lines = 0;
    double computeSeconds = 0;
};

/// What a headless run drawn as the window draws it at a paced tempo leaves: its visible
/// lines by stage, and samples of its progress at the calls where visible lines were drawn
/// (thinned out to at most about MaxSamples, evenly by lines).
struct PacedRecord {
    std::vector<std::uint64_t> stageLines;
    std::uint64_t lines = 0;
    std::uint64_t calls = 0;
    double computeSeconds = 0;
    std::vector<PacedSample> samples;
    static constexpr std::size_t MaxSamples = 1 << 16;
};

/// The window's pump at a paced tempo, without the waiting: no calls are let go at once,
/// so dense Hilbert orders come line by line, and every visible line is noted.
class PacedPump final : public CountingPump {
public:
    PacedPump(const ImageSurface &surface, PacedRecord &record, std::function<std::size_t(std::uint64_t)> stageOf)
        : surface(surface), record(record), stageOf(std::move(stageOf))
    {
    }

    void ProcessMessages() override
    {
        Count();
        const std::uint64_t lines = surface.VisibleLines();
        if (lines == seen) {
            if (OnProgress && ++quiet % QuietCalls == 0)
                OnProgress(Dispatches() - begin, lines, Seconds());
            return;
        }
        // The lines came from the call before this one.
        const std::uint64_t made = Dispatches() - begin;
        const std::size_t stage = stageOf(made < 2 ? 0 : made - 2);
        if (stage >= record.stageLines.size())
            record.stageLines.resize(stage + 1);
        record.stageLines[stage] += lines - seen;
        seen = lines;
        if (OnProgress)
            OnProgress(Dispatches() - begin, lines, Seconds());
        if (lines - lastSampled >= step)
            Sample(lines);
    }
    std::uint64_t SkippableCalls(std::uint64_t) override { return 0; }

    /// Called with the calls, the visible lines and the computing time at each call after
    /// visible lines were drawn, and every QuietCalls calls between.
    std::function<void(std::uint64_t, std::uint64_t, double)> OnProgress;
    static constexpr std::uint64_t QuietCalls = 4096;

    void Begin()
    {
        begin = Dispatches();
        started = Clock::now();
    }
    void End()
    {
        record.lines = surface.VisibleLines();
        record.calls = Dispatches() - begin;
        record.computeSeconds = Seconds();
        record.samples.push_back({record.calls, record.lines, record.computeSeconds});
    }

private:
    using Clock = std::chrono::steady_clock;

    double Seconds() const { return std::chrono::duration<double>(Clock::now() - started).count(); }
    void Sample(std::uint64_t lines)
    {
        lastSampled = lines;
        record.samples.push_back({Dispatches() - begin, lines, Seconds()});
        if (record.samples.size() < PacedRecord::MaxSamples)
            return;
        // Every other sample goes, and the samples to come are twice as far apart.
        std::vector<PacedSample> kept;
        for (std::size_t index = 1; index < record.samples.size(); index += 2)
            kept.push_back(record.samples[index]);
        record.samples = std::move(kept);
        step *= 2;
    }

    const ImageSurface &surface;
    PacedRecord &record;
    std::function<std::size_t(std::uint64_t)> stageOf;
    std::uint64_t begin = 0;
    std::uint64_t seen = 0;
    std::uint64_t lastSampled = 0;
    std::uint64_t step = 1;
    std::uint64_t quiet = 0;
    Clock::time_point started;
};

/// A session that draws onto a 505 x 505 image as the window does at a paced tempo.
struct PacedRig {
    PacedRig(const Settings &settings, const View &view, std::function<std::size_t(std::uint64_t)> stageOf,
             std::uint32_t randomState = 1)
        : surface(505, 505, ImageSurface::SizedView(505, 505, view)), pump(surface, record, std::move(stageOf)),
          session(surface, pump)
    {
        session.Choose(settings);
        session.Engine().SetView(view);
        session.Engine().SetRandomState(randomState);
    }
    /// Draws the run and keeps what it drew.
    const PacedRecord &Draw()
    {
        pump.Begin();
        session.Start();
        pump.End();
        return record;
    }

    ImageSurface surface;
    PacedRecord record;
    PacedPump pump;
    RunSession session;
};

/// Draws `settings` in `view` as a paced tempo in the window does, and keeps what it drew;
/// `stageOf` tells the stage of a call by its number from 0.
inline PacedRecord DrawPaced(const Settings &settings, const View &view,
                             std::function<std::size_t(std::uint64_t)> stageOf, std::uint32_t randomState = 1)
{
    PacedRig rig(settings, view, std::move(stageOf), randomState);
    return rig.Draw();
}

} // namespace Tessarin::Testing
