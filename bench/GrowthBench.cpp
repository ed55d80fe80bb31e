// Growth animations of each figure at levels 8 and 20, 10 s at 25 frames a second on the
// window's 505 x 505 picture, "Komplett bunt", in both formats: frames encoded a second, and
// the file's size. The animation lasts 12 s (the finished picture stands 2 s more), so an
// encoding time below that keeps up with it.
#include "anim/Animation.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Tessarin;

namespace {

void Growth(benchmark::State &state, Figure figure, int level, AnimationFormat format)
{
    Settings settings;
    settings.SelectedFigure = figure;
    settings.LevelText = std::to_string(level);
    settings.Colors = ColorMode::More;
    RunRecord run;
    run.Begin(settings, 1, 0);
    const GrowthPace pace{GrowthPace::Way::Time, 10, 25, 1};
    std::size_t frames = 0;
    QByteArray file;
    for (auto _ : state) {
        file = EncodeGrowth(run, 505, 505, pace, format, [&](std::size_t done, std::size_t) { frames = done; });
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["frames"] = double(frames);
    state.counters["frames/s"] =
        benchmark::Counter(double(frames) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(file.size());
}

void Register()
{
    const std::pair<const char *, Figure> figures[] = {{"tree", Figure::Tree},
                                                       {"sierpinski", Figure::Sierpinski},
                                                       {"hilbert", Figure::Hilbert},
                                                       {"koch", Figure::Koch}};
    for (const auto &[name, figure] : figures) {
        for (const int level : {8, 20}) {
            for (const auto format : {AnimationFormat::Gif, AnimationFormat::Webp}) {
                const std::string label = std::string(name) + "/" + std::to_string(level) +
                                          (format == AnimationFormat::Gif ? "/gif" : "/webp");
                benchmark::RegisterBenchmark(label.c_str(), Growth, figure, level, format)
                    ->Unit(benchmark::kSecond)
                    ->Iterations(1);
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
