#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace Tessarin {

/// Whether the 1-based dispatch `at`, if any, is one of the `calls` that would follow the
/// `made` dispatches so far: a pump that must act there cannot let those calls be skipped.
constexpr bool FallsAmong(std::optional<std::uint64_t> at, std::uint64_t made, std::uint64_t calls)
{
    return at && *at > made && *at - made <= calls;
}

/// Counts the message dispatches of a pump, skipped calls included, and runs what is
/// scheduled for a dispatch while that dispatch is made. A dispatch with something
/// scheduled is always made for real: it is never among skipped calls.
class DispatchCounter {
public:
    /// Runs `action` during the 1-based dispatch `dispatch`, after whatever was scheduled
    /// for it before. A dispatch already made is not made again: its actions are dropped.
    void At(std::uint64_t dispatch, std::function<void()> action);

    /// Counts one dispatch and runs what is scheduled for it.
    void Dispatch()
    {
        if (++dispatches == next)
            RunScheduled();
    }

    /// Counts `calls` dispatches at once, unless one of them has something scheduled: then
    /// it counts nothing and returns false, and the calls must be made.
    bool Skip(std::uint64_t calls)
    {
        if (FallsAmong(next, dispatches, calls))
            return false;
        dispatches += calls;
        return true;
    }

    /// How many of the next `calls` dispatches Skip would count: those before the first one
    /// with something scheduled.
    std::uint64_t Skippable(std::uint64_t calls) const
    {
        return next == 0 ? calls : std::min(calls, next - dispatches - 1);
    }

    /// Dispatches so far, skipped calls included.
    std::uint64_t Dispatches() const { return dispatches; }

private:
    void RunScheduled();

    std::uint64_t dispatches = 0;
    /// The first dispatch still to come that has something scheduled; 0 for none.
    std::uint64_t next = 0;
    std::map<std::uint64_t, std::vector<std::function<void()>>> scheduled;
};

} // namespace Tessarin
