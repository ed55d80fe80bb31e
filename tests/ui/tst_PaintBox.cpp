/*
 * Puts a lone paint box through wheel, pinch, key and mouse input and checks which views it asks
 * for and what it shows. The box announces a wanted view by signal; Box collects the ViewRequested
 * ones, and Take hands over the latest after comparing it with what the widget shows. A test that
 * needs a magnified start sets it with DrawsView, and some then draw on the surface to have pixels
 * to look for. Left and Top count pixels of the magnified picture, so at scale 4 the 505-pixel
 * picture is 2020 wide and Left ends at 2020 - 505 = 1515.
 */
#include "ui/PaintBoxWidget.h"

#include <QAction>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include <vector>

using Tessarin::PaintBoxWidget;
using Tessarin::View;

// The test table stores its cells by meta type, so View has to be declared as one before addColumn
// and QFETCH use it.
Q_DECLARE_METATYPE(Tessarin::View)

namespace {

/// A paint box on its own, recording the views it asks for.
struct Box {
    // The expected numbers in the tests rest on this size: the middle, the furthest Left and Top,
    // and the place of the scale mark.
    PaintBoxWidget widget{505, 505};
    std::vector<View> requested;

    Box()
    {
        // The lambda keeps the address of this Box, so a Box has to stay where it was built; the
        // widget member, being a QObject, already rules out copying.
        QObject::connect(&widget, &PaintBoxWidget::ViewRequested,
                         [this](const View &view) { requested.push_back(view); });
    }
    void Wheel(QPointF at, int delta)
    {
        // The turn goes in as angle delta, where 120 is one notch; the pixel delta stays empty, as
        // with a plain mouse wheel.
        QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent delivers before it returns, so a test can look at the requests straight after
        // the call.
        QApplication::sendEvent(&widget, &event);
    }
    void Pinch(Qt::NativeGestureType type, qreal value, QPointF at)
    {
        // The value of a zoom gesture is the change since the previous event, not the total of the
        // pinch.
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at, widget.mapToGlobal(at),
                                  value, QPointF());
        QApplication::sendEvent(&widget, &event);
    }
    /// The last view asked for, which the box shows by then; none if it asked for none.
    std::optional<View> Take()
    {
        if (requested.empty())
            return std::nullopt;
        // Only the last request is returned; earlier ones since the previous Take are dropped with
        // it.
        const View view = requested.back();
        requested.clear();
        // A size of 0 shows as the rest of the picture.
        const View shown = Tessarin::ImageSurface::SizedView(widget.Surface().Width(), widget.Surface().Height(), view);
        // QCOMPARE leaves its function with a plain return when it fails, which a function with a
        // result can't do, hence the lambda. A mismatch fails the test, but Take still returns the
        // view.
        [&] { QCOMPARE(widget.ShownView(), shown); }();
        return view;
    }
};

} // namespace

class TestPaintBox : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the table by its name: the test's own name followed by _data.
    void wheelZoomsAboutThePointer_data();
    void wheelZoomsAboutThePointer();
    void zoomStopsAtItsLimits();
    void keysZoomAboutTheMiddle();
    void dragMovesThePictureWithThePointer();
    void dragThatFollowsTheHandShowsOnlyFinishedViews();
    void pinchZooms();
    void scaleMarkShowsOnlyWhenMagnified();
};

void TestPaintBox::wheelZoomsAboutThePointer_data()
{
    QTest::addColumn<View>("from");
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<int>("notches");
    QTest::addColumn<View>("expected");
    // The picture pixel under the pointer is the one under it after the zoom.
    QTest::newRow("in from 1x") << View{} << QPointF(100, 200) << 1 << View{2, 100, 200, 505, 505};
    // Fractions of the pointer are dropped: 100.7 counts as 100, over picture pixel 100 + 100 =
    // 200. Doubled that is 400, and 400 - 100 gives Left 300.
    QTest::newRow("in again") << View{2, 100, 200, 505, 505} << QPointF(100.7, 200.2) << 1
                              << View{4, 300, 600, 505, 505};
    QTest::newRow("two notches") << View{2, 100, 200, 505, 505} << QPointF(100, 200) << 2
                                 << View{8, 700, 1400, 505, 505};
    // Pixel 300 + 10 = 310 becomes 155 at half the scale, and 155 - 10 gives Left 145; likewise
    // 610 becomes 305 and Top 295.
    QTest::newRow("out") << View{4, 300, 600, 505, 505} << QPointF(10, 10) << -1 << View{2, 145, 295, 505, 505};
    QTest::newRow("out to 1x") << View{2, 145, 295, 505, 505} << QPointF(10, 10) << -1 << View{};
    QTest::newRow("out past 1x") << View{2, 145, 295, 505, 505} << QPointF(10, 10) << -3 << View{};
    // The view stays within the picture.
    QTest::newRow("in at the far corner")
        << View{2, 505, 505, 505, 505} << QPointF(504, 504) << 1 << View{4, 1514, 1514, 505, 505};
    // Halving 3535 gives 1767, but at scale 4 the view can start no further right than 1515.
    QTest::newRow("out near the edge") << View{8, 3535, 0, 505, 505} << QPointF(0, 0) << -1
                                       << View{4, 1515, 0, 505, 505};
    // Five notches yield a single doubling here: pixel 3 becomes 6, and 6 - 3 leaves Left at 3.
    QTest::newRow("in up to the top") << View{1u << 19, 0, 0, 505, 505} << QPointF(3, 4) << 5
                                      << View{View::MaxScale, 3, 4, 505, 505};
}

void TestPaintBox::wheelZoomsAboutThePointer()
{
    QFETCH(View, from);
    QFETCH(QPointF, pointer);
    QFETCH(int, notches);
    QFETCH(View, expected);
    Box box;
    box.widget.DrawsView(from, false);
    box.Wheel(pointer, notches * 120);
    // Several notches in one event make one request for the final view, not one for each step.
    QCOMPARE(box.requested.size(), 1u);
    QCOMPARE(box.requested.front(), expected);
}

void TestPaintBox::zoomStopsAtItsLimits()
{
    Box box;
    box.Wheel(QPointF(50, 50), -120);
    QVERIFY(box.requested.empty());
    QVERIFY(!box.widget.ZoomOutAction->isEnabled());
    QVERIFY(!box.widget.WholePictureAction->isEnabled());
    // Half a notch at a time: the second half makes the step.
    box.Wheel(QPointF(50, 50), 60);
    QVERIFY(box.requested.empty());
    // 60 + 60 makes the full notch of 120. The notch refused above must not be carried over, or it
    // would cancel these two.
    box.Wheel(QPointF(50, 50), 60);
    QCOMPARE(box.Take(), (View{2, 50, 50, 505, 505}));
    QVERIFY(box.widget.ZoomOutAction->isEnabled());

    box.widget.DrawsView(View{View::MaxScale, 1000, 1000, 505, 505}, false);
    QVERIFY(!box.widget.ZoomInAction->isEnabled());
    // Wheel and menu action are separate ways to zoom, so both are tried at the top scale.
    box.Wheel(QPointF(50, 50), 120);
    QVERIFY(box.requested.empty());
    box.widget.ZoomInAction->trigger();
    QVERIFY(box.requested.empty());
}

void TestPaintBox::keysZoomAboutTheMiddle()
{
    Box box;
    box.widget.show();
    // Shortcuts reach only an active window; being exposed is enough for the mouse tests.
    QVERIFY(QTest::qWaitForWindowActive(&box.widget));
    const QList<QAction *> menu = box.widget.actions();
    QVERIFY(menu.contains(box.widget.ZoomInAction) && menu.contains(box.widget.ZoomOutAction) &&
            menu.contains(box.widget.WholePictureAction));
    QCOMPARE(box.widget.ZoomInAction->text(), QStringLiteral("Vergrößern"));
    QCOMPARE(box.widget.ZoomOutAction->text(), QStringLiteral("Verkleinern"));
    QCOMPARE(box.widget.WholePictureAction->text(), QStringLiteral("Ganzes Bild"));

    box.widget.DrawsView(View{4, 300, 600, 505, 505}, false);
    QTest::keyClick(&box.widget, Qt::Key_Plus, Qt::ControlModifier);
    // The middle is at 252.5: picture pixel 552 stays at 252.
    QCOMPARE(box.Take(), (View{8, 852, 1452, 505, 505}));
    QTest::keyClick(&box.widget, Qt::Key_Minus, Qt::ControlModifier);
    // The way back lands exactly where it began: 852 + 252 = 1104, halved 552, less 252 is 300.
    QCOMPARE(box.Take(), (View{4, 300, 600, 505, 505}));
    QTest::keyClick(&box.widget, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(box.Take(), View{});
    QTest::keyClick(&box.widget, Qt::Key_0, Qt::ControlModifier);
    // With the whole picture already shown, the key asks for nothing.
    QCOMPARE(box.Take(), std::nullopt);
}

void TestPaintBox::dragMovesThePictureWithThePointer()
{
    Box box;
    box.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box.widget));
    // At 1x there is nothing to move.
    QTest::mousePress(&box.widget, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(&box.widget, QPoint(200, 200));
    QTest::mouseRelease(&box.widget, Qt::LeftButton, {}, QPoint(200, 200));
    QVERIFY(box.requested.empty());

    box.widget.DrawsView(View{4, 300, 600, 505, 505}, false);
    Tessarin::ImageSurface &surface = box.widget.Surface();
    surface.Refresh();
    surface.MoveTo(400, 700); // the view's pixel (100, 100)
    surface.LineTo(410, 700);
    QTest::mousePress(&box.widget, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(&box.widget, QPoint(250, 320));
    // The picture follows at once, before any new view is drawn.
    const QImage shown = box.widget.grab().toImage();
    // The hand went 50 left and 20 down, so the line's start moves from (100, 100) to (50, 120),
    // and its old place shows background.
    QCOMPARE(shown.pixelColor(50, 120), QColor(Qt::black));
    QCOMPARE(shown.pixelColor(100, 100), Tessarin::ToQColor(Tessarin::clBtnFace));
    QVERIFY(box.requested.empty());
    QTest::mouseRelease(&box.widget, Qt::LeftButton, {}, QPoint(250, 320));
    // The view moves against the hand: Left 300 + 50 = 350, Top 600 - 20 = 580.
    QCOMPARE(box.Take(), (View{4, 350, 580, 505, 505}));

    // Only as far as the picture reaches.
    QTest::mousePress(&box.widget, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&box.widget, QPoint(500, 400));
    QTest::mouseRelease(&box.widget, Qt::LeftButton, {}, QPoint(500, 400));
    // The hand moves 490 right and 390 down: 350 - 490 stops at 0, while 580 - 390 gives 190.
    QCOMPARE(box.Take(), (View{4, 0, 190, 505, 505}));
    // Each pass drags 500 up and left, starting from the view the last one left. In the third, Top
    // would reach 1690 and stops at 1515.
    for (const View expected :
         {View{4, 500, 690, 505, 505}, View{4, 1000, 1190, 505, 505}, View{4, 1500, 1515, 505, 505}}) {
        QTest::mousePress(&box.widget, Qt::LeftButton, {}, QPoint(501, 501));
        QTest::mouseMove(&box.widget, QPoint(1, 1));
        QTest::mouseRelease(&box.widget, Qt::LeftButton, {}, QPoint(1, 1));
        const auto taken = box.Take();
        QVERIFY(taken);
        QCOMPARE(taken->Left, expected.Left);
        QCOMPARE(taken->Top, expected.Top);
    }
}

void TestPaintBox::dragThatFollowsTheHandShowsOnlyFinishedViews()
{
    Box box;
    std::vector<View> followed;
    QObject::connect(&box.widget, &PaintBoxWidget::ViewFollowed, [&](const View &view) { followed.push_back(view); });
    // In this mode views are announced through ViewFollowed during the drag, not through
    // ViewRequested at its end.
    box.widget.SetFollowsHand(true);
    box.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box.widget));
    box.widget.DrawsView(View{4, 300, 600, 505, 505}, false);
    Tessarin::ImageSurface &surface = box.widget.Surface();
    surface.Refresh();
    surface.MoveTo(400, 700); // the view's pixel (100, 100)
    surface.LineTo(410, 700);

    QTest::mousePress(&box.widget, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(&box.widget, QPoint(250, 320));
    QCOMPARE(followed, (std::vector<View>{View{4, 350, 580, 505, 505}}));
    // The new view's drawing begins out of sight: until it is done, the finished picture
    // follows the hand.
    box.widget.DrawsView(followed.back(), true);
    surface.Refresh();
    surface.MoveTo(350 + 200, 580 + 200);
    surface.LineTo(350 + 210, 580 + 200);
    QImage shown = box.widget.grab().toImage();
    QCOMPARE(shown.pixelColor(50, 120), QColor(Qt::black));
    QCOMPARE(shown.pixelColor(200, 200), Tessarin::ToQColor(Tessarin::clBtnFace));
    // Done: the new picture, where it belongs; the pointer has moved on by then.
    QTest::mouseMove(&box.widget, QPoint(240, 320));
    box.widget.ViewDrawn(true);
    shown = box.widget.grab().toImage();
    // The new line starts at picture pixel 550, and the hand has by now moved the view to Left
    // 360, so it shows at 550 - 360 = 190.
    QCOMPARE(shown.pixelColor(190, 200), QColor(Qt::black));
    // The old line would be at 400 - 360 = 40; it is gone because the finished view replaced the
    // old picture.
    QCOMPARE(shown.pixelColor(40, 120), Tessarin::ToQColor(Tessarin::clBtnFace));
    QCOMPARE(followed.back(), (View{4, 360, 580, 505, 505}));
    // Every view on the way was asked for as the hand reached it.
    QTest::mouseRelease(&box.widget, Qt::LeftButton, {}, QPoint(240, 320));
    QVERIFY(box.requested.empty());
    QCOMPARE(followed.size(), std::size_t(2));
}

void TestPaintBox::pinchZooms()
{
    Box box;
    box.Pinch(Qt::BeginNativeGesture, 0, QPointF(100, 200));
    box.Pinch(Qt::ZoomNativeGesture, 0.5, QPointF(100, 200));
    QVERIFY(box.requested.empty());
    // The amounts of one pinch add up: 0.5 was not yet a step, and this 0.4 completes it.
    box.Pinch(Qt::ZoomNativeGesture, 0.4, QPointF(100, 200));
    QCOMPARE(box.Take(), (View{2, 100, 200, 505, 505}));
    box.Pinch(Qt::ZoomNativeGesture, -0.3, QPointF(100, 200));
    box.Pinch(Qt::ZoomNativeGesture, -0.3, QPointF(100, 200));
    QCOMPARE(box.Take(), View{});
}

void TestPaintBox::scaleMarkShowsOnlyWhenMagnified()
{
    Box box;
    box.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box.widget));
    auto *mark = box.widget.findChild<QLabel *>(QStringLiteral("ScaleMark"));
    QVERIFY(mark);
    QVERIFY(!mark->isVisible());
    box.widget.DrawsView(View{64, 1000, 2000, 505, 505}, false);
    box.widget.Surface().Refresh();
    QVERIFY(mark->isVisible());
    QCOMPARE(mark->text(), QStringLiteral("Lupe 64×"));
    // In the top right corner, over the picture and not in it.
    QCOMPARE(mark->geometry().topRight(), QPoint(504, 0));
    QVERIFY(mark->width() < 100 && mark->height() < 30);
    const QImage shown = box.widget.grab().toImage();
    const QRect markArea = mark->geometry();
    const QPoint inMark = markArea.center();
    QVERIFY(shown.pixelColor(inMark) != Tessarin::ToQColor(Tessarin::clBtnFace));
    QCOMPARE(box.widget.Surface().Image().pixelColor(inMark), Tessarin::ToQColor(Tessarin::clBtnFace));
    // Opaque: lines under the mark do not show through its text.
    box.widget.Surface().SetPenWidth(5);
    // Rows 3 apart with a pen 5 wide overlap, so the mark's whole area is painted over in the
    // surface. The grab below must still match the one taken before.
    for (int y = markArea.top(); y <= markArea.bottom(); y += 3) {
        box.widget.Surface().MoveTo(1000 + markArea.left() - 10, 2000 + y);
        box.widget.Surface().LineTo(1000 + 504, 2000 + y);
    }
    QVERIFY(box.widget.Surface().Image().pixelColor(inMark) != Tessarin::ToQColor(Tessarin::clBtnFace));
    QCOMPARE(box.widget.grab().toImage().copy(markArea), shown.copy(markArea));
    box.widget.DrawsView(View{}, false);
    QVERIFY(!mark->isVisible());
}

QTEST_MAIN(TestPaintBox)
#include "tst_PaintBox.moc"
