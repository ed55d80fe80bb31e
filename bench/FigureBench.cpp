// Calls per second of whole runs: the engine behind its three interfaces (a surface and a
// message pump that do nothing), next to the same figure as plain functions.

#include "Baseline.h"
#include "CallCounts.h"
#include "Drawing.h"
#include "NullPlatform.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Tessarin;
using Bench::IdlePump;
using Bench::NullSurface;

constexpr std::uint32_t Seed = 20240501;

class ChecksumSurface final : public Surface {
public:
    void MoveTo(std::int32_t x, std::int32_t y) override { sum.MoveTo(x, y); }
    void LineTo(std::int32_t x, std::int32_t y) override { sum.LineTo(x, y); }
    void SetPenColor(Color color) override { sum.PenColor(color); }
    void SetPenWidth(int width) override { sum.PenWidth(width); }
    void Refresh() override {}
    int Width() const override { return 505; }
    int Height() const override { return 505; }

    Baseline::Checksum sum;
};

class FixedSettings final : public SettingsSource {
public:
    explicit FixedSettings(const Baseline::Setup &setup) : setup(setup) {}

    std::string LevelText() const override { return std::to_string(setup.level); }
    int FigureIndex() const override { return setup.figure; }
    bool LevelColorChecked() const override { return setup.levelColor; }
    bool MoreColorChecked() const override { return setup.moreColor; }
    std::string LengthText() const override { return std::to_string(setup.length); }
    std::string AngleText() const override { return std::to_string(setup.angle); }
    int ScalePosition() const override { return setup.scalePosition; }
    bool RandomScalingChecked() const override { return setup.randomScaling; }
    bool TreeColorChecked() const override { return setup.treeColor; }

private:
    Baseline::Setup setup;
};

// The baseline must compute what the engine computes, or the comparison means nothing:
// one run of each from the same seed, compared on everything drawn and on the generator.
bool BaselineMatchesEngine(const Baseline::Setup &setup)
{
    FixedSettings settings(setup);
    ChecksumSurface surface;
    IdlePump pump;
    Drawing drawing(settings, surface, pump);
    drawing.LineColor = setup.lineColor;
    drawing.Generator.SetState(Seed);
    drawing.StartButtonClick();

    RandomGenerator generator(Seed);
    const std::uint64_t checksum = Baseline::Run(setup, generator);
    return checksum == surface.sum.Value() && generator.State() == drawing.Generator.State();
}

void SetCallRate(benchmark::State &state, const Baseline::Setup &setup)
{
    const auto calls = static_cast<double>(CallCount(setup.figure, setup.level));
    state.counters["calls/s"] =
        benchmark::Counter(calls * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Engine(benchmark::State &state, const Baseline::Setup &setup)
{
    FixedSettings settings(setup);
    NullSurface surface;
    IdlePump pump;
    Drawing drawing(settings, surface, pump);
    drawing.Generator.SetState(Seed);
    for (auto _ : state)
        drawing.StartButtonClick();
    SetCallRate(state, setup);
}

struct Case {
    const char *name;
    Baseline::Setup setup;
    bool checked = false;
};

void Plain(benchmark::State &state, Case *c)
{
    if (!c->checked) {
        if (!BaselineMatchesEngine(c->setup)) {
            state.SkipWithError("the baseline draws something other than the engine");
            return;
        }
        c->checked = true;
    }
    RandomGenerator generator(Seed);
    for (auto _ : state)
        benchmark::DoNotOptimize(Baseline::Run(c->setup, generator));
    SetCallRate(state, c->setup);
}

Baseline::Setup Figure(int figure, unsigned level)
{
    Baseline::Setup setup;
    setup.figure = figure;
    setup.level = level;
    return setup;
}

template <typename Change>
Baseline::Setup Figure(int figure, unsigned level, Change change)
{
    Baseline::Setup setup = Figure(figure, level);
    change(setup);
    return setup;
}

const auto treeLook = [](Baseline::Setup &s) { s.treeColor = true; };
const auto randomTree = [](Baseline::Setup &s) { s.angle = 0; s.randomScaling = true; };
const auto levelColors = [](Baseline::Setup &s) { s.levelColor = true; };
const auto moreColors = [](Baseline::Setup &s) { s.moreColor = true; };

Case Cases[] = {
    {"tree/18", Figure(0, 18)},
    {"tree/19", Figure(0, 19)},
    {"tree/20", Figure(0, 20)},
    {"tree-look/20", Figure(0, 20, treeLook)},
    {"tree-random/20", Figure(0, 20, randomTree)},
    {"tree-level-colours/20", Figure(0, 20, levelColors)},
    {"sierpinski/12", Figure(1, 12)},
    {"sierpinski-more-colours/12", Figure(1, 12, moreColors)},
    {"hilbert/10", Figure(2, 10)},
    {"hilbert-more-colours/10", Figure(2, 10, moreColors)},
    {"koch/10", Figure(3, 10)},
    {"koch-level-colours/10", Figure(3, 10, levelColors)},
    {"koch-more-colours/10", Figure(3, 10, moreColors)},
};

} // namespace

int main(int argc, char **argv)
{
    for (Case &c : Cases) {
        const std::string name = c.name;
        benchmark::RegisterBenchmark((name + "/engine").c_str(), Engine, c.setup)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/baseline").c_str(), Plain, &c)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
