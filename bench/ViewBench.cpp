// How long the export tool takes for a view of a magnified figure: every figure at level 20
// in every colour mode, at scales 1, 4, 1024 and 2^20, each over 20 views of the window's
// size spread over the picture, half of them where the figure's lines are. Each benchmark
// draws its 20 views once and reports the worst and the median time of one view, in the
// thread's CPU time. The rows "hilbert/MODE/cancelled" draw views at scales 1, 4 and 1024,
// each cancelled at a random call of an order whose step is below a pixel and then drawn
// again up to there, as the window draws a cancelled run for a new view: the time is for both.
//   view-bench                                  the whole table (takes a while)
//   view-bench --benchmark_filter=hilbert/one/  one figure and colour mode

#include "figures/CallCounts.h"
#include "figures/Drawing.h"
#include "raster/ImageSurface.h"
#include "tools/ExportPump.h"
#include "tools/TraceOptions.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Tessarin;

constexpr std::uint32_t Seed = 20240501;
constexpr int Side = 505;
constexpr int ViewsPerCase = 20;
const volatile std::sig_atomic_t NeverStop = 0;

Settings RunSettings(Figure figure, int level, ColorMode colors)
{
    Settings settings;
    settings.SelectedFigure = figure;
    settings.LevelText = std::to_string(level);
    settings.Colors = colors;
    return settings;
}

/// The thread's CPU time in seconds.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

/// One run of `settings` into `surface` as the export tool draws it, cancelled during the
/// dispatch `cancelAt` if given.
void Draw(const Settings &settings, ImageSurface &surface, const View &view,
          std::optional<std::uint64_t> cancelAt = std::nullopt)
{
    DispatchCounter counter;
    ExportPump pump(NeverStop);
    pump.CountOn(counter);
    BasicDrawing<ImageSurface, ExportPump> drawing(settings, surface, pump);
    pump.OnCancel([&drawing] { drawing.Cancel(); });
    if (cancelAt)
        counter.At(*cancelAt, [&drawing] { drawing.Cancel(); });
    drawing.SetView(view);
    drawing.SetRandomState(Seed);
    drawing.Start();
}

/// The corner that keeps a view of the window's size within the picture.
std::int32_t Within(std::int64_t corner, std::uint32_t scale)
{
    return std::int32_t(std::clamp<std::int64_t>(corner, 0, std::int64_t{Side} * scale - Side));
}

/// Twenty views of the window's size: ten on a spread grid over the picture, ten centred
/// on pixels that the figure's lines cover at 1x (at 1x there is only the whole picture).
std::vector<View> Views(Figure figure, std::uint32_t scale)
{
    std::vector<View> views;
    if (scale == 1) {
        views.assign(ViewsPerCase, View{1, 0, 0, Side, Side});
        return views;
    }
    const std::int64_t picture = std::int64_t{Side} * scale;
    for (int i = 0; i < ViewsPerCase / 2; ++i) {
        // A Halton-like spread: x by tenths, y by a stride that visits every tenth once.
        const std::int64_t x = picture * (2 * i + 1) / 20, y = picture * (2 * ((i * 3) % 10) + 1) / 20;
        views.push_back(View{scale, Within(x - Side / 2, scale), Within(y - Side / 2, scale), Side, Side});
    }
    ImageSurface whole(Side, Side);
    Draw(RunSettings(figure, 8, ColorMode::One), whole, View{});
    std::vector<QPoint> ink;
    const QImage &image = whole.Image();
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            if (image.pixel(x, y) == qRgb(0, 0, 0))
                ink.emplace_back(x, y);
    for (int i = 0; i < ViewsPerCase / 2 && !ink.empty(); ++i) {
        const QPoint at = ink[ink.size() * (2 * i + 1) / ViewsPerCase];
        views.push_back(View{scale, Within(std::int64_t{at.x()} * scale + scale / 2 - Side / 2, scale),
                             Within(std::int64_t{at.y()} * scale + scale / 2 - Side / 2, scale), Side, Side});
    }
    return views;
}

void Report(benchmark::State &state, std::vector<double> &seconds)
{
    std::sort(seconds.begin(), seconds.end());
    state.counters["views"] = double(seconds.size());
    state.counters["worst_s"] = seconds.back();
    state.counters["median_s"] = (seconds[(seconds.size() - 1) / 2] + seconds[seconds.size() / 2]) / 2;
}

void DrawViews(benchmark::State &state, Figure figure, ColorMode colors, std::uint32_t scale)
{
    const Settings settings = RunSettings(figure, 20, colors);
    const std::vector<View> views = Views(figure, scale);
    std::vector<double> seconds;
    for (auto _ : state) {
        seconds.clear();
        for (const View &view : views) {
            ImageSurface surface(Side, Side, view);
            const double start = CpuSeconds();
            Draw(settings, surface, view);
            seconds.push_back(CpuSeconds() - start);
            benchmark::DoNotOptimize(surface.Image().constBits());
        }
    }
    Report(state, seconds);
}

void DrawCancelledViews(benchmark::State &state, ColorMode colors)
{
    constexpr unsigned Level = 20;
    const Settings settings = RunSettings(Figure::Hilbert, int(Level), colors);
    // Views of the three scales in turn, each cancelled somewhere in the orders whose step is
    // below a pixel.
    std::vector<std::pair<View, std::uint64_t>> runs;
    std::mt19937_64 random(Seed + unsigned(colors));
    const std::uint32_t scales[] = {1, 4, 1024};
    for (int i = 0; i < ViewsPerCase; ++i) {
        const std::uint32_t scale = scales[i % 3];
        const std::vector<View> views = Views(Figure::Hilbert, scale);
        std::uint64_t before = 0;
        unsigned order = 1;
        for (; (long double)(Side - 1) * scale / (1u << order) >= 1; ++order)
            before += SubtreeCalls(4, order + 1);
        const std::uint64_t calls = CallCount(Figure::Hilbert, Level);
        runs.emplace_back(views[std::size_t(i) % views.size()],
                          std::uniform_int_distribution<std::uint64_t>(before + 1, calls)(random));
    }
    std::vector<double> seconds;
    for (auto _ : state) {
        seconds.clear();
        for (const auto &[view, cancelAt] : runs) {
            ImageSurface surface(Side, Side, view);
            const double start = CpuSeconds();
            Draw(settings, surface, view, cancelAt);
            Draw(settings, surface, view, cancelAt);
            seconds.push_back(CpuSeconds() - start);
            benchmark::DoNotOptimize(surface.Image().constBits());
        }
    }
    Report(state, seconds);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    for (const Figure figure : {Figure::Tree, Figure::Sierpinski, Figure::Hilbert, Figure::Koch}) {
        for (const ColorMode colors : {ColorMode::One, ColorMode::Level, ColorMode::More}) {
            for (const std::uint32_t scale : {1u, 4u, 1024u, View::MaxScale}) {
                const std::string name =
                    std::string(Name(figure)) + "/" + std::string(Name(colors)) + "/" + std::to_string(scale);
                benchmark::RegisterBenchmark(name.c_str(), DrawViews, figure, colors, scale)
                    ->Iterations(1)
                    ->Unit(benchmark::kSecond)
                    ->UseRealTime();
            }
        }
        if (figure == Figure::Hilbert) {
            for (const ColorMode colors : {ColorMode::One, ColorMode::Level, ColorMode::More}) {
                const std::string name = "hilbert/" + std::string(Name(colors)) + "/cancelled";
                benchmark::RegisterBenchmark(name.c_str(), DrawCancelledViews, colors)
                    ->Iterations(1)
                    ->Unit(benchmark::kSecond)
                    ->UseRealTime();
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
