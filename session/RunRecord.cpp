/*
 * Keeps what a run started with and the first thing that rules out repeating it, and words that
 * reason for the user. Begin opens a fresh record; later events count only while the obstacle is
 * still None, so the first one stands until the next Begin.
 */
#include "session/RunRecord.h"

namespace Tessarin {

void RunRecord::Begin(const Settings &runSettings, std::uint32_t state, std::uint64_t dispatches, const View &runView)
{
    obstacle = Obstacle::None;
    settings = runSettings;
    randomState = state;
    startDispatches = dispatches;
    view = runView;
    cancelledAt.reset();
    // Any plan is dropped here, so PlanCancel has to come after Begin.
    plannedCancel.reset();
}

void RunRecord::Cancelled(std::uint64_t dispatches)
{
    // Stored relative to the run's start: a start at 1000 and a cancel at 1007 give 7.
    if (obstacle == Obstacle::None && !cancelledAt)
        cancelledAt = dispatches - startDispatches;
}

void RunRecord::SettingChanged(LiveSetting which)
{
    // Must precede Spoil, which ends the None state tested here.
    if (obstacle == Obstacle::None)
        changed = which;
    Spoil(Obstacle::SettingChanged);
}

void RunRecord::Spoil(Obstacle reason)
{
    if (obstacle == Obstacle::None)
        obstacle = reason;
}

bool RunRecord::DrawsTheSame(const RunRecord &other) const
{
    // The views are left out, and a planned cancel equals one that happened at the same dispatch.
    return Reproducible() && other.Reproducible() && settings == other.settings && randomState == other.randomState &&
           CancelPoint() == other.CancelPoint();
}

namespace {

std::string SettingName(RunRecord::LiveSetting setting)
{
    switch (setting) {
    case RunRecord::LiveSetting::ColorMode:
        return "die Farbgebung („Einfarbig“, „Eine Farbe pro Level“, „Komplett bunt“)";
    case RunRecord::LiveSetting::TreeLook: return "„Baumaussehen“";
    case RunRecord::LiveSetting::RandomScaling: return "„zufällige Verkürzung“";
    case RunRecord::LiveSetting::LineColor: return "die Linienfarbe („Farbe ändern“)";
    }
    return {};
}

} // namespace

std::string WhyNotDrawnAgainText(const RunRecord &run)
{
    switch (run.RedrawObstacle()) {
    case RunRecord::Obstacle::NoRun: return "Es wurde noch nichts gezeichnet.";
    case RunRecord::Obstacle::SettingChanged:
        return "Während der Zeichnung wurde " + SettingName(run.ChangedSetting()) +
               " geändert, eine Einstellung, die die Figur beim Zeichnen liest.";
    case RunRecord::Obstacle::NestedRun: return "Während der Zeichnung wurde eine weitere gestartet.";
    case RunRecord::Obstacle::None: break;
    }
    return {};
}

} // namespace Tessarin
