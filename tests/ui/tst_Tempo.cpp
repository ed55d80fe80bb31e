#include "tests/ui/MainFormFixture.h"
#include "ui/EventPump.h"
#include "ui/PaintBoxWidget.h"

#include <QAction>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QSlider>

#include <ctime>

using namespace Tessarin;

namespace {

/// The most lines a tempo allows in `ms` milliseconds: its rate, and the lines that may come
/// early to catch up after the thread was held. A loaded machine draws fewer, never more.
std::uint64_t MostLinesIn(Tempo tempo, qint64 ms)
{
    return std::uint64_t(LinesPerSecond(tempo) * (ms + 16) / 1000 + 1);
}

} // namespace

class TestTempo : public QObject, protected MainFormFixture {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplication(); }
    void init() { QVERIFY(OpenWindows()); }
    void cleanup() { CloseWindows(); }

    void menuSetsThePace_data();
    void menuSetsThePace();
    void slowTreeTakesOneLineAtATime();
    void windowAnswersAtEveryTempo_data();
    void windowAnswersAtEveryTempo();
    void tempoChangesInTheMiddleOfARun();
    void nestedStartWhileWaiting();

private:
    void SetTempo(Tempo tempo) { form->TempoActions[std::size_t(tempo)]->trigger(); }
    std::uint64_t Lines() const { return form->PaintBox->Surface().VisibleLines(); }
};

void TestTempo::menuSetsThePace_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("linesPerSecond");
    QTest::addColumn<QString>("level");
    QTest::addColumn<std::uint64_t>("lines");
    QTest::newRow("Sofort") << 0 << 0 << "6" << std::uint64_t{63};
    QTest::newRow("Schnell") << 1 << 2000 << "6" << std::uint64_t{63};
    QTest::newRow("Mittel") << 2 << 200 << "6" << std::uint64_t{63};
    QTest::newRow("Langsam") << 3 << 20 << "3" << std::uint64_t{7};
}

void TestTempo::menuSetsThePace()
{
    QFETCH(int, entry);
    QFETCH(int, linesPerSecond);
    QFETCH(QString, level);
    QFETCH(std::uint64_t, lines);

    form->TempoActions[std::size_t(entry)]->trigger();
    const auto tempo = Tempo(form->TempoActions[std::size_t(entry)]->data().toInt());
    QCOMPARE(int(tempo), entry);
    QCOMPARE(LinesPerSecond(tempo), linesPerSecond);

    // A paced tree cannot be done sooner than its lines allow; a loaded machine only makes
    // it later, so there is no upper bound here.
    Choose(0, level);
    const std::uint64_t before = Lines();
    QElapsedTimer clock;
    clock.start();
    form->StartButton->click();
    const qint64 took = clock.elapsed();
    QCOMPARE(Lines() - before, lines);
    QVERIFY(form->Session().Engine().IsRunning());
    if (linesPerSecond > 0) {
        const qint64 least = qint64(lines - 1) * 1000 / linesPerSecond - 16;
        QVERIFY2(took >= least, qPrintable(QStringLiteral("%1 ms, at least %2 ms").arg(took).arg(least)));
    }
}

void TestTempo::slowTreeTakesOneLineAtATime()
{
    // 31 lines at 20 a second.
    SetTempo(Tempo::Slow);
    Choose(0, QStringLiteral("5"));
    const std::uint64_t before = Lines();
    std::uint64_t linesByThen = 0;
    qint64 then = 0;
    QElapsedTimer clock;
    QTimer::singleShot(500, form.get(), [&] {
        linesByThen = Lines() - before;
        then = clock.elapsed();
    });
    clock.start();
    const std::clock_t processorBefore = std::clock();
    form->StartButton->click();
    const qint64 took = clock.elapsed();
    const qint64 processorMs = qint64(std::clock() - processorBefore) * 1000 / CLOCKS_PER_SEC;
    qInfo("level-5 tree at \"Langsam\": %lld ms, %lld ms of processor time", took, processorMs);

    QCOMPARE(Lines() - before, 31u);
    QVERIFY2(took >= 1400, qPrintable(QString::number(took)));
    // Waiting sleeps: a busy wait would keep the processor going the whole time.
    QVERIFY2(processorMs < took / 4, qPrintable(QString::number(processorMs)));
    // Half way through, one line after the other: some drawn, none ahead of the pace.
    QVERIFY(then > 0);
    QVERIFY2(linesByThen >= 1 && linesByThen <= MostLinesIn(Tempo::Slow, then),
             qPrintable(QStringLiteral("%1 lines after %2 ms").arg(linesByThen).arg(then)));
    QVERIFY(form->Session().Engine().IsRunning());
}

void TestTempo::windowAnswersAtEveryTempo_data()
{
    QTest::addColumn<int>("tempo");
    QTest::addColumn<QString>("action");
    const char *tempos[] = {"Sofort", "Schnell", "Mittel", "Langsam"};
    for (int tempo = 0; tempo < 4; ++tempo) {
        for (const char *action : {"Esc", "Abbrechen", "Schließen", "close box"})
            QTest::addRow("%s, %s", tempos[tempo], action) << tempo << QString::fromUtf8(action);
    }
}

void TestTempo::windowAnswersAtEveryTempo()
{
    QFETCH(int, tempo);
    QFETCH(QString, action);

    SetTempo(Tempo(tempo));
    form->Session().Engine().SetFullRecursion(true);
    Choose(1, QStringLiteral("20"));
    // With every call made the figure goes on for minutes at any tempo; the action comes
    // while it draws. How soon the window answers is measured by mainwindow-bench; here,
    // what happens, in order: the action is handled inside the run, the run ends after it
    // and draws nothing more, and only then does Start return.
    enum Step { ActionHandled, RunEnded };
    QList<Step> steps;
    bool runningWhenHandled = false;
    bool closePendingKeptRunning = false;
    std::uint64_t linesAtAction = 0;
    QTimer::singleShot(30000, form->CancelButton, &QPushButton::click);
    QTimer::singleShot(37, form.get(), [&] {
        runningWhenHandled = form->Session().Engine().NestingDepth() == 1 && form->Session().Engine().IsRunning();
        if (action == QLatin1String("Esc")) {
            QTest::keyClick(form->StartButton, Qt::Key_Escape);
        } else if (action == QLatin1String("Abbrechen")) {
            form->CancelButton->click();
        } else if (action == QStringLiteral("Schließen")) {
            form->CloseButton->click();
        } else {
            QCloseEvent close;
            QApplication::sendEvent(form.get(), &close);
            closePendingKeptRunning = form->isVisible() && form->Session().Engine().IsRunning();
            form->CancelButton->click();
        }
        linesAtAction = Lines();
        steps << ActionHandled;
    });
    form->StartButton->click();
    steps << RunEnded;

    QCOMPARE(steps, (QList<Step>{ActionHandled, RunEnded}));
    QVERIFY(runningWhenHandled);
    QVERIFY(!form->Session().Engine().IsRunning());
    // The triangles draw no line while they unwind.
    QCOMPARE(Lines(), linesAtAction);
    if (action == QLatin1String("close box")) {
        // The close box left the run alone; the window went once the run was over.
        QVERIFY(closePendingKeptRunning);
        QVERIFY(!form->isVisible());
    } else {
        QCOMPARE(form->isVisible(), action != QStringLiteral("Schließen"));
    }
}

void TestTempo::tempoChangesInTheMiddleOfARun()
{
    // A tree of many long, distinct branches: about 64000 visible lines.
    Choose(0, QStringLiteral("16"));
    form->AngleSpinEdit->SetText(QStringLiteral("31"));
    form->TrackBar1->setValue(85);
    SetTempo(Tempo::Slow);
    std::uint64_t slowLines = 0, fastLines = 0, mark = Lines();
    qint64 slowMs = 0, fastMs = 0;
    bool fastPassedSlow = false;
    QElapsedTimer clock;
    QTimer::singleShot(30000, form->CancelButton, &QPushButton::click);
    // At "Schnell" the lines soon outrun what "Langsam" would have let through in the same
    // time; however loaded the machine, the watch waits for that moment rather than for a
    // time, then turns to "Sofort".
    QTimer watch;
    connect(&watch, &QTimer::timeout, form.get(), [&] {
        const std::uint64_t lines = Lines() - mark;
        const qint64 ms = clock.elapsed();
        if (lines <= MostLinesIn(Tempo::Slow, ms))
            return;
        watch.stop();
        fastPassedSlow = true;
        fastLines = lines;
        fastMs = clock.restart();
        SetTempo(Tempo::Instant);
    });
    QTimer::singleShot(500, form.get(), [&] {
        slowLines = Lines() - mark;
        slowMs = clock.restart();
        SetTempo(Tempo::Fast);
        mark = Lines();
        watch.start(0);
    });
    clock.start();
    form->StartButton->click();
    qInfo("lines at \"Langsam\": %llu in %lld ms, at \"Schnell\": %llu in %lld ms; the rest at \"Sofort\" in %lld ms",
          static_cast<unsigned long long>(slowLines), slowMs, static_cast<unsigned long long>(fastLines), fastMs,
          clock.elapsed());

    // Each tempo held its pace while it was in force, and drew something.
    QVERIFY(slowMs > 0);
    QVERIFY2(slowLines >= 1 && slowLines <= MostLinesIn(Tempo::Slow, slowMs), qPrintable(QString::number(slowLines)));
    QVERIFY(fastPassedSlow);
    QVERIFY2(fastLines <= MostLinesIn(Tempo::Fast, fastMs), qPrintable(QString::number(fastLines)));
    // At "Sofort" the rest came without waiting: at "Schnell" it would have taken half a
    // minute, and the safety Cancel would have cut the run short.
    QVERIFY(form->Session().Engine().IsRunning());
}

void TestTempo::nestedStartWhileWaiting()
{
    SetTempo(Tempo::Medium);
    Choose(0, QStringLiteral("6"));
    int innerDepth = 0;
    std::uint64_t innerLines = 0;
    QTimer::singleShot(50, form.get(), [&] {
        form->LevelSpinEdit->SetText(QStringLiteral("3"));
        const std::uint64_t before = Lines();
        innerDepth = form->Session().Engine().NestingDepth() + 1;
        form->StartButton->click();
        innerLines = Lines() - before;
    });
    form->StartButton->click();
    QCOMPARE(innerDepth, 2);
    QCOMPARE(innerLines, 7u);
    QCOMPARE(form->Session().Engine().NestingDepth(), 0);
    QVERIFY(form->Session().Engine().IsRunning());
}

QTEST_MAIN(TestTempo)
#include "tst_Tempo.moc"
