#pragma once

#include "figures/Drawing.h"
#include "figures/Settings.h"
#include "figures/View.h"
#include "session/CountingPump.h"
#include "session/DispatchCounter.h"
#include "session/RunNotice.h"
#include "session/RunProgress.h"
#include "session/RunRecord.h"
#include "session/ViewQueue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Tessarin {

class Surface;

/// The one owner of a front end's runs, each from its Start to its end: the settings the
/// figures read, the count of their dispatches, the engine, the record of the latest run, and
/// the rules for cancelling, for runs started inside runs and for closing while a run goes
/// on. Its parts: the queue of views the latest run is drawn again in (ViewQueue), the replay
/// of the record (DrawRunAgain) and the progress of the run under way (RunProgress).
///
/// Requests come in as plain values; what happens comes back as one notice at each turn of
/// an outermost run (RunNotice). Anything may be called from inside a run's dispatch (a
/// window's handler, say); a Start made there runs nested inside the current run.
class RunSession {
public:
    /// What the front end does once Start (or Redraw, Follow) has returned.
    enum class AfterRun { Stay, Close };

    /// A session whose figures draw onto `surface` through `pump`; the types say which
    /// instance of the figures runs, so that given final classes every surface and pump call
    /// of the figures is direct. Neither is owned; both must outlive the session. The pump
    /// counts on the session's counter from now on.
    template <typename SurfaceType, typename PumpType>
    RunSession(SurfaceType &surface, PumpType &pump) : progress(surface.Width(), surface.Height())
    {
        static_assert(std::is_base_of_v<CountingPump, PumpType>, "counts on the session's counter");
        pump.CountOn(counter);
        engine = std::make_unique<BasicDrawing<SurfaceType, PumpType>>(settings, surface, pump);
    }
    ~RunSession();

    RunSession(const RunSession &) = delete;
    RunSession &operator=(const RunSession &) = delete;

    /// The front end's settings, its controls' values and line colour; the defaults are those
    /// of a freshly opened window. A change reaches a run under way at once, at the figures'
    /// next read of it, and a change of a setting they read while they draw (colour mode,
    /// tree options, line colour) means that run can no longer be drawn again.
    void Choose(const Settings &choice);
    const Settings &Choice() const { return chosen; }

    /// Starts a run from the settings chosen and returns when it is over. An outermost run
    /// is recorded and its progress followed; it draws a figure other than the latest run's
    /// in the whole picture, the same figure in the view of the latest run. A run started
    /// inside it counts towards it and spoils its record. Once the outermost run has
    /// returned, views asked for meanwhile are drawn (see Redraw). Close: a close was asked
    /// for while the run went on, and is due now.
    AfterRun Start();
    /// Stops the run under way, and every run it is nested in, at their next call, and
    /// drops a view that waits. The record keeps the dispatch during which the first cancel
    /// of a run came.
    void Cancel();
    /// Stops the runs under way as Cancel does, but marks no cancel in the record: the run
    /// is to be drawn again to its end (for another view, say) once it has returned.
    void Interrupt();
    /// Draws the latest run again in `view`, as a new outermost run: from its settings, line
    /// colour and generator state and, if it can be drawn again exactly, only up to the call
    /// during which it was cancelled (otherwise from the settings chosen now). It draws out of
    /// sight (see RunNotice) up to where the user last saw the latest run grow, or to its
    /// end. A run under way is interrupted instead, and drawn again in the latest view once
    /// the outermost run has returned. Before the first run it draws nothing.
    AfterRun Redraw(const View &view);
    /// A drag that follows the hand has reached `view`: drawn as Redraw draws it, except
    /// that a drawing of the latest run again that is under way goes on to its end first,
    /// and then only the latest view followed meanwhile is drawn; Cancel drops it.
    AfterRun Follow(const View &view);
    /// The front end is asked to close. True if it may close now. While a run goes on it
    /// may not: the run is left alone, and the outermost Start returns Close once it ends.
    bool MayClose();

    /// `notify` is told of every outermost run as it begins, catches up and ends.
    void OnNotice(std::function<void(const RunNotice &)> notify) { notice = std::move(notify); }

    /// The figures: whether they run, how deeply nested, their generator and view for the
    /// next Start, and whether they make every call.
    Drawing &Engine() { return *engine; }
    const Drawing &Engine() const { return *engine; }
    /// The counter the pump counts on: dispatches so far over every run, skipped calls
    /// included, and what is scheduled for a dispatch to come.
    DispatchCounter &Counter() { return counter; }
    const DispatchCounter &Counter() const { return counter; }

    /// What is kept of the latest outermost run.
    const RunRecord &LastRun() const { return lastRun; }
    /// Draws the latest run again onto `surface`: all of it once it is over, or as far as it
    /// has come in the dispatch going on now; in its own view, or in `in` (the whole picture
    /// for a map, say). Only for a reproducible record.
    void DrawAgain(Surface &surface, const std::optional<View> &in = std::nullopt) const;

    /// The progress of the outermost run under way, asked after it has gone on for `seconds`
    /// (not counting time in which something else held the drawing), at a paced tempo with
    /// the lines it has drawn.
    ProgressReading Progress(double seconds, const PacedLines &pace = {});

private:
    AfterRun Run(bool redraw);
    /// Draws the latest run again, as often as new views are asked for meanwhile.
    AfterRun RedrawViews();
    void SettingChanged(RunRecord::LiveSetting which);
    /// Cancel, as the user's and as the one planned for a run drawn again.
    void CancelRuns();
    /// Calls of the outermost run so far.
    std::uint64_t CallsSoFar() const { return counter.Dispatches() - lastRun.StartDispatches(); }
    void Notify(const RunNotice &what) const;

    /// What the figures read: the settings chosen, or while the latest run is drawn again
    /// exactly, that run's own, with the changes chosen since it began.
    Settings settings;
    Settings chosen;
    DispatchCounter counter;
    std::unique_ptr<Drawing> engine;
    RunRecord lastRun;
    ViewQueue views;
    RunProgress progress;
    std::function<void(const RunNotice &)> notice;

    /// A close asked for during a run, due when the outermost run has returned.
    bool closePending = false;
    /// The latest run is being drawn again for a view; the run under way is still out of sight.
    bool redrawing = false;
    bool outOfSight = false;
    /// The outermost run under way was stopped for another view.
    bool interrupted = false;
    /// Outermost runs so far, so that what is planned for one never reaches a later one.
    std::uint64_t outermostRuns = 0;
    /// Where the next outermost run is to be cancelled, as the run it draws again was.
    std::optional<std::uint64_t> nextCancelPoint;
};

} // namespace Tessarin
