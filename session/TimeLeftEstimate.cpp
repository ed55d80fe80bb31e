#include "session/TimeLeftEstimate.h"

#include <algorithm>
#include <numeric>

namespace Tessarin {

TimeLeftEstimate::TimeLeftEstimate(std::vector<std::uint64_t> calls)
    : stageCalls(std::move(calls)), stageStart(stageCalls.size())
{
    total = std::accumulate(stageCalls.begin(), stageCalls.end(), std::uint64_t{0});
    if (!stageStart.empty())
        stageStart.front() = 0.0;
}

void TimeLeftEstimate::Note(std::uint64_t calls, double now)
{
    done = calls;
    seconds = now;
    if (stageCalls.empty())
        return;
    std::uint64_t before = 0;
    std::size_t index = 0;
    while (index + 1 < stageCalls.size() && calls >= before + stageCalls[index])
        before += stageCalls[index++];
    within = std::min(1.0, double(calls - std::min(calls, before)) / double(stageCalls[index]));
    // A stage crossed whole between two notes leaves its start unknown.
    if (index != stage && !stageStart[index])
        stageStart[index] = now;
    stage = index;
}

double TimeLeftEstimate::Share() const
{
    return total == 0 ? 0.0 : std::min(1.0, double(done) / double(total));
}

std::optional<double> TimeLeftEstimate::StageSeconds(std::size_t index) const
{
    if (index + 1 >= stageStart.size() || !stageStart[index] || !stageStart[index + 1])
        return std::nullopt;
    const double length = *stageStart[index + 1] - *stageStart[index];
    return length > 0 ? std::optional<double>(length) : std::nullopt;
}

double TimeLeftEstimate::Growth() const
{
    // Between no growth (work no longer grows once every part is below a pixel) and the
    // growth of the calls (every call made).
    const double callGrowth = stage == 0 ? 1.0 : double(stageCalls[stage]) / double(stageCalls[stage - 1]);
    for (std::size_t later = stage; later >= 2; --later) {
        const auto earlier = StageSeconds(later - 2), last = StageSeconds(later - 1);
        if (earlier && last)
            return std::clamp(*last / *earlier, 1.0, std::max(1.0, callGrowth));
    }
    return callGrowth;
}

std::optional<double> TimeLeftEstimate::SecondsLeft() const
{
    if (done == 0 || total == 0)
        return std::nullopt;
    if (done >= total)
        return 0.0;
    // The current stage's length: from its own progress once that says enough, else from
    // the stage before it.
    std::optional<double> current;
    if (stageStart[stage] && within >= 0.05)
        current = (seconds - *stageStart[stage]) / within;
    else if (stage > 0 && StageSeconds(stage - 1))
        current = *StageSeconds(stage - 1) * Growth();
    if (!current) {
        const double share = Share();
        return seconds * (1 - share) / share;
    }
    double left = *current * (1 - within);
    double next = *current;
    const double growth = Growth();
    for (std::size_t later = stage + 1; later < stageCalls.size(); ++later) {
        next *= growth;
        left += next;
    }
    return left;
}

} // namespace Tessarin
