#include "tests/ui/MainFormFixture.h"
#include "ui/OverviewMap.h"
#include "ui/PaintBoxWidget.h"
#include "ui/PictureFile.h"
#include "ui/ProgressStrip.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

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
    void anotherFigureStartsWhole();
    void aStepShowsTheOldViewMovedOrTheFinishedNewOne_data();
    void aStepShowsTheOldViewMovedOrTheFinishedNewOne();
    void aStepDuringAPacedRunCatchesUpOutOfSight();
    void savingAndCopyingTakeTheView();
    void drawingAgainIsARunLikeAnyOther();
    void dragDrawsTheViewUnderThePointer();
    void dragDrawsOneViewAtATimeAndOnlyTheLatest();
    void escDuringADragStopsItsDrawing();
    void pacedDragDrawsOnceLetGo();
    void ctrlArrowsMoveByAQuarter_data();
    void ctrlArrowsMoveByAQuarter();
    void ctrlShiftArrowsStayWithTheField_data();
    void ctrlShiftArrowsStayWithTheField();
    void mapClickMovesTheViewAndTheFrameFollows();
    void mapShowsTheWholeRunAlsoAfterAStartInAMagnifiedView();
    void hintOverAnEmptyViewUntilCtrl0();
    void mapAndHintAreNeverInThePicture();

private:
    void Wheel(QPointF at, int notches)
    {
        QWheelEvent event(at, form->PaintBox->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form->PaintBox, &event);
    }
    /// A mouse event with the left button as a drag has it, sent at once.
    void Mouse(QWidget *target, QEvent::Type type, QPoint at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    QLabel *Hint() const { return form->PaintBox->EmptyViewHint(); }
    OverviewMap *Map() const { return form->PaintBox->Map(); }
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
    /// What the paint box shows now, left of the map and above the progress strip.
    QImage OnScreen() const
    {
        return form->PaintBox->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(PictureArea);
    }
    static constexpr QRect PictureArea{0, 0, 370, 480};
};

namespace {

/// `old`, the picture of view `from`, as it lies in view `to`: moved and, for a view
/// magnified twice as much, each pixel doubled; paper where it does not reach.
QImage Moved(const QImage &old, const View &from, const View &to)
{
    QImage moved(old.size(), QImage::Format_RGB32);
    moved.fill(ToQColor(clBtnFace));
    for (int y = 0; y < moved.height(); ++y) {
        for (int x = 0; x < moved.width(); ++x) {
            const std::int64_t column = (std::int64_t{to.Left} + x) * from.Scale / to.Scale - from.Left;
            const std::int64_t row = (std::int64_t{to.Top} + y) * from.Scale / to.Scale - from.Top;
            if (column >= 0 && row >= 0 && column < old.width() && row < old.height())
                moved.setPixel(x, y, old.pixel(int(column), int(row)));
        }
    }
    return moved;
}

/// Whether every pixel that `part` has drawn is drawn the same in `whole`.
bool Holds(const QImage &whole, const QImage &part)
{
    const QRgb paper = ToQColor(clBtnFace).rgb();
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            if (part.pixel(x, y) != paper && whole.pixel(x, y) != part.pixel(x, y))
                return false;
        }
    }
    return true;
}

/// What the paint box shows at every look from inside the drawing.
struct Frames {
    Frames(std::function<QImage()> grab) : grab(std::move(grab))
    {
        look.setInterval(0);
        QObject::connect(&look, &QTimer::timeout, [this] { Take(); });
        look.start();
    }
    void Take()
    {
        QImage frame = grab();
        if (shown.empty() || shown.back() != frame)
            shown.push_back(std::move(frame));
    }
    std::function<QImage()> grab;
    QTimer look;
    std::vector<QImage> shown;
};

} // namespace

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
    QTest::newRow("triangles, colourful, 2^10")
        << 1 << "14" << 2 << "45" << false << QPointF(40, 480) << 10 << QPoint(0, 0);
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

    const TraceOptions run = SetControls({.figure = figure,
                                          .level = level,
                                          .colorMode = colorMode,
                                          .angle = angle,
                                          .randomScaling = options,
                                          .treeLook = options});
    form->StartButton->click();
    const QImage whole = Shown();
    // Controls changed since do not matter: the picture shown is drawn again.
    SetControls({.figure = 1, .level = QStringLiteral("2")});

    Wheel(pointer, notches);
    const View zoomed = form->PaintBox->ShownView();
    QCOMPARE(zoomed.Scale, 1u << notches);
    QCOMPARE(form->Session().Engine().CurrentView(), zoomed);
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
    form->Session().Engine().SetFullRecursion(true);
    const std::uint64_t callsAtStart = form->Session().Counter().Dispatches();
    QTimer::singleShot(60, form.get(), [&] {
        run.CancelAt = form->Session().Counter().Dispatches() - callsAtStart;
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
    const TraceOptions run =
        SetControls({.figure = 0, .level = QStringLiteral("16"), .colorMode = 1, .angle = QStringLiteral("0")});
    form->Session().Engine().SetFullRecursion(true);
    int depthAtZoom = 0;
    QTimer::singleShot(0, form.get(), [&] {
        if (nested)
            QTimer::singleShot(0, form.get(), [&] {
                depthAtZoom = form->Session().Engine().NestingDepth();
                Wheel(QPointF(252, 400), 1);
            });
        if (nested)
            form->StartButton->click();
        else {
            depthAtZoom = form->Session().Engine().NestingDepth();
            Wheel(QPointF(252, 400), 1);
        }
    });
    form->StartButton->click();
    QCOMPARE(depthAtZoom, nested ? 2 : 1);
    QCOMPARE(form->Session().Engine().NestingDepth(), 0);
    QCOMPARE(form->PaintBox->ShownView().Scale, 2u);
    QCOMPARE(Shown(), ToolPicture(run, form->PaintBox->ShownView()));
    QVERIFY(!form->Session().LastRun().CancelPoint());
}

void TestLupe::settingChangedDuringTheRunDrawsTheSettingsOfNow()
{
    TraceOptions run = SetControls({.figure = 2, .level = QStringLiteral("7")});
    QTimer::singleShot(0, form.get(), [&] { form->MoreColorRadioButton->setChecked(true); });
    form->StartButton->click();
    QCOMPARE(form->Session().LastRun().RedrawObstacle(), RunRecord::Obstacle::SettingChanged);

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

void TestLupe::anotherFigureStartsWhole()
{
    SetControls({.figure = 2, .level = QStringLiteral("5")});
    form->StartButton->click();
    Wheel(QPointF(100, 100), 3);
    QCOMPARE(form->PaintBox->ShownView().Scale, 8u);
    const TraceOptions other = SetControls({.figure = 3, .level = QStringLiteral("5")});
    form->StartButton->click();
    QCOMPARE(form->PaintBox->ShownView(), (View{1, 0, 0, 505, 505}));
    QCOMPARE(form->Session().Engine().CurrentView().Scale, 1u);
    QCOMPARE(Shown(), ToolPicture(other, View{}));
    QVERIFY(Map()->isHidden());
    // The same figure at another level keeps its view.
    Wheel(QPointF(100, 100), 3);
    const View view = form->PaintBox->ShownView();
    const TraceOptions deeper = SetControls({.figure = 3, .level = QStringLiteral("7")});
    form->StartButton->click();
    QCOMPARE(form->PaintBox->ShownView(), view);
    QCOMPARE(Shown(), ToolPicture(deeper, view));
}

void TestLupe::aStepShowsTheOldViewMovedOrTheFinishedNewOne_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("wheel") << 0;
    QTest::newRow("Ctrl+arrow") << 1;
    QTest::newRow("map click") << 2;
    QTest::newRow("drag let go") << 3;
    QTest::newRow("drag that follows the hand") << 4;
}

void TestLupe::aStepShowsTheOldViewMovedOrTheFinishedNewOne()
{
    QFETCH(int, step);
    // Every call made, so that a view takes long enough to look in on its drawing.
    const TraceOptions run = SetControls({.figure = 2, .level = QStringLiteral("11"), .colorMode = 2});
    form->Session().Engine().SetFullRecursion(true);
    form->StartButton->click();
    Wheel(QPointF(200, 200), 2);
    const View from = form->PaintBox->ShownView();
    const QImage before = OnScreen();
    QCOMPARE(before, ToolPicture(run, from).copy(PictureArea));

    Frames frames([this] { return OnScreen(); });
    switch (step) {
    case 0: Wheel(QPointF(150, 120), 1); break;
    case 1: QTest::keyClick(form.get(), Qt::Key_Left, Qt::ControlModifier); break;
    case 2:
        Mouse(Map(), QEvent::MouseButtonPress, QPoint(40, 50));
        Mouse(Map(), QEvent::MouseButtonRelease, QPoint(40, 50));
        break;
    default:
        // At a paced tempo a drag asks for its view once let go, which is drawn out of sight
        // as fast as at "Sofort".
        form->TempoActions[step == 3 ? 1 : 0]->trigger();
        Mouse(form->PaintBox, QEvent::MouseButtonPress, QPoint(200, 230));
        Mouse(form->PaintBox, QEvent::MouseMove, QPoint(250, 250));
        Mouse(form->PaintBox, QEvent::MouseButtonRelease, QPoint(250, 250));
        break;
    }
    frames.look.stop();
    frames.Take();
    const View to = form->PaintBox->ShownView();
    QVERIFY(!(to == from));
    QCOMPARE(form->Session().Engine().CurrentView(), to);
    QCOMPARE(form->Session().Engine().NestingDepth(), 0);

    // Looked in on while drawing (each step uncovers paper in the part looked at): only the
    // old picture where it lies in the new view, and at last the new view finished.
    QVERIFY(frames.shown.size() >= 2);
    QCOMPARE(frames.shown.back(), ToolPicture(run, to).copy(PictureArea));
    const QImage held = Moved(ToolPicture(run, from), from, to).copy(PictureArea);
    for (std::size_t i = 0; i + 1 < frames.shown.size(); ++i)
        QCOMPARE(frames.shown[i], held);
    QVERIFY(form->RunProgress->isHidden());
}

void TestLupe::aStepDuringAPacedRunCatchesUpOutOfSight()
{
    // "Schnell": the curves of level 6 take about two seconds.
    const TraceOptions run = SetControls({.figure = 2, .level = QStringLiteral("6")});
    form->TempoActions[1]->trigger();
    std::optional<Frames> frames;
    std::uint64_t shownCalls = 0;
    QImage before;
    View from;
    QTimer::singleShot(400, form.get(), [&] {
        from = form->PaintBox->ShownView();
        before = OnScreen();
        shownCalls = form->Session().Counter().Dispatches() - form->Session().LastRun().StartDispatches();
        frames.emplace([this] { return OnScreen(); });
        Wheel(QPointF(100, 100), 1);
    });
    QTimer::singleShot(30000, form->CancelButton, &QPushButton::click);
    form->StartButton->click();
    QVERIFY(frames);
    frames->look.stop();
    frames->Take();
    const View to = form->PaintBox->ShownView();
    QCOMPARE(to.Scale, 2u);
    QVERIFY(!form->Session().LastRun().CancelPoint());
    QVERIFY(shownCalls > 0);

    // First the picture so far, moved and scaled (for as long as catching up takes, which may
    // be over before the first look); then the new view at least as far as the run had come;
    // then it grows on at its tempo to the end.
    const std::vector<QImage> &shown = frames->shown;
    const QImage held = Moved(before, from, to);
    std::size_t caught = 0;
    while (caught < shown.size() && shown[caught] == held)
        ++caught;
    QVERIFY(shown.size() >= caught + 3);
    TraceOptions soFar = run;
    soFar.CancelAt = shownCalls;
    const QImage caughtUp = ToolPicture(soFar, to).copy(PictureArea);
    const QImage whole = ToolPicture(run, to).copy(PictureArea);
    QVERIFY(caughtUp != whole);
    QVERIFY(Holds(shown[caught], caughtUp));
    for (std::size_t i = caught + 1; i < shown.size(); ++i)
        QVERIFY(Holds(shown[i], shown[i - 1]));
    QCOMPARE(shown.back(), whole);
}

void TestLupe::savingAndCopyingTakeTheView()
{
    TraceOptions run =
        SetControls({.figure = 0, .level = QStringLiteral("12"), .colorMode = 2, .angle = QStringLiteral("0")});
    form->StartButton->click();
    Wheel(QPointF(252, 300), 6);
    const View view = form->PaintBox->ShownView();
    const QImage shown = Shown();
    QVERIFY(!form->findChild<QLabel *>(QStringLiteral("ScaleMark"))->isHidden());

    form->CopyPictureAction->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), shown);

    QTemporaryDir folder;
    QVERIFY(SavePicture(folder.filePath(QStringLiteral("bild.png")), PictureFormat::Png));
    QCOMPARE(QImage(folder.filePath(QStringLiteral("bild.png"))).convertToFormat(QImage::Format_RGB32), shown);
    QVERIFY(SavePicture(folder.filePath(QStringLiteral("bild.svg")), PictureFormat::Svg));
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
    // Slowly, so that the run is still drawing when the view changes, the progress strip
    // comes for the rest of it and Esc finds it still drawing.
    form->TempoActions[3]->trigger();
    bool stripShown = false;
    QTimer::singleShot(300, form.get(), [&] { Wheel(QPointF(252, 252), 1); });
    QTimer::singleShot(300 + ProgressStrip::ShowAfterMs + 300, form.get(), [&] {
        stripShown = form->RunProgress->isVisible();
        QTest::keyClick(form.get(), Qt::Key_Escape);
    });
    QTimer::singleShot(30000, form->CancelButton, &QPushButton::click);
    form->StartButton->click();
    QCOMPARE(form->Session().Engine().CurrentView().Scale, 2u);
    QVERIFY(stripShown);
    QVERIFY(!form->Session().Engine().IsRunning());
    QVERIFY(form->Session().LastRun().CancelPoint());
    QVERIFY(!form->RunProgress->isVisible());
}

void TestLupe::dragDrawsTheViewUnderThePointer()
{
    const TraceOptions run = SetControls({.figure = 2, .level = QStringLiteral("8"), .colorMode = 2});
    form->StartButton->click();
    Wheel(QPointF(300, 200), 4);
    const View zoomed = form->PaintBox->ShownView();

    Mouse(form->PaintBox, QEvent::MouseButtonPress, QPoint(250, 250));
    for (const QPoint by : {QPoint(30, -20), QPoint(-75, 40)}) {
        Mouse(form->PaintBox, QEvent::MouseMove, QPoint(250, 250) + by);
        // Drawn for the pointer's place while the button is still down.
        const View moved = form->PaintBox->ShownView();
        QCOMPARE(moved, (View{zoomed.Scale, zoomed.Left - by.x(), zoomed.Top - by.y(), 505, 505}));
        QCOMPARE(form->Session().Engine().CurrentView(), moved);
        QCOMPARE(Shown(), ToolPicture(run, moved));
        // The paint box shows that picture where it is, not shifted.
        QCOMPARE(form->PaintBox->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 200, 300, 305),
                 Shown().copy(0, 200, 300, 305));
    }
    const View last = form->PaintBox->ShownView();
    Mouse(form->PaintBox, QEvent::MouseButtonRelease, QPoint(175, 290));
    QCOMPARE(form->PaintBox->ShownView(), last);
}

void TestLupe::dragDrawsOneViewAtATimeAndOnlyTheLatest()
{
    // Every call made, so that each view takes long enough to look in on it.
    const TraceOptions run = SetControls({.figure = 1, .level = QStringLiteral("12"), .colorMode = 2});
    form->Session().Engine().SetFullRecursion(true);
    form->StartButton->click();
    Wheel(QPointF(252, 480), 3);
    const View zoomed = form->PaintBox->ShownView();
    const auto movedBy = [&](int x) { return View{zoomed.Scale, zoomed.Left - x, zoomed.Top, 505, 505}; };

    // Every look from inside a drawing notes its view; the drag moves three times during the
    // first drawing.
    std::vector<View> drawn;
    int deepest = 0;
    bool letGo = true;
    QTimer look;
    look.setInterval(0);
    connect(&look, &QTimer::timeout, form.get(), [&] {
        deepest = std::max(deepest, form->Session().Engine().NestingDepth());
        if (form->Session().Engine().IsRunning() &&
            (drawn.empty() || !(drawn.back() == form->Session().Engine().CurrentView())))
            drawn.push_back(form->Session().Engine().CurrentView());
        if (drawn.size() == 1 && form->PaintBox->ShownView() == movedBy(10)) {
            for (const int x : {20, 30, 40})
                Mouse(form->PaintBox, QEvent::MouseMove, QPoint(250 + x, 250));
            // The drawing under way goes on in its own view.
            QCOMPARE(form->Session().Engine().CurrentView(), movedBy(10));
            QVERIFY(form->Session().Engine().IsRunning());
        }
        if (letGo && drawn.size() == 2 && form->Session().Engine().IsRunning()) {
            // Let go while that view is drawn, after one more move: the place let go at
            // is drawn, at once.
            letGo = false;
            Mouse(form->PaintBox, QEvent::MouseMove, QPoint(300, 250));
            Mouse(form->PaintBox, QEvent::MouseButtonRelease, QPoint(310, 250));
        }
    });
    look.start();
    Mouse(form->PaintBox, QEvent::MouseButtonPress, QPoint(250, 250));
    Mouse(form->PaintBox, QEvent::MouseMove, QPoint(260, 250));
    look.stop();

    QCOMPARE(deepest, 1);
    QVERIFY(!letGo);
    QCOMPARE(drawn, (std::vector<View>{movedBy(10), movedBy(40), movedBy(60)}));
    QCOMPARE(form->PaintBox->ShownView(), movedBy(60));
    QCOMPARE(Shown(), ToolPicture(run, movedBy(60)));
}

void TestLupe::escDuringADragStopsItsDrawing()
{
    const TraceOptions run = SetControls({.figure = 1, .level = QStringLiteral("12"), .colorMode = 1});
    form->Session().Engine().SetFullRecursion(true);
    form->StartButton->click();
    Wheel(QPointF(252, 480), 3);
    const View zoomed = form->PaintBox->ShownView();
    const auto movedBy = [&](int x) { return View{zoomed.Scale, zoomed.Left - x, zoomed.Top, 505, 505}; };

    // Esc while the first view is drawn and a later one waits: the one under way stops, and
    // the one waiting is drawn up to the same call, so that what the paint box shows is a
    // finished picture.
    bool pressed = false;
    QTimer::singleShot(0, form.get(), [&] {
        Mouse(form->PaintBox, QEvent::MouseMove, QPoint(270, 250));
        QTest::keyClick(form.get(), Qt::Key_Escape);
        pressed = true;
    });
    Mouse(form->PaintBox, QEvent::MouseButtonPress, QPoint(250, 250));
    Mouse(form->PaintBox, QEvent::MouseMove, QPoint(260, 250));
    QVERIFY(pressed);
    QVERIFY(!form->Session().Engine().IsRunning());
    QCOMPARE(form->Session().Engine().CurrentView(), movedBy(20));
    QVERIFY(form->Session().LastRun().CancelPoint());
    TraceOptions cancelled = run;
    cancelled.CancelAt = form->Session().LastRun().CancelPoint();
    QCOMPARE(Shown(), ToolPicture(cancelled, movedBy(20)));

    // The drag goes on: the next move draws again, up to where Esc stopped the drawing.
    Mouse(form->PaintBox, QEvent::MouseMove, QPoint(280, 250));
    Mouse(form->PaintBox, QEvent::MouseButtonRelease, QPoint(280, 250));
    QCOMPARE(form->PaintBox->ShownView(), movedBy(30));
    QCOMPARE(Shown(), ToolPicture(cancelled, movedBy(30)));
}

void TestLupe::pacedDragDrawsOnceLetGo()
{
    const TraceOptions run = SetControls({.figure = 3, .level = QStringLiteral("5")});
    form->StartButton->click();
    Wheel(QPointF(252, 252), 2);
    const View zoomed = form->PaintBox->ShownView();
    form->TempoActions[1]->trigger();
    Mouse(form->PaintBox, QEvent::MouseButtonPress, QPoint(250, 250));
    Mouse(form->PaintBox, QEvent::MouseMove, QPoint(290, 250));
    // The picture moves with the hand; nothing is drawn before it lets go.
    QCOMPARE(form->PaintBox->ShownView(), (View{zoomed.Scale, zoomed.Left - 40, zoomed.Top, 505, 505}));
    QCOMPARE(form->Session().Engine().CurrentView(), zoomed);
    form->TempoActions[0]->trigger();
    Mouse(form->PaintBox, QEvent::MouseButtonRelease, QPoint(290, 250));
    const View moved{zoomed.Scale, zoomed.Left - 40, zoomed.Top, 505, 505};
    QCOMPARE(form->PaintBox->ShownView(), moved);
    QCOMPARE(Shown(), ToolPicture(run, moved));
}

void TestLupe::ctrlArrowsMoveByAQuarter_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("move");
    QTest::newRow("left, on Start") << "StartButton" << int(Qt::Key_Left) << QPoint(-126, 0);
    QTest::newRow("right, in the level field") << "LevelSpinEdit" << int(Qt::Key_Right) << QPoint(126, 0);
    QTest::newRow("up, on the slider") << "TrackBar1" << int(Qt::Key_Up) << QPoint(0, -126);
    QTest::newRow("down, on a colour mode") << "OneColorRadioButton" << int(Qt::Key_Down) << QPoint(0, 126);
    QTest::newRow("right, on a figure") << "AlgRadioGroup" << int(Qt::Key_Right) << QPoint(126, 0);
}

void TestLupe::ctrlArrowsMoveByAQuarter()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QPoint, move);
    const TraceOptions run = SetControls({.figure = 2, .level = QStringLiteral("6")});
    form->StartButton->click();
    QWidget *control = focus == QStringLiteral("AlgRadioGroup") ? form->AlgRadioGroup->Item(2)
                                                                : form->findChild<QWidget *>(focus);
    QVERIFY(control);
    control->setFocus();
    QWidget *focused = QApplication::focusWidget();
    const QString levelText = form->LevelSpinEdit->Text();
    const int slider = form->TrackBar1->value();

    // The whole picture has nowhere to go.
    QTest::keyClick(focused, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(form->PaintBox->ShownView(), (View{1, 0, 0, 505, 505}));

    Wheel(QPointF(252, 252), 3);
    const View zoomed = form->PaintBox->ShownView();
    QTest::keyClick(focused, Qt::Key(key), Qt::ControlModifier);
    const View moved{zoomed.Scale, zoomed.Left + move.x(), zoomed.Top + move.y(), 505, 505};
    QCOMPARE(form->PaintBox->ShownView(), moved);
    QCOMPARE(Shown(), ToolPicture(run, moved));
    // The control keeps its focus and its value, and the figure stays chosen.
    QCOMPARE(QApplication::focusWidget(), focused);
    QCOMPARE(form->LevelSpinEdit->Text(), levelText);
    QCOMPARE(form->TrackBar1->value(), slider);
    QVERIFY(form->OneColorRadioButton->isChecked());
    QCOMPARE(form->AlgRadioGroup->ItemIndex(), 2);
}

void TestLupe::ctrlShiftArrowsStayWithTheField_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("selected");
    // The cursor stands between "150" and "75".
    QTest::newRow("word to the left") << int(Qt::Key_Left) << "150 ";
    QTest::newRow("word to the right") << int(Qt::Key_Right) << "75";
}

void TestLupe::ctrlShiftArrowsStayWithTheField()
{
    QFETCH(int, key);
    QFETCH(QString, selected);
    SetControls({.figure = 2, .level = QStringLiteral("6")});
    form->StartButton->click();
    Wheel(QPointF(252, 252), 3);
    const View zoomed = form->PaintBox->ShownView();

    // Selecting by words is the field's: the view stays.
    form->LengthSpinEdit->SetText(QStringLiteral("150 75"));
    auto *edit = form->LengthSpinEdit->findChild<QLineEdit *>();
    QVERIFY(edit);
    form->LengthSpinEdit->setFocus();
    edit->setCursorPosition(4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form->PaintBox->ShownView(), zoomed);
    QCOMPARE(edit->selectedText(), selected);
}

void TestLupe::mapClickMovesTheViewAndTheFrameFollows()
{
    const TraceOptions run = SetControls({.figure = 3, .level = QStringLiteral("6"), .colorMode = 1});
    form->StartButton->click();
    QVERIFY(Map()->isHidden());
    Wheel(QPointF(100, 100), 3);
    QVERIFY(Map()->isVisible());
    const View zoomed = form->PaintBox->ShownView();
    // The frame covers the view, an eighth of the map across, and hardly more.
    const auto exactFrame = [](const View &view) {
        const qreal k = qreal(OverviewMap::Side) / (505 * view.Scale);
        return QRectF(1 + view.Left * k, 1 + view.Top * k, 505 * k, 505 * k);
    };
    const auto framesView = [&](const View &view) {
        const QRect frame = Map()->FrameRect();
        return QRectF(frame).contains(exactFrame(view)) && frame.width() <= exactFrame(view).width() + 2 &&
               frame.height() <= exactFrame(view).height() + 2;
    };
    QVERIFY(framesView(zoomed));

    // A click: the view of the same scale centred on the picture point under it.
    Mouse(Map(), QEvent::MouseButtonPress, QPoint(1 + 90, 1 + 30));
    Mouse(Map(), QEvent::MouseButtonRelease, QPoint(1 + 90, 1 + 30));
    const View clicked{8, 90 * 505 * 8 / OverviewMap::Side - 252, 30 * 505 * 8 / OverviewMap::Side - 252, 505, 505};
    QCOMPARE(form->PaintBox->ShownView(), clicked);
    QCOMPARE(Shown(), ToolPicture(run, clicked));
    QVERIFY(framesView(clicked));

    // A drag to the bottom right corner: the view stops at the picture's edge.
    Mouse(Map(), QEvent::MouseButtonPress, QPoint(60, 60));
    Mouse(Map(), QEvent::MouseMove, QPoint(200, 200));
    const View corner{8, 505 * 8 - 505, 505 * 8 - 505, 505, 505};
    QCOMPARE(form->PaintBox->ShownView(), corner);
    Mouse(Map(), QEvent::MouseButtonRelease, QPoint(200, 200));
    QCOMPARE(Shown(), ToolPicture(run, corner));
    QVERIFY(framesView(corner));
    QCOMPARE(Map()->FrameRect().bottomRight(), QPoint(OverviewMap::Side, OverviewMap::Side));

    // Ctrl+M and the menu entry hide and show it.
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier);
    QVERIFY(Map()->isHidden());
    form->PaintBox->OverviewAction->trigger();
    QVERIFY(Map()->isVisible());
    QTest::keyClick(form.get(), Qt::Key_0, Qt::ControlModifier);
    QVERIFY(Map()->isHidden());
}

void TestLupe::mapShowsTheWholeRunAlsoAfterAStartInAMagnifiedView()
{
    SetControls({.figure = 0, .level = QStringLiteral("9"), .colorMode = 2, .angle = QStringLiteral("0")});
    const std::uint32_t seed = form->Session().Engine().RandomState();
    form->StartButton->click();
    Wheel(QPointF(252, 300), 2);
    const QImage fromTheWholePicture = Map()->Picture();
    QVERIFY(!fromTheWholePicture.isNull());

    // Another run first, so that the map's picture is of another figure.
    form->StartButton->click();
    QVERIFY(Map()->Picture() != fromTheWholePicture);
    // The same run again, started in the magnified view: drawn again at 1x for the map.
    form->Session().Engine().SetRandomState(seed);
    form->StartButton->click();
    QCOMPARE(Map()->Picture(), fromTheWholePicture);
}

void TestLupe::hintOverAnEmptyViewUntilCtrl0()
{
    SetControls({.figure = 3, .level = QStringLiteral("4")});
    form->StartButton->click();
    const QImage whole = Shown();
    QVERIFY(Hint()->isHidden());
    Wheel(QPointF(252, 252), 2);
    // Lines in the view: no hint.
    QVERIFY(Hint()->isHidden());
    // The corner of the snowflake's paper.
    Wheel(QPointF(3, 3), 6);
    QVERIFY(Hint()->isVisible());
    QVERIFY(Hint()->text().contains(QStringLiteral("Strg+0: ganzes Bild")));
    // Still empty after a move, a start of a new run shows the same.
    QTest::keyClick(form.get(), Qt::Key_Right, Qt::ControlModifier);
    QVERIFY(Hint()->isVisible());
    form->StartButton->click();
    QVERIFY(Hint()->isVisible());

    QTest::keyClick(form.get(), Qt::Key_0, Qt::ControlModifier);
    QVERIFY(Hint()->isHidden());
    QCOMPARE(Shown(), whole);

    // Cut short by Esc, a view may only not have got its lines yet: no hint.
    Wheel(QPointF(3, 3), 8);
    QVERIFY(Hint()->isVisible());
    form->Session().Engine().SetFullRecursion(true);
    SetControls({.figure = 3, .level = QStringLiteral("20")});
    QTimer::singleShot(50, form.get(), [&] { QTest::keyClick(form.get(), Qt::Key_Escape); });
    form->StartButton->click();
    QVERIFY(form->Session().LastRun().CancelPoint());
    QImage blank(Shown().size(), QImage::Format_RGB32);
    blank.fill(ToQColor(clBtnFace));
    QCOMPARE(Shown(), blank);
    QVERIFY(Hint()->isHidden());
}

void TestLupe::mapAndHintAreNeverInThePicture()
{
    TraceOptions run = SetControls({.figure = 0, .level = QStringLiteral("8")});
    form->StartButton->click();
    Wheel(QPointF(20, 20), 5);
    QVERIFY(Hint()->isVisible());
    QVERIFY(Map()->isVisible());
    const View view = form->PaintBox->ShownView();
    const QImage expected = ToolPicture(run, view);
    QCOMPARE(Shown(), expected);
    // What the paint box shows has both over the picture.
    const QImage onScreen = form->PaintBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(onScreen != expected);

    form->CopyPictureAction->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), expected);
    QTemporaryDir folder;
    QVERIFY(SavePicture(folder.filePath(QStringLiteral("leer.png")), PictureFormat::Png));
    QCOMPARE(QImage(folder.filePath(QStringLiteral("leer.png"))).convertToFormat(QImage::Format_RGB32), expected);
}

QTEST_MAIN(TestLupe)
#include "tst_Lupe.moc"
