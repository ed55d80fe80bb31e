/*
 * Keeps one progress line on a terminal, redrawn in place at most every 100 milliseconds and
 * erased by Finish.
 */
#include "tools/ProgressMeter.h"

#include "session/RunSession.h"

namespace Tessarin {

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);

} // namespace

ProgressMeter::ProgressMeter(std::FILE *terminal, RunSession &session)
    : terminal(terminal), session(session), start(Clock::now()), lastDrawn(start)
{
}

std::string ProgressMeter::Describe(const RunStage &stage, const ShownProgress &shown)
{
    return ProgressText(stage, shown);
}

void ProgressMeter::Update()
{
    const auto now = Clock::now();
    // Asked at every update, so that the estimate sees the run's stages as they pass.
    const ProgressReading reading = session.Progress(std::chrono::duration<double>(now - start).count());
    // The first drawing also waits one interval, so a very short run shows nothing.
    if (now - lastDrawn < RedrawInterval)
        return;
    lastDrawn = now;
    shown = true;
    // Erasing to the end of the line removes what a longer previous text left behind.
    std::fprintf(terminal, "\r%s\033[K", Describe(reading.stage, reading.shown).c_str());
    std::fflush(terminal);
}

void ProgressMeter::Finish()
{
    if (!shown)
        return;
    shown = false;
    std::fputs("\r\033[K", terminal);
    std::fflush(terminal);
}

} // namespace Tessarin
