#include "session/RunSession.h"

#include "session/Replay.h"

#include <utility>

namespace Tessarin {

RunSession::~RunSession() = default;

void RunSession::Choose(const Settings &choice)
{
    // Only what changed reaches the run under way: one drawn again from settings of its own
    // keeps the rest of them.
    const auto take = [&](auto Settings::*field, std::optional<RunRecord::LiveSetting> live) {
        if (choice.*field == chosen.*field)
            return;
        if (live && !(settings.*field == choice.*field))
            SettingChanged(*live);
        settings.*field = choice.*field;
    };
    using LiveSetting = RunRecord::LiveSetting;
    take(&Settings::LevelText, std::nullopt);
    take(&Settings::SelectedFigure, std::nullopt);
    take(&Settings::Colors, LiveSetting::ColorMode);
    take(&Settings::LengthText, std::nullopt);
    take(&Settings::AngleText, std::nullopt);
    take(&Settings::ScalePosition, std::nullopt);
    take(&Settings::RandomScaling, LiveSetting::RandomScaling);
    take(&Settings::TreeLook, LiveSetting::TreeLook);
    take(&Settings::LineColor, LiveSetting::LineColor);
    chosen = choice;
}

RunSession::AfterRun RunSession::Start()
{
    // Inside a run drawn again from settings of its own, the new run reads the ones chosen.
    settings = chosen;
    // Another figure opens whole; the same one stays where the user looks, so that its
    // levels can be compared there.
    if (engine->NestingDepth() == 0 && lastRun.RedrawObstacle() != RunRecord::Obstacle::NoRun &&
        settings.SelectedFigure != lastRun.RunSettings().SelectedFigure)
        engine->SetView(View{});
    const AfterRun after = Run(false);
    if (after == AfterRun::Close || engine->NestingDepth() > 0)
        return after;
    return RedrawViews();
}

RunSession::AfterRun RunSession::Run(bool redraw)
{
    if (engine->NestingDepth() > 0) {
        // A nested run counts towards the outermost one, and is drawn in sight.
        lastRun.NestedStart();
        if (outOfSight) {
            outOfSight = false;
            Notify({.kind = RunNotice::Kind::CaughtUp, .view = engine->CurrentView()});
        }
        engine->Start();
        return AfterRun::Stay;
    }
    const std::uint64_t run = ++outermostRuns;
    lastRun.Begin(settings, engine->RandomState(), counter.Dispatches(), engine->CurrentView());
    if (nextCancelPoint) {
        lastRun.PlanCancel(*nextCancelPoint);
        counter.At(counter.Dispatches() + *nextCancelPoint, [this, run] {
            if (outermostRuns == run && engine->NestingDepth() > 0)
                CancelRuns();
        });
        nextCancelPoint.reset();
    }
    // A run drawn again for a view catches up out of sight with what the user saw of it.
    if (!redraw)
        views.Finished();
    const std::optional<std::uint64_t> shown = views.ShownCalls();
    outOfSight = redraw && shown != std::uint64_t{0};
    if (outOfSight && shown) {
        counter.At(counter.Dispatches() + *shown, [this, run] {
            if (outermostRuns == run && outOfSight) {
                outOfSight = false;
                Notify({.kind = RunNotice::Kind::CaughtUp, .view = engine->CurrentView()});
            }
        });
    }
    interrupted = false;
    progress.Begin(lastRun);
    Notify({.kind = RunNotice::Kind::Began, .view = engine->CurrentView(), .redraw = redraw, .outOfSight = outOfSight});
    engine->Start();
    outOfSight = false;
    if (!interrupted)
        views.Finished();
    Notify({.kind = RunNotice::Kind::Ended,
            .view = engine->CurrentView(),
            .redraw = redraw,
            .cutShort = lastRun.CancelPoint().has_value() && !interrupted,
            .interrupted = interrupted,
            .viewWaits = views.Waits(),
            .closeDue = closePending});
    return closePending ? AfterRun::Close : AfterRun::Stay;
}

void RunSession::Cancel()
{
    CancelRuns();
}

void RunSession::CancelRuns()
{
    if (engine->NestingDepth() > 0 && engine->IsRunning())
        lastRun.Cancelled(counter.Dispatches());
    engine->Cancel();
}

void RunSession::Interrupt()
{
    if (engine->NestingDepth() > 0 && engine->IsRunning()) {
        // What the user saw of it is drawn again out of sight; a run still out of sight has
        // shown nothing beyond the one it draws again.
        if (!outOfSight)
            views.Stopped(CallsSoFar());
        interrupted = true;
    }
    engine->Cancel();
}

RunSession::AfterRun RunSession::Redraw(const View &view)
{
    views.Ask(view);
    if (engine->NestingDepth() > 0) {
        Interrupt();
        return AfterRun::Stay;
    }
    return RedrawViews();
}

RunSession::AfterRun RunSession::Follow(const View &view)
{
    if (redrawing && engine->NestingDepth() > 0) {
        views.Ask(view);
        return AfterRun::Stay;
    }
    return Redraw(view);
}

RunSession::AfterRun RunSession::RedrawViews()
{
    AfterRun after = AfterRun::Stay;
    redrawing = true;
    while (views.Waits() && after == AfterRun::Stay) {
        engine->SetView(views.Take());
        if (lastRun.RedrawObstacle() == RunRecord::Obstacle::NoRun) {
            // Nothing to draw: the view is as finished as it gets.
            Notify({.kind = RunNotice::Kind::Began, .view = engine->CurrentView(), .redraw = true});
            Notify({.kind = RunNotice::Kind::Ended, .view = engine->CurrentView(), .redraw = true});
            break;
        }
        engine->SetRandomState(lastRun.RandomState());
        if (lastRun.Reproducible()) {
            nextCancelPoint = lastRun.CancelPoint();
            settings = lastRun.RunSettings();
        }
        after = Run(true);
        settings = chosen;
    }
    redrawing = false;
    return after;
}

void RunSession::SettingChanged(RunRecord::LiveSetting which)
{
    if (engine->NestingDepth() > 0)
        lastRun.SettingChanged(which);
}

bool RunSession::MayClose()
{
    closePending = engine->NestingDepth() > 0 && engine->IsRunning();
    return !closePending;
}

void RunSession::DrawAgain(Surface &surface, const std::optional<View> &in) const
{
    std::optional<std::uint64_t> calls;
    if (engine->NestingDepth() > 0)
        calls = CallsSoFar();
    DrawRunAgain(lastRun, surface, in ? *in : lastRun.RunView(), calls);
}

ProgressReading RunSession::Progress(double seconds, const PacedLines &pace)
{
    ProgressReading reading = progress.At(CallsSoFar(), seconds, pace);
    reading.closing = closePending && engine->NestingDepth() > 0;
    return reading;
}

void RunSession::Notify(const RunNotice &what) const
{
    if (notice)
        notice(what);
}

} // namespace Tessarin
