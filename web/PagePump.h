#pragma once

#include "session/CountingPump.h"

#include <cstdint>
#include <functional>

namespace Tessarin {

/// Lets the page in from inside a figure. The figures run in a worker, which must hand its
/// thread back to the browser to learn of the page's requests: the pump does so in slices,
/// looking at the clock only every CheckInterval calls. At a paced tempo a call that follows
/// a visible line waits for the line's turn, with the browser's timers; waits shorter than a
/// timer can keep are saved up, so that lines come in small bursts at the right average pace.
class PagePump final : public CountingPump {
public:
    /// What the pump needs of the page: hand the thread to the browser for about `ms`
    /// milliseconds (0: only long enough to take the requests that came) and handle what came;
    /// the surface's visible lines so far; whether a run still goes on.
    struct Page {
        std::function<void(double ms)> yield;
        std::function<std::uint64_t()> visibleLines;
        std::function<bool()> running;
    };

    explicit PagePump(Page page);

    void ProcessMessages() override;
    /// Calls skipped at once may have cost the figure a while to work out: the next call looks
    /// at the clock.
    bool SkipCalls(std::uint64_t calls) override;
    /// At a paced tempo none: there the lines come one by one.
    std::uint64_t SkippableCalls(std::uint64_t calls) override;
    /// A piece of calls drawn in about PieceMs, so that a request is not held up long.
    std::uint64_t PreferredCalls(std::uint64_t calls) override;

    /// Lines a second, 0 for at once; takes effect at the next line.
    void SetLinesPerSecond(int rate);
    int LinesPerSecond() const { return rate; }
    /// While hurried every tempo draws at once: a view drawn again out of sight catches up.
    void Hurry(bool on);

    /// The longest stretch of work without a look at the page's requests since the last
    /// ForgetStretches, in milliseconds: how long the page may have waited for an answer.
    double LongestStretchMs() const { return longestStretch; }
    /// A run has ended: its last stretch counts too.
    void EndStretch();
    void ForgetStretches();

    /// Calls between two looks at the clock.
    static constexpr unsigned CheckInterval = 128;
    /// Longest stretch of work between two looks at the page's requests.
    static constexpr double SliceMs = 8;
    /// About how long the calls let go at once may take.
    static constexpr double PieceMs = 3;
    /// The shortest wait worth a timer; lines due sooner are drawn at once.
    static constexpr double LeastWaitMs = 4;
    /// Longest wait before the page sees the picture again.
    static constexpr double FrameMs = 1000.0 / 60;

private:
    bool Paced() const { return rate > 0 && !hurried; }
    void WaitForNextLine();
    void Yield(double ms);

    Page page;
    unsigned sinceCheck = 0;
    double lastYield = 0;
    double longestStretch = 0;

    std::uint64_t piece = std::uint64_t{1} << 20;
    bool pieceGoing = false;
    double pieceStart = 0;

    int rate = 0;
    bool hurried = false;
    std::uint64_t linesSeen = 0;
    double nextLine = 0;
};

} // namespace Tessarin
