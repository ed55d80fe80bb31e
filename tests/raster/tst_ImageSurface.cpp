/*
 * Checks the pixels, the dirty rectangle and the count of visible lines that ImageSurface keeps
 * while lines are drawn on it. The small tests draw a few lines and look at single pixels through
 * IsInk and InkCount. The larger ones draw the same lines or the same run in two ways, as a whole
 * and as a view, near the origin and far out, or by full recursion and pixel by pixel, and let
 * FirstDifference find a pixel that differs. Image coordinates are device pixels, so at a ratio of
 * 2 a logical pixel takes four of them.
 */
#include "raster/ImageSurface.h"

#include "figures/CallCounts.h"
#include "figures/Drawing.h"
#include "session/DispatchCounter.h"
#include "tests/pixels/PenLines.h"

#include <QTest>

#include <random>
#include <string>
#include <utility>
#include <vector>

Q_DECLARE_METATYPE(Tessarin::View)

using Tessarin::ImageSurface;
using Tessarin::LinesAround;
using Tessarin::PenLine;
using Tessarin::View;

namespace {

// Wants exactly this colour, so a blended edge pixel would not pass. Black is the default because
// a surface draws in black until its pen colour is set.
bool IsInk(const QImage &image, int x, int y, QColor ink = Qt::black)
{
    return image.pixelColor(x, y) == ink;
}

// Counts each pixel that differs from the background, whatever its colour, so a line drawn in the
// background's colour counts as nothing.
int InkCount(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) != Tessarin::ToQColor(Tessarin::clBtnFace);
    return count;
}

/// Where `inner` differs from the part of `outer` at (x, y), or "" where it does not.
QString FirstDifference(const QImage &outer, int x, int y, const QImage &inner)
{
    // Goes row by row and names the first pixel that differs, in coordinates of `inner`. The
    // caller has to give x and y in device pixels and keep `inner` within `outer`.
    for (int row = 0; row < inner.height(); ++row)
        for (int column = 0; column < inner.width(); ++column)
            if (inner.pixel(column, row) != outer.pixel(x + column, y + row))
                return QStringLiteral("view pixel (%1, %2)").arg(column).arg(row);
    return {};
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
    void imageShowsTheSurfacesPixels();
    void penColorIsRedFirst();
    void highDensityImage();
    void visibleLinesCountOnlyChanges_data();
    void visibleLinesCountOnlyChanges();
    void paintedPixelsCountAsOneLine();
    void drawnIsCalledOncePerFrame();
    void viewIsTheCropOfTheWholePicture_data();
    void viewIsTheCropOfTheWholePicture();
    void viewsOfAHugePictureAgree_data();
    void viewsOfAHugePictureAgree();
    void hugePictureLooksAsNearTheOrigin();
    void viewSizeAndFormulaSize();
    void farLinesCrossEveryView();
    void hilbertPixelByPixelAsInTheFullRecursion_data();
    void hilbertPixelByPixelAsInTheFullRecursion();
};

void TestImageSurface::thinLineLeavesOutEndPixel_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("pixels");
    // The count is the longer of the two distances, because a thin line has one pixel for each
    // step along that axis and leaves out its last: 10 - 2 = 8 here, and for the steep line max(3,
    // 12) = 12.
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
    // Start and end are the same pixel, and leaving out the end wins over drawing the start.
    surface.LineTo(5, 5);
    QCOMPARE(InkCount(surface.Image()), 0);
}

void TestImageSurface::widePenHasRoundEnds()
{
    ImageSurface surface(40, 40);
    // Half the width is 4.5. (7, 20) lies 3 pixels before the start and is covered; (6, 16) lies 4
    // to the left and 4 up, about 5.7 away, so a round end misses it where a square one would
    // reach it.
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
    // In the middle the band takes the axis and 4 rows on either side, 16 to 24, which makes the 9
    // of the pen.
    QVERIFY(IsInk(image, 20, 16));
    QVERIFY(IsInk(image, 20, 24));
}

void TestImageSurface::farCoordinatesAreClipped()
{
    ImageSurface surface(50, 50);
    surface.MoveTo(-2000000000, 25);
    // The line is 4,000,000,000 pixels long, more than a 32-bit int can hold, so clipping that
    // takes the difference in int would go astray.
    surface.LineTo(2000000000, 25);
    surface.MoveTo(25, 2147483647);
    // The smallest int is written as a difference because 2147483648 on its own does not fit an
    // int.
    surface.LineTo(25, -2147483647 - 1);
    const QImage &image = surface.Image();
    for (int i = 0; i < 50; ++i) {
        QVERIFY(IsInk(image, i, 25));
        QVERIFY(IsInk(image, 25, i));
    }
    // 50 pixels across and 50 down, with the crossing at (25, 25) counted once.
    QCOMPARE(InkCount(image), 99);
}

void TestImageSurface::refreshClearsAndMarksEverything()
{
    ImageSurface surface(30, 20);
    surface.MoveTo(0, 0);
    surface.LineTo(29, 19);
    // Empties the dirty rectangle, so that what is taken after Refresh comes from Refresh alone.
    surface.TakeDirtyRect();
    surface.Refresh();
    QCOMPARE(InkCount(surface.Image()), 0);
    QCOMPARE(surface.TakeDirtyRect(), QRect(0, 0, 30, 20));
    // Taking the rectangle also resets it; otherwise the same pixels would be shown again with
    // each frame.
    QVERIFY(surface.TakeDirtyRect().isEmpty());
}

void TestImageSurface::dirtyRectCoversTheLine()
{
    // Just the pixels drawn, in the image's logical pixels.
    ImageSurface surface(100, 100, View{2, 10, 20, 100, 100});
    surface.SetPenWidth(7);
    surface.MoveTo(20, 30);
    surface.LineTo(60, 40);
    QRect ink;
    const QImage &image = surface.Image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != Tessarin::ToQColor(Tessarin::clBtnFace))
                ink |= QRect(x, y, 1, 1);
    // The view begins at (10, 20), so the line runs from (10, 10) to (50, 20) in the image. The
    // pen of 7 adds 3 pixels on each side, giving 7 to 53 across and 7 to 23 down; both corners
    // belong to the rectangle.
    QCOMPARE(ink, QRect(QPoint(7, 7), QPoint(53, 23)));
    QCOMPARE(surface.TakeDirtyRect(), ink);
    QVERIFY(surface.TakeDirtyRect().isEmpty());
}

void TestImageSurface::imageShowsTheSurfacesPixels()
{
    // No copy: the image is the surface's buffer, also after a view of another size.
    for (const qreal ratio : {1.0, 2.0}) {
        ImageSurface surface(30, 20, ratio);
        // constBits() and not bits(), since bits() may detach the image and would then give the
        // address of a copy.
        QCOMPARE(surface.Image().constBits(), reinterpret_cast<const uchar *>(surface.Pixels()));
        QCOMPARE(surface.Image().devicePixelRatio(), ratio);
        surface.SetPenWidth(3);
        surface.MoveTo(5, 5);
        surface.LineTo(25, 5);
        // A pen of 3 on row 5 covers rows 4 to 6, so this is the lowest row of the band, scaled to
        // device pixels.
        QVERIFY(IsInk(surface.Image(), int(15 * ratio), int(6 * ratio)));
        // The new size needs another buffer, which is why the addresses are compared again below.
        surface.SetView(View{8, 100, 40, 12, 9});
        QCOMPARE(surface.Image().size(), QSize(12, 9) * int(ratio));
        QCOMPARE(surface.Image().constBits(), reinterpret_cast<const uchar *>(surface.Pixels()));
        // With the view's corner at (100, 40) this line starts at (0, 4) in the image.
        surface.MoveTo(100, 44);
        surface.LineTo(105, 44);
        QVERIFY(IsInk(surface.Image(), int(4 * ratio), int(4 * ratio)));
        // A snapshot keeps its pixels.
        const QImage snapshot = surface.Image().copy();
        surface.Refresh();
        QVERIFY(IsInk(snapshot, int(4 * ratio), int(4 * ratio)));
        QCOMPARE(InkCount(surface.Image()), 0);
    }
}

void TestImageSurface::penColorIsRedFirst()
{
    ImageSurface surface(10, 10);
    // Maroon has red but no blue, so swapped channels would show as (0, 0, 128). Black would look
    // the same either way.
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
    // The line's last pixel would be 10, beyond the surface, so it fills the row up to logical
    // pixel 9: device columns 0 to 19, rows 8 and 9.
    surface.LineTo(11, 4);
    // A logical pixel is a block of two by two device pixels, and the end pixel is left out.
    QVERIFY(IsInk(surface.Image(), 0, 8));
    QVERIFY(IsInk(surface.Image(), 19, 9));
    surface.MoveTo(0, 0);
    // Logical pixels 0 to 4 are device columns 0 to 9, so column 10 is the first one left free.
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
    // The pixels are written again in the colour they have, which changes nothing and so must not
    // count.
    QTest::newRow("same line again") << QLine(2, 5, 18, 5) << 1 << Tessarin::clBlack << 0;
    QTest::newRow("part of it again") << QLine(4, 5, 9, 5) << 1 << Tessarin::clBlack << 0;
    QTest::newRow("again in red") << QLine(2, 5, 18, 5) << 1 << red << 1;
    // The first line ends at pixel 17. This one goes on to pixel 19, the last column, and so
    // changes the image.
    QTest::newRow("one new pixel") << QLine(2, 5, 20, 5) << 1 << Tessarin::clBlack << 1;
    QTest::newRow("zero length") << QLine(9, 9, 9, 9) << 1 << red << 0;
    QTest::newRow("outside") << QLine(-40, -3, 60, -3) << 1 << red << 0;
    // The line ends inside the surface and must count although it starts far outside it.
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
        // The 1 is the first black line. The count is the same at both ratios, since it goes by
        // lines and not by device pixels.
        QCOMPARE(surface.VisibleLines(), 1u + counted);
    }
}

void TestImageSurface::paintedPixelsCountAsOneLine()
{
    // Pixels of a view at 64x, given in the magnified picture's coordinates: each fills its
    // block of device pixels, those beside the view are dropped, and a batch counts as one
    // line if it changed any pixel.
    const Tessarin::Color red = Tessarin::RGBColor(255, 0, 0);
    for (const qreal ratio : {1.0, 2.0}) {
        const int r = int(ratio);
        ImageSurface surface(20, 20, View{64, 100, 200, 10, 10}, ratio);
        // The view holds columns 100 to 109 and rows 200 to 209. Only the first point is inside,
        // at (3, 5); the others lie one step beyond the left, right, upper and lower edge.
        for (const auto &[x, y] : {std::pair{103, 205}, {99, 205}, {110, 205}, {103, 199}, {103, 210}})
            surface.PaintPixel(x, y, red);
        // Closes the batch with the bounds of all points given, those beside the view included, so
        // the bounds must be clipped as well.
        surface.PixelsPainted(99, 199, 110, 210);
        QCOMPARE(surface.VisibleLines(), 1u);
        QCOMPARE(InkCount(surface.Image()), r * r);
        for (int dy = 0; dy < r; ++dy)
            for (int dx = 0; dx < r; ++dx)
                QVERIFY(IsInk(surface.Image(), 3 * r + dx, 5 * r + dy, Qt::red));

        // The batch's later pixels change nothing, in the view or beside it.
        const auto batch = [&](Tessarin::Color color) {
            surface.PaintPixel(103, 205, color);
            surface.PaintPixel(104, 206, Tessarin::clBtnFace);
            surface.PaintPixel(99, 205, Tessarin::clBlack);
            surface.PixelsPainted(99, 205, 104, 206);
        };
        // Red goes onto red, background onto background, and the third point is outside, so the
        // batch changes nothing and the count stays at 1.
        batch(red);
        QCOMPARE(surface.VisibleLines(), 1u);
        // Now one pixel turns from red to black, which is enough for the batch to count.
        batch(Tessarin::clBlack);
        QCOMPARE(surface.VisibleLines(), 2u);
        QVERIFY(IsInk(surface.Image(), 3 * r + r - 1, 5 * r + r - 1));
    }
}

void TestImageSurface::drawnIsCalledOncePerFrame()
{
    ImageSurface surface(20, 20);
    int calls = 0;
    // Drawn announces that there is something to show and then keeps quiet until TakeDirtyRect is
    // called, so two lines in a row give one call.
    surface.Drawn = [&] { ++calls; };
    surface.MoveTo(1, 1);
    surface.LineTo(10, 1);
    surface.LineTo(10, 10);
    QCOMPARE(calls, 1);
    surface.TakeDirtyRect();
    surface.LineTo(1, 10);
    QCOMPARE(calls, 2);
    // The rectangle of the line before has not been taken yet, so this Refresh adds to it without
    // another call; the one after the next TakeDirtyRect calls again.
    surface.Refresh();
    QCOMPARE(calls, 2);
    surface.TakeDirtyRect();
    surface.Refresh();
    QCOMPARE(calls, 3);
}

void TestImageSurface::viewIsTheCropOfTheWholePicture_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("scale");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("scale 1") << 300 << 200 << 1 << 1.0;
    QTest::newRow("scale 4") << 120 << 90 << 4 << 1.0;
    QTest::newRow("scale 8, narrow") << 40 << 110 << 8 << 1.0;
    QTest::newRow("scale 2, dense screen") << 150 << 100 << 2 << 2.0;
}

void TestImageSurface::viewIsTheCropOfTheWholePicture()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, scale);
    QFETCH(qreal, ratio);
    const int pictureWidth = width * scale, pictureHeight = height * scale;
    const auto lines = LinesAround(0, 0, std::max(pictureWidth, pictureHeight), 7u + scale);
    // A view width and height of 0 reach to the end of the picture, so this surface holds all of
    // it and serves as the reference for the views cut from it.
    ImageSurface whole(width, height, View{std::uint32_t(scale), 0, 0, 0, 0}, ratio);
    QCOMPARE(whole.PixelSize(), QSize(pictureWidth, pictureHeight));
    Draw(whole, lines);

    // A fixed seed, so a view that fails turns up again in the next run.
    std::mt19937 random(11);
    const auto within = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    for (int i = 0; i < 12; ++i) {
        // Views anywhere, touching the picture's edges too, and one reaching to its end.
        const int viewWidth = within(1, pictureWidth / 2), viewHeight = within(1, pictureHeight / 2);
        // Every fourth view touches the right edge and another fourth the upper one, where a
        // mistake in clipping would show first.
        const int left = i % 4 == 1 ? pictureWidth - viewWidth : within(0, pictureWidth - viewWidth);
        const int top = i % 4 == 2 ? 0 : within(0, pictureHeight - viewHeight);
        const View view{std::uint32_t(scale), left, top, i == 3 ? 0 : viewWidth, i == 3 ? 0 : viewHeight};
        ImageSurface part(width, height, view, ratio);
        Draw(part, lines);
        // Read from the surface, because view 3 asks for 0 by 0 and gets whatever remains of the
        // picture to the right and below.
        const QSize size = part.PixelSize();
        // The view's corner is in logical pixels and FirstDifference counts device pixels, hence
        // the ratio.
        QCOMPARE(FirstDifference(whole.Image(), qRound(left * ratio), qRound(top * ratio), part.Image()), QString());
        QCOMPARE(part.Image().size(), size * qRound(ratio));
    }
}

void TestImageSurface::viewsOfAHugePictureAgree_data()
{
    QTest::addColumn<std::uint32_t>("scale");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<qint64>("top");
    // Both corners lie a little before a multiple of 65536, 500 and 400 pixels short of it, so
    // that the boundary runs through the view of 1000 by 1000.
    QTest::newRow("scale 2^12, about 2^16 and 2^18")
        << (std::uint32_t{1} << 12) << qint64{65536 * 3 - 500} << qint64{65536 * 7 - 400};
    // At this scale the picture is 505 * 2^20 = 529,530,880 pixels wide, so a view at 500,000,000
    // is still inside it and its coordinates fit into 32 bits.
    QTest::newRow("scale 2^20, far out") << Tessarin::View::MaxScale << qint64{500'000'000}
                                         << qint64{65536 * 5000 - 300};
}

void TestImageSurface::viewsOfAHugePictureAgree()
{
    // Too large to draw whole: a large view and the small views inside it must agree.
    QFETCH(std::uint32_t, scale);
    QFETCH(qint64, left);
    QFETCH(qint64, top);
    const auto lines = LinesAround(left, top, 1000, unsigned(scale));
    const View large{scale, std::int32_t(left), std::int32_t(top), 1000, 1000};
    ImageSurface whole(505, 505, large);
    Draw(whole, lines);
    std::mt19937 random(5);
    const auto within = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    for (int i = 0; i < 12; ++i) {
        const int viewWidth = within(1, 600), viewHeight = within(1, 600);
        // x and y are offsets within the large view and leave room for the small one, so each of
        // its pixels has a counterpart to be compared with.
        const int x = within(0, 1000 - viewWidth), y = within(0, 1000 - viewHeight);
        ImageSurface part(505, 505, View{scale, std::int32_t(left + x), std::int32_t(top + y), viewWidth, viewHeight});
        Draw(part, lines);
        QCOMPARE(FirstDifference(whole.Image(), x, y, part.Image()), QString());
    }
}

void TestImageSurface::hugePictureLooksAsNearTheOrigin()
{
    // Lines far out in a huge picture look exactly as the same lines near the origin of a
    // small picture.
    const std::int32_t left = 65536 * 4000 + 30000, top = 65536 * 6000 + 20000;
    std::vector<PenLine> lines = LinesAround(100, 100, 600, 3);
    // The lines are moved by up to 393,236,000 further on, and a coordinate close to the 32-bit
    // limit would overflow. Within 10000 of the origin each sum fits.
    lines.erase(
        std::remove_if(lines.begin(), lines.end(),
                       [](const PenLine &l) {
                           return std::max({std::abs(l.x1), std::abs(l.y1), std::abs(l.x2), std::abs(l.y2)}) > 10000;
                       }),
        lines.end());
    // Makes sure that enough lines are left after the filter for the comparison to mean something.
    QVERIFY(lines.size() > 150);
    ImageSurface near(800, 800);
    Draw(near, lines);
    for (PenLine &line : lines)
        line = {line.width, line.color, line.x1 + left, line.y1 + top, line.x2 + left, line.y2 + top};
    // The view begins exactly where the lines were moved to, so each of them falls on the same
    // image pixels as in `near`.
    ImageSurface huge(505, 505, View{View::MaxScale, left, top, 800, 800});
    Draw(huge, lines);
    QCOMPARE(FirstDifference(near.Image(), 0, 0, huge.Image()), QString());
}

void TestImageSurface::viewSizeAndFormulaSize()
{
    ImageSurface surface(505, 400, View{4, 1000, 300, 0, 0});
    QCOMPARE(surface.Width(), 505);
    QCOMPARE(surface.Height(), 400);
    QCOMPARE(surface.PixelSize(), QSize(4 * 505 - 1000, 4 * 400 - 300));
    // The zeros are replaced by what is left of the picture: 4 * 505 - 1000 = 1020 and 4 * 400 -
    // 300 = 1300. Width() and Height() keep the size at scale 1, whatever the view.
    QCOMPARE(surface.ShownView(), (View{4, 1000, 300, 1020, 1300}));

    // Another size: a new image, cleared, and all of it to show.
    surface.MoveTo(1000, 310);
    surface.LineTo(1100, 310);
    surface.TakeDirtyRect();
    surface.SetView(View{1024, 7, 9, 50, 60});
    QCOMPARE(surface.Image().size(), QSize(50, 60));
    QCOMPARE(InkCount(surface.Image()), 0);
    QCOMPARE(surface.TakeDirtyRect(), QRect(0, 0, 50, 60));
    QCOMPARE(surface.Width(), 505);

    // The same size: the pixels stay until the next Refresh, new lines go to the new place.
    surface.MoveTo(7, 10);
    // The view begins at (7, 9), so this line covers pixels 0 to 9 of row 1 in the image.
    surface.LineTo(17, 10);
    QCOMPARE(InkCount(surface.Image()), 10);
    surface.SetView(View{1024, 0, 0, 50, 60});
    QCOMPARE(InkCount(surface.Image()), 10);
    surface.Refresh();
    QCOMPARE(InkCount(surface.Image()), 0);
    surface.MoveTo(7, 10);
    surface.LineTo(17, 10);
    // With the view now at (0, 0) the same line begins at (7, 10), and (0, 1), where it began
    // before, stays empty.
    QVERIFY(IsInk(surface.Image(), 7, 10));
    QVERIFY(!IsInk(surface.Image(), 0, 1));
}

void TestImageSurface::farLinesCrossEveryView()
{
    // A line across the whole 32-bit range passes every view on its row and column, thin and wide.
    for (const int width : {1, 5}) {
        for (const View view :
             {View{1, 0, 0, 0, 0}, View{64, 20000, 500, 40, 30}, View{1u << 20, 400'000'000, 400'000'010, 30, 20}}) {
            ImageSurface surface(505, 505, view);
            surface.SetPenWidth(width);
            const std::int32_t row = view.Top + 7, column = view.Left + 9;
            // The ends are 2^32 - 1 apart, so even their distance does not fit a signed 32-bit
            // number.
            surface.MoveTo(INT32_MIN, row);
            surface.LineTo(INT32_MAX, row);
            surface.MoveTo(column, INT32_MAX);
            surface.LineTo(column, INT32_MIN);
            const QImage &image = surface.Image();
            for (int x = 0; x < image.width(); ++x)
                QVERIFY(IsInk(image, x, 7));
            for (int y = 0; y < image.height(); ++y)
                QVERIFY(IsInk(image, 9, y));
            const int band = width == 1 ? 1 : width;
            // A row and a column of the pen's width, with the square where they cross counted
            // once. For the view of 30 by 20 and a width of 5 this is 5 * 50 - 25 = 225.
            QCOMPARE(InkCount(image), band * (image.width() + image.height()) - band * band);
        }
    }
}

void TestImageSurface::hilbertPixelByPixelAsInTheFullRecursion_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("size");
    QTest::addColumn<View>("view");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("colors");
    // A share of all the run's calls, not a call number; 0 leaves the run uncancelled.
    QTest::addColumn<double>("cancelAt");
    QTest::newRow("whole, one colour") << 10 << 505 << View{} << 1.0 << 0 << 0.0;
    QTest::newRow("whole, level colours, cancelled") << 10 << 300 << View{} << 1.0 << 1 << 0.6;
    QTest::newRow("whole, every call's colour") << 10 << 505 << View{} << 1.0 << 2 << 0.0;
    QTest::newRow("dense screen, cancelled") << 9 << 200 << View{} << 2.0 << 2 << 0.8;
    QTest::newRow("view at 4x, cancelled") << 10 << 200 << View{4, 120, 300, 400, 300} << 1.0 << 2 << 0.45;
    // The whole picture is 64 * 9 = 576 pixels wide, so this view goes beyond it on the right and
    // begins 20 rows above it.
    QTest::newRow("view at 64x past the edge") << 10 << 9 << View{64, 300, -20, 505, 505} << 2.0 << 1 << 0.0;
}

void TestImageSurface::hilbertPixelByPixelAsInTheFullRecursion()
{
    // The dense orders painted straight into the image, against every line drawn.
    QFETCH(int, level);
    QFETCH(int, size);
    QFETCH(View, view);
    QFETCH(qreal, ratio);
    QFETCH(int, colors);
    QFETCH(double, cancelAt);
    Tessarin::Settings settings;
    settings.SelectedFigure = Tessarin::Figure::Hilbert;
    settings.LevelText = std::to_string(level);
    // The numbers in the rows have to follow the order of ColorMode's values.
    settings.Colors = Tessarin::ColorMode(colors);
    struct Outcome {
        QImage image;
        std::uint32_t generator;
        std::uint64_t dispatches;
        std::uint64_t largestSkip;
    };
    // Counts as the window's pump does, and keeps the largest block of calls let go at once.
    class Pump final : public Tessarin::MessagePump {
    public:
        void ProcessMessages() override { counter.Dispatch(); }
        bool SkipCalls(std::uint64_t calls) override
        {
            largestSkip = std::max(largestSkip, calls);
            return counter.Skip(calls);
        }
        // Skipped and single calls go through the same counter, so its total can be compared
        // between the two runs and a planned cancel is tied to one call number in both.
        std::uint64_t SkippableCalls(std::uint64_t calls) override { return counter.Skippable(calls); }
        Tessarin::DispatchCounter &Counter() { return counter; }
        std::uint64_t largestSkip = 0;

    private:
        Tessarin::DispatchCounter counter;
    };
    const auto run = [&](bool full) {
        ImageSurface surface(size, size, view, ratio);
        Pump pump;
        Tessarin::BasicDrawing<ImageSurface, Pump> drawing(settings, surface, pump);
        // Full recursion draws every line and is the reference; without it the dense orders may be
        // painted pixel by pixel.
        drawing.SetFullRecursion(full);
        drawing.SetView(view);
        drawing.SetRandomState(4711);
        // Has to be set before Start. At level 10 the run makes 1864130 calls and order 10 begins
        // after call 466029, so a share of 0.6, about call 1118478, cancels within the densest
        // order.
        if (cancelAt > 0)
            pump.Counter().At(std::uint64_t(cancelAt * double(Tessarin::CallCount(Tessarin::Figure::Hilbert, level))),
                              [&drawing] { drawing.Cancel(); });
        drawing.Start();
        return Outcome{surface.Image().copy(), drawing.RandomState(), pump.Counter().Dispatches(), pump.largestSkip};
    };
    const Outcome full = run(true), dense = run(false);
    QCOMPARE(FirstDifference(full.image, 0, 0, dense.image), QString());
    // Equal images are not enough: the shorter way must also leave the random generator where
    // drawing each line would have left it, or whatever is drawn next would get other values.
    QCOMPARE(dense.generator, full.generator);
    QCOMPARE(dense.dispatches, full.dispatches);
    // The pixels were painted one by one: calls of more than a whole order went at once.
    QVERIFY(dense.largestSkip > Tessarin::SubtreeCalls(4, level));
}

// QImage and QColor work without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestImageSurface)
#include "tst_ImageSurface.moc"
