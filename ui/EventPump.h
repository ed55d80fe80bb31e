#pragma once

#include "session/CountingPump.h"
#include "session/Tempo.h"

#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>

namespace Tessarin {

class ImageSurface;

/// Lets the window system run from inside a figure. A figure calls this at every step,
/// millions of times a second, so events are dispatched in slices: the clock is read only
/// every CheckInterval calls, and events are handled once SliceLength has passed since the
/// last dispatch. At a tempo other than Instant, a call that follows a visible line waits
/// for the next line's turn instead, handling events as they come and otherwise sleeping.
class EventPump final : public CountingPump {
public:
    /// The surface whose visible lines set the pace; not owned, it must outlive the pump.
    /// running tells whether the run still goes on: once it is over, nothing waits.
    EventPump(const ImageSurface &surface, std::function<bool()> running);

    /// Skipped calls only add to the count: the next real call dispatches if it is time.
    void ProcessMessages() override;
    /// At a tempo other than Instant none: there the lines come one by one, at their pace.
    std::uint64_t SkippableCalls(std::uint64_t calls) override;
    /// A piece of calls that the figure draws in about PieceLength, so that events are not
    /// held up by a long stretch drawn at once.
    std::uint64_t PreferredCalls(std::uint64_t calls) override;

    /// Takes effect at the next line, also in the middle of a run.
    void SetTempo(Tempo tempo);
    Tempo CurrentTempo() const { return tempo; }
    /// While hurried, every tempo draws as Instant does: a view drawn again out of sight
    /// catches up with what was shown. The tempo's pace starts afresh when it ends.
    void Hurry(bool on);

    /// Calls between two looks at the clock.
    static constexpr unsigned CheckInterval = 128;
    /// Least time between two dispatches of window events.
    static constexpr std::chrono::microseconds SliceLength{2500};
    /// About how long the calls let go at once may take to draw.
    static constexpr std::chrono::microseconds PieceLength{2000};

private:
    using Clock = std::chrono::steady_clock;

    bool Paced() const { return tempo != Tempo::Instant && !hurried; }
    bool WaitForNextLine();

    const ImageSurface &surface;
    std::function<bool()> running;
    unsigned sinceCheck = 0;
    Clock::time_point lastDispatch;

    /// Calls let go at once, fitted to how long the last piece took; a piece is under way
    /// from when it was let go until the call after it.
    std::uint64_t piece = std::uint64_t{1} << 20;
    bool pieceGoing = false;
    Clock::time_point pieceStart;

    Tempo tempo = Tempo::Instant;
    bool hurried = false;
    Clock::duration lineInterval{};
    std::uint64_t linesSeen = 0;
    Clock::time_point nextLine;
    /// Wakes the thread when the next line is due.
    QTimer alarm;
};

} // namespace Tessarin
