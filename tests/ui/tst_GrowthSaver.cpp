/*
 * Tests GrowthSaver from a finished or hand-made run to the animation file or message box it ends
 * in. One test draws a real run through RunSession, saves it and decodes the file to compare its
 * last frame with the drawn surface; the others fill a RunRecord directly, as no drawing is needed
 * first. Saving blocks while a box or dialog is up, so each test that expects one calls WhenShown
 * beforehand, and its callback reads and dismisses the widget from inside the call.
 */
#include "raster/ImageSurface.h"
#include "session/CountingPump.h"
#include "session/RunSession.h"
#include "tests/raster/GrowthDecoding.h"
#include "ui/GrowthSaver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

using namespace Tessarin;

namespace {

// Counts without handling events, so a run here is interrupted only by an action set on the
// counter, at the same count each time.
class QuietPump final : public CountingPump {
public:
    void ProcessMessages() override { Count(); }
};

/// Calls `act` with the first visible top-level widget named `name` once it is up; gives up
/// with the test.
void WhenShown(QObject *owner, const QString &name, std::function<void(QWidget *)> act)
{
    // The timer belongs to owner, so if no such widget ever appears it is deleted with the test
    // object.
    auto *poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, act = std::move(act)] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == name && widget->isVisible()) {
                // Stopped before act runs, since closing a box or clicking a button may process
                // events and a second timeout would call act again. deleteLater is needed because
                // this lambda, with act inside it, belongs to the timer's connection and is still
                // running.
                poll->stop();
                poll->deleteLater();
                act(widget);
                return;
            }
        }
    });
    poll->start(5);
}

// Settings carry the level as text, so level 6 becomes "6"; what isn't set here keeps its default.
Settings Curves(int level, ColorMode colors)
{
    Settings settings;
    settings.SelectedFigure = Figure::Hilbert;
    settings.LevelText = std::to_string(level);
    settings.Colors = colors;
    return settings;
}

} // namespace

// Qt Test runs the private slots in the order declared. Each makes its own window, saver and
// folder, so none depends on another.
class GrowthSaverTest : public QObject {
    Q_OBJECT

private slots:
    void SavedGrowthEndsInTheWindowsPicture();
    void FailedWriteSaysWhyAndLeavesNothing();
    void CancelLeavesNothing();
    void RunThatCannotBeDrawnAgainIsRefused();
};

void GrowthSaverTest::SavedGrowthEndsInTheWindowsPicture()
{
    // The run as a window's session draws and records it, cancelled part way.
    ImageSurface surface(505, 505);
    QuietPump pump;
    RunSession session(surface, pump);
    session.Choose(Curves(6, ColorMode::Level));
    session.Engine().SetRandomState(11);
    // Has to be set before Start, which draws the run before it returns; the cancel thus comes
    // from within the drawing.
    session.Counter().At(4000, [&] { session.Cancel(); });
    session.Start();
    QWidget window;
    GrowthSaver saver(&window, session.LastRun(), QSize(505, 505));
    QTemporaryDir folder;
    const QString path = folder.filePath("wachstum.webp");
    QVERIFY(saver.Save({AnimationFormat::Webp, {GrowthPace::Way::Stages, 0, 25, 0.5}}, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Testing::DecodedAnimation animation = Testing::DecodeWebp(file.readAll());
    QVERIFY(animation.ok);
    // Orders 1 to 5 in full, then the picture where the cancel left it in order 6.
    QCOMPARE(animation.frames.size(), 6u);
    // Compared pixel for pixel, so the saver's size must match the 505 by 505 surface above.
    QCOMPARE(animation.frames.back().picture, surface.Image());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"wachstum.webp"});
}

void GrowthSaverTest::FailedWriteSaysWhyAndLeavesNothing()
{
    RunRecord run;
    run.Begin(Curves(3, ColorMode::One), 1, 0);
    QWidget window;
    GrowthSaver saver(&window, run, QSize(505, 505));
    QTemporaryDir folder;
    QString text;
    // text stays empty unless the box appears, so the comparison below also proves that it was
    // shown. Closing it lets Save return.
    WhenShown(this, QStringLiteral("SaveFailedBox"), [&text](QWidget *box) {
        text = static_cast<QMessageBox *>(box)->text();
        box->close();
    });
    QVERIFY(!saver.Save({}, folder.filePath("fehlt/wachstum.gif")));
    QCOMPARE(text, QStringLiteral("„%1“ ließ sich nicht speichern: Den Ordner gibt es nicht.")
                       .arg(QDir::toNativeSeparators(folder.filePath("fehlt/wachstum.gif"))));
    // Directories are listed too, so creating the absent "fehlt" folder would also fail the test.
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

void GrowthSaverTest::CancelLeavesNothing()
{
    // Thousands of frames: far from done when "Abbrechen" comes.
    RunRecord run;
    run.Begin(Curves(14, ColorMode::More), 1, 0);
    QWidget window;
    GrowthSaver saver(&window, run, QSize(505, 505));
    QTemporaryDir folder;
    bool cancelled = false;
    WhenShown(this, QStringLiteral("GrowthProgressDialog"), [&cancelled](QWidget *dialog) {
        // A failed QCOMPARE leaves only this lambda, not the test; cancelled then stays false and
        // the check after Save reports it.
        QCOMPARE(static_cast<QProgressDialog *>(dialog)->labelText(),
                 QStringLiteral("Das Wachstum wird gezeichnet und kodiert…"));
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("Abbrechen")) {
                button->click();
                cancelled = true;
            }
        }
    });
    QVERIFY(!saver.Save({AnimationFormat::Gif, {GrowthPace::Way::Time, 600, 50, 1}}, folder.filePath("lang.gif")));
    QVERIFY(cancelled);
    // Hidden files count as well, so a partly written file under a dotted name would be noticed.
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void GrowthSaverTest::RunThatCannotBeDrawnAgainIsRefused()
{
    RunRecord run;
    run.Begin(Curves(3, ColorMode::One), 1, 0);
    // Marks the colour mode as changed after Begin, that is, during the run; this alone makes the
    // record one that is refused.
    run.SettingChanged(RunRecord::LiveSetting::ColorMode);
    QWidget window;
    GrowthSaver saver(&window, run, QSize(505, 505));
    QString text;
    WhenShown(this, QStringLiteral("GrowthImpossibleBox"), [&text](QWidget *box) {
        text = static_cast<QMessageBox *>(box)->text();
        box->close();
    });
    saver.ChooseAndSave();
    QVERIFY2(text.startsWith(QStringLiteral("Das Wachstum lässt sich nicht zeichnen: Während der Zeichnung wurde "
                                            "die Farbgebung")),
             qPrintable(text));
}

// Supplies main with the QApplication the widgets need. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(GrowthSaverTest)
#include "tst_GrowthSaver.moc"
