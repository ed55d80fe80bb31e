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

constexpr qint64 AnswerWithinMs = 50;

} // namespace

class TestTempo : public QObject, protected MainFormFixture {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplication(); }
    void init() { QVERIFY(OpenWindows()); }
    void cleanup() { CloseWindows(); }

    void slowTreeTakesOneLineAtATime();
    void windowAnswersAtEveryTempo_data();
    void windowAnswersAtEveryTempo();
    void tempoChangesInTheMiddleOfARun();
    void nestedStartWhileWaiting();

private:
    void SetTempo(Tempo tempo) { form->TempoActions[std::size_t(tempo)]->trigger(); }
    std::uint64_t Lines() const { return form->PaintBox->Surface().VisibleLines(); }
};

void TestTempo::slowTreeTakesOneLineAtATime()
{
    // 31 lines at 20 a second.
    SetTempo(Tempo::Slow);
    Choose(0, QStringLiteral("5"));
    const std::uint64_t before = Lines();
    std::uint64_t linesAfterHalfASecond = 0;
    QTimer::singleShot(500, form.get(), [&] { linesAfterHalfASecond = Lines() - before; });
    QElapsedTimer clock;
    clock.start();
    const std::clock_t processorBefore = std::clock();
    form->StartButton->click();
    const qint64 took = clock.elapsed();
    const qint64 processorMs = qint64(std::clock() - processorBefore) * 1000 / CLOCKS_PER_SEC;
    qInfo("level-5 tree at \"Langsam\": %lld ms, %lld ms of processor time", took, processorMs);

    QCOMPARE(Lines() - before, 31u);
    QVERIFY2(took >= 1400 && took < 3000, qPrintable(QString::number(took)));
    // Waiting sleeps: a busy wait would keep the processor going the whole time.
    QVERIFY2(processorMs < took / 4, qPrintable(QString::number(processorMs)));
    QVERIFY2(linesAfterHalfASecond >= 8 && linesAfterHalfASecond <= 12,
             qPrintable(QString::number(linesAfterHalfASecond)));
    QVERIFY(form->Session().IsRunning());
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
    form->Session().SetFullRecursion(true);
    Choose(1, QStringLiteral("20"));
    // With every call made the figure goes on for minutes at any tempo; each action comes at a moment the run
    // does not expect, counted from when it was asked for.
    QElapsedTimer clock;
    qint64 handled = -1;
    qint64 asked = 0;
    bool closePendingKeptRunning = false;
    QTimer::singleShot(30000, form->CancelButton, &QPushButton::click);
    QTimer::singleShot(37, form.get(), [&] {
        handled = clock.elapsed();
        if (action == QLatin1String("Esc")) {
            QTest::keyClick(form->StartButton, Qt::Key_Escape);
        } else if (action == QLatin1String("Abbrechen")) {
            form->CancelButton->click();
        } else if (action == QLatin1String("Schließen")) {
            form->CloseButton->click();
        } else {
            QCloseEvent close;
            QApplication::sendEvent(form.get(), &close);
            closePendingKeptRunning = form->isVisible() && form->Session().IsRunning();
            handled = clock.elapsed();
            form->CancelButton->click();
        }
    });
    clock.start();
    asked = 37;
    form->StartButton->click();
    const qint64 ended = clock.elapsed();
    qInfo("%s: dispatched after %lld ms, run over after %lld ms", qPrintable(action),
          handled - asked, ended - asked);

    QVERIFY(handled >= asked);
    if (action == QLatin1String("close box")) {
        // The close box leaves the run alone and answers by marking the window to close.
        QVERIFY(closePendingKeptRunning);
        QVERIFY2(handled - asked < AnswerWithinMs, qPrintable(QString::number(handled - asked)));
    } else {
        QVERIFY(!form->Session().IsRunning());
        QVERIFY2(ended - asked < AnswerWithinMs, qPrintable(QString::number(ended - asked)));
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
    QElapsedTimer clock;
    qint64 instantFrom = 0;
    QTimer::singleShot(30000, form->CancelButton, &QPushButton::click);
    QTimer::singleShot(500, form.get(), [&] {
        slowLines = Lines() - mark;
        SetTempo(Tempo::Fast);
        mark = Lines();
    });
    QTimer::singleShot(1000, form.get(), [&] {
        fastLines = Lines() - mark;
        SetTempo(Tempo::Instant);
        instantFrom = clock.elapsed();
    });
    clock.start();
    form->StartButton->click();
    const qint64 restAtInstant = clock.elapsed() - instantFrom;
    qInfo("lines in 500 ms at \"Langsam\": %llu, at \"Schnell\": %llu; the rest at \"Sofort\" in %lld ms",
          static_cast<unsigned long long>(slowLines), static_cast<unsigned long long>(fastLines),
          restAtInstant);

    // About 10 and 1000, and the rest without a wait.
    QVERIFY2(slowLines >= 6 && slowLines <= 14, qPrintable(QString::number(slowLines)));
    QVERIFY2(fastLines >= 600 && fastLines <= 1100, qPrintable(QString::number(fastLines)));
    QVERIFY(instantFrom > 0);
    QVERIFY2(restAtInstant < 2000, qPrintable(QString::number(restAtInstant)));
    QVERIFY(form->Session().IsRunning());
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
        innerDepth = form->Session().NestingDepth() + 1;
        form->StartButton->click();
        innerLines = Lines() - before;
    });
    form->StartButton->click();
    QCOMPARE(innerDepth, 2);
    QCOMPARE(innerLines, 7u);
    QCOMPARE(form->Session().NestingDepth(), 0);
    QVERIFY(form->Session().IsRunning());
}

QTEST_MAIN(TestTempo)
#include "tst_Tempo.moc"
