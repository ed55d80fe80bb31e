#include "tools/ProgressMeter.h"

#include "session/RunSession.h"

#include <algorithm>
#include <cmath>

namespace Tessarin {

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);

std::string TimeLeft(double seconds)
{
    char text[32];
    if (seconds < 100)
        std::snprintf(text, sizeof text, "%ld s", std::max(1L, std::lround(seconds)));
    else if (seconds < 6000)
        std::snprintf(text, sizeof text, "%ld min", std::lround(seconds / 60));
    else
        std::snprintf(text, sizeof text, "%ld h", std::lround(seconds / 3600));
    return text;
}

} // namespace

ProgressMeter::ProgressMeter(std::FILE *terminal, RunSession &session)
    : terminal(terminal), session(session), start(Clock::now()), lastDrawn(start)
{
}

std::string ProgressMeter::Describe(unsigned level, const TimeLeftEstimate &estimate)
{
    // A cancelled run still counts the calls that only return: the share stays below the
    // whole until the run ends.
    const double share = std::min(0.99, estimate.Share());
    char line[64];
    std::snprintf(line, sizeof line, "level %u: %d %%", level, int(share * 100));
    if (const std::optional<double> left = estimate.SecondsLeft())
        return line + (", about " + TimeLeft(*left) + " left");
    return line;
}

void ProgressMeter::Update()
{
    const auto now = Clock::now();
    session.NoteTime(std::chrono::duration<double>(now - start).count());
    if (now - lastDrawn < RedrawInterval)
        return;
    lastDrawn = now;
    shown = true;
    std::fprintf(terminal, "\r%s\033[K", Describe(unsigned(session.ProgressLevel()), session.Estimate()).c_str());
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
