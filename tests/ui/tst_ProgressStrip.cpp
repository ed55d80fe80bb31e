#include "figures/CallCounts.h"
#include "session/TimeLeftEstimate.h"
#include "tests/ui/MainFormFixture.h"
#include "ui/EventPump.h"
#include "ui/PaintBoxWidget.h"
#include "ui/ProgressStrip.h"

#include <QDialog>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

using namespace Tessarin;

class TestProgressStrip : public QObject, MainFormFixture {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplication(); }
    void init() { QVERIFY(OpenWindows()); }
    void cleanup() { CloseWindows(); }

    void text_data();
    void text();
    void timeLeftFollowsRecordedRuns_data();
    void timeLeftFollowsRecordedRuns();
    void longRunShowsItOverThePictureUntilCancelled();
    void shortRunNeverShowsIt();
    void closeAskedForDuringARunIsExplained();
    void modalDialogHoldsTheClock();
    void pacedRunNamesItsOrderAndTimeAtOnce();
};

void TestProgressStrip::text_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<quint64>("done");
    QTest::addColumn<quint64>("total");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("expected");
    const int level = int(RunStage::Kind::Level), order = int(RunStage::Kind::Order), side = int(RunStage::Kind::Side);
    QTest::newRow("a quarter in 4 s") << level << 12 << quint64(250) << quint64(1000) << qint64(4000)
                                      << "Level 12 von 20: 25 %, noch etwa 12 s";
    QTest::newRow("nearly done") << level << 20 << quint64(999) << quint64(1000) << qint64(2000)
                                 << "Level 20 von 20: 99 %, noch etwa 1 s";
    QTest::newRow("minutes") << order << 5 << quint64(100) << quint64(1000) << qint64(30000)
                             << "Ordnung 5 von 20: 10 %, noch etwa 5 min";
    QTest::newRow("an hour and minutes") << order << 8 << quint64(250) << quint64(1000) << qint64(1440000)
                                         << "Ordnung 8 von 20: 25 %, noch etwa 1 h 12 min";
    QTest::newRow("whole hours") << side << 2 << quint64(250) << quint64(1000) << qint64(2400000)
                                 << "Level 20, Seite 2 von 3: 25 %, noch etwa 2 h";
    QTest::newRow("many hours") << side << 1 << quint64(100) << quint64(1000) << qint64(5400000)
                                << "Level 20, Seite 1 von 3: 10 %, noch etwa 14 h";
    // Hours after two seconds: a guess that reaches that far ahead of what it has seen is
    // not shown.
    QTest::newRow("too far ahead") << level << 3 << quint64(1) << quint64(10000) << qint64(2000)
                                   << "Level 3 von 20: 0 %";
    // Nested runs add calls of their own beyond the outer run's total.
    QTest::newRow("beyond the total") << level << 20 << quint64(1500) << quint64(1000) << qint64(2000)
                                      << "Level 20 von 20: 99 %, noch etwa 1 s";
    QTest::newRow("nothing yet") << level << 1 << quint64(0) << quint64(1000) << qint64(2000) << "Level 1 von 20: 0 %";
}

void TestProgressStrip::text()
{
    QFETCH(int, kind);
    QFETCH(int, number);
    QFETCH(quint64, done);
    QFETCH(quint64, total);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, expected);
    // A run of one stage: the time goes with the calls.
    TimeLeftEstimate estimate({total});
    estimate.Note(done, elapsedMs / 1000.0);
    const auto stageKind = RunStage::Kind(kind);
    const RunStage stage{stageKind, unsigned(number), stageKind == RunStage::Kind::Side ? 3u : 20u, 20};
    QCOMPARE(ProgressStrip::Describe(stage, ShownProgressOf(estimate)), expected);
}

void TestProgressStrip::timeLeftFollowsRecordedRuns_data()
{
    // Seconds each order of a Hilbert run took, from order 1 on, timed in the window on a
    // two-core machine, alone and shared with other work; level 20 unless said otherwise.
    QTest::addColumn<QList<double>>("stageSeconds");
    // Whether a guess can stand once a tenth of the run is over.
    QTest::addColumn<bool>("judgedByATenth");
    QTest::newRow("Einfarbig") << QList<double>{0.0000, 0.0000, 0.0000, 0.0000, 0.0002, 0.0007, 0.0029,
                                                0.0118, 0.0349, 0.0688, 0.0639, 0.1043, 0.1131, 0.1280,
                                                0.1577, 0.2008, 0.2274, 0.2596, 0.3470, 0.3827}
                               << true;
    QTest::newRow("Eine Farbe pro Level")
        << QList<double>{0.0000, 0.0000, 0.0000, 0.0000, 0.0001, 0.0004, 0.0018, 0.0070, 0.0291, 0.0973,
                         0.1460, 0.1955, 0.2166, 0.3765, 0.4825, 0.5365, 0.6277, 0.7351, 0.8781, 1.0198}
        << true;
    QTest::newRow("Komplett bunt") << QList<double>{0.0000, 0.0000, 0.0000, 0.0001, 0.0002, 0.0009, 0.0037,
                                                    0.0097, 0.0385, 0.1281, 0.2712, 0.4751, 0.6210, 0.7425,
                                                    0.8181, 0.9210, 0.9186, 1.0545, 1.1491, 1.2597}
                                   << true;
    QTest::newRow("Einfarbig, loaded machine")
        << QList<double>{0.0000, 0.0000, 0.0000, 0.0001, 0.0003, 0.0012, 0.0047, 0.0201, 0.0497, 0.1178,
                         0.1575, 0.2261, 0.2887, 0.3494, 0.4698, 0.5436, 0.7118, 0.8188, 0.9632, 1.0942}
        << true;
    QTest::newRow("Komplett bunt, loaded machine")
        << QList<double>{0.0000, 0.0000, 0.0000, 0.0001, 0.0003, 0.0014, 0.0056, 0.0158, 0.0697, 0.2468,
                         0.4501, 0.6913, 0.9286, 1.0740, 1.3175, 1.4844, 1.5876, 2.1000, 2.6224, 2.8554}
        << true;
    // Where the skipping keeps more of a deep curve's effects, the deep orders cost about
    // the same each.
    QTest::newRow("Einfarbig, deep orders levelling off")
        << QList<double>{0.0000, 0.0000, 0.0000, 0.0000, 0.0001, 0.0003, 0.0013, 0.0053, 0.0183, 0.0569,
                         0.0830, 0.1090, 0.1377, 0.1811, 0.2095, 0.2298, 0.2486, 0.2591, 0.2569, 0.2671}
        << true;
    QTest::newRow("Eine Farbe pro Level, deep orders levelling off")
        << QList<double>{0.0000, 0.0000, 0.0000, 0.0000, 0.0001, 0.0003, 0.0011, 0.0045, 0.0171, 0.0388,
                         0.0667, 0.0810, 0.1030, 0.1285, 0.1530, 0.1560, 0.1621, 0.1671, 0.1842, 0.1816}
        << true;
    QTest::newRow("Komplett bunt, deep orders levelling off")
        << QList<double>{0.0000, 0.0000, 0.0000, 0.0000, 0.0001, 0.0004, 0.0016, 0.0063, 0.0275, 0.0846,
                         0.1780, 0.2639, 0.3618, 0.4509, 0.4892, 0.5492, 0.6087, 0.6412, 0.5920, 0.5936}
        << true;
    // Every call made: each order takes four times the one before, as its calls do.
    QList<double> everyCall;
    for (int order = 1; order <= 20; ++order)
        everyCall << std::ldexp(1e-9, 2 * order);
    QTest::newRow("every call made") << everyCall << true;
    QTest::newRow("same time each order") << QList<double>(20, 0.5) << true;
    // At the tempo "Schnell" every line that changes pixels takes its time: the orders grow
    // with their lines up to the deepest one whose lines are pixels long, which decides the
    // run; the finer ones change few pixels.
    QTest::newRow("Schnell, Einfarbig") << QList<double>{0.0100, 0.0000, 0.0300, 0.1300, 0.5100, 2.0500, 8.1900,
                                                         31.973, 16.663, 0.1500, 0.1910, 0.2580, 0.2900, 0.3810,
                                                         0.4410, 0.4600, 0.4790, 0.5000, 0.4900, 0.4960}
                                        << false;
    // Level 7 at "Mittel": every line changes pixels, so every order takes four times the
    // one before; the first orders are over in a moment and tell nothing yet.
    QTest::newRow("Mittel, level 7") << QList<double>{0.015, 0.075, 0.315, 1.275, 5.115, 20.475, 81.915} << true;
}

void TestProgressStrip::timeLeftFollowsRecordedRuns()
{
    QFETCH(QList<double>, stageSeconds);
    QFETCH(bool, judgedByATenth);
    const std::vector<std::uint64_t> calls =
        Tessarin::StageCalls(Tessarin::Figure::Hilbert, unsigned(stageSeconds.size()));
    const double total = std::accumulate(stageSeconds.begin(), stageSeconds.end(), 0.0);

    // The strip's looks, every 50 ms; within an order the calls go with the time.
    TimeLeftEstimate estimate(calls);
    double worst = 1;
    QString worstAt;
    double share = 0;
    std::size_t stage = 0;
    double stageBegin = 0;
    std::uint64_t callsBefore = 0;
    for (double now = 0.05; now < total; now += 0.05) {
        while (stage + 1 < calls.size() && now >= stageBegin + stageSeconds[qsizetype(stage)]) {
            stageBegin += stageSeconds[qsizetype(stage)];
            callsBefore += calls[stage++];
        }
        const double within = std::min(1.0, (now - stageBegin) / stageSeconds[qsizetype(stage)]);
        estimate.Note(callsBefore + std::uint64_t(double(calls[stage]) * within), now);
        // The share shown never goes back.
        QVERIFY2(estimate.Share() >= share,
                 qPrintable(QStringLiteral("%1 after %2 at %3 s").arg(estimate.Share()).arg(share).arg(now)));
        share = estimate.Share();
        // Whenever a time is shown it is of the right size, within a factor of 2 after the
        // first tenth, as long as the strip shows seconds.
        const double real = total - now;
        const std::optional<double> left = estimate.SecondsLeft();
        if (left && real >= 1)
            QVERIFY2(*left < 5 * real && real < 5 * *left,
                     qPrintable(QStringLiteral("%1 s left after %2 s, shown %3 s").arg(real).arg(now).arg(*left)));
        if (now < total / 10 || real < 1)
            continue;
        if (judgedByATenth)
            QVERIFY(left);
        if (!left)
            continue;
        const double off = std::max(*left / real, real / *left);
        if (off > worst) {
            worst = off;
            worstAt = QStringLiteral("%1 s left after %2 s, shown %3 s").arg(real).arg(now).arg(*left);
        }
    }
    QVERIFY2(worst <= 2, qPrintable(worstAt));
}

void TestProgressStrip::longRunShowsItOverThePictureUntilCancelled()
{
    bool shown = false, shownEarly = false;
    QString shownText;
    QImage picture, onScreen;
    // Not before the run has lasted a second.
    QTimer::singleShot(900, form.get(), [&] { shownEarly = form->RunProgress->isVisible(); });
    QTimer::singleShot(ProgressStrip::ShowAfterMs + 500, form.get(), [&] {
        shown = form->RunProgress->isVisible();
        shownText = form->RunProgress->Text();
        picture = form->PaintBox->Surface().Image().copy();
        onScreen = form->PaintBox->grab().toImage();
        form->CancelButton->click();
    });
    StartEndlessRun();

    QVERIFY(!shownEarly);
    QVERIFY(shown);
    // Every call of the deep triangles would take hours; after a second and a half the run
    // has not shown enough for a guess.
    QVERIFY2(shownText.contains(QRegularExpression(QStringLiteral("^Level \\d+ von 20: \\d+ %$"))),
             qPrintable(shownText));
    QVERIFY(!form->RunProgress->isVisible());
    // On screen the strip covers the bottom rows; the picture itself holds only the black of
    // the triangles and the background there.
    const QRect strip = form->RunProgress->geometry();
    QCOMPARE(strip.bottom(), form->PaintBox->height() - 1);
    int stripPixels = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor color = picture.pixelColor(x, y);
            QVERIFY2(color == QColor(Qt::black) || color == QColor(0xf0, 0xf0, 0xf0), "the strip is in the picture");
            stripPixels += onScreen.pixelColor(x, y) != color;
        }
    }
    QVERIFY(stripPixels > 0);
}

void TestProgressStrip::shortRunNeverShowsIt()
{
    bool everShown = false;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, form.get(), [&] { everShown = everShown || form->RunProgress->isVisible(); });
    watcher.start(10);
    Choose(3, QStringLiteral("20"));
    form->StartButton->click();
    QVERIFY(!everShown);
    QVERIFY(!form->RunProgress->isVisible());
}

void TestProgressStrip::closeAskedForDuringARunIsExplained()
{
    // Before the strip would appear on its own, a close from outside: the strip comes at
    // once and says why the window stays.
    bool shownBefore = false, shownAfterClose = false, formVisible = false;
    QString note, text;
    int height = 0;
    QTimer::singleShot(100, form.get(), [&] {
        shownBefore = form->RunProgress->isVisible();
        form->close();
    });
    QTimer::singleShot(300, form.get(), [&] {
        shownAfterClose = form->RunProgress->isVisible();
        formVisible = form->isVisible();
        note = form->RunProgress->Note();
        text = form->RunProgress->Text();
        height = form->RunProgress->height();
        form->CancelButton->click();
    });
    StartEndlessRun();

    QVERIFY(!shownBefore);
    QVERIFY(shownAfterClose);
    QVERIFY(formVisible);
    QCOMPARE(note, ProgressStrip::CloseNote);
    QVERIFY(note.contains(QStringLiteral("„Abbrechen“")));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("^Level \\d+ von 20: "))), qPrintable(text));
    // Room for the note under the progress line, within the paint box.
    QVERIFY(height > 2 * form->RunProgress->fontMetrics().height());
    QVERIFY(height < form->PaintBox->height() / 4);
    // Cancelled, the run ends and the window goes as it was asked to.
    QVERIFY(!form->isVisible());
    QVERIFY(form->RunProgress->Note().isEmpty());
}

void TestProgressStrip::modalDialogHoldsTheClock()
{
    // A dialog opened from inside the run holds the drawing; its time is not the run's.
    qint64 atOpen = -1, whileOpen = -1, afterClose = -1;
    bool shownWhileOpen = true;
    QTimer::singleShot(200, form.get(), [&] {
        QDialog dialog(form.get());
        dialog.setModal(true);
        QTimer::singleShot(0, &dialog, [&] { atOpen = form->RunProgress->RunningMs(); });
        QTimer::singleShot(1500, &dialog, [&] {
            whileOpen = form->RunProgress->RunningMs();
            shownWhileOpen = form->RunProgress->isVisible();
            dialog.accept();
        });
        dialog.exec();
        QTimer::singleShot(300, form.get(), [&] {
            afterClose = form->RunProgress->RunningMs();
            form->CancelButton->click();
        });
    });
    StartEndlessRun();

    QVERIFY(atOpen >= 0);
    QCOMPARE(whileOpen, atOpen);
    // The run's second was not over when the dialog opened: the strip waits for it.
    QVERIFY(!shownWhileOpen);
    QVERIFY(afterClose > whileOpen);
}

void TestProgressStrip::pacedRunNamesItsOrderAndTimeAtOnce()
{
    // Level 8 of the curves at "Langsam" draws every one of its 87372 lines in its own
    // twentieth of a second: over an hour, known from the start.
    QString shownText;
    QTimer::singleShot(ProgressStrip::ShowAfterMs + 300, form.get(), [&] {
        shownText = form->RunProgress->Text();
        form->CancelButton->click();
    });
    Choose(2, QStringLiteral("8"));
    form->TempoActions[std::size_t(Tempo::Slow)]->trigger();
    form->StartButton->click();
    form->TempoActions[std::size_t(Tempo::Instant)]->trigger();

    const QRegularExpression expected(QStringLiteral("^Ordnung [1-4] von 8: 0 %, noch etwa 1 h (\\d+) min$"));
    const QRegularExpressionMatch match = expected.match(shownText);
    QVERIFY2(match.hasMatch(), qPrintable(shownText));
    QVERIFY2(match.captured(1).toInt() >= 10 && match.captured(1).toInt() <= 13, qPrintable(shownText));
}

QTEST_MAIN(TestProgressStrip)
#include "tst_ProgressStrip.moc"
