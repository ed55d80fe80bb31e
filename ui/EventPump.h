#pragma once

#include "MessagePump.h"

#include <chrono>
#include <cstdint>

class PaintBoxWidget;

/// Lets the window system run from inside a figure. A figure calls this at every step,
/// millions of times a second, so events are dispatched in slices: the clock is read only
/// every CheckInterval calls, events are handled once SliceLength has passed since the last
/// dispatch, and the paint box is repainted at most once per FrameInterval.
class EventPump final : public Tessarin::MessagePump {
public:
    /// The paint box is not owned and must outlive the pump.
    explicit EventPump(PaintBoxWidget &paintBox);

    void ProcessMessages() override;
    /// Skipped calls only add to the count: the next real call dispatches if it is time.
    bool SkipCalls(std::uint64_t skipped) override;

    /// Calls so far, over every run: one per recursive figure call, skipped ones included.
    std::uint64_t Calls() const { return calls; }

    /// Calls between two looks at the clock.
    static constexpr unsigned CheckInterval = 128;
    /// Least time between two dispatches of window events.
    static constexpr std::chrono::microseconds SliceLength{2500};
    /// Least time between two repaints of the paint box during a run.
    static constexpr std::chrono::microseconds FrameInterval{16000};

private:
    using Clock = std::chrono::steady_clock;

    PaintBoxWidget &paintBox;
    std::uint64_t calls = 0;
    unsigned sinceCheck = 0;
    Clock::time_point lastDispatch;
    Clock::time_point lastFrame;
};
