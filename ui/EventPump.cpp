#include "EventPump.h"

#include "PaintBoxWidget.h"

#include <QCoreApplication>

EventPump::EventPump(PaintBoxWidget &paintBox) : paintBox(paintBox)
{
}

void EventPump::ProcessMessages()
{
    ++calls;
    // Counted apart from the calls, which skipped work makes jump.
    if (++sinceCheck < CheckInterval)
        return;
    sinceCheck = 0;
    const Clock::time_point now = Clock::now();
    if (now - lastDispatch < SliceLength)
        return;
    if (now - lastFrame >= FrameInterval) {
        paintBox.ShowDrawing();
        lastFrame = now;
    }
    QCoreApplication::processEvents();
    // A handler may have held the thread for long (the colour dialog does); the next slice
    // is measured from here, not from before it.
    lastDispatch = Clock::now();
}

bool EventPump::SkipCalls(std::uint64_t skipped)
{
    calls += skipped;
    return true;
}
