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
    plannedCancel.reset();
}

void RunRecord::Cancelled(std::uint64_t dispatches)
{
    if (obstacle == Obstacle::None && !cancelledAt)
        cancelledAt = dispatches - startDispatches;
}

void RunRecord::SettingChanged(LiveSetting which)
{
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
    return Reproducible() && other.Reproducible() && settings == other.settings && randomState == other.randomState &&
           CancelPoint() == other.CancelPoint();
}

} // namespace Tessarin
