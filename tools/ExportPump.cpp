#include "tools/ExportPump.h"

#include "tools/ProgressMeter.h"

namespace Tessarin {

namespace {

// Reading the clock costs more than a dispatch, so the meter hears only of every 4096th.
constexpr std::uint64_t ProgressStride = 4096;

} // namespace

ExportPump::ExportPump(const volatile std::sig_atomic_t &stop, std::optional<std::uint64_t> cancelAt)
    : stop(stop), cancelAt(cancelAt.value_or(0))
{
}

void ExportPump::ProcessMessages()
{
    ++dispatches;
    if ((dispatches == cancelAt || stop) && cancel)
        cancel();
    if (meter && dispatches % ProgressStride == 0)
        meter->Update(dispatches);
}

bool ExportPump::SkipCalls(std::uint64_t calls)
{
    // The cancel point must be a real dispatch; a stop signal is seen at the next one.
    if (FallsAmong(cancelAt, dispatches, calls))
        return false;
    const std::uint64_t before = dispatches;
    dispatches += calls;
    if (meter && dispatches / ProgressStride != before / ProgressStride)
        meter->Update(dispatches);
    return true;
}

} // namespace Tessarin
