#include "tools/ExportPump.h"

#include "tools/ProgressMeter.h"

namespace Tessarin {

namespace {

// Reading the clock costs more than a dispatch, so the meter hears only of every 4096th.
constexpr std::uint64_t ProgressStride = 4096;

} // namespace

ExportPump::ExportPump(const volatile std::sig_atomic_t &stop, std::optional<std::uint64_t> cancelAt)
    : stop(stop)
{
    // The cancel point is a real dispatch, never among skipped calls.
    if (cancelAt)
        counter.At(*cancelAt, [this] { Cancel(); });
}

void ExportPump::ProcessMessages()
{
    counter.Dispatch();
    if (stop)
        Cancel();
    if (meter && counter.Dispatches() % ProgressStride == 0)
        meter->Update();
}

bool ExportPump::SkipCalls(std::uint64_t calls)
{
    // A stop signal is seen at the next real dispatch.
    const std::uint64_t before = counter.Dispatches();
    if (!counter.Skip(calls))
        return false;
    if (meter && counter.Dispatches() / ProgressStride != before / ProgressStride)
        meter->Update();
    return true;
}

void ExportPump::Cancel()
{
    if (cancel)
        cancel();
}

} // namespace Tessarin
