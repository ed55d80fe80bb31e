#pragma once

#include "figures/MessagePump.h"
#include "session/DispatchCounter.h"

#include <algorithm>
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

    /// The calls to let go at once next, after `piece` of them took `took`: towards a piece
    /// that takes `target`, growing by at most four times a piece, so that calls that draw
    /// nothing do not make one that follows them long. Both times in the same unit.
    static std::uint64_t FittedPiece(std::uint64_t piece, long double took, long double target)
    {
        const long double ratio = target / std::max(took, target / 4);
        return std::max<std::uint64_t>(1, std::uint64_t(static_cast<long double>(piece) * ratio));
    }

private:
    DispatchCounter *counter = nullptr;
};

} // namespace Tessarin
