#include "Export.h"

#include "Arithmetic.h"
#include "CallCounts.h"
#include "Drawing.h"
#include "ExportPump.h"
#include "OptionSettings.h"
#include "OutputFile.h"
#include "ProgressMeter.h"
#include "SvgSurface.h"
#include "TraceSurface.h"

#include <cstdio>
#include <iostream>
#include <optional>

#include <unistd.h>

namespace Tessarin {

namespace {

/// Writes the rest of the output and puts the file in place, unless stopped first.
int Finish(OutputFile &file, const volatile std::sig_atomic_t &stop)
{
    if (stop) {
        file.Discard();
        return ExitInterrupted;
    }
    if (!file.Commit())
        return ReportFailure(file.Error());
    return ExitDone;
}

int ExportTrace(const TraceOptions &options, const volatile std::sig_atomic_t &stop)
{
    OutputFile file(options.Output);
    if (!file.Open())
        return ReportFailure(file.Error());
    TraceSurface surface(file.Stream(), options.Width, options.Height);
    const std::uint64_t dispatches = DrawFigure(options, surface, stop);
    file.Stream() << "dispatches " << dispatches << '\n';
    return Finish(file, stop);
}

int ExportSvg(const TraceOptions &options, const volatile std::sig_atomic_t &stop)
{
    SvgSurface surface(options.Width, options.Height);
    DrawFigure(options, surface, stop);
    if (stop)
        return ExitInterrupted;
    OutputFile file(options.Output);
    if (!file.Open())
        return ReportFailure(file.Error());
    surface.Write(file.Stream());
    return Finish(file, stop);
}

} // namespace

std::uint64_t DrawFigure(const TraceOptions &options, Surface &surface,
                         const volatile std::sig_atomic_t &stop)
{
    const OptionSettings settings(options);
    ExportPump pump(stop, options.CancelAt);
    std::optional<ProgressMeter> meter;
    if (::isatty(STDERR_FILENO)) {
        meter.emplace(stderr, CallCount(options.Figure, LevelFromText(options.LevelText)));
        pump.ShowProgress(&*meter);
    }
    Drawing drawing(settings, surface, pump);
    pump.Attach(drawing);
    drawing.LineColor = options.LineColor;
    if (options.Seed)
        drawing.Generator.SetState(*options.Seed);
    else
        drawing.Generator.Randomize();
    drawing.StartButtonClick();
    return pump.Dispatches();
}

int RunExport(const TraceOptions &options, const volatile std::sig_atomic_t &stop)
{
    switch (options.Format) {
    case OutputFormat::Trace: return ExportTrace(options, stop);
    case OutputFormat::Svg: return ExportSvg(options, stop);
    case OutputFormat::Png: return ExportPng(options, stop);
    }
    return ExitFailed;
}

int ReportFailure(const std::string &message)
{
    std::cerr << "tessarin-trace: " << message << '\n';
    return ExitFailed;
}

} // namespace Tessarin
