#pragma once

#include "figures/MessagePump.h"
#include "session/DispatchCounter.h"

#include <cstdint>

namespace Tessarin {

/// A pump that counts its dispatches, skipped calls included, on the counter of the session
/// that drives it, and lets calls be skipped wherever that counter allows. The session hands
/// the pump its counter when it takes the pump, before any run.
class CountingPump : public MessagePump {
public:
    void CountOn(DispatchCounter &dispatches) { counter = &dispatches; }

    bool SkipCalls(std::uint64_t calls) override { return counter->Skip(calls); }
    std::uint64_t SkippableCalls(std::uint64_t calls) override { return counter->Skippable(calls); }

protected:
    /// Counts one dispatch and runs what is scheduled for it; the first step of every
    /// ProcessMessages, so that a Cancel scheduled there is seen by the very call.
    void Count() { counter->Dispatch(); }
    std::uint64_t Dispatches() const { return counter->Dispatches(); }

private:
    DispatchCounter *counter = nullptr;
};

} // namespace Tessarin
