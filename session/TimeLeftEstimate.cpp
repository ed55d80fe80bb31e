#include "session/TimeLeftEstimate.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Tessarin {

namespace {

/// How many of the last whole stages tell how the stages grow.
constexpr std::size_t StagesLookedAt = 4;
/// Stages that grow by at least this share of their calls' growth make every call.
constexpr double CallLikeGrowth = 0.75;
/// The share of a stage after which its own pace tells its length better than the stages
/// before it.
constexpr double OwnPaceFrom = 0.1;

/// The middle value; the upper one of the two middle values of an even count.
double Median(std::vector<double> values)
{
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace

TimeLeftEstimate::TimeLeftEstimate(std::vector<std::uint64_t> calls)
    : stageCalls(std::move(calls)), stageStart(stageCalls.size())
{
    total = std::accumulate(stageCalls.begin(), stageCalls.end(), std::uint64_t{0});
    if (!stageStart.empty())
        stageStart.front() = 0.0;
}

void TimeLeftEstimate::Note(std::uint64_t calls, double now)
{
    const std::uint64_t doneBefore = done;
    const double secondsBefore = seconds;
    done = calls;
    seconds = now;
    if (stageCalls.empty())
        return;
    std::uint64_t before = 0;
    for (std::size_t index = 0; index < stageCalls.size(); before += stageCalls[index++]) {
        const bool last = index + 1 == stageCalls.size();
        if (index > stage && !stageStart[index]) {
            // Entered between the two notes: where the calls crossed into it, at the pace
            // between them.
            const double share = double(before - doneBefore) / double(std::max<std::uint64_t>(1, calls - doneBefore));
            stageStart[index] = secondsBefore + (now - secondsBefore) * std::clamp(share, 0.0, 1.0);
        }
        if (last || calls < before + stageCalls[index]) {
            stage = index;
            within = std::min(1.0, double(calls - std::min(calls, before)) / double(stageCalls[index]));
            break;
        }
    }
    const std::vector<double> whole = WholeStages();
    for (std::size_t index = 1; index < whole.size() && !levelsOff; ++index) {
        const double callGrowth = double(stageCalls[index]) / double(stageCalls[index - 1]);
        if (whole[index - 1] > 0 && whole[index] >= whole[index - 1] &&
            whole[index] < CallLikeGrowth * callGrowth * whole[index - 1])
            levelsOff = index;
    }
    // A guess that goes up again takes the share back; the share shown waits instead.
    share = std::max(share, ShareNow());
}

double TimeLeftEstimate::ShareNow() const
{
    // Skipped work makes the calls race ahead late in a run, so they tell little of how
    // much of it is over; the time does, where the time left can be guessed.
    if (const std::optional<double> left = SecondsLeft(); left && seconds + *left > 0)
        return seconds / (seconds + *left);
    return total == 0 ? 0.0 : std::min(1.0, double(done) / double(total));
}

std::vector<double> TimeLeftEstimate::WholeStages() const
{
    std::vector<double> lengths;
    for (std::size_t index = 0; index < stage; ++index)
        lengths.push_back(*stageStart[index + 1] - *stageStart[index]);
    return lengths;
}

std::optional<double> TimeLeftEstimate::SecondsLeft() const
{
    // Stages still to come grow as the whole ones did: it takes two to tell how.
    const std::vector<double> whole = WholeStages();
    if (stage + 1 < stageCalls.size() && whole.size() < 2)
        return std::nullopt;
    // The guess stands on stages that levelled off, or else reaches no further than the run
    // has shown; while a stage takes markedly less time than the one before it, the pace is
    // changing and nothing is guessed.
    const std::optional<double> left = Forecast();
    const bool falling = whole.size() >= 2 && whole.back() < CallLikeGrowth * whole[whole.size() - 2];
    if (left && !falling && (levelsOff || *left <= MaxReach * seconds))
        return left;
    return std::nullopt;
}

std::optional<double> TimeLeftEstimate::Forecast() const
{
    if (done == 0 || total == 0)
        return std::nullopt;
    if (done >= total)
        return 0.0;
    const std::vector<double> whole = WholeStages();
    const double elapsed = seconds - *stageStart[stage];

    // How the stages grow, from the last whole ones: by a factor where they make every
    // call, else by an amount.
    std::vector<double> factors, steps;
    for (std::size_t index = whole.size() > StagesLookedAt ? whole.size() - StagesLookedAt : 1; index < whole.size();
         ++index) {
        if (whole[index - 1] > 0)
            factors.push_back(whole[index] / whole[index - 1]);
        // The growth before the stages levelled off says nothing of the growth after.
        if (!levelsOff || index >= *levelsOff)
            steps.push_back(whole[index] - whole[index - 1]);
    }
    const double callGrowth = stage == 0 ? 1.0 : double(stageCalls[stage]) / double(stageCalls[stage - 1]);
    // Every call is made only where each of the last stages grew as its calls did; while
    // skipping sets in, the factors fall from the calls' growth towards 1.
    const bool everyCall = !factors.empty() &&
                           *std::min_element(factors.begin(), factors.end()) >= CallLikeGrowth * callGrowth;
    const double factor = everyCall ? std::min(Median(factors), callGrowth) : 1.0;
    const double step = everyCall || steps.empty() ? 0.0
                                                   : std::clamp(Median(steps), 0.0, whole.back() * (callGrowth - 1));

    // The current stage's length: from its own pace once that says enough, else from the
    // stage before it; never shorter than it has lasted so far.
    double current = elapsed / std::max(within, 1e-9);
    if (within < OwnPaceFrom && !whole.empty())
        current = std::max(elapsed, whole.back() * factor + step);

    double left = current * (1 - within);
    double next = current;
    for (std::size_t later = stage + 1; later < stageCalls.size(); ++later) {
        next = next * factor + step;
        left += next;
    }
    return left;
}

std::string TimeLeftText(double seconds)
{
    if (seconds < 99.5)
        return std::to_string(std::max(1L, std::lround(seconds))) + " s";
    const long minutes = std::lround(seconds / 60);
    if (minutes < 60)
        return std::to_string(minutes) + " min";
    // Beyond ten hours the minutes tell nothing.
    if (minutes >= 600)
        return std::to_string(std::lround(seconds / 3600)) + " h";
    const std::string hours = std::to_string(minutes / 60) + " h";
    return minutes % 60 == 0 ? hours : hours + " " + std::to_string(minutes % 60) + " min";
}

ShownProgress ShownProgressOf(double share, std::optional<double> secondsLeft)
{
    ShownProgress shown;
    // A nested run adds its own calls, and a cancelled one still counts the calls that only
    // return: the share stays below the whole until the run ends.
    shown.percent = int(std::min(0.99, share) * 100);
    if (secondsLeft)
        shown.timeLeft = TimeLeftText(*secondsLeft);
    return shown;
}

ShownProgress ShownProgressOf(const TimeLeftEstimate &estimate)
{
    return ShownProgressOf(estimate.Share(), estimate.SecondsLeft());
}

} // namespace Tessarin
