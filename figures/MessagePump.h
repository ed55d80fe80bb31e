#pragma once

namespace Tessarin {

/// Hands the thread to the window system for a moment. Called at the start of every
/// recursive figure call; any handler, a nested Start included, may run inside it.
class MessagePump {
public:
    virtual ~MessagePump() = default;

    /// Dispatches pending window messages (or decides that it is not yet time to).
    virtual void ProcessMessages() = 0;
};

} // namespace Tessarin
