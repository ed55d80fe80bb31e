#include "tools/Export.h"

#include "figures/SvgSurface.h"
#include "figures/TraceSurface.h"
#include "raster/ImageSurface.h"
#include "session/RunSession.h"
#include "tools/ExportPump.h"
#include "tools/ProgressMeter.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <streambuf>
#include <vector>

#include <unistd.h>

namespace Tessarin {

namespace {

/// A write-only stream buffer onto a device, in large blocks; remembers a failed write.
class DeviceBuffer final : public std::streambuf {
public:
    explicit DeviceBuffer(QIODevice &device) : device(device), storage(1 << 20)
    {
        setp(storage.data(), storage.data() + storage.size());
    }

    bool Failed() const { return failed; }

protected:
    int_type overflow(int_type ch) override
    {
        if (!Drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain()
    {
        const qint64 pending = pptr() - pbase();
        failed = failed || device.write(pbase(), pending) != pending;
        setp(storage.data(), storage.data() + storage.size());
        return !failed;
    }

    QIODevice &device;
    std::vector<char> storage;
    bool failed = false;
};

/// Draws the figure the options describe onto `surface`, as one Start of the window would,
/// and returns the number of message dispatches. Raising `stop` cancels the run.
template <typename SurfaceType>
std::uint64_t DrawFigure(const TraceOptions &options, SurfaceType &surface,
                         const volatile std::sig_atomic_t &stop)
{
    ExportPump pump(stop);
    RunSession session(surface, pump);
    session.Choose(options.Run);
    // The cancel point is a real dispatch, never among skipped calls.
    if (options.CancelAt)
        session.Counter().At(*options.CancelAt, [&session] { session.Cancel(); });
    std::optional<ProgressMeter> meter;
    if (::isatty(STDERR_FILENO) && options.Run.SelectedFigure) {
        meter.emplace(stderr, session);
        pump.ShowProgress(&*meter);
    }
    session.SetFullRecursion(options.FullRecursion || options.Format == OutputFormat::Trace);
    session.SetView(options.Shown);
    pump.OnCancel([&session] { session.Cancel(); });
    if (options.Seed)
        session.SetRandomState(*options.Seed);
    else
        session.Randomize();
    session.Start();
    return session.Dispatches();
}

using Writer = std::function<bool(QIODevice &)>;

/// Runs `write` onto standard output, or onto the output file. The file is written under a
/// temporary name and takes its own only when everything was written and no stop came, so
/// a failed or interrupted export never leaves a partial file.
int WriteOutput(const std::optional<std::string> &path, const volatile std::sig_atomic_t &stop,
                const Writer &write)
{
    if (!path) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || !write(out) || !out.flush())
            return ReportFailure("cannot write standard output: " + out.errorString().toStdString());
        return stop ? ExitInterrupted : ExitDone;
    }
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(*path)));
    const auto fail = [&] {
        return ReportFailure("cannot write " + *path + ": " + file.errorString().toStdString());
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    if (!write(file))
        return fail();
    // Left uncommitted, the file removes its temporary copy.
    if (stop)
        return ExitInterrupted;
    if (!file.commit())
        return fail();
    return ExitDone;
}

/// A writer that hands `write` a std::ostream onto the device.
Writer TextWriter(std::function<void(std::ostream &)> write)
{
    return [write = std::move(write)](QIODevice &device) {
        DeviceBuffer buffer(device);
        std::ostream stream(&buffer);
        write(stream);
        stream.flush();
        return !buffer.Failed();
    };
}

int ExportTrace(const TraceOptions &options, const volatile std::sig_atomic_t &stop)
{
    return WriteOutput(options.Output, stop, TextWriter([&](std::ostream &out) {
        TraceSurface surface(out, options.Width, options.Height);
        const std::uint64_t dispatches = DrawFigure(options, surface, stop);
        out << "dispatches " << dispatches << '\n';
    }));
}

/// Draws the whole picture first and writes it out only if no stop came meanwhile.
template <typename SurfaceType>
int DrawThenWrite(const TraceOptions &options, const volatile std::sig_atomic_t &stop,
                  SurfaceType &surface, const Writer &write)
{
    DrawFigure(options, surface, stop);
    if (stop)
        return ExitInterrupted;
    return WriteOutput(options.Output, stop, write);
}

int ExportSvg(const TraceOptions &options, const volatile std::sig_atomic_t &stop)
{
    SvgSurface surface(options.Width, options.Height, options.Shown);
    return DrawThenWrite(options, stop, surface,
                         TextWriter([&](std::ostream &out) { surface.Write(out); }));
}

int ExportPng(const TraceOptions &options, const volatile std::sig_atomic_t &stop)
{
    ImageSurface surface(options.Width, options.Height, options.Shown);
    return DrawThenWrite(options, stop, surface,
                         [&](QIODevice &device) { return surface.Image().save(&device, "PNG"); });
}

} // namespace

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
