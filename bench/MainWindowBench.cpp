// Where the time of a run goes on its way to the screen. For each figure, four runs of the
// same drawing:
//   engine    the figures alone, on a surface that draws nothing;
//   raster    the recorded lines of that run drawn into the image, with its pens, and no figure;
//   headless  the figures drawing into the image, as the export tool does;
//   window    Start in the main window under the offscreen platform, event pump included.
// And how soon a run ends after an Esc that arrives at a random moment.

#include "baseline/NullPlatform.h"
#include "figures/Drawing.h"
#include "raster/ImageSurface.h"
#include "session/RunSession.h"
#include "tools/ExportPump.h"
#include "tools/TraceOptions.h"
#include "ui/Appearance.h"
#include "ui/EventPump.h"
#include "ui/MainUnit.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Tessarin;

constexpr std::uint32_t Seed = 20240501;
const volatile std::sig_atomic_t NeverStop = 0;

struct Case {
    const char *name;
    TraceOptions options;
};

TraceOptions Options(Figure figure, const char *level, bool treeLook = false, ColorMode colors = ColorMode::One)
{
    TraceOptions options;
    options.Run.SelectedFigure = figure;
    options.Run.LevelText = level;
    options.Run.TreeLook = treeLook;
    options.Run.Colors = colors;
    options.Seed = Seed;
    return options;
}

const Case Cases[] = {
    {"tree/20", Options(Figure::Tree, "20")},
    {"tree-look/20", Options(Figure::Tree, "20", true)},
    {"sierpinski/12", Options(Figure::Sierpinski, "12")},
    {"hilbert/10", Options(Figure::Hilbert, "10")},
    {"koch/10", Options(Figure::Koch, "10")},
};

/// Runs whose deep Hilbert orders are painted pixel by pixel, which a surface that draws
/// nothing cannot take: only drawn into the image, headless and in the window.
const Case DenseCases[] = {
    {"hilbert/20", Options(Figure::Hilbert, "20")},
    {"hilbert-more/20", Options(Figure::Hilbert, "20", false, ColorMode::More)},
};

/// One surface operation as a run issued it; pens only where they change.
struct Operation {
    enum Kind : std::uint8_t { Move, Line, PenColor, PenWidth, Clear } kind;
    std::int32_t a;
    std::int32_t b;
};

class RecordingSurface final : public Surface {
public:
    void MoveTo(std::int32_t x, std::int32_t y) override { operations.push_back({Operation::Move, x, y}); }
    void LineTo(std::int32_t x, std::int32_t y) override { operations.push_back({Operation::Line, x, y}); }
    void SetPenColor(Color color) override
    {
        if (color != penColor)
            operations.push_back({Operation::PenColor, static_cast<std::int32_t>(color), 0});
        penColor = color;
    }
    void SetPenWidth(int width) override
    {
        if (width != penWidth)
            operations.push_back({Operation::PenWidth, width, 0});
        penWidth = width;
    }
    void Refresh() override { operations.push_back({Operation::Clear, 0, 0}); }
    int Width() const override { return 505; }
    int Height() const override { return 505; }

    std::vector<Operation> operations;

private:
    Color penColor = clBlack;
    int penWidth = 1;
};

void Replay(const std::vector<Operation> &operations, ImageSurface &surface)
{
    for (const Operation &op : operations) {
        switch (op.kind) {
        case Operation::Move: surface.MoveTo(op.a, op.b); break;
        case Operation::Line: surface.LineTo(op.a, op.b); break;
        case Operation::PenColor: surface.SetPenColor(static_cast<Color>(op.a)); break;
        case Operation::PenWidth: surface.SetPenWidth(op.a); break;
        case Operation::Clear: surface.Refresh(); break;
        }
    }
}

/// A run of the figures with the settings of `options`, on `surface`, as the export tool
/// makes it.
template <typename SurfaceType>
struct Run {
    Run(const TraceOptions &options, SurfaceType &surface) : pump(NeverStop), drawing(options.Run, surface, pump)
    {
        pump.CountOn(counter);
        pump.OnCancel([this] { drawing.Cancel(); });
        drawing.SetRandomState(*options.Seed);
    }

    DispatchCounter counter;
    ExportPump pump;
    BasicDrawing<SurfaceType, ExportPump> drawing;
};

void Engine(benchmark::State &state, const Case &c)
{
    Baseline::NullSurface surface;
    Baseline::IdlePump pump;
    BasicDrawing<Baseline::NullSurface, Baseline::IdlePump> drawing(c.options.Run, surface, pump);
    drawing.SetRandomState(*c.options.Seed);
    for (auto _ : state)
        drawing.Start();
}

void Raster(benchmark::State &state, const Case &c)
{
    RecordingSurface recorder;
    Run(c.options, recorder).drawing.Start();
    ImageSurface surface(c.options.Width, c.options.Height);
    for (auto _ : state)
        Replay(recorder.operations, surface);
    state.counters["operations"] = double(recorder.operations.size());
}

void Headless(benchmark::State &state, const Case &c)
{
    ImageSurface surface(c.options.Width, c.options.Height);
    Run run(c.options, surface);
    for (auto _ : state)
        run.drawing.Start();
}

void Choose(TMainForm &form, const TraceOptions &options)
{
    form.AlgRadioGroup->SetItemIndex(int(*options.Run.SelectedFigure));
    form.LevelSpinEdit->SetText(QString::fromStdString(options.Run.LevelText));
    form.TreeColorCheckBox->setChecked(options.Run.TreeLook);
    QRadioButton *const colors[] = {form.OneColorRadioButton, form.LevelColorRadioButton, form.MoreColorRadioButton};
    colors[std::size_t(options.Run.Colors)]->setChecked(true);
}

void Window(benchmark::State &state, const Case &c)
{
    TMainForm form;
    form.show();
    Choose(form, c.options);
    for (auto _ : state)
        form.StartButton->click();
}

double Milliseconds(std::chrono::nanoseconds duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

std::chrono::nanoseconds ThreadCpuTime(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Esc comes from another thread after a random delay, as a key press reaches the window
// system whatever the figure is doing; the run notices it at its next dispatch. Measured
// from the moment it is posted to the moment Start returns, as wall time and as the
// window thread's processor time. An Esc that comes while the figure draws and is seen only
// once it is done counts too ("unseen"): it waited as long.
void EscapeToRunEnd(benchmark::State &state, const Case &c, Tempo tempo)
{
    constexpr int runs = 50;
    TMainForm form;
    form.show();
    Choose(form, c.options);
    form.TempoActions[std::size_t(tempo)]->trigger();

    // Esc must come while the figure is still being drawn.
    QTimer longEnough;
    longEnough.setSingleShot(true);
    QObject::connect(&longEnough, &QTimer::timeout, form.CancelButton, &QPushButton::click);
    longEnough.start(500);
    const auto started = std::chrono::steady_clock::now();
    form.StartButton->click();
    longEnough.stop();
    const auto wholeRun =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    const auto latest = std::min(wholeRun * 8 / 10, std::chrono::microseconds(400'000));

    clockid_t windowThreadClock{};
    pthread_getcpuclockid(pthread_self(), &windowThreadClock);
    std::mt19937 random(Seed);
    std::uniform_int_distribution<std::int64_t> delay(latest.count() / 20, latest.count());

    std::vector<double> wall, cpu;
    int missed = 0, unseen = 0;
    for (auto _ : state) {
        while (int(wall.size()) < runs && missed < runs) {
            std::atomic<std::chrono::steady_clock::time_point> postedAt{};
            std::atomic<std::int64_t> postedCpu{0};
            const std::chrono::microseconds wait(delay(random));
            // Made here: a key event looks up the keyboard, which lives on the window thread.
            auto *escape = new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            std::thread presser([&] {
                std::this_thread::sleep_for(wait);
                postedCpu = ThreadCpuTime(windowThreadClock).count();
                postedAt = std::chrono::steady_clock::now();
                QCoreApplication::postEvent(form.StartButton, escape);
            });
            form.StartButton->click();
            const auto endedAt = std::chrono::steady_clock::now();
            const auto endedCpu = ThreadCpuTime(CLOCK_THREAD_CPUTIME_ID);
            presser.join();
            if (form.Session().Engine().IsRunning()) {
                // The figure was done before the Esc was seen; it is still waiting.
                QCoreApplication::processEvents();
                // An Esc that came while it was drawing waited for the drawing to end.
                if (postedAt.load() > endedAt) {
                    ++missed;
                    continue;
                }
                ++unseen;
            }
            wall.push_back(Milliseconds(endedAt - postedAt.load()));
            cpu.push_back(Milliseconds(endedCpu - std::chrono::nanoseconds(postedCpu.load())));
        }
    }

    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    const auto worst = [](const std::vector<double> &values) {
        return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    };
    state.counters["median_ms"] = median(wall);
    state.counters["worst_ms"] = worst(wall);
    state.counters["median_cpu_ms"] = median(cpu);
    state.counters["worst_cpu_ms"] = worst(cpu);
    state.counters["runs"] = double(wall.size());
    state.counters["missed"] = missed;
    state.counters["unseen"] = unseen;
}

// Every figure at level 20; some are over within tens of milliseconds, so the Esc comes
// within the first four fifths of a run.
const Case EscapeCases[] = {
    {"tree/20", Options(Figure::Tree, "20")},
    {"tree-look/20", Options(Figure::Tree, "20", true)},
    {"sierpinski/20", Options(Figure::Sierpinski, "20")},
    {"hilbert/20", Options(Figure::Hilbert, "20")},
    {"hilbert-level/20", Options(Figure::Hilbert, "20", false, ColorMode::Level)},
    {"hilbert-more/20", Options(Figure::Hilbert, "20", false, ColorMode::More)},
    {"koch/20", Options(Figure::Koch, "20")},
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ApplyAppearance();

    using Benchmark = void (*)(benchmark::State &, const Case &);
    const std::pair<const char *, Benchmark> stages[] = {
        {"engine", Engine}, {"raster", Raster}, {"headless", Headless}, {"window", Window}};
    for (const Case &c : Cases) {
        for (const auto &[stage, function] : stages) {
            benchmark::RegisterBenchmark((std::string(c.name) + "/" + stage).c_str(), function, c)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const Case &c : DenseCases) {
        for (const auto &[stage, function] : {stages[2], stages[3]}) {
            benchmark::RegisterBenchmark((std::string(c.name) + "/" + stage).c_str(), function, c)
                ->Unit(benchmark::kMillisecond);
        }
    }
    // At every tempo: a paced run waits for its next line with the thread asleep, and must
    // wake for the Esc as soon as a drawing one notices it.
    const std::pair<const char *, Tempo> tempos[] = {
        {"sofort", Tempo::Instant}, {"schnell", Tempo::Fast}, {"mittel", Tempo::Medium}, {"langsam", Tempo::Slow}};
    for (const Case &c : EscapeCases) {
        for (const auto &[tempoName, tempo] : tempos) {
            benchmark::RegisterBenchmark((std::string("escape/") + c.name + "/" + tempoName).c_str(), EscapeToRunEnd, c,
                                         tempo)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
