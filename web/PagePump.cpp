#include "web/PagePump.h"

#include <emscripten.h>

#include <algorithm>

namespace Tessarin {

namespace {

// After the worker was held (a nested run, a long piece), lines come early by at most this
// much to catch up, so that the picture does not jump ahead.
constexpr double CatchUpMs = 16;

double Now()
{
    return emscripten_get_now();
}

} // namespace

PagePump::PagePump(Page page) : page(std::move(page)), lastYield(Now())
{
}

void PagePump::ProcessMessages()
{
    Count();
    if (Paced() && page.visibleLines() != linesSeen) {
        WaitForNextLine();
        return;
    }
    // Counted apart from the calls, which skipped work makes jump; the call after a piece
    // let go looks at the clock at once.
    if (++sinceCheck < CheckInterval && !pieceGoing)
        return;
    sinceCheck = 0;
    const double now = Now();
    if (pieceGoing) {
        pieceGoing = false;
        piece = FittedPiece(piece, now - pieceStart, PieceMs);
    }
    if (now - lastYield >= SliceMs)
        Yield(0);
}

bool PagePump::SkipCalls(std::uint64_t calls)
{
    sinceCheck = CheckInterval;
    return CountingPump::SkipCalls(calls);
}

std::uint64_t PagePump::SkippableCalls(std::uint64_t calls)
{
    return Paced() ? 0 : CountingPump::SkippableCalls(calls);
}

std::uint64_t PagePump::PreferredCalls(std::uint64_t calls)
{
    if (calls <= piece)
        return calls;
    pieceGoing = true;
    pieceStart = Now();
    return piece;
}

void PagePump::WaitForNextLine()
{
    const std::uint64_t lines = page.visibleLines();
    const std::uint64_t drawn = lines - linesSeen;
    linesSeen = lines;
    nextLine = std::max(nextLine, Now() - CatchUpMs) + 1000.0 / rate * double(drawn);
    // Requests that come during the wait are handled as they come; a cancel ends it.
    while (page.running() && Paced()) {
        const double now = Now(), left = nextLine - now;
        if (left < LeastWaitMs) {
            if (now - lastYield >= SliceMs)
                Yield(0);
            break;
        }
        Yield(std::min(left, FrameMs));
    }
}

void PagePump::Yield(double ms)
{
    longestStretch = std::max(longestStretch, Now() - lastYield);
    page.yield(ms);
    lastYield = Now();
}

void PagePump::EndStretch()
{
    longestStretch = std::max(longestStretch, Now() - lastYield);
}

void PagePump::ForgetStretches()
{
    longestStretch = 0;
    lastYield = Now();
}

void PagePump::Hurry(bool on)
{
    if (on == hurried)
        return;
    hurried = on;
    linesSeen = page.visibleLines();
    nextLine = Now();
}

void PagePump::SetLinesPerSecond(int newRate)
{
    rate = newRate;
    linesSeen = page.visibleLines();
    nextLine = Now();
}

} // namespace Tessarin
