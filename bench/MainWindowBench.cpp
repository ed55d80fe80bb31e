// Whole runs in the main window under the offscreen platform: the figures with the real
// controls, image surface and event pump, and how soon a run ends after Esc.

#include "Appearance.h"
#include "Drawing.h"
#include "MainUnit.h"
#include "RadioGroup.h"
#include "SpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

void Choose(TMainForm &form, int figure, const char *level)
{
    form.AlgRadioGroup->SetItemIndex(figure);
    form.LevelSpinEdit->SetText(QString::fromLatin1(level));
}

void BM_Run(benchmark::State &state, int figure, const char *level)
{
    TMainForm form;
    form.show();
    Choose(form, figure, level);
    for (auto _ : state)
        form.StartButton->click();
}

// Time from an Esc posted to the window until Start returns, from a run of the endless
// level-20 Sierpinski triangles that has been going for a while.
void BM_EscapeToRunEnd(benchmark::State &state)
{
    TMainForm form;
    form.show();
    Choose(form, 1, "20");
    for (auto _ : state) {
        Clock::time_point posted;
        QTimer::singleShot(100, &form, [&] {
            posted = Clock::now();
            QCoreApplication::postEvent(form.StartButton, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape,
                                                                        Qt::NoModifier));
        });
        form.StartButton->click();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - posted).count());
    }
}

BENCHMARK_CAPTURE(BM_Run, tree_level20, 0, "20")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Run, tree_level14, 0, "14")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Run, sierpinski_level10, 1, "10")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Run, hilbert_level7, 2, "7")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Run, koch_level8, 3, "8")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EscapeToRunEnd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ApplyAppearance();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
