#pragma once

#include "figures/Drawing.h"
#include "figures/Settings.h"
#include "figures/View.h"
#include "session/CountingPump.h"
#include "session/DispatchCounter.h"
#include "session/PacedTimeLeft.h"
#include "session/ProgressText.h"
#include "session/RunRecord.h"
#include "session/TimeLeftEstimate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Tessarin {

class Surface;
struct View;

/// How a paced run goes, as its front end sees it: the tempo's visible lines a second (0
/// where nothing waits), and the lines that changed pixels since the run began.
struct PacedLines {
    int perSecond = 0;
    std::uint64_t drawn = 0;
};

/// The one owner of a front end's runs, each from its Start to its end: the settings the
/// figures read, the count of their dispatches, the engine, the record of the latest run for
/// drawing it again, the progress of the run under way, and the rules for cancelling, for
/// runs started inside runs, for drawing the latest run again in another view and for
/// closing while a run goes on. Anything may be called from inside a run's dispatch (a
/// window's handler, say); a Start made there runs nested inside the current run.
class RunSession {
public:
    /// What the front end does once Start (or Redraw) has returned.
    enum class AfterRun { Stay, Close };

    /// A session whose figures draw onto `surface` through `pump`; the types say which
    /// instance of the figures runs, so that given final classes every surface and pump call
    /// of the figures is direct. Neither is owned; both must outlive the session. The pump
    /// counts on the session's counter from now on.
    template <typename SurfaceType, typename PumpType>
    RunSession(SurfaceType &surface, PumpType &pump)
    {
        static_assert(std::is_base_of_v<CountingPump, PumpType>, "counts on the session's counter");
        pump.CountOn(counter);
        surfaceWidth = surface.Width();
        surfaceHeight = surface.Height();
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
    /// is recorded and its progress followed; a run started inside it counts towards it and
    /// spoils its record. Once the outermost run has returned, views asked for meanwhile are
    /// drawn (see Redraw). Close: a close was asked for while the run went on, and is due now.
    AfterRun Start();
    /// Stops the run under way, and every run it is nested in, at their next call, and
    /// drops a view followed that waits. The record keeps the dispatch during which the
    /// first cancel of a run came.
    void Cancel();
    /// Stops the runs under way as Cancel does, but marks no cancel in the record: the run
    /// is to be drawn again to its end (for another view, say) once it has returned.
    void Interrupt();
    /// Draws the latest run again in `view`, as a new outermost run: from its settings, line
    /// colour and generator state and, if it can be drawn again exactly, only up to the call
    /// during which it was cancelled (otherwise from the settings chosen now). A run under
    /// way is interrupted instead, and drawn again to its end in the latest view once the
    /// outermost run has returned. Before the first run it draws nothing.
    AfterRun Redraw(const View &view);
    /// A drag that follows the hand has reached `view`: drawn as Redraw draws it, except
    /// that a drawing of the latest run again that is under way goes on to its end first,
    /// and then only the latest view followed meanwhile is drawn; Cancel drops it. The
    /// session calls the OnFollowedView handler with the view just before it draws it.
    AfterRun Follow(const View &view);
    /// `shows` is called with each followed view as the session puts it in place, so that
    /// the front end shows it from then on.
    void OnFollowedView(std::function<void(const View &)> shows) { followedShows = std::move(shows); }
    /// The outermost run that has just returned was stopped for another view, which is
    /// drawn next: its picture is not the one of its view.
    bool StoppedForView() const { return redrawPending; }
    /// The front end is asked to close. True if it may close now. While a run goes on it
    /// may not: the run is left alone, and the outermost Start returns Close once it ends.
    bool MayClose();
    /// A close was asked for during the run under way and waits for its end.
    bool ClosePending() const;

    bool IsRunning() const { return engine->IsRunning(); }
    /// How many runs are under way, nested ones included.
    int NestingDepth() const { return engine->NestingDepth(); }
    /// Seeds the generator from the clock, as the window does once at its start.
    void Randomize() { engine->Randomize(); }
    std::uint32_t RandomState() const { return engine->RandomState(); }
    void SetRandomState(std::uint32_t state) { engine->SetRandomState(state); }
    /// The magnification and the part of the magnified picture the runs draw, from the
    /// next Start on.
    void SetView(const View &view) { engine->SetView(view); }
    const View &CurrentView() const { return engine->CurrentView(); }
    /// Every call made, also where a whole subtree cannot change a pixel.
    void SetFullRecursion(bool on) { engine->SetFullRecursion(on); }

    /// The counter the pump counts on: dispatches so far over every run, skipped calls
    /// included, and what is scheduled for a dispatch to come.
    DispatchCounter &Counter() { return counter; }
    std::uint64_t Dispatches() const { return counter.Dispatches(); }

    /// What is kept of the latest outermost run.
    const RunRecord &LastRun() const { return lastRun; }
    /// Draws the latest run again onto `surface`: all of it once it is over, or as far as it
    /// has come in the dispatch going on now; in its own view, or in `in` (the whole picture
    /// for a map, say). Only for a reproducible record.
    void DrawAgain(Surface &surface, const std::optional<View> &in = std::nullopt) const;

    /// `begins` is called as an outermost run that draws a figure begins, `ends` as every
    /// outermost run has returned: a front end shows the progress in between.
    void OnOutermostRun(std::function<void()> begins, std::function<void()> ends);
    /// Notes that the outermost run has gone on for `seconds` so far (not counting time in
    /// which something else held the drawing), at the current count; at a paced tempo with
    /// the lines it has drawn.
    void NoteTime(double seconds, const PacedLines &pace = {});
    /// The level of the outermost run whose progress is followed.
    int ProgressLevel() const { return progressLevel; }
    /// The time that run likely has left, from its stages so far.
    const TimeLeftEstimate &Estimate() const { return estimate; }
    /// The stage that run is drawing at the latest note.
    RunStage Stage() const;
    /// Its share done and time likely left at the latest note: at a paced tempo, from the
    /// lines its figure will draw that change pixels, known before it began; otherwise from
    /// how long its stages took so far.
    ShownProgress Progress() const;
    /// The time left that Progress shows, unrounded.
    std::optional<double> SecondsLeft() const;

private:
    AfterRun Run();
    /// Draws the latest run again, as often as new views are asked for meanwhile.
    AfterRun RedrawViews();
    void SettingChanged(RunRecord::LiveSetting which);
    /// Cancel, as the user's and as the one planned for a run drawn again.
    void CancelRuns();
    /// The view followed, now put in place.
    View TakeFollowed();

    /// What the figures read: the settings chosen, or while the latest run is drawn again
    /// exactly, that run's own, with the changes chosen since it began.
    Settings settings;
    Settings chosen;
    DispatchCounter counter;
    std::unique_ptr<Drawing> engine;
    RunRecord lastRun;
    /// A close asked for during a run, due when the outermost run has returned.
    bool closePending = false;
    /// A view was asked for during a run: the latest run is drawn again once the outermost
    /// run has returned.
    bool redrawPending = false;
    /// The latest run is being drawn again for a view.
    bool redrawing = false;
    /// The latest view a drag reached while the latest run was drawn again.
    std::optional<View> followed;
    std::function<void(const View &)> followedShows;
    /// Outermost runs so far, so that a cancel planned for one never reaches a later one.
    std::uint64_t outermostRuns = 0;
    /// Where the next outermost run is to be cancelled, as the run it draws again was.
    std::optional<std::uint64_t> nextCancelPoint;

    std::function<void()> runBegins;
    std::function<void()> runEnds;
    int progressLevel = 0;
    TimeLeftEstimate estimate;
    std::uint64_t dispatchesAtBegin = 0;
    /// Worked out at the first note at a paced tempo.
    std::optional<PacedTimeLeft> paced;
    PacedLines lastPace;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
};

} // namespace Tessarin
