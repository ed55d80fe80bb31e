#include "figures/VisibleLines.h"
#include "tests/raster/PacedRun.h"

#include <QTest>

#include <algorithm>
#include <numeric>
#include <optional>

using namespace Tessarin;

Q_DECLARE_METATYPE(Tessarin::Figure)
Q_DECLARE_METATYPE(Tessarin::ColorMode)

/// The time a paced run has left, as the session tells it from the lines its figure will
/// draw, against the time the run really takes: drawn headless as the window draws at a
/// paced tempo, with the clock the pump would keep (a visible line every 1/rate seconds;
/// the computing in between left out, so that the run's clock does not depend on the
/// machine).
class TestPacedProgress : public QObject {
    Q_OBJECT

private slots:
    void timeLeftFollowsTheRun_data();
    void timeLeftFollowsTheRun();
};

void TestPacedProgress::timeLeftFollowsTheRun_data()
{
    QTest::addColumn<Figure>("figure");
    QTest::addColumn<ColorMode>("colors");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("linesPerSecond");
    QTest::addColumn<bool>("treeLook");
    QTest::addColumn<QString>("angle");
    QTest::addColumn<bool>("randomScaling");
    const auto row = [](const char *name, Figure figure, ColorMode colors, int level, int scale = 1, int rate = 20,
                        bool look = false, const char *angle = "45", bool random = false) {
        QTest::newRow(name) << figure << colors << level << scale << rate << look << QString::fromLatin1(angle)
                            << random;
    };
    // Orders above a pixel; the first one below it, which one colour leaves mostly set.
    row("Hilbert, Einfarbig, 9", Figure::Hilbert, ColorMode::One, 9, 1, 200);
    // A colour per order sets every pixel again; each call's own colour, at every border.
    row("Hilbert, Eine Farbe pro Level, 10", Figure::Hilbert, ColorMode::Level, 10, 1, 2000);
    row("Hilbert, Komplett bunt, 10", Figure::Hilbert, ColorMode::More, 10, 1, 2000);
    // A magnified view, where the curve comes by only now and then.
    row("Hilbert, Komplett bunt, 10, Lupe 8x", Figure::Hilbert, ColorMode::More, 10, 8);
    // One colour: only the inner edge of a triangle is new; the colour modes draw all three,
    // below a pixel too.
    row("Sierpinski, Einfarbig, 12", Figure::Sierpinski, ColorMode::One, 12);
    row("Sierpinski, Eine Farbe pro Level, 11", Figure::Sierpinski, ColorMode::Level, 11, 1, 200);
    row("Sierpinski, Komplett bunt, 13", Figure::Sierpinski, ColorMode::More, 13, 1, 2000);
    row("Sierpinski, Eine Farbe pro Level, 10, Lupe 4x", Figure::Sierpinski, ColorMode::Level, 10, 4, 200);
    // Deep segments come to a pixel long and go one line each.
    row("Koch, Einfarbig, 20", Figure::Koch, ColorMode::One, 20);
    row("Koch, Komplett bunt, 12, Lupe 4x", Figure::Koch, ColorMode::More, 12, 4);
    // Branches that fold onto each other's pixels in one colour; a wide pen counts every
    // branch; random turns and shortening.
    row("Baum, Einfarbig, 16", Figure::Tree, ColorMode::One, 16, 1, 200);
    row("Baum, Eine Farbe pro Level, 14", Figure::Tree, ColorMode::Level, 14, 1, 200);
    row("Baum-Look, 12", Figure::Tree, ColorMode::One, 12, 1, 20, true);
    row("Baum, Winkel 0, Lupe 2x", Figure::Tree, ColorMode::One, 16, 2, 200, false, "0");
    row("Baum, zufällig kürzer", Figure::Tree, ColorMode::Level, 20, 1, 20, false, "45", true);
}

void TestPacedProgress::timeLeftFollowsTheRun()
{
    QFETCH(Figure, figure);
    QFETCH(ColorMode, colors);
    QFETCH(int, level);
    QFETCH(int, scale);
    QFETCH(int, linesPerSecond);
    QFETCH(bool, treeLook);
    QFETCH(QString, angle);
    QFETCH(bool, randomScaling);
    Settings settings;
    settings.SelectedFigure = figure;
    settings.Colors = colors;
    settings.LevelText = std::to_string(level);
    settings.ScalePosition = 80;
    settings.TreeLook = treeLook;
    settings.AngleText = angle.toStdString();
    settings.RandomScaling = randomScaling;
    View view;
    if (scale > 1) {
        // The middle of the magnified picture.
        view = {std::uint32_t(scale), (505 * scale - 505) / 2, (505 * scale - 505) / 2, 505, 505};
    }

    Testing::PacedRig rig(
        settings, view, [](std::uint64_t) { return std::size_t{0}; }, 7);
    const double rate = linesPerSecond;
    struct Look {
        double at;
        std::uint64_t lines;
        std::optional<double> left;
    };
    std::vector<Look> looks;
    double next = 0.05;
    rig.pump.OnProgress = [&](std::uint64_t, std::uint64_t lines, double) {
        const double now = double(lines) / rate;
        if (now < next)
            return;
        next = now + 0.05;
        looks.push_back({now, lines, rig.session.Progress(now, PacedLines{linesPerSecond, lines}).secondsLeft});
    };
    const Testing::PacedRecord &record = rig.Draw();
    const double total = double(record.lines) / rate;

    // The lines guessed before the run, against the lines it drew.
    const LinesAhead ahead = VisibleLinesAhead(settings, view, 505, 505, 7);
    const double guessed = std::accumulate(ahead.pieceLines.begin(), ahead.pieceLines.end(), 0.0);
    QVERIFY2(guessed <= 1.5 * double(record.lines) && double(record.lines) <= 1.5 * guessed,
             qPrintable(QStringLiteral("%1 lines guessed, %2 drawn").arg(guessed).arg(record.lines)));
    QVERIFY(total >= 5);

    // From the first second on, while a second and a hundredth of the run or more are left,
    // the time shown is within half again of the real one either way. In the last moments
    // the lines left are too few for any guess made before the run to place.
    int judged = 0;
    for (const Look &look : looks) {
        const double real = total - look.at;
        if (look.at < 1 || real < std::max(1.0, total / 100))
            continue;
        ++judged;
        QVERIFY2(look.left && *look.left <= 1.5 * real && real <= 1.5 * *look.left,
                 qPrintable(QStringLiteral("%1 s left after %2 s, shown %3 s")
                                .arg(real)
                                .arg(look.at)
                                .arg(look.left ? *look.left : -1)));
    }
    QVERIFY(judged > 0);
}

QTEST_MAIN(TestPacedProgress)
#include "tst_PacedProgress.moc"
