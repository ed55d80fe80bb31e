#pragma once

#include <cstdint>

namespace Tessarin {

/// Hands the thread to the window system for a moment. Called at the start of every
/// recursive figure call; any handler, a nested Start included, may run inside it.
class MessagePump {
public:
    virtual ~MessagePump() = default;

    /// Dispatches pending window messages (or decides that it is not yet time to).
    virtual void ProcessMessages() = 0;

    /// Offers to count `calls` further recursive calls as made without dispatching at any
    /// of them: the figure has worked out that they cannot change anything. A pump that must
    /// act during one of them (a scripted cancel, say) refuses, and the figure makes the
    /// calls for real. Refusing is always correct; the default refuses.
    virtual bool SkipCalls(std::uint64_t calls)
    {
        (void)calls;
        return false;
    }

    /// How many of the next `calls` recursive calls, from the first on, SkipCalls would
    /// count as made right now: those before the first one that must dispatch. A figure that
    /// can draw part of its work at once draws that much, and makes the call where the pump
    /// must act for real. The default lets none go.
    virtual std::uint64_t SkippableCalls(std::uint64_t calls)
    {
        (void)calls;
        return 0;
    }
};

} // namespace Tessarin
