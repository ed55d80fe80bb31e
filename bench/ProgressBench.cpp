// The progress strip's time left at the paced tempos, against the real one.
//
// A paced run waits for every line that changes pixels, at the tempo's rate, and otherwise
// only computes, so its clock can be played without waiting: each run is drawn headless as
// the window draws it at a paced tempo (every line onto a 505 x 505 image, none let go at
// once, no waiting), and at each visible line (and every few thousand calls between) the
// real clock is the lines so far over the rate plus the time spent computing so far. The
// strip looks every 50 ms of that clock: the session is given the calls, the lines and the
// clock there, and its time left is set against the real one, the run's whole clock less
// the clock there. The table gives the first time shown (the strip appears after a
// second), and the worst ratio either way from then on, apart for the last hundredth of
// the run.
//
//   progress-bench [TEMPO|FIGURE]               the table: every figure at every paced tempo,
//                                               at levels whose runs last 10 s to 2 h (or
//                                               the runs of one tempo or figure)
//   progress-bench counts FIGURE MODE LEVEL [SCALE]
//                                               the visible lines of each level (order) of one
//                                               run, drawn against guessed

#include "figures/CallCounts.h"
#include "figures/VisibleLines.h"
#include "tests/raster/PacedRun.h"
#include "ui/EventPump.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Tessarin;

const char *TempoNames[] = {"Sofort", "Schnell", "Mittel", "Langsam"};
const char *FigureNames[] = {"tree", "sierpinski", "hilbert", "koch"};
const char *ModeNames[] = {"one", "level", "more"};

struct Case {
    Tempo tempo;
    Figure figure;
    ColorMode mode;
    unsigned level;
    std::uint32_t scale = 1;
    bool treeLook = false;
    const char *angle = "45";
    bool randomScaling = false;
};

Settings SettingsOf(const Case &run)
{
    Settings settings;
    settings.SelectedFigure = run.figure;
    settings.Colors = run.mode;
    settings.LevelText = std::to_string(run.level);
    settings.TreeLook = run.treeLook;
    settings.AngleText = run.angle;
    settings.RandomScaling = run.randomScaling;
    // A tree that reaches its deep levels.
    if (run.figure == Figure::Tree)
        settings.ScalePosition = 80;
    return settings;
}

/// The middle of the magnified picture.
View ViewOf(const Case &run)
{
    View view;
    view.Scale = run.scale;
    if (run.scale > 1) {
        view.Left = std::int32_t((std::int64_t{505} * run.scale - 505) / 2);
        view.Top = std::int32_t((std::int64_t{505} * run.scale - 505) / 2);
        view.Width = view.Height = 505;
    }
    return view;
}

int Counts(Figure figure, ColorMode mode, unsigned level, std::uint32_t scale)
{
    const Case run{Tempo::Slow, figure, mode, level, scale};
    const Settings settings = SettingsOf(run);
    const Testing::PacedRecord record = Testing::DrawPaced(settings, ViewOf(run), [&](std::uint64_t call) {
        return std::size_t(figure == Figure::Koch ? 0 : StageOfCall(figure, level, call) - 1);
    });
    const std::vector<double> guessed = VisibleLinesAhead(settings, ViewOf(run), 505, 505, 1).byLevel;
    std::printf("| level | drawn | guessed |\n");
    for (std::size_t index = 0; index < guessed.size(); ++index) {
        const std::uint64_t drawn = index < record.stageLines.size() ? record.stageLines[index] : 0;
        std::printf("| %zu | %llu | %.0f |\n", index + 1, static_cast<unsigned long long>(drawn), guessed[index]);
    }
    std::printf("| all | %llu | %.0f |\ncalls %llu, computing %.2f s\n", static_cast<unsigned long long>(record.lines),
                std::accumulate(guessed.begin(), guessed.end(), 0.0), static_cast<unsigned long long>(record.calls),
                record.computeSeconds);
    return 0;
}

/// Runs whose paced clock lasts 10 s to 2 h: every figure at every paced tempo, in the
/// colour modes, options and views that change how many of their lines change pixels. The
/// snowflake changes at most about 3000 pixels' worth of lines in any view, 1.5 s at
/// "Schnell", so it is left out there.
std::vector<Case> Runs()
{
    return {
        {Tempo::Slow, Figure::Hilbert, ColorMode::One, 8},
        {Tempo::Slow, Figure::Hilbert, ColorMode::More, 4},
        {Tempo::Slow, Figure::Hilbert, ColorMode::More, 10, 16},
        {Tempo::Slow, Figure::Sierpinski, ColorMode::One, 9},
        {Tempo::Slow, Figure::Sierpinski, ColorMode::Level, 6},
        {Tempo::Slow, Figure::Koch, ColorMode::More, 5},
        {Tempo::Slow, Figure::Koch, ColorMode::One, 20},
        {Tempo::Slow, Figure::Koch, ColorMode::More, 12, 4},
        {Tempo::Slow, Figure::Tree, ColorMode::Level, 12},
        {Tempo::Slow, Figure::Tree, ColorMode::One, 14, 1, true},
        {Tempo::Slow, Figure::Tree, ColorMode::Level, 20, 1, false, "45", true},
        {Tempo::Medium, Figure::Hilbert, ColorMode::Level, 9},
        {Tempo::Medium, Figure::Hilbert, ColorMode::One, 20},
        {Tempo::Medium, Figure::Sierpinski, ColorMode::More, 11},
        {Tempo::Medium, Figure::Sierpinski, ColorMode::One, 20},
        {Tempo::Medium, Figure::Sierpinski, ColorMode::Level, 12, 4},
        {Tempo::Medium, Figure::Koch, ColorMode::Level, 7},
        {Tempo::Medium, Figure::Tree, ColorMode::Level, 20},
        {Tempo::Medium, Figure::Tree, ColorMode::One, 16, 1, false, "0"},
        {Tempo::Fast, Figure::Hilbert, ColorMode::More, 11},
        {Tempo::Fast, Figure::Hilbert, ColorMode::One, 20},
        {Tempo::Fast, Figure::Hilbert, ColorMode::Level, 14},
        {Tempo::Fast, Figure::Sierpinski, ColorMode::More, 20},
        {Tempo::Fast, Figure::Sierpinski, ColorMode::Level, 11},
        {Tempo::Fast, Figure::Tree, ColorMode::Level, 20},
        {Tempo::Fast, Figure::Tree, ColorMode::One, 18, 1, true},
        {Tempo::Fast, Figure::Tree, ColorMode::One, 20, 2, false, "0"},
    };
}

std::string Clock(double seconds)
{
    char text[32];
    if (seconds < 100)
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    else if (seconds < 6000)
        std::snprintf(text, sizeof text, "%.1f min", seconds / 60);
    else
        std::snprintf(text, sizeof text, "%.2f h", seconds / 3600);
    return text;
}

/// One row of the table: the run drawn headless, the strip's look every 50 ms of the paced
/// clock played to the session, and the times it shows against the real ones.
void Measure(const Case &run)
{
    const double rate = LinesPerSecond(run.tempo);
    Testing::PacedRig rig(SettingsOf(run), ViewOf(run), [](std::uint64_t) { return std::size_t{0}; });
    struct Look {
        double at;
        std::optional<double> left;
    };
    std::vector<Look> looks;
    double nextLook = 0.05;
    rig.pump.OnProgress = [&](std::uint64_t, std::uint64_t lines, double computing) {
        const double now = double(lines) / rate + computing;
        if (now < nextLook)
            return;
        nextLook = now + 0.05;
        looks.push_back({now, rig.session.Progress(now, PacedLines{int(rate), lines}).secondsLeft});
    };
    const Testing::PacedRecord &record = rig.Draw();
    const double total = double(record.lines) / rate + record.computeSeconds;

    std::optional<Look> first;
    // The worst ratio until the last hundredth of the run, and in it.
    double worst[2] = {1, 1};
    double worstAt[2] = {0, 0}, worstShown[2] = {0, 0};
    for (const Look &look : looks) {
        const double real = total - look.at;
        if (look.at < 1 || real < 1)
            continue;
        if (!first)
            first = look;
        const double off = look.left ? std::max(*look.left / real, real / *look.left) : INFINITY;
        const int last = real < total / 100 ? 1 : 0;
        if (off > worst[last]) {
            worst[last] = off;
            worstAt[last] = look.at;
            worstShown[last] = look.left.value_or(0);
        }
    }
    std::string view = run.scale > 1 ? ", Lupe " + std::to_string(run.scale) + "x" : "";
    if (run.treeLook)
        view += ", Baum-Look";
    if (std::strcmp(run.angle, "45") != 0)
        view += ", Winkel " + std::string(run.angle);
    if (run.randomScaling)
        view += ", zufällig kürzer";
    std::printf("| %s | %s %u%s | %s | %s | %llu | ", TempoNames[int(run.tempo)], FigureNames[int(run.figure)],
                run.level, view.c_str(), ModeNames[int(run.mode)], Clock(total).c_str(),
                static_cast<unsigned long long>(record.lines));
    if (first && first->left)
        std::printf("%.2f s: %s (real %s) |", first->at, Clock(*first->left).c_str(), Clock(total - first->at).c_str());
    else
        std::printf("none |");
    for (int last = 0; last < 2; ++last) {
        if (worstAt[last] == 0)
            std::printf(" - |");
        else
            std::printf(" %.2f at %s: %s (real %s) |", worst[last], Clock(worstAt[last]).c_str(),
                        Clock(worstShown[last]).c_str(), Clock(total - worstAt[last]).c_str());
    }
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc >= 5 && std::strcmp(argv[1], "counts") == 0) {
        const auto index = [](const char *name, const char *const *names, int count) {
            for (int i = 0; i < count; ++i) {
                if (std::strcmp(name, names[i]) == 0)
                    return i;
            }
            return 0;
        };
        return Counts(Figure(index(argv[2], FigureNames, 4)), ColorMode(index(argv[3], ModeNames, 3)),
                      unsigned(std::atoi(argv[4])), argc > 5 ? std::uint32_t(std::atoi(argv[5])) : 1);
    }
    std::printf("| tempo | run | colours | real length | visible lines | first time shown: at, shown (real) "
                "| worst ratio shown/real after 1 s, while 1 s and 1 %% of the run are left | in the last 1 %% "
                "(while 1 s is left) |\n|---|---|---|---|---|---|---|---|\n");
    for (const Case &run : Runs()) {
        if (argc > 1 && std::strcmp(argv[1], TempoNames[int(run.tempo)]) != 0 &&
            std::strcmp(argv[1], FigureNames[int(run.figure)]) != 0)
            continue;
        Measure(run);
    }
    return 0;
}
