#include "session/TimeLeftEstimate.h"
#include "tests/ui/MainFormFixture.h"
#include "ui/PaintBoxWidget.h"
#include "ui/ProgressStrip.h"

#include <QTest>

#include <cmath>
#include <cstdint>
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
    void stagesThatStopGrowing_data();
    void stagesThatStopGrowing();
    void longRunShowsItOverThePictureUntilCancelled();
    void shortRunNeverShowsIt();
};

void TestProgressStrip::text_data()
{
    QTest::addColumn<quint64>("done");
    QTest::addColumn<quint64>("total");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a quarter in 4 s") << quint64(250) << quint64(1000) << qint64(4000) << "Level 20: 25 %, noch etwa 12 s";
    QTest::newRow("nearly done") << quint64(999) << quint64(1000) << qint64(2000) << "Level 20: 99 %, noch etwa 1 s";
    QTest::newRow("minutes") << quint64(10) << quint64(1000) << qint64(3000) << "Level 20: 1 %, noch etwa 5 min";
    QTest::newRow("hours") << quint64(1) << quint64(10000) << qint64(2000) << "Level 20: 0 %, noch etwa 6 h";
    // Nested runs add calls of their own beyond the outer run's total.
    QTest::newRow("beyond the total") << quint64(1500) << quint64(1000) << qint64(2000) << "Level 20: 99 %, noch etwa 1 s";
    QTest::newRow("nothing yet") << quint64(0) << quint64(1000) << qint64(2000) << "Level 20: 0 %";
}

void TestProgressStrip::text()
{
    QFETCH(quint64, done);
    QFETCH(quint64, total);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, expected);
    // A run of one stage: the time goes with the calls.
    TimeLeftEstimate estimate({total});
    estimate.Note(done, elapsedMs / 1000.0);
    QCOMPARE(ProgressStrip::Describe(20, estimate), expected);
}

void TestProgressStrip::stagesThatStopGrowing_data()
{
    // Stages of 4, 16, 64, ... calls, noted every 0.05 s while a run goes through them.
    QTest::addColumn<QList<double>>("stageSeconds");
    QTest::addColumn<int>("stagesDone");
    QTest::addColumn<double>("expected");
    // Skipped work: from some stage on every stage takes the same time, whatever its calls.
    QTest::newRow("same time each stage") << QList<double>{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5} << 4 << 2.0;
    // Every call made: each stage takes four times the one before, as its calls do.
    QTest::newRow("time grows with the calls") << QList<double>{0.1, 0.4, 1.6, 6.4, 25.6} << 3 << 32.0;
    QTest::newRow("growth levels off") << QList<double>{0.1, 0.2, 0.4, 0.4, 0.4, 0.4} << 4 << 0.8;
}

void TestProgressStrip::stagesThatStopGrowing()
{
    QFETCH(QList<double>, stageSeconds);
    QFETCH(int, stagesDone);
    QFETCH(double, expected);

    std::vector<std::uint64_t> calls;
    for (int i = 0; i < stageSeconds.size(); ++i)
        calls.push_back(std::uint64_t{4} << (2 * i));
    TimeLeftEstimate estimate(calls);
    std::uint64_t done = 0;
    double start = 0;
    for (int i = 0; i < stagesDone; ++i) {
        for (double t = 0.05; t < stageSeconds[i]; t += 0.05)
            estimate.Note(done + std::uint64_t(double(calls[i]) * t / stageSeconds[i]), start + t);
        done += calls[i];
        start += stageSeconds[i];
        estimate.Note(done, start);
    }
    const std::optional<double> left = estimate.SecondsLeft();
    QVERIFY(left);
    QVERIFY2(std::abs(*left - expected) <= 0.1 * expected, qPrintable(QString::number(*left)));
    // Counting calls alone would have said far more wherever the stages stopped growing.
    const double byCalls = start * (1 - estimate.Share()) / estimate.Share();
    QVERIFY(byCalls >= *left * 0.99);
}

void TestProgressStrip::longRunShowsItOverThePictureUntilCancelled()
{
    bool shown = false;
    QString shownText;
    QImage picture, onScreen;
    QTimer::singleShot(ProgressStrip::ShowAfterMs + 500, form.get(), [&] {
        shown = form->RunProgress->isVisible();
        shownText = form->RunProgress->Text();
        picture = form->PaintBox->Surface().Image().copy();
        onScreen = form->PaintBox->grab().toImage();
        form->CancelButton->click();
    });
    StartEndlessRun();

    QVERIFY(shown);
    QVERIFY2(shownText.startsWith("Level 20: ") && shownText.contains(" %, noch etwa "), qPrintable(shownText));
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

QTEST_MAIN(TestProgressStrip)
#include "tst_ProgressStrip.moc"
