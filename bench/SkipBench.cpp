// What skipping the calls that cannot change a pixel buys: whole runs drawn into the image as
// the export tool draws them (with and without the full recursion), and Start in the main
// window under the offscreen platform (in a build with the window); and the resident size
// before and after deep runs.
//   skip-bench --benchmark_filter=koch       Koch level 20 against level 9, every colour mode
//   skip-bench --benchmark_filter=/20/       level 20 of every figure in every colour mode

#include "figures/Drawing.h"
#include "raster/ImageSurface.h"
#include "tools/ExportPump.h"
#include "tools/TraceOptions.h"

#ifdef TESSARIN_HAS_WINDOW
#include "ui/Appearance.h"
#include "ui/MainUnit.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#else
#include <QGuiApplication>
#endif

#include <benchmark/benchmark.h>

#include <csignal>
#include <fstream>
#include <string>

namespace {

using namespace Tessarin;

constexpr std::uint32_t Seed = 20240501;
const volatile std::sig_atomic_t NeverStop = 0;

struct Case {
    Figure figure;
    int level;
    ColorMode colors;
    bool full = false;
};

TraceOptions Options(const Case &c)
{
    TraceOptions options;
    options.Run.SelectedFigure = c.figure;
    options.Run.LevelText = std::to_string(c.level);
    options.Run.Colors = c.colors;
    options.Seed = Seed;
    options.Format = OutputFormat::Png;
    options.FullRecursion = c.full;
    return options;
}

/// One run drawn into the image as the export tool draws it; returns the calls made or skipped.
std::uint64_t DrawFigure(const TraceOptions &options, ImageSurface &surface)
{
    DispatchCounter counter;
    ExportPump pump(NeverStop);
    pump.CountOn(counter);
    BasicDrawing<ImageSurface, ExportPump> drawing(options.Run, surface, pump);
    drawing.SetFullRecursion(options.FullRecursion);
    pump.OnCancel([&drawing] { drawing.Cancel(); });
    drawing.SetRandomState(*options.Seed);
    drawing.Start();
    return counter.Dispatches();
}

void Tool(benchmark::State &state, Case c)
{
    const TraceOptions options = Options(c);
    ImageSurface surface(options.Width, options.Height);
    std::uint64_t calls = 0;
    for (auto _ : state)
        calls = DrawFigure(options, surface);
    state.counters["calls"] = double(calls);
}

#ifdef TESSARIN_HAS_WINDOW
void Window(benchmark::State &state, Case c)
{
    TMainForm form;
    form.show();
    form.AlgRadioGroup->SetItemIndex(int(c.figure));
    form.LevelSpinEdit->SetText(QString::number(c.level));
    QRadioButton *const modes[] = {form.OneColorRadioButton, form.LevelColorRadioButton, form.MoreColorRadioButton};
    modes[int(c.colors)]->setChecked(true);
    for (auto _ : state)
        form.StartButton->click();
}
#endif

double ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6));
    }
    return 0;
}

// One level-20 run after a warm-up run at a low level, which brings in the code and the
// image; whatever the deep run adds beyond that stays resident or is freed.
void Resident(benchmark::State &state, Case c)
{
    Case warmUp = c;
    warmUp.level = 3;
    ImageSurface surface(505, 505);
    DrawFigure(Options(warmUp), surface);
    const double before = ResidentKilobytes();
    for (auto _ : state)
        DrawFigure(Options(c), surface);
    const double after = ResidentKilobytes();
    state.counters["rss_before_kb"] = before;
    state.counters["rss_after_kb"] = after;
    state.counters["rss_growth_kb"] = after - before;
}

std::string CaseName(const char *kind, const Case &c)
{
    return std::string(kind) + "/" + std::string(Name(c.figure)) + "/" + std::string(Name(c.colors)) + "/" +
           std::to_string(c.level) + (c.full ? "/full" : "/skip");
}

void Register(const char *kind, void (*function)(benchmark::State &, Case), const Case &c, int repetitions)
{
    auto *benchmark = benchmark::RegisterBenchmark(CaseName(kind, c).c_str(), function, c);
    benchmark->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(repetitions);
    if (repetitions > 1)
        benchmark->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef TESSARIN_HAS_WINDOW
    QApplication application(argc, argv);
    ApplyAppearance();
#else
    QGuiApplication application(argc, argv);
#endif

    constexpr Figure figures[] = {Figure::Tree, Figure::Sierpinski, Figure::Hilbert, Figure::Koch};
    constexpr ColorMode modes[] = {ColorMode::One, ColorMode::Level, ColorMode::More};
    constexpr int Repeats = 5;

    for (const ColorMode colors : modes) {
        for (const int level : {9, 20}) {
            Register("tool", Tool, {Figure::Koch, level, colors}, Repeats);
#ifdef TESSARIN_HAS_WINDOW
            Register("window", Window, {Figure::Koch, level, colors}, Repeats);
#endif
        }
    }
    for (const bool full : {false, true})
        Register("tool", Tool, {Figure::Sierpinski, 17, ColorMode::One, full}, Repeats);
    for (const int level : {11, 20})
        Register("tool", Tool, {Figure::Sierpinski, level, ColorMode::One}, Repeats);
    // The full recursion of Hilbert level 15 takes more than a minute: once is enough.
    for (const bool full : {false, true})
        Register("tool", Tool, {Figure::Hilbert, 15, ColorMode::One, full}, full ? 1 : Repeats);
#ifdef TESSARIN_HAS_WINDOW
    Register("window", Window, {Figure::Hilbert, 20, ColorMode::One}, 1);
#endif
    for (const Figure figure : figures) {
        for (const ColorMode colors : modes)
            Register("tool", Tool, {figure, 20, colors}, figure == Figure::Hilbert ? 1 : Repeats);
    }
    for (const Figure figure : figures)
        Register("resident", Resident, {figure, 20, ColorMode::More}, 1);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
