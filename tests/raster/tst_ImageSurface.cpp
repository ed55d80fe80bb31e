#include "raster/ImageSurface.h"

#include <QTest>

using Tessarin::ImageSurface;

namespace {

bool IsInk(const QImage &image, int x, int y, QColor ink = Qt::black)
{
    return image.pixelColor(x, y) == ink;
}

int InkCount(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) != Tessarin::ToQColor(Tessarin::clBtnFace);
    return count;
}

} // namespace

class TestImageSurface : public QObject {
    Q_OBJECT

private slots:
    void thinLineLeavesOutEndPixel_data();
    void thinLineLeavesOutEndPixel();
    void zeroLengthLines();
    void widePenHasRoundEnds();
    void farCoordinatesAreClipped();
    void refreshClearsAndMarksEverything();
    void dirtyRectCoversTheLine();
    void penColorIsRedFirst();
    void highDensityImage();
    void visibleLinesCountOnlyChanges_data();
    void visibleLinesCountOnlyChanges();
    void drawnIsCalledOncePerFrame();
};

void TestImageSurface::thinLineLeavesOutEndPixel_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("pixels");
    QTest::newRow("right") << QPoint(2, 2) << QPoint(10, 2) << 8;
    QTest::newRow("left") << QPoint(10, 2) << QPoint(2, 2) << 8;
    QTest::newRow("down") << QPoint(3, 1) << QPoint(3, 15) << 14;
    QTest::newRow("up") << QPoint(3, 15) << QPoint(3, 1) << 14;
    QTest::newRow("diagonal") << QPoint(1, 1) << QPoint(11, 11) << 10;
    QTest::newRow("steep") << QPoint(4, 2) << QPoint(7, 14) << 12;
}

void TestImageSurface::thinLineLeavesOutEndPixel()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, pixels);
    ImageSurface surface(20, 20);
    surface.MoveTo(from.x(), from.y());
    surface.LineTo(to.x(), to.y());
    const QImage &image = surface.Image();
    QVERIFY(IsInk(image, from.x(), from.y()));
    QVERIFY(!IsInk(image, to.x(), to.y()));
    QCOMPARE(InkCount(image), pixels);
}

void TestImageSurface::zeroLengthLines()
{
    ImageSurface surface(20, 20);
    surface.MoveTo(5, 5);
    surface.LineTo(5, 5);
    QCOMPARE(InkCount(surface.Image()), 0);
}

void TestImageSurface::widePenHasRoundEnds()
{
    ImageSurface surface(40, 40);
    surface.SetPenWidth(9);
    surface.MoveTo(10, 20);
    surface.LineTo(30, 20);
    const QImage &image = surface.Image();
    // Round ends reach half the width beyond both end points on the line's axis...
    QVERIFY(IsInk(image, 7, 20));
    QVERIFY(IsInk(image, 33, 20));
    // ...but not into the corners a square end would fill.
    QVERIFY(!IsInk(image, 6, 16));
    QVERIFY(!IsInk(image, 34, 24));
    QVERIFY(IsInk(image, 20, 16));
    QVERIFY(IsInk(image, 20, 24));
}

void TestImageSurface::farCoordinatesAreClipped()
{
    ImageSurface surface(50, 50);
    surface.MoveTo(-2000000000, 25);
    surface.LineTo(2000000000, 25);
    surface.MoveTo(25, 2147483647);
    surface.LineTo(25, -2147483647 - 1);
    const QImage &image = surface.Image();
    for (int i = 0; i < 50; ++i) {
        QVERIFY(IsInk(image, i, 25));
        QVERIFY(IsInk(image, 25, i));
    }
    QCOMPARE(InkCount(image), 99);
}

void TestImageSurface::refreshClearsAndMarksEverything()
{
    ImageSurface surface(30, 20);
    surface.MoveTo(0, 0);
    surface.LineTo(29, 19);
    surface.TakeDirtyRect();
    surface.Refresh();
    QCOMPARE(InkCount(surface.Image()), 0);
    QCOMPARE(surface.TakeDirtyRect(), QRect(0, 0, 30, 20));
    QVERIFY(surface.TakeDirtyRect().isEmpty());
}

void TestImageSurface::dirtyRectCoversTheLine()
{
    ImageSurface surface(100, 100);
    surface.SetPenWidth(7);
    surface.MoveTo(20, 30);
    surface.LineTo(60, 40);
    const QRect dirty = surface.TakeDirtyRect();
    QVERIFY(dirty.contains(QRect(QPoint(16, 26), QPoint(64, 44))));
    QVERIFY(dirty.width() < 60);
}

void TestImageSurface::penColorIsRedFirst()
{
    ImageSurface surface(10, 10);
    surface.SetPenColor(Tessarin::clMaroon);
    surface.MoveTo(1, 1);
    surface.LineTo(8, 1);
    QCOMPARE(surface.Image().pixelColor(1, 1), QColor(128, 0, 0));
}

void TestImageSurface::highDensityImage()
{
    ImageSurface surface(10, 10, 2.0);
    QCOMPARE(surface.Image().size(), QSize(20, 20));
    surface.MoveTo(0, 4);
    surface.LineTo(11, 4);
    // A logical pixel is a block of two by two device pixels, and the end pixel is left out.
    QVERIFY(IsInk(surface.Image(), 0, 8));
    QVERIFY(IsInk(surface.Image(), 19, 9));
    surface.MoveTo(0, 0);
    surface.LineTo(5, 0);
    QVERIFY(IsInk(surface.Image(), 9, 1));
    QVERIFY(!IsInk(surface.Image(), 10, 0));
}

void TestImageSurface::visibleLinesCountOnlyChanges_data()
{
    // Each row draws after a first black line from (2, 5) to (18, 5) at width 1.
    QTest::addColumn<QLine>("line");
    QTest::addColumn<int>("width");
    QTest::addColumn<Tessarin::Color>("color");
    QTest::addColumn<int>("counted");
    const Tessarin::Color red = Tessarin::RGBColor(255, 0, 0);
    QTest::newRow("new pixels") << QLine(2, 8, 18, 8) << 1 << Tessarin::clBlack << 1;
    QTest::newRow("same line again") << QLine(2, 5, 18, 5) << 1 << Tessarin::clBlack << 0;
    QTest::newRow("part of it again") << QLine(4, 5, 9, 5) << 1 << Tessarin::clBlack << 0;
    QTest::newRow("again in red") << QLine(2, 5, 18, 5) << 1 << red << 1;
    QTest::newRow("one new pixel") << QLine(2, 5, 20, 5) << 1 << Tessarin::clBlack << 1;
    QTest::newRow("zero length") << QLine(9, 9, 9, 9) << 1 << red << 0;
    QTest::newRow("outside") << QLine(-40, -3, 60, -3) << 1 << red << 0;
    QTest::newRow("wide, reaching in") << QLine(-40, 10, 5, 10) << 5 << red << 1;
    QTest::newRow("wide, far outside") << QLine(-40, -30, 60, -30) << 5 << red << 0;
}

void TestImageSurface::visibleLinesCountOnlyChanges()
{
    QFETCH(QLine, line);
    QFETCH(int, width);
    QFETCH(Tessarin::Color, color);
    QFETCH(int, counted);
    for (const qreal ratio : {1.0, 2.0}) {
        ImageSurface surface(20, 20, ratio);
        surface.MoveTo(2, 5);
        surface.LineTo(18, 5);
        QCOMPARE(surface.VisibleLines(), 1u);
        surface.SetPenWidth(width);
        surface.SetPenColor(color);
        surface.MoveTo(line.x1(), line.y1());
        surface.LineTo(line.x2(), line.y2());
        QCOMPARE(surface.VisibleLines(), 1u + counted);
    }
}

void TestImageSurface::drawnIsCalledOncePerFrame()
{
    ImageSurface surface(20, 20);
    int calls = 0;
    surface.Drawn = [&] { ++calls; };
    surface.MoveTo(1, 1);
    surface.LineTo(10, 1);
    surface.LineTo(10, 10);
    QCOMPARE(calls, 1);
    surface.TakeDirtyRect();
    surface.LineTo(1, 10);
    QCOMPARE(calls, 2);
    surface.Refresh();
    QCOMPARE(calls, 2);
    surface.TakeDirtyRect();
    surface.Refresh();
    QCOMPARE(calls, 3);
}

QTEST_GUILESS_MAIN(TestImageSurface)
#include "tst_ImageSurface.moc"
