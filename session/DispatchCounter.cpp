#include "session/DispatchCounter.h"

#include <utility>

namespace Tessarin {

void DispatchCounter::At(std::uint64_t dispatch, std::function<void()> action)
{
    if (dispatch <= dispatches)
        return;
    scheduled[dispatch].push_back(std::move(action));
    next = scheduled.begin()->first;
}

void DispatchCounter::RunScheduled()
{
    // Taken out before they run: an action may schedule more, or start a nested run that
    // goes on counting and reaches later dispatches first.
    auto due = scheduled.extract(scheduled.begin());
    next = scheduled.empty() ? 0 : scheduled.begin()->first;
    for (const std::function<void()> &action : due.mapped())
        action();
}

} // namespace Tessarin
