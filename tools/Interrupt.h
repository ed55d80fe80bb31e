#pragma once

#include <csignal>

namespace Tessarin {

/// Raised by Ctrl+C (SIGINT) or SIGTERM once InstallInterruptHandlers has run.
extern volatile std::sig_atomic_t InterruptRequested;

/// Lets SIGINT and SIGTERM raise InterruptRequested instead of ending the process; a
/// second signal ends it the usual way.
void InstallInterruptHandlers();

} // namespace Tessarin
