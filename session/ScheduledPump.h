#pragma once

#include "figures/MessagePump.h"
#include "session/DispatchCounter.h"

#include <cstdint>

namespace Tessarin {

/// A pump with no window behind it: it only counts the dispatches and runs what is
/// scheduled on its counter, skipping whatever the counter allows.
class ScheduledPump final : public MessagePump {
public:
    void ProcessMessages() override { counter.Dispatch(); }
    bool SkipCalls(std::uint64_t calls) override { return counter.Skip(calls); }
    std::uint64_t SkippableCalls(std::uint64_t calls) override { return counter.Skippable(calls); }

    DispatchCounter &Counter() { return counter; }

private:
    DispatchCounter counter;
};

} // namespace Tessarin
