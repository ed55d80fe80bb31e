// Records how a level-20 run of each figure and colour mode advances in the main window
// (calls accounted for against time), then plays the record to the progress estimate as the
// window's strip sees it, every 50 ms, and prints the shown and the real time left at a
// tenth, half and nine tenths of the run, and the worst ratio between them after the first
// tenth while more than half a second is left.
//   progress-bench                  every figure and colour mode
//   progress-bench hilbert more     one of them; also writes the record (seconds, calls) to
//                                   standard output

#include "figures/CallCounts.h"
#include "ui/MainUnit.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"
#include "session/RunSession.h"
#include "session/TimeLeftEstimate.h"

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

/// A run in the main window, as the user starts it, with the calls the window's pump has
/// accounted for noted every 10 ms from inside the run.
std::vector<Sample> RecordWindowRun(Figure figure, ColorMode mode)
{
    TMainForm form;
    form.show();
    form.AlgRadioGroup->SetItemIndex(int(figure));
    form.LevelSpinEdit->SetText(QStringLiteral("20"));
    QRadioButton *modes[] = {form.OneColorRadioButton, form.LevelColorRadioButton, form.MoreColorRadioButton};
    modes[int(mode)]->setChecked(true);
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

const char *FigureNames[] = {"tree", "sierpinski", "hilbert", "koch"};
const char *ModeNames[] = {"one", "level", "more"};

void Measure(Figure figure, ColorMode mode, bool dump)
{
    const std::vector<Sample> samples = RecordWindowRun(figure, mode);
    const double total = samples.back().seconds;
    if (dump) {
        for (const Sample &sample : samples)
            std::printf("%.3f %llu\n", sample.seconds, static_cast<unsigned long long>(sample.calls));
    }

    // The strip: a look every 50 ms at the calls so far.
    TimeLeftEstimate estimate(StageCalls(figure, 20));
    std::size_t next = 0;
    std::uint64_t calls = 0;
    double shownAt[3] = {-1, -1, -1};
    const double marks[3] = {0.1, 0.5, 0.9};
    double worst = 1;
    for (double t = 0.05; t < total; t += 0.05) {
        while (next < samples.size() && samples[next].seconds <= t)
            calls = samples[next++].calls;
        estimate.Note(calls, t);
        const auto left = estimate.SecondsLeft();
        for (int i = 0; i < 3; ++i) {
            if (shownAt[i] < 0 && t >= marks[i] * total)
                shownAt[i] = left ? *left : -1;
        }
        if (t >= 0.1 * total && left && total - t > 0.5) {
            const double ratio = *left / (total - t);
            worst = std::max(worst, std::max(ratio, 1 / ratio));
        }
    }
    std::fprintf(stderr, "| %s | %s | %.1f s |", FigureNames[int(figure)], ModeNames[int(mode)], total);
    for (int i = 0; i < 3; ++i)
        std::fprintf(stderr, " %.1f / %.1f |", shownAt[i], total * (1 - marks[i]));
    std::fprintf(stderr, " %.2f |\n", worst);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    std::fprintf(stderr, "| figure | colours | run | 10 %%: shown / real | 50 %% | 90 %% | worst ratio after 10 %% |\n");
    for (int f = 0; f < 4; ++f) {
        if (argc > 1 && std::strcmp(argv[1], FigureNames[f]) != 0)
            continue;
        for (int m = 0; m < 3; ++m) {
            if (argc > 2 && std::strcmp(argv[2], ModeNames[m]) != 0)
                continue;
            Measure(Figure(f), ColorMode(m), argc > 2);
        }
    }
}
