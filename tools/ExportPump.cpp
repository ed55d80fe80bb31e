#include "tools/ExportPump.h"

#include "tools/ProgressMeter.h"

namespace Tessarin {

namespace {

// Reading the clock costs more than a dispatch, so the meter hears only of every 4096th.
constexpr std::uint64_t ProgressStride = 4096;

} // namespace

ExportPump::ExportPump(const volatile std::sig_atomic_t &stop) : stop(stop)
{
}

void ExportPump::ProcessMessages()
{
    Count();
    if (stop)
        Cancel();
    if (meter && Dispatches() % ProgressStride == 0)
        meter->Update();
}

bool ExportPump::SkipCalls(std::uint64_t calls)
{
    // A stop signal is seen at the next real dispatch.
    const std::uint64_t before = Dispatches();
    if (!CountingPump::SkipCalls(calls))
        return false;
    if (meter && Dispatches() / ProgressStride != before / ProgressStride)
        meter->Update();
    return true;
}

void ExportPump::Cancel()
{
    if (cancel)
        cancel();
}

} // namespace Tessarin
