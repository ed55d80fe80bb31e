// Records how runs advance in the main window (calls accounted for against time), then plays
// each record to the progress estimate as the window's strip sees it, every 50 ms, and prints
// for each run: when the strip first shows a time left, and how much; the shown and the real
// time left at a tenth, half and nine tenths of the run; the worst ratio between them after
// the first tenth while more than half a second is left; and how far the shown share ever
// fell (it never may).
//
// Two sets of runs: level 20 of every figure and colour mode at the tempo "Sofort", and runs
// at the paced tempos "Schnell", "Mittel" and "Langsam", of levels that take seconds to
// minutes there (a paced run draws every line that changes pixels in its own time slot, so
// its stages grow differently).
//   progress-bench                  every run
//   progress-bench fast|paced       one of the two sets
//   progress-bench hilbert more     the runs of one figure and colour mode; also writes each
//                                   record (seconds, calls) to standard output
//   progress-bench hilbert more Sofort    the same at one tempo

#include "figures/CallCounts.h"
#include "session/RunSession.h"
#include "session/TimeLeftEstimate.h"
#include "ui/EventPump.h"
#include "ui/MainUnit.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace Tessarin;

struct Sample {
    std::uint64_t calls;
    double seconds;
};

struct Case {
    Tempo tempo;
    Figure figure;
    ColorMode mode;
    unsigned level;
};

/// A run in the main window, as the user starts it, with the calls the window's pump has
/// accounted for noted every 10 ms from inside the run.
std::vector<Sample> RecordWindowRun(const Case &run)
{
    TMainForm form;
    form.show();
    form.AlgRadioGroup->SetItemIndex(int(run.figure));
    form.LevelSpinEdit->SetText(QString::number(run.level));
    QRadioButton *modes[] = {form.OneColorRadioButton, form.LevelColorRadioButton, form.MoreColorRadioButton};
    modes[int(run.mode)]->setChecked(true);
    form.TempoActions[std::size_t(run.tempo)]->trigger();
    QApplication::processEvents();

    std::vector<Sample> samples;
    QElapsedTimer clock;
    const std::uint64_t before = form.Session().Dispatches();
    QTimer recorder;
    recorder.setTimerType(Qt::PreciseTimer);
    QObject::connect(&recorder, &QTimer::timeout, [&] {
        samples.push_back({form.Session().Dispatches() - before, clock.elapsed() / 1000.0});
    });
    recorder.start(10);
    clock.start();
    form.StartButton->click();
    samples.push_back({form.Session().Dispatches() - before, clock.elapsed() / 1000.0});
    return samples;
}

const char *TempoNames[] = {"Sofort", "Schnell", "Mittel", "Langsam"};
const char *FigureNames[] = {"tree", "sierpinski", "hilbert", "koch"};
const char *ModeNames[] = {"one", "level", "more"};

void Measure(const Case &run, bool dump)
{
    const std::vector<Sample> samples = RecordWindowRun(run);
    const double total = samples.back().seconds;
    if (dump) {
        for (const Sample &sample : samples)
            std::printf("%.3f %llu\n", sample.seconds, static_cast<unsigned long long>(sample.calls));
    }

    // The strip: a look every 50 ms at the calls so far.
    TimeLeftEstimate estimate(StageCalls(run.figure, run.level));
    std::size_t next = 0;
    std::uint64_t calls = 0;
    double shownAt[3] = {-1, -1, -1};
    bool taken[3] = {false, false, false};
    const double marks[3] = {0.1, 0.5, 0.9};
    double worst = 1;
    double firstAt = -1, firstLeft = -1;
    double share = 0, fall = 0;
    for (double t = 0.05; t < total; t += 0.05) {
        while (next < samples.size() && samples[next].seconds <= t)
            calls = samples[next++].calls;
        estimate.Note(calls, t);
        const auto left = estimate.SecondsLeft();
        if (left && firstAt < 0) {
            firstAt = t;
            firstLeft = *left;
        }
        fall = std::max(fall, share - estimate.Share());
        share = estimate.Share();
        for (int i = 0; i < 3; ++i) {
            if (!taken[i] && t >= marks[i] * total) {
                taken[i] = true;
                shownAt[i] = left ? *left : -1;
            }
        }
        if (t >= 0.1 * total && left && total - t > 0.5) {
            const double ratio = *left / (total - t);
            worst = std::max(worst, std::max(ratio, 1 / ratio));
        }
    }
    std::fprintf(stderr, "| %s | %s %u | %s | %.1f s | ", TempoNames[int(run.tempo)], FigureNames[int(run.figure)],
                 run.level, ModeNames[int(run.mode)], total);
    if (firstAt < 0)
        std::fprintf(stderr, "none |");
    else
        std::fprintf(stderr, "%.2f s: %.1f s |", firstAt, firstLeft);
    // "-": no time shown at that moment.
    for (int i = 0; i < 3; ++i) {
        if (shownAt[i] < 0)
            std::fprintf(stderr, " - / %.1f |", total * (1 - marks[i]));
        else
            std::fprintf(stderr, " %.1f / %.1f |", shownAt[i], total * (1 - marks[i]));
    }
    std::fprintf(stderr, " %.2f | %.1f %% |\n", worst, fall * 100);
}

std::vector<Case> Runs(bool fast, bool paced)
{
    std::vector<Case> runs;
    for (int f = 0; fast && f < 4; ++f) {
        for (int m = 0; m < 3; ++m)
            runs.push_back({Tempo::Instant, Figure(f), ColorMode(m), 20});
    }
    if (!paced)
        return runs;
    // Levels whose paced runs take seconds to minutes; deep levels change few pixels late in
    // a run, so their last stages go fast.
    const Case pacedRuns[] = {
        {Tempo::Fast, Figure::Hilbert, ColorMode::One, 20},
        {Tempo::Fast, Figure::Hilbert, ColorMode::More, 9},
        {Tempo::Fast, Figure::Sierpinski, ColorMode::Level, 9},
        {Tempo::Fast, Figure::Koch, ColorMode::More, 8},
        {Tempo::Fast, Figure::Tree, ColorMode::Level, 14},
        {Tempo::Medium, Figure::Hilbert, ColorMode::Level, 7},
        {Tempo::Medium, Figure::Sierpinski, ColorMode::More, 7},
        {Tempo::Medium, Figure::Koch, ColorMode::One, 6},
        {Tempo::Slow, Figure::Hilbert, ColorMode::More, 4},
        {Tempo::Slow, Figure::Sierpinski, ColorMode::One, 4},
        {Tempo::Slow, Figure::Tree, ColorMode::More, 8},
    };
    runs.insert(runs.end(), std::begin(pacedRuns), std::end(pacedRuns));
    return runs;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const bool only = argc > 2;
    const bool fast = argc < 2 || only || std::strcmp(argv[1], "fast") == 0;
    const bool paced = argc < 2 || only || std::strcmp(argv[1], "paced") == 0;
    std::fprintf(stderr, "| tempo | run | colours | length | first time left: at / shown | 10 %%: shown / real "
                         "| 50 %% | 90 %% | worst ratio after 10 %% | share fell by |\n");
    for (const Case &run : Runs(fast, paced)) {
        if (only && (std::strcmp(argv[1], FigureNames[int(run.figure)]) != 0
                     || std::strcmp(argv[2], ModeNames[int(run.mode)]) != 0
                     || (argc > 3 && std::strcmp(argv[3], TempoNames[int(run.tempo)]) != 0)))
            continue;
        Measure(run, only);
    }
}
