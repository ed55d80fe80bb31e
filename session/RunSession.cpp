#include "session/RunSession.h"

#include "figures/Arithmetic.h"
#include "figures/CallCounts.h"
#include "figures/Settings.h"
#include "session/DispatchCounter.h"
#include "session/RunEngine.h"

#include <optional>
#include <utility>

namespace Tessarin {

RunSession::RunSession(const Settings &settings, std::unique_ptr<RunEngine> engine,
                       DispatchCounter &dispatches)
    : settings(settings), engine(std::move(engine)), dispatches(dispatches)
{
}

RunSession::~RunSession() = default;

RunSession::AfterRun RunSession::Start()
{
    // The record and the progress follow the outermost run; a nested one counts towards it.
    const bool outermost = engine->NestingDepth() == 0;
    if (outermost) {
        ++outermostRuns;
        lastRun.Begin(settings, engine->RandomState(), dispatches.Dispatches(), engine->CurrentView());
        if (nextCancelPoint) {
            lastRun.PlanCancel(*nextCancelPoint);
            const std::uint64_t run = outermostRuns;
            dispatches.At(dispatches.Dispatches() + *nextCancelPoint, [this, run] {
                if (outermostRuns == run && engine->NestingDepth() > 0)
                    Cancel();
            });
            nextCancelPoint.reset();
        }
        if (settings.SelectedFigure) {
            const unsigned level = LevelFromText(settings.LevelText);
            progressLevel = int(level);
            estimate = TimeLeftEstimate(StageCalls(*settings.SelectedFigure, level));
            dispatchesAtBegin = dispatches.Dispatches();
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
    if (engine->NestingDepth() > 0 && engine->IsRunning())
        lastRun.Cancelled(dispatches.Dispatches());
    engine->Cancel();
}

void RunSession::Interrupt()
{
    engine->Cancel();
}

std::optional<Settings> RunSession::SettingsToDrawAgain() const
{
    if (lastRun.Reproducible() != RunRecord::Obstacle::None)
        return std::nullopt;
    return lastRun.RunSettings();
}

RunSession::AfterRun RunSession::StartAgain()
{
    if (lastRun.Reproducible() == RunRecord::Obstacle::NoRun)
        return AfterRun::Stay;
    engine->SetRandomState(lastRun.RandomState());
    if (lastRun.Reproducible() == RunRecord::Obstacle::None)
        nextCancelPoint = lastRun.CancelPoint();
    return Start();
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

bool RunSession::IsRunning() const
{
    return engine->IsRunning();
}

int RunSession::NestingDepth() const
{
    return engine->NestingDepth();
}

void RunSession::Randomize()
{
    engine->Randomize();
}

std::uint32_t RunSession::RandomState() const
{
    return engine->RandomState();
}

void RunSession::SetRandomState(std::uint32_t state)
{
    engine->SetRandomState(state);
}

void RunSession::SetView(const View &view)
{
    engine->SetView(view);
}

const View &RunSession::CurrentView() const
{
    return engine->CurrentView();
}

void RunSession::SetFullRecursion(bool on)
{
    engine->SetFullRecursion(on);
}

bool RunSession::FullRecursion() const
{
    return engine->FullRecursion();
}

std::uint64_t RunSession::Dispatches() const
{
    return dispatches.Dispatches();
}

void RunSession::DrawAgain(Surface &surface) const
{
    std::optional<std::uint64_t> dispatchesNow;
    if (engine->NestingDepth() > 0)
        dispatchesNow = dispatches.Dispatches();
    lastRun.DrawAgain(surface, dispatchesNow);
}

void RunSession::OnOutermostRun(std::function<void()> begins, std::function<void()> ends)
{
    runBegins = std::move(begins);
    runEnds = std::move(ends);
}

void RunSession::NoteTime(double seconds)
{
    estimate.Note(dispatches.Dispatches() - dispatchesAtBegin, seconds);
}

} // namespace Tessarin
