// The export tool's time for one picture, in its own process but without the process's start:
// takes the tool's arguments, draws and writes the picture as the tool does a few times, and
// prints the least time in milliseconds. The web page's benchmark compares the page with it.
//   tool-time --figure hilbert --level 20 --colors bunt --seed 1 --format bmp --output x.bmp

#include "tools/Export.h"
#include "tools/TraceOptions.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iostream>
#include <limits>

int main(int argc, char *argv[])
{
    using namespace Tessarin;
    const auto parsed = ParseTraceOptions({argv + 1, argv + argc});
    if (const auto *error = std::get_if<std::string>(&parsed)) {
        std::cerr << "tool-time: " << *error << '\n';
        return ExitBadArguments;
    }
    static const volatile std::sig_atomic_t NeverStop = 0;
    constexpr int Repeats = 5;
    double least = std::numeric_limits<double>::infinity();
    for (int i = 0; i < Repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (const int status = RunExport(std::get<TraceOptions>(parsed), NeverStop); status != ExitDone)
            return status;
        least = std::min(least,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::cout << least << '\n';
    return ExitDone;
}
