#include "tools/Export.h"

#include "anim/Animation.h"
#include "figures/RandomGenerator.h"
#include "figures/SvgSurface.h"
#include "figures/TraceSurface.h"
#include "raster/ImageSurface.h"
#include "session/RunSession.h"
#include "tools/ExportPump.h"
#include "tools/ProgressMeter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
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
std::uint64_t DrawFigure(const TraceOptions &options, SurfaceType &surface, const volatile std::sig_atomic_t &stop)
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
    session.Engine().SetFullRecursion(options.FullRecursion || options.Format == OutputFormat::Trace);
    session.Engine().SetView(options.Shown);
    pump.OnCancel([&session] { session.Cancel(); });
    if (options.Seed)
        session.Engine().SetRandomState(*options.Seed);
    else
        session.Engine().Randomize();
    session.Start();
    return session.Counter().Dispatches();
}

using Writer = std::function<bool(QIODevice &)>;

/// Why writing failed, in German, from the system's error code where there is one.
std::string Reason(int code)
{
    switch (code) {
    case 0: return "Fehler beim Schreiben";
    case ENOENT: return "den Ordner gibt es nicht";
    case ENOTDIR: return "ein Teil des Pfads ist kein Ordner";
    case EISDIR: return "unter diesem Namen gibt es einen Ordner";
    case EACCES:
    case EPERM: return "keine Berechtigung, dort zu schreiben";
    case EROFS: return "der Datenträger ist schreibgeschützt";
    case ENOSPC:
    case EDQUOT: return "kein Platz mehr auf dem Datenträger";
    case EPIPE: return "der Empfänger hat die Ausgabe geschlossen";
    default: return "Systemfehler " + std::to_string(code);
    }
}

/// Runs `write` onto standard output, or onto the output file. The file is written under a
/// temporary name and takes its own only when everything was written and no stop came, so
/// a failed or interrupted export never leaves a partial file.
int WriteOutput(const std::optional<std::string> &path, const volatile std::sig_atomic_t &stop, const Writer &write)
{
    errno = 0;
    if (!path) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || !write(out) || !out.flush())
            return ReportFailure("kann die Standardausgabe nicht schreiben: " + Reason(errno));
        return stop ? ExitInterrupted : ExitDone;
    }
    const QString name = QFile::decodeName(QByteArray::fromStdString(*path));
    const auto fail = [&](int code) {
        return ReportFailure("kann \"" + *path + "\" nicht schreiben: " + Reason(code));
    };
    // The file would be written in full and then fail to take the name.
    if (QFileInfo(name).isDir())
        return fail(EISDIR);
    QSaveFile file(name);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || !write(file))
        return fail(errno);
    // Left uncommitted, the file removes its temporary copy.
    if (stop)
        return ExitInterrupted;
    errno = 0;
    if (!file.commit())
        return fail(errno);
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
int DrawThenWrite(const TraceOptions &options, const volatile std::sig_atomic_t &stop, SurfaceType &surface,
                  const Writer &write)
{
    DrawFigure(options, surface, stop);
    if (stop)
        return ExitInterrupted;
    return WriteOutput(options.Output, stop, write);
}

int ExportSvg(const TraceOptions &options, const volatile std::sig_atomic_t &stop)
{
    SvgSurface surface(options.Width, options.Height, options.Shown);
    return DrawThenWrite(options, stop, surface, TextWriter([&](std::ostream &out) { surface.Write(out); }));
}

/// Writes the picture as the window's paint box holds it, in `imageFormat` ("PNG", "JPG", ...).
int ExportImage(const TraceOptions &options, const volatile std::sig_atomic_t &stop, const char *imageFormat)
{
    ImageSurface surface(options.Width, options.Height, options.Shown);
    return DrawThenWrite(options, stop, surface,
                         [&](QIODevice &device) { return surface.Image().save(&device, imageFormat); });
}

/// Draws the figure's growth again from a record of the run the options describe and writes
/// it as an animation; nothing is written if a stop comes before it is complete.
int ExportAnimation(const TraceOptions &options, const volatile std::sig_atomic_t &stop, AnimationFormat format)
{
    std::uint32_t seed = 0;
    if (options.Seed) {
        seed = *options.Seed;
    } else {
        RandomGenerator clock;
        clock.Randomize();
        seed = clock.State();
    }
    RunRecord run;
    run.Begin(options.Run, seed, 0, options.Shown);
    if (options.CancelAt)
        run.PlanCancel(*options.CancelAt);
    GrowthPace pace;
    if (options.StageHold) {
        pace.way = GrowthPace::Way::Stages;
        pace.hold = *options.StageHold;
    }
    pace.seconds = options.Duration.value_or(pace.seconds);
    pace.fps = options.Fps.value_or(pace.fps);
    const QByteArray file =
        EncodeGrowth(run, options.Width, options.Height, pace, format, {}, [&stop] { return stop != 0; });
    if (stop)
        return ExitInterrupted;
    if (file.isEmpty())
        return ReportFailure("die Animation ließ sich nicht kodieren");
    return WriteOutput(options.Output, stop, [&](QIODevice &device) { return device.write(file) == file.size(); });
}

} // namespace

int RunExport(const TraceOptions &options, const volatile std::sig_atomic_t &stop)
{
    switch (options.Format) {
    case OutputFormat::Trace: return ExportTrace(options, stop);
    case OutputFormat::Svg: return ExportSvg(options, stop);
    case OutputFormat::Png: return ExportImage(options, stop, "PNG");
    case OutputFormat::Jpeg: return ExportImage(options, stop, "JPG");
    case OutputFormat::Bmp: return ExportImage(options, stop, "BMP");
    case OutputFormat::Gif: return ExportAnimation(options, stop, AnimationFormat::Gif);
    case OutputFormat::Webp: return ExportAnimation(options, stop, AnimationFormat::Webp);
    }
    return ExitFailed;
}

int ReportFailure(const std::string &message)
{
    std::cerr << "tessarin-trace: " << message << '\n';
    return ExitFailed;
}

} // namespace Tessarin
