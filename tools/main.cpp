/*
 * Reads the options, prints an error, the help or the notes, and then hands the run to RunExport,
 * whose result is the exit status.
 */
#include "tools/Export.h"
#include "tools/Interrupt.h"
#include "tools/TraceOptions.h"

#include <iostream>

int main(int argc, char *argv[])
{
    using namespace Tessarin;
    const auto parsed = ParseTraceOptions({argv + 1, argv + argc});
    if (const auto *error = std::get_if<std::string>(&parsed)) {
        std::cerr << "tessarin-trace: " << *error << '\n';
        return ExitBadArguments;
    }
    const auto &options = std::get<TraceOptions>(parsed);
    if (options.Help) {
        std::cout << TraceUsage();
        return ExitDone;
    }
    // Notes go to standard error, so they do not mix with a trace or SVG on standard output.
    for (const std::string &note : FieldNotes(options))
        std::cerr << note << '\n';
    InstallInterruptHandlers();
    return RunExport(options, InterruptRequested);
}
