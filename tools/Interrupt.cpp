/*
 * Turns the first termination signal into a raised flag that running code can poll.
 */
#include "tools/Interrupt.h"

namespace Tessarin {

volatile std::sig_atomic_t InterruptRequested = 0;

namespace {

extern "C" void RequestInterrupt(int)
{
    InterruptRequested = 1;
}

} // namespace

void InstallInterruptHandlers()
{
    struct sigaction action {};
    action.sa_handler = RequestInterrupt;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action per signal, so repeating the same one ends the
    // process.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

} // namespace Tessarin
