#include "tests/ui/MainFormFixture.h"
#include "ui/PaintBoxWidget.h"
#include "ui/PictureFile.h"
#include "ui/ProgressStrip.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWheelEvent>

using namespace Tessarin;

Q_DECLARE_METATYPE(Tessarin::View)

class TestLupe : public QObject, MainFormFixture {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplication(); }
    void init() { QVERIFY(OpenWindows()); }
    void cleanup() { CloseWindows(); }

    void zoomAndMoveDrawTheSameRunAgain_data();
    void zoomAndMoveDrawTheSameRunAgain();
    void cancelledRunIsDrawnAgainUpToTheSameCall();
    void zoomDuringARunDrawsItAgainToItsEnd_data();
    void zoomDuringARunDrawsItAgainToItsEnd();
    void settingChangedDuringTheRunDrawsTheSettingsOfNow();
    void startDrawsANewRunInTheView();
    void savingAndCopyingTakeTheView();
    void drawingAgainIsARunLikeAnyOther();

private:
    void Wheel(QPointF at, int notches)
    {
        QWheelEvent event(at, form->PaintBox->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form->PaintBox, &event);
    }
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(form->PaintBox, Qt::LeftButton, {}, from);
        QTest::mouseMove(form->PaintBox, to);
        QTest::mouseRelease(form->PaintBox, Qt::LeftButton, {}, to);
    }
    /// What the export tool draws of `run` in `view`, as the paint box holds its pixels.
    static QImage ToolPicture(TraceOptions run, const View &view)
    {
        run.Shown = view;
        return QImage::fromData(ToolOutput(run, OutputFormat::Png)).convertToFormat(QImage::Format_RGB32);
    }
    QImage Shown() const { return form->PaintBox->Surface().Image().convertToFormat(QImage::Format_RGB32); }
};

void TestLupe::zoomAndMoveDrawTheSameRunAgain_data()
{
    QTest::addColumn<int>("figure");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("colorMode");
    QTest::addColumn<QString>("angle");
    QTest::addColumn<bool>("options");
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<int>("notches");
    QTest::addColumn<QPoint>("drag");

    QTest::newRow("tree, random angles and shortening, tree look, 4x")
        << 0 << "10" << 1 << "0" << true << QPointF(252, 450) << 2 << QPoint(0, 0);
    QTest::newRow("triangles, colourful, 2^10") << 1 << "14" << 2 << "45" << false << QPointF(40, 480) << 10
                                                << QPoint(0, 0);
    QTest::newRow("hilbert curves, level colours, 16x, moved")
        << 2 << "9" << 1 << "45" << false << QPointF(300, 200) << 4 << QPoint(-120, 70);
    QTest::newRow("snowflake, one colour, 2^20, moved")
        << 3 << "20" << 0 << "45" << false << QPointF(252, 380) << 20 << QPoint(200, -150);
}

void TestLupe::zoomAndMoveDrawTheSameRunAgain()
{
    QFETCH(int, figure);
    QFETCH(QString, level);
    QFETCH(int, colorMode);
    QFETCH(QString, angle);
    QFETCH(bool, options);
    QFETCH(QPointF, pointer);
    QFETCH(int, notches);
    QFETCH(QPoint, drag);

    const TraceOptions run = SetControls(
        {.figure = figure, .level = level, .colorMode = colorMode, .angle = angle, .randomScaling = options, .treeLook = options});
    form->StartButton->click();
    const QImage whole = Shown();
    // Controls changed since do not matter: the picture shown is drawn again.
    SetControls({.figure = 1, .level = QStringLiteral("2")});

    Wheel(pointer, notches);
    const View zoomed = form->PaintBox->ShownView();
    QCOMPARE(zoomed.Scale, 1u << notches);
    QCOMPARE(form->Session().CurrentView(), zoomed);
    QCOMPARE(Shown(), ToolPicture(run, zoomed));
    if (!drag.isNull()) {
        Drag(QPoint(250, 250), QPoint(250, 250) + drag);
        const View moved = form->PaintBox->ShownView();
        QCOMPARE(moved.Left, zoomed.Left - drag.x());
        QCOMPARE(moved.Top, zoomed.Top - drag.y());
        QCOMPARE(Shown(), ToolPicture(run, moved));
    }

    // Ctrl+0: the whole picture again, as it was.
    QTest::keyClick(form.get(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(form->PaintBox->ShownView(), (View{1, 0, 0, 505, 505}));
    QCOMPARE(Shown(), whole);
}

void TestLupe::cancelledRunIsDrawnAgainUpToTheSameCall()
{
    TraceOptions run = SetControls({.figure = 1, .level = QStringLiteral("20"), .colorMode = 2});
    form->Session().SetFullRecursion(true);
    const std::uint64_t callsAtStart = form->Session().Dispatches();
    QTimer::singleShot(60, form.get(), [&] {
        run.CancelAt = form->Session().Dispatches() - callsAtStart;
        form->CancelButton->click();
    });
    form->StartButton->click();
    QVERIFY(run.CancelAt);
    const QImage cancelled = Shown();

    Wheel(QPointF(252, 480), 3);
    QCOMPARE(Shown(), ToolPicture(run, form->PaintBox->ShownView()));
    QVERIFY(form->Session().LastRun().CancelPoint() == run.CancelAt);
    QTest::keyClick(form.get(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(Shown(), cancelled);
}

void TestLupe::zoomDuringARunDrawsItAgainToItsEnd_data()
{
    QTest::addColumn<bool>("nested");
    QTest::newRow("one run") << false;
    // A run started inside another cannot be drawn again exactly: the settings of now from
    // the same random start, which here are the same.
    QTest::newRow("nested run") << true;
}

void TestLupe::zoomDuringARunDrawsItAgainToItsEnd()
{
    QFETCH(bool, nested);
    const TraceOptions run = SetControls({.figure = 0, .level = QStringLiteral("16"), .colorMode = 1, .angle = QStringLiteral("0")});
    form->Session().SetFullRecursion(true);
    int depthAtZoom = 0;
    QTimer::singleShot(0, form.get(), [&] {
        if (nested)
            QTimer::singleShot(0, form.get(), [&] {
                depthAtZoom = form->Session().NestingDepth();
                Wheel(QPointF(252, 400), 1);
            });
        if (nested)
            form->StartButton->click();
        else {
            depthAtZoom = form->Session().NestingDepth();
            Wheel(QPointF(252, 400), 1);
        }
    });
    form->StartButton->click();
    QCOMPARE(depthAtZoom, nested ? 2 : 1);
    QCOMPARE(form->Session().NestingDepth(), 0);
    QCOMPARE(form->PaintBox->ShownView().Scale, 2u);
    QCOMPARE(Shown(), ToolPicture(run, form->PaintBox->ShownView()));
    QVERIFY(!form->Session().LastRun().CancelPoint());
}

void TestLupe::settingChangedDuringTheRunDrawsTheSettingsOfNow()
{
    TraceOptions run = SetControls({.figure = 2, .level = QStringLiteral("7")});
    QTimer::singleShot(0, form.get(), [&] { form->MoreColorRadioButton->setChecked(true); });
    form->StartButton->click();
    QCOMPARE(form->Session().LastRun().Reproducible(), RunRecord::Obstacle::SettingChanged);

    Wheel(QPointF(100, 100), 2);
    run.Run.Colors = ColorMode::More;
    QCOMPARE(Shown(), ToolPicture(run, form->PaintBox->ShownView()));
}

void TestLupe::startDrawsANewRunInTheView()
{
    SetControls({.figure = 3, .level = QStringLiteral("9"), .colorMode = 2});
    form->StartButton->click();
    Wheel(QPointF(400, 300), 5);
    const View view = form->PaintBox->ShownView();
    const TraceOptions next = SetControls({.figure = 3, .level = QStringLiteral("12"), .colorMode = 2});
    form->StartButton->click();
    QCOMPARE(form->PaintBox->ShownView(), view);
    QCOMPARE(Shown(), ToolPicture(next, view));
}

void TestLupe::savingAndCopyingTakeTheView()
{
    TraceOptions run = SetControls({.figure = 0, .level = QStringLiteral("12"), .colorMode = 2, .angle = QStringLiteral("0")});
    form->StartButton->click();
    Wheel(QPointF(252, 300), 6);
    const View view = form->PaintBox->ShownView();
    const QImage shown = Shown();
    QVERIFY(!form->findChild<QLabel *>(QStringLiteral("ScaleMark"))->isHidden());

    form->CopyPictureAction->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), shown);

    QTemporaryDir folder;
    QVERIFY(form->SavePicture(folder.filePath(QStringLiteral("bild.png")), PictureFormat::Png));
    QCOMPARE(QImage(folder.filePath(QStringLiteral("bild.png"))).convertToFormat(QImage::Format_RGB32), shown);
    QVERIFY(form->SavePicture(folder.filePath(QStringLiteral("bild.svg")), PictureFormat::Svg));
    QFile svg(folder.filePath(QStringLiteral("bild.svg")));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    run.Shown = view;
    const QByteArray expected = ToolOutput(run, OutputFormat::Svg);
    QVERIFY(expected.contains("width=\"505\" height=\"505\""));
    QCOMPARE(svg.readAll(), expected);
}

void TestLupe::drawingAgainIsARunLikeAnyOther()
{
    SetControls({.figure = 2, .level = QStringLiteral("6")});
    form->StartButton->click();
    // Slowly, so that the progress strip comes and Esc finds the run still drawing.
    form->TempoActions[3]->trigger();
    bool stripShown = false;
    QTimer::singleShot(ProgressStrip::ShowAfterMs + 300, form.get(), [&] {
        stripShown = form->RunProgress->isVisible();
        QTest::keyClick(form.get(), Qt::Key_Escape);
    });
    QTimer::singleShot(30000, form->CancelButton, &QPushButton::click);
    Wheel(QPointF(252, 252), 1);
    QVERIFY(stripShown);
    QVERIFY(!form->Session().IsRunning());
    QVERIFY(form->Session().LastRun().CancelPoint());
    QVERIFY(!form->RunProgress->isVisible());
}

QTEST_MAIN(TestLupe)
#include "tst_Lupe.moc"
