#pragma once

#include "session/RunRecord.h"
#include "session/TimeLeftEstimate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Tessarin {

class DispatchCounter;
class RunEngine;
class Surface;
struct Settings;
struct View;

/// A front end's runs, each from its Start to its end: the engine, the count of its
/// dispatches, the record of the latest run for drawing it again, the progress of the run
/// under way, and the rules for cancelling, for runs started inside runs and for closing
/// while a run goes on. Anything may be called from inside a run's dispatch (a window's
/// handler, say); a Start made there runs nested inside the current run.
class RunSession {
public:
    /// What the front end does once Start has returned.
    enum class AfterRun { Stay, Close };

    /// `settings` and `dispatches` (the counter of the pump the engine dispatches through)
    /// are not owned and must outlive the session. The settings are read when the engine
    /// reads them, so their owner keeps them current at any time.
    RunSession(const Settings &settings, std::unique_ptr<RunEngine> engine,
               DispatchCounter &dispatches);
    ~RunSession();

    RunSession(const RunSession &) = delete;
    RunSession &operator=(const RunSession &) = delete;

    /// Starts a run and returns when it is over. An outermost run is recorded and its
    /// progress followed; a run started inside it counts towards it and spoils its record.
    /// Close: a close was asked for while the run went on, and now that the outermost run
    /// has returned it is due.
    AfterRun Start();
    /// Stops the run under way, and every run it is nested in, at their next call. The
    /// record keeps the dispatch during which the first cancel of a run came.
    void Cancel();
    /// Stops the runs under way as Cancel does, but marks no cancel in the record: the run
    /// is to be drawn again to its end (for another view, say) once it has returned.
    void Interrupt();

    /// The settings a new drawing of the latest run is to read: its own, line colour
    /// included, if it can be drawn again exactly; none if not, and then it reads the
    /// settings as they are now.
    std::optional<Settings> SettingsToDrawAgain() const;
    /// Draws the latest run again as a new outermost run, in the view set now: from the
    /// generator state it started with and, if it can be drawn again exactly, only up to
    /// the call during which it was cancelled. The front end first puts the settings from
    /// SettingsToDrawAgain in place of its own. Before the first run it draws nothing.
    AfterRun StartAgain();
    /// A setting that the figures read while they draw (colour mode, tree options, line
    /// colour) has changed: a run under way can no longer be drawn again.
    void SettingChanged(RunRecord::LiveSetting which);
    /// The front end is asked to close. True if it may close now. While a run goes on it
    /// may not: the run is left alone, and the outermost Start returns Close once it ends.
    bool MayClose();
    /// A close was asked for during the run under way and waits for its end.
    bool ClosePending() const;

    bool IsRunning() const;
    /// How many runs are under way, nested ones included.
    int NestingDepth() const;
    /// Seeds the generator from the clock, as the window does once at its start.
    void Randomize();
    std::uint32_t RandomState() const;
    void SetRandomState(std::uint32_t state);
    /// The magnification and the part of the magnified picture the runs draw, from the
    /// next Start on.
    void SetView(const View &view);
    const View &CurrentView() const;
    /// Every call made, also where a whole subtree cannot change a pixel.
    void SetFullRecursion(bool on);
    bool FullRecursion() const;

    /// Dispatches so far over every run, skipped calls included.
    std::uint64_t Dispatches() const;

    /// What is kept of the latest outermost run.
    const RunRecord &LastRun() const { return lastRun; }
    /// Draws the latest run again onto `surface`: all of it once it is over, or as far as it
    /// has come in the dispatch going on now. Only for a reproducible record.
    void DrawAgain(Surface &surface) const;

    /// `begins` is called as an outermost run that draws a figure begins, `ends` as every
    /// outermost run has returned: a front end shows the progress in between.
    void OnOutermostRun(std::function<void()> begins, std::function<void()> ends);
    /// Notes that the outermost run has gone on for `seconds` so far, at the current count.
    void NoteTime(double seconds);
    /// The level of the outermost run whose progress is followed.
    int ProgressLevel() const { return progressLevel; }
    /// The time that run likely has left, from its stages so far.
    const TimeLeftEstimate &Estimate() const { return estimate; }

private:
    const Settings &settings;
    std::unique_ptr<RunEngine> engine;
    DispatchCounter &dispatches;
    RunRecord lastRun;
    /// A close asked for during a run, due when the outermost run has returned.
    bool closePending = false;
    /// Outermost runs so far, so that a cancel planned for one never reaches a later one.
    std::uint64_t outermostRuns = 0;
    /// Where the next outermost run is to be cancelled, as the run it draws again was.
    std::optional<std::uint64_t> nextCancelPoint;

    std::function<void()> runBegins;
    std::function<void()> runEnds;
    int progressLevel = 0;
    TimeLeftEstimate estimate;
    std::uint64_t dispatchesAtBegin = 0;
};

} // namespace Tessarin
