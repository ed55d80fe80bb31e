#pragma once

#include "tools/TraceOptions.h"

#include <csignal>
#include <cstdint>
#include <string>

namespace Tessarin {

/// Exit statuses of tessarin-trace.
inline constexpr int ExitDone = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitBadArguments = 2;
inline constexpr int ExitInterrupted = 130;

/// Draws the figure and writes it in the chosen format; returns the exit status. Nothing
/// is written if `stop` is raised before the output is complete.
int RunExport(const TraceOptions &options, const volatile std::sig_atomic_t &stop);

/// Prints a one-line message on standard error and returns ExitFailed.
int ReportFailure(const std::string &message);

} // namespace Tessarin
