#include "ui/EventPump.h"

#include "raster/ImageSurface.h"

#include <QCoreApplication>

#include <algorithm>

namespace Tessarin {

namespace {

// After the thread was held (a dialog, a nested run), lines come early by at most this
// much to catch up, so that the picture does not jump ahead.
constexpr std::chrono::milliseconds CatchUp{16};

} // namespace

EventPump::EventPump(const Tessarin::ImageSurface &surface, std::function<bool()> running)
    : surface(surface), running(std::move(running))
{
    alarm.setSingleShot(true);
    alarm.setTimerType(Qt::PreciseTimer);
}

void EventPump::ProcessMessages()
{
    Count();
    if (Paced() && surface.VisibleLines() != linesSeen && WaitForNextLine())
        return;
    // Counted apart from the calls, which skipped work makes jump; the call after a piece
    // let go looks at the clock at once.
    if (++sinceCheck < CheckInterval && !pieceGoing)
        return;
    sinceCheck = 0;
    const Clock::time_point now = Clock::now();
    if (pieceGoing) {
        pieceGoing = false;
        piece = FittedPiece(piece, std::chrono::duration<long double>(now - pieceStart).count(),
                            std::chrono::duration<long double>(PieceLength).count());
    }
    if (now - lastDispatch < SliceLength)
        return;
    QCoreApplication::processEvents();
    // A handler may have held the thread for long (the colour dialog does); the next slice
    // is measured from here, not from before it.
    lastDispatch = Clock::now();
}

std::uint64_t EventPump::SkippableCalls(std::uint64_t calls)
{
    return Paced() ? 0 : CountingPump::SkippableCalls(calls);
}

std::uint64_t EventPump::PreferredCalls(std::uint64_t calls)
{
    if (calls <= piece)
        return calls;
    // Only a piece cut short is timed: the next call follows its drawing at once.
    pieceGoing = true;
    pieceStart = Clock::now();
    return piece;
}

bool EventPump::WaitForNextLine()
{
    const std::uint64_t drawn = surface.VisibleLines() - linesSeen;
    linesSeen = surface.VisibleLines();
    nextLine = std::max(nextLine, Clock::now() - CatchUp) + lineInterval * drawn;
    bool waited = false;
    // The alarm only wakes the thread; events that come first are handled as they come,
    // a Cancel among them ending the wait.
    while (running()) {
        const auto left = nextLine - Clock::now();
        if (left <= Clock::duration::zero())
            break;
        alarm.start(std::chrono::ceil<std::chrono::milliseconds>(left));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        waited = true;
    }
    alarm.stop();
    if (waited)
        lastDispatch = Clock::now();
    return waited;
}

void EventPump::Hurry(bool on)
{
    if (on == hurried)
        return;
    hurried = on;
    // Lines drawn in a hurry are not waited for afterwards.
    linesSeen = surface.VisibleLines();
    nextLine = Clock::now();
}

void EventPump::SetTempo(Tempo newTempo)
{
    tempo = newTempo;
    const int rate = LinesPerSecond(tempo);
    lineInterval = rate > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate
                            : Clock::duration::zero();
    // Lines drawn at another tempo are not waited for afterwards.
    linesSeen = surface.VisibleLines();
    nextLine = Clock::now();
}

} // namespace Tessarin
