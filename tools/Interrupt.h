#pragma once

#include <csignal>

namespace Tessarin {

/// Raised by Ctrl+C (SIGINT), SIGTERM or a closed terminal (SIGHUP) once
/// InstallInterruptHandlers has run.
extern volatile std::sig_atomic_t InterruptRequested;

/// Lets these signals raise InterruptRequested instead of ending the process; a
/// second signal ends it the usual way.
void InstallInterruptHandlers();

} // namespace Tessarin
