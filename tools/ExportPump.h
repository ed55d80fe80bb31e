#pragma once

#include "session/CountingPump.h"

#include <csignal>
#include <cstdint>
#include <functional>
#include <utility>

namespace Tessarin {

class ProgressMeter;

/// The tool's stand-in for the window system: there are no messages, so a dispatch only
/// counts itself, cancels the run when asked to, and now and then shows the progress.
class ExportPump final : public CountingPump {
public:
    /// `stop` is read at every dispatch and cancels the run once raised (a signal handler
    /// raises it).
    explicit ExportPump(const volatile std::sig_atomic_t &stop);

    /// How to cancel the run; set before the run starts.
    void OnCancel(std::function<void()> cancel) { this->cancel = std::move(cancel); }
    /// Where to report progress, or nothing. Not owned.
    void ShowProgress(ProgressMeter *target) { meter = target; }

    void ProcessMessages() override;
    /// Counts the calls unless something is scheduled among them.
    bool SkipCalls(std::uint64_t calls) override;

private:
    void Cancel();

    const volatile std::sig_atomic_t &stop;
    std::function<void()> cancel;
    ProgressMeter *meter = nullptr;
};

} // namespace Tessarin
