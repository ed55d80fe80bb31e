#include "session/RunSession.h"

#include "figures/CallCounts.h"
#include "figures/FieldText.h"
#include "figures/Surface.h"
#include "figures/VisibleLines.h"

#include <optional>
#include <utility>

namespace Tessarin {

namespace {

/// Passes everything on until it is closed, then drops the lines.
class GateSurface final : public Surface {
public:
    explicit GateSurface(Surface &target) : target(target) {}

    void Close() { open = false; }

    void MoveTo(std::int32_t x, std::int32_t y) override { if (open) target.MoveTo(x, y); }
    void LineTo(std::int32_t x, std::int32_t y) override { if (open) target.LineTo(x, y); }
    void SetPenColor(Color color) override { if (open) target.SetPenColor(color); }
    void SetPenWidth(int width) override { if (open) target.SetPenWidth(width); }
    void Refresh() override { if (open) target.Refresh(); }
    int Width() const override { return target.Width(); }
    int Height() const override { return target.Height(); }
    // Dense curves drawn again pixel by pixel take as little time as they did in the run.
    bool PaintsPixels() const override { return target.PaintsPixels(); }
    void PaintPixel(std::int64_t x, std::int64_t y, Color color) override
    {
        if (open)
            target.PaintPixel(x, y, color);
    }
    void PixelsPainted(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) override
    {
        if (open)
            target.PixelsPainted(left, top, right, bottom);
    }

private:
    Surface &target;
    bool open = true;
};

/// A pump with no window behind it: it only counts the dispatches and runs what is
/// scheduled on its counter.
class ScheduledPump final : public CountingPump {
public:
    void ProcessMessages() override { Count(); }
};

} // namespace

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
    const AfterRun after = Run();
    if (after == AfterRun::Close || engine->NestingDepth() > 0)
        return after;
    return RedrawViews();
}

RunSession::AfterRun RunSession::Run()
{
    // The record and the progress follow the outermost run; a nested one counts towards it.
    const bool outermost = engine->NestingDepth() == 0;
    if (outermost) {
        ++outermostRuns;
        lastRun.Begin(settings, engine->RandomState(), counter.Dispatches(), engine->CurrentView());
        if (nextCancelPoint) {
            lastRun.PlanCancel(*nextCancelPoint);
            const std::uint64_t run = outermostRuns;
            counter.At(counter.Dispatches() + *nextCancelPoint, [this, run] {
                if (outermostRuns == run && engine->NestingDepth() > 0)
                    CancelRuns();
            });
            nextCancelPoint.reset();
        }
        if (settings.SelectedFigure) {
            const unsigned level = LevelFromText(settings.LevelText);
            progressLevel = int(level);
            estimate = TimeLeftEstimate(StageCalls(*settings.SelectedFigure, level));
            dispatchesAtBegin = counter.Dispatches();
            paced.reset();
            lastPace = {};
            if (runBegins)
                runBegins();
        }
    } else {
        lastRun.NestedStart();
    }
    engine->Start();
    if (outermost && runEnds)
        runEnds();
    return closePending && engine->NestingDepth() == 0 ? AfterRun::Close : AfterRun::Stay;
}

void RunSession::Cancel()
{
    followed.reset();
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
    engine->Cancel();
}

RunSession::AfterRun RunSession::Redraw(const View &view)
{
    // Comes after any view a drag reached before.
    followed.reset();
    engine->SetView(view);
    redrawPending = true;
    if (engine->NestingDepth() > 0) {
        Interrupt();
        return AfterRun::Stay;
    }
    return RedrawViews();
}

RunSession::AfterRun RunSession::Follow(const View &view)
{
    followed = view;
    if (redrawing && engine->NestingDepth() > 0)
        return AfterRun::Stay;
    return Redraw(TakeFollowed());
}

View RunSession::TakeFollowed()
{
    const View view = *followed;
    followed.reset();
    if (followedShows)
        followedShows(view);
    return view;
}

RunSession::AfterRun RunSession::RedrawViews()
{
    AfterRun after = AfterRun::Stay;
    redrawing = true;
    while ((redrawPending || followed) && after == AfterRun::Stay) {
        if (followed)
            engine->SetView(TakeFollowed());
        redrawPending = false;
        if (lastRun.Reproducible() == RunRecord::Obstacle::NoRun)
            break;
        engine->SetRandomState(lastRun.RandomState());
        if (lastRun.Reproducible() == RunRecord::Obstacle::None) {
            nextCancelPoint = lastRun.CancelPoint();
            settings = lastRun.RunSettings();
        }
        after = Run();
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

bool RunSession::ClosePending() const
{
    return closePending && engine->NestingDepth() > 0;
}

void RunSession::DrawAgain(Surface &surface, const std::optional<View> &in) const
{
    GateSurface gate(surface);
    const Settings &runSettings = lastRun.RunSettings();
    ScheduledPump pump;
    DispatchCounter replayCounter;
    pump.CountOn(replayCounter);
    BasicDrawing<Surface, MessagePump> replay(runSettings, gate, pump);
    // The replay cancels the run where the user did, and closes the gate where the picture
    // was taken: in the dispatch going on now, while the run is under way. It skips as the
    // window's own run did, so a deep figure is drawn again as fast and with the same lines;
    // the two recorded moments stay real dispatches.
    if (const auto cancelPoint = lastRun.CancelPoint())
        replayCounter.At(*cancelPoint, [&replay] { replay.Cancel(); });
    if (engine->NestingDepth() > 0) {
        replayCounter.At(counter.Dispatches() - lastRun.StartDispatches(), [&] {
            gate.Close();
            replay.Cancel();
        });
    }
    replay.SetRandomState(lastRun.RandomState());
    replay.SetView(in ? *in : lastRun.RunView());
    replay.Start();
}

void RunSession::OnOutermostRun(std::function<void()> begins, std::function<void()> ends)
{
    runBegins = std::move(begins);
    runEnds = std::move(ends);
}

void RunSession::NoteTime(double seconds, const PacedLines &pace)
{
    const std::uint64_t calls = counter.Dispatches() - dispatchesAtBegin;
    estimate.Note(calls, seconds);
    lastPace = pace;
    // The run's own settings, view and random start, as its record keeps them.
    const Settings &runSettings = lastRun.RunSettings();
    if (pace.perSecond <= 0 || !runSettings.SelectedFigure)
        return;
    if (!paced) {
        LinesAhead ahead =
            VisibleLinesAhead(runSettings, lastRun.RunView(), surfaceWidth, surfaceHeight, lastRun.RandomState());
        paced = PacedTimeLeft(std::move(ahead.pieceCalls), std::move(ahead.pieceLines),
                              StageCalls(*runSettings.SelectedFigure, unsigned(progressLevel)));
    }
    // What the pump did not wait for, it computed.
    paced->Note(calls, pace.drawn, std::max(0.0, seconds - double(pace.drawn) / pace.perSecond));
}

RunStage RunSession::Stage() const
{
    RunStage stage;
    stage.level = unsigned(progressLevel);
    const std::optional<Figure> &selected = lastRun.RunSettings().SelectedFigure;
    if (!selected || progressLevel < 1)
        return stage;
    const Figure figure = *selected;
    const std::uint64_t calls = counter.Dispatches() - dispatchesAtBegin;
    stage.number = StageOfCall(figure, stage.level, calls > 0 ? calls - 1 : 0);
    switch (figure) {
    case Figure::Hilbert: stage.kind = RunStage::Kind::Order, stage.of = stage.level; break;
    case Figure::Koch: stage.kind = RunStage::Kind::Side, stage.of = 3; break;
    default: stage.kind = RunStage::Kind::Level, stage.of = stage.level; break;
    }
    return stage;
}

ShownProgress RunSession::Progress() const
{
    if (!paced || lastPace.perSecond <= 0)
        return ShownProgressOf(estimate);
    return ShownProgressOf(paced->Share(), SecondsLeft());
}

std::optional<double> RunSession::SecondsLeft() const
{
    if (!paced || lastPace.perSecond <= 0)
        return estimate.SecondsLeft();
    // Nothing is told before the first call; after it, the time goes with the lines.
    if (counter.Dispatches() == dispatchesAtBegin)
        return std::nullopt;
    return paced->LinesLeft() / lastPace.perSecond + paced->ComputingLeft();
}

} // namespace Tessarin
