#include "tools/ProgressMeter.h"

namespace Tessarin {

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);

} // namespace

ProgressMeter::ProgressMeter(std::FILE *terminal, std::uint64_t total)
    : terminal(terminal), total(total), lastDrawn(Clock::now())
{
}

void ProgressMeter::Update(std::uint64_t done)
{
    const auto now = Clock::now();
    if (now - lastDrawn < RedrawInterval)
        return;
    lastDrawn = now;
    shown = true;
    // A cancelled run still counts the calls that only return, so done may pass total.
    const double percent = total == 0 ? 100.0 : 100.0 * double(done) / double(total);
    std::fprintf(terminal, "\r%llu of %llu calls (%.1f%%)", static_cast<unsigned long long>(done),
                 static_cast<unsigned long long>(total), percent < 100.0 ? percent : 100.0);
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
