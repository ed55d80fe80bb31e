// Calls per second of whole runs: the engine with a surface and a message pump that do
// nothing ("engine"), the engine with a surface that keeps the same checksum as the baseline
// ("engine-checksum"), and the same figure as plain functions ("baseline"). Surface and
// pump are final classes, so the engine calls them directly, as the window and the tool do.
// tests/figures/BaselineTest.cpp checks that the baseline and the engine draw the same.

#include "baseline/Baseline.h"
#include "baseline/NullPlatform.h"
#include "figures/CallCounts.h"
#include "figures/Drawing.h"
#include "figures/FieldText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Tessarin;
using Baseline::IdlePump;
using Baseline::NullSurface;

constexpr std::uint32_t Seed = 20240501;

// The baseline must compute what the engine computes, or the comparison means nothing:
// one run of each from the same seed, compared on everything drawn and on the generator.
bool BaselineMatchesEngine(const Settings &settings)
{
    Baseline::ChecksumSurface surface;
    IdlePump pump;
    BasicDrawing<Baseline::ChecksumSurface, IdlePump> drawing(settings, surface, pump);
    drawing.SetRandomState(Seed);
    drawing.Start();

    RandomGenerator generator(Seed);
    const std::uint64_t checksum = Baseline::Run(settings, generator);
    return checksum == surface.sum.Value() && generator.State() == drawing.RandomState();
}

void SetCallRate(benchmark::State &state, const Settings &settings)
{
    const auto calls = static_cast<double>(CallCount(*settings.SelectedFigure, LevelFromText(settings.LevelText)));
    state.counters["calls/s"] =
        benchmark::Counter(calls * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

template <typename SurfaceType>
void Engine(benchmark::State &state, const Settings &settings)
{
    SurfaceType surface;
    IdlePump pump;
    BasicDrawing<SurfaceType, IdlePump> drawing(settings, surface, pump);
    // The same calls as the baseline: no subtree skipped, and no time spent on finding one.
    drawing.SetFullRecursion(true);
    drawing.SetRandomState(Seed);
    for (auto _ : state)
        drawing.Start();
    benchmark::DoNotOptimize(surface);
    SetCallRate(state, settings);
}

struct Case {
    const char *name;
    Settings settings;
    bool checked = false;
};

void Plain(benchmark::State &state, Case *c)
{
    if (!c->checked) {
        if (!BaselineMatchesEngine(c->settings)) {
            state.SkipWithError("the baseline draws something other than the engine");
            return;
        }
        c->checked = true;
    }
    RandomGenerator generator(Seed);
    for (auto _ : state)
        benchmark::DoNotOptimize(Baseline::Run(c->settings, generator));
    SetCallRate(state, c->settings);
}

Settings Run(Figure figure, unsigned level)
{
    Settings settings;
    settings.SelectedFigure = figure;
    settings.LevelText = std::to_string(level);
    return settings;
}

template <typename Change>
Settings Run(Figure figure, unsigned level, Change change)
{
    Settings settings = Run(figure, level);
    change(settings);
    return settings;
}

const auto treeLook = [](Settings &s) { s.TreeLook = true; };
const auto randomTree = [](Settings &s) {
    s.AngleText = std::string("0");
    s.RandomScaling = true;
};
const auto levelColors = [](Settings &s) { s.Colors = ColorMode::Level; };
const auto moreColors = [](Settings &s) { s.Colors = ColorMode::More; };

Case Cases[] = {
    {"tree/18", Run(Figure::Tree, 18)},
    {"tree/19", Run(Figure::Tree, 19)},
    {"tree/20", Run(Figure::Tree, 20)},
    {"tree-look/20", Run(Figure::Tree, 20, treeLook)},
    {"tree-random/20", Run(Figure::Tree, 20, randomTree)},
    {"tree-level-colours/20", Run(Figure::Tree, 20, levelColors)},
    {"tree-more-colours/20", Run(Figure::Tree, 20, moreColors)},
    {"sierpinski/12", Run(Figure::Sierpinski, 12)},
    {"sierpinski-level-colours/12", Run(Figure::Sierpinski, 12, levelColors)},
    {"sierpinski-more-colours/12", Run(Figure::Sierpinski, 12, moreColors)},
    {"hilbert/10", Run(Figure::Hilbert, 10)},
    {"hilbert-level-colours/10", Run(Figure::Hilbert, 10, levelColors)},
    {"hilbert-more-colours/10", Run(Figure::Hilbert, 10, moreColors)},
    {"koch/10", Run(Figure::Koch, 10)},
    {"koch-level-colours/10", Run(Figure::Koch, 10, levelColors)},
    {"koch-more-colours/10", Run(Figure::Koch, 10, moreColors)},
};

} // namespace

int main(int argc, char **argv)
{
    for (Case &c : Cases) {
        const std::string name = c.name;
        benchmark::RegisterBenchmark((name + "/engine").c_str(), Engine<NullSurface>, c.settings)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/engine-checksum").c_str(), Engine<Baseline::ChecksumSurface>, c.settings)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/baseline").c_str(), Plain, &c)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
