#pragma once

#include "figures/MessagePump.h"
#include "session/DispatchCounter.h"

#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace Tessarin {

class ProgressMeter;

/// The tool's stand-in for the window system: there are no messages, so a dispatch only
/// counts itself, cancels the run when asked to, and now and then shows the progress.
class ExportPump final : public MessagePump {
public:
    /// `stop` is read at every dispatch and cancels the run once raised (a signal handler
    /// raises it); `cancelAt` is the 1-based dispatch during which the run is cancelled.
    ExportPump(const volatile std::sig_atomic_t &stop, std::optional<std::uint64_t> cancelAt);

    /// How to cancel the run; set before the run starts.
    void OnCancel(std::function<void()> cancel) { this->cancel = std::move(cancel); }
    /// Where to report progress, or nothing. Not owned.
    void ShowProgress(ProgressMeter *target) { meter = target; }

    void ProcessMessages() override;
    /// Counts the calls unless the cancel point falls among them.
    bool SkipCalls(std::uint64_t calls) override;
    std::uint64_t SkippableCalls(std::uint64_t calls) override { return counter.Skippable(calls); }

    /// Dispatches so far, skipped calls included.
    std::uint64_t Dispatches() const { return counter.Dispatches(); }
    const DispatchCounter &Counter() const { return counter; }
    DispatchCounter &Counter() { return counter; }

private:
    void Cancel();

    const volatile std::sig_atomic_t &stop;
    DispatchCounter counter;
    std::function<void()> cancel;
    ProgressMeter *meter = nullptr;
};

} // namespace Tessarin
