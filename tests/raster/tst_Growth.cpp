/*
 * Checks growth animations against runs drawn afresh. Record makes a run, PlanGrowth names the
 * call at which each frame is taken, and CancelledAt replays the run up to that call, so the
 * expected pictures owe nothing to the encoder. ExpectedFrames joins them into the list that the
 * decoded WebP and GIF files are held against. Runs, plans and replays have to share settings,
 * seed, view and side, or the call numbers stand for other pictures. Further tests check where
 * stages end, how time is spread over the calls and what a stopped encoding returns.
 */
#include "anim/Animation.h"
#include "anim/GrowthFrames.h"
#include "figures/CallCounts.h"
#include "figures/Drawing.h"
#include "raster/ImageSurface.h"
#include "session/CountingPump.h"
#include "session/DispatchCounter.h"
#include "tests/raster/GrowthDecoding.h"

#include <QTest>

#include <cmath>
#include <set>

Q_DECLARE_METATYPE(Tessarin::Settings)
Q_DECLARE_METATYPE(Tessarin::View)
Q_DECLARE_METATYPE(Tessarin::GrowthPace)
Q_DECLARE_METATYPE(std::optional<std::uint64_t>)

using namespace Tessarin;
using Testing::DecodedAnimation;

namespace {

// Plans, encodings and replays all use this one side, since their pictures are compared pixel by
// pixel.
constexpr int Side = 160;

RunRecord Record(const Settings &settings, std::uint32_t seed, const View &view = {},
                 std::optional<std::uint64_t> cancelAt = std::nullopt)
{
    RunRecord record;
    record.Begin(settings, seed, 0, view);
    if (cancelAt)
        record.PlanCancel(*cancelAt);
    return record;
}

Settings Figured(Figure figure, int level, ColorMode colors)
{
    Settings settings;
    settings.SelectedFigure = figure;
    settings.LevelText = std::to_string(level);
    settings.Colors = colors;
    // The tree's start length that fits the small pictures.
    settings.LengthText = std::to_string(50);
    return settings;
}

// Only counts each dispatch. The count is what makes an action set with DispatchCounter::At come
// due in the middle of a drawing.
class PlainPump final : public CountingPump {
public:
    void ProcessMessages() override { Count(); }
};

/// What drawing the run again leaves when it is cancelled during its `dispatch`-th dispatch:
/// the picture at that moment, before the cancelled routines unwind. 0: the run's own end,
/// cancelled where its record says, as the window leaves it. With the visible lines so far.
std::pair<QImage, std::uint64_t> CancelledAt(const RunRecord &run, std::uint64_t dispatch, int side = Side)
{
    // The surface and the drawing each need the run's view: one to know which pixels it holds, the
    // other is told before it starts.
    ImageSurface surface(side, side, run.RunView());
    PlainPump pump;
    DispatchCounter counter;
    pump.CountOn(counter);
    BasicDrawing<Surface, MessagePump> replay(run.RunSettings(), surface, pump);
    if (run.CancelPoint())
        counter.At(*run.CancelPoint(), [&] { replay.Cancel(); });
    std::optional<std::pair<QImage, std::uint64_t>> taken;
    if (dispatch > 0) {
        counter.At(dispatch, [&] {
            // The picture is taken before the cancel and as a deep copy, because Image() shows the
            // surface's own buffer, which later lines change and which goes away with the surface.
            // The cancel only saves drawing the rest.
            taken.emplace(surface.Image().copy(), surface.VisibleLines());
            replay.Cancel();
        });
    }
    // State and view have to be set before Start, which draws the whole run before it returns;
    // with another random state the replay would draw other colours or angles than the run.
    replay.SetRandomState(run.RandomState());
    replay.SetView(run.RunView());
    replay.Start();
    // Nothing was taken if `dispatch` is 0 or if the run ended before reaching it; both give the
    // picture at the end.
    return taken ? *taken : std::pair(surface.Image().copy(), surface.VisibleLines());
}

struct Expected {
    QImage picture;
    int milliseconds;
};

/// The plan's pictures, each drawn again on its own with a cancel at its call, and frames
/// equal to the one before taken together as the encoder should.
std::vector<Expected> ExpectedFrames(const RunRecord &run, const std::vector<PlannedFrame> &plan, bool dropUnchanged)
{
    // By time, pictures A, A, B of 80 ms each become A for 160 ms and B for 80 ms, so the total
    // length is kept. With `dropUnchanged` the second A goes together with its time, leaving 80 ms
    // and 80 ms.
    std::vector<Expected> frames;
    for (const PlannedFrame &frame : plan) {
        // Replays the run from its first call for every frame, so an error in one picture cannot
        // carry over into the next.
        QImage picture = CancelledAt(run, frame.dispatch).first;
        if (!frames.empty() && frames.back().picture == picture) {
            if (!dropUnchanged)
                frames.back().milliseconds += frame.milliseconds;
            continue;
        }
        frames.push_back({picture, frame.milliseconds});
    }
    return frames;
}

int ColoursIn(const QImage &image, const QRect &area)
{
    std::set<QRgb> colours;
    // bottom() and right() are the last row and column inside the rectangle, hence <=. For an
    // empty rectangle they lie before top() and left(), so the result is 0.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

/// The smallest rectangle holding every pixel in which the two differ.
QRect Difference(const QImage &a, const QImage &b)
{
    // Starts as a null rectangle, which a union ignores, and stays null if the images are equal.
    // Both images must have the same size.
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

// Qt Test runs the slots in the order they are declared here, and a slot ending in _data fills the
// table for its namesake first.
class GrowthTest : public QObject {
    Q_OBJECT

private slots:
    void EveryFrameIsTheRunCancelledThere_data();
    void EveryFrameIsTheRunCancelledThere();
    void StagesEndWhereTheirSubtreesEnd_data();
    void StagesEndWhereTheirSubtreesEnd();
    void HilbertStagesAreTheLowerOrders();
    void TimeFollowsTheLinesThatChangePixels();
    void StopLeavesNoFile();
};

void GrowthTest::EveryFrameIsTheRunCancelledThere_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<View>("view");
    QTest::addColumn<std::optional<std::uint64_t>>("cancelAt");
    QTest::addColumn<GrowthPace>("pace");

    const GrowthPace time{GrowthPace::Way::Time, 1.5, 12, 1};
    const GrowthPace stages{GrowthPace::Way::Stages, 0, 25, 0.7};
    // Left empty, so Record plans no cancel and the run goes to its end.
    const std::optional<std::uint64_t> whole;
    Settings look = Figured(Figure::Tree, 9, ColorMode::Level);
    look.TreeLook = true;
    look.RandomScaling = true;
    Settings randomAngles = Figured(Figure::Tree, 8, ColorMode::More);
    randomAngles.AngleText = std::to_string(0);
    randomAngles.LineColor = RGBColor(20, 90, 160);
    QTest::newRow("tree, one colour, by time") << Figured(Figure::Tree, 10, ColorMode::One) << View{} << whole << time;
    QTest::newRow("tree, one colour, by stages")
        << Figured(Figure::Tree, 10, ColorMode::One) << View{} << whole << stages;
    QTest::newRow("tree look, random shortening, level colours") << look << View{} << whole << time;
    QTest::newRow("tree, random angles, every line its colour") << randomAngles << View{} << whole << stages;
    QTest::newRow("triangles, level colours")
        << Figured(Figure::Sierpinski, 6, ColorMode::Level) << View{} << whole << time;
    QTest::newRow("triangles, every line its colour, by stages")
        << Figured(Figure::Sierpinski, 5, ColorMode::More) << View{} << whole << stages;
    QTest::newRow("curves, one colour, pixel by pixel")
        << Figured(Figure::Hilbert, 9, ColorMode::One) << View{} << whole << time;
    QTest::newRow("curves, every line its colour")
        << Figured(Figure::Hilbert, 8, ColorMode::More) << View{} << whole << time;
    QTest::newRow("curves, level colours, by stages")
        << Figured(Figure::Hilbert, 7, ColorMode::Level) << View{} << whole << stages;
    QTest::newRow("snowflake, every line its colour")
        << Figured(Figure::Koch, 6, ColorMode::More) << View{} << whole << time;
    QTest::newRow("snowflake, one colour, by stages")
        << Figured(Figure::Koch, 5, ColorMode::One) << View{} << whole << stages;
    QTest::newRow("magnified snowflake") << Figured(Figure::Koch, 7, ColorMode::Level) << View{8, 100, 400, 140, 120}
                                         << whole << time;
    QTest::newRow("magnified curves, by stages")
        << Figured(Figure::Hilbert, 8, ColorMode::One) << View{4, 100, 200, 150, 150} << whole << stages;
    // Going by the counts in the stage table below, order k of the curves takes 1 + 4 + ... + 4^k
    // calls. Orders 1 to 5 end at call 1817 and order 6 at 7278, so call 3000 cancels in the
    // middle of the last order.
    QTest::newRow("cancelled curves") << Figured(Figure::Hilbert, 6, ColorMode::Level) << View{}
                                      << std::optional<std::uint64_t>(3000) << time;
    // A tree of level 9 makes 1023 calls, so this cancel too comes well before the end.
    QTest::newRow("cancelled tree, by stages")
        << Figured(Figure::Tree, 9, ColorMode::One) << View{} << std::optional<std::uint64_t>(700) << stages;
}

void GrowthTest::EveryFrameIsTheRunCancelledThere()
{
    QFETCH(Settings, settings);
    QFETCH(View, view);
    QFETCH(std::optional<std::uint64_t>, cancelAt);
    QFETCH(GrowthPace, pace);
    const RunRecord run = Record(settings, 0x5eed1234, view, cancelAt);
    const std::vector<PlannedFrame> plan = PlanGrowth(run, Side, Side, pace);
    QVERIFY(plan.size() >= 2);
    // Call 0 stands for the finished run, the same meaning it has for CancelledAt.
    QCOMPARE(plan.back().dispatch, 0u);
    // Decides how a frame equal to the one before is treated: a stage that changes no pixel is
    // left out, while in a plan by time its milliseconds must go to the frame before.
    const bool byStages = pace.way == GrowthPace::Way::Stages;
    const std::vector<Expected> expected = ExpectedFrames(run, plan, byStages);
    QVERIFY(expected.size() >= 2);
    // The last frame is the picture the run leaves, its cancel included.
    QCOMPARE(expected.back().picture, CancelledAt(run, 0).first);
    int planned = 0;
    for (const PlannedFrame &frame : plan)
        planned += frame.milliseconds;
    // Only a plan by time has a length set beforehand. The sum is taken over the plan, before
    // equal pictures are joined.
    if (!byStages)
        QCOMPARE(planned, int(std::lround(pace.seconds * 1000)) + GrowthPace::FinishedHoldMs);

    const DecodedAnimation webp = Testing::DecodeWebp(EncodeGrowth(run, Side, Side, pace, AnimationFormat::Webp));
    QVERIFY(webp.ok);
    QCOMPARE(webp.frames.size(), expected.size());
    // In both formats a loop count of 0 means that the animation repeats without end.
    QCOMPARE(webp.loops, std::optional(0));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(webp.frames[i].picture, expected[i].picture);
        QCOMPARE(webp.frames[i].milliseconds, expected[i].milliseconds);
    }

    const DecodedAnimation gif = Testing::DecodeGif(EncodeGrowth(run, Side, Side, pace, AnimationFormat::Gif));
    QVERIFY(gif.ok);
    QCOMPARE(gif.loops, std::optional(0));
    QCOMPARE(gif.frames.size(), expected.size());
    // Exact as long as no frame's new pixels needed more than 256 colours; where one does,
    // its pixels are near, and so are those of the frames after it.
    bool exact = true;
    int startMs = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The first frame has no predecessor, so all of its pixels count towards the 256 colours;
        // later ones bring only the rectangle that changed.
        const QRect changed = i == 0 ? expected[i].picture.rect()
                                     : Difference(expected[i - 1].picture, expected[i].picture);
        exact = exact && ColoursIn(expected[i].picture, changed) <= 256;
        if (exact)
            QCOMPARE(gif.frames[i].picture, expected[i].picture);
        // GIF counts time in hundredths of a second, so the frames' end times are rounded, not
        // their lengths, and the error cannot add up. Three frames of 83 ms end at 83, 166 and 249
        // ms, rounded to 8, 17 and 25 hundredths, and so last 80, 90 and 80 ms.
        const int endMs = startMs + expected[i].milliseconds;
        QCOMPARE(gif.frames[i].milliseconds, 10 * (int(std::lround(endMs / 10.0)) - int(std::lround(startMs / 10.0))));
        startMs = endMs;
    }
    // Keeps the allowance for near pixels to the rows where every line has its own colour;
    // elsewhere each GIF frame must have been compared exactly.
    if (settings.Colors != ColorMode::More)
        QVERIFY(exact);
}

void GrowthTest::StagesEndWhereTheirSubtreesEnd_data()
{
    QTest::addColumn<Figure>("figure");
    QTest::addColumn<unsigned>("level");
    QTest::addColumn<std::vector<std::uint64_t>>("ends");
    // Counted by hand from the calls' order. Tree, level 2: calls of levels 1 2 3 3 2 3 3.
    QTest::newRow("tree") << Figure::Tree << 2u << std::vector<std::uint64_t>{4, 7};
    // Triangles, level 2: 1, then three times 2 3 3 3.
    QTest::newRow("triangles") << Figure::Sierpinski << 2u << std::vector<std::uint64_t>{5, 13};
    // Orders 1 and 2: 1 + 4 calls, then 1 + 4 + 16.
    QTest::newRow("curves") << Figure::Hilbert << 2u << std::vector<std::uint64_t>{5, 26};
    // Three sides of 1 + 4 calls; the first segment of the first side, then each side.
    QTest::newRow("snowflake") << Figure::Koch << 2u << std::vector<std::uint64_t>{2, 5, 10, 15};
    // The levels run 1 2 3 4 4 3 4 4 and so on: the first subtree of level 3 ends at call 5, that
    // of level 2 at call 8 and the whole tree at call 15.
    QTest::newRow("tree, level 3") << Figure::Tree << 3u << std::vector<std::uint64_t>{5, 8, 15};
}

void GrowthTest::StagesEndWhereTheirSubtreesEnd()
{
    QFETCH(Figure, figure);
    QFETCH(unsigned, level);
    QFETCH(std::vector<std::uint64_t>, ends);
    QCOMPARE(StageEnds(figure, level), ends);
    // The last stage must end with the run itself, so the two ways of counting are held against
    // each other.
    QCOMPARE(StageEnds(figure, level).back(), CallCount(figure, level));
}

void GrowthTest::HilbertStagesAreTheLowerOrders()
{
    // In one colour the end of order k of a run is the whole run of level k.
    const RunRecord run = Record(Figured(Figure::Hilbert, 6, ColorMode::One), 7);
    const std::vector<PlannedFrame> plan = PlanGrowth(run, Side, Side, {GrowthPace::Way::Stages, 0, 25, 1});
    QCOMPARE(plan.size(), 6u);
    for (unsigned order = 1; order <= 6; ++order) {
        const QImage lower = CancelledAt(Record(Figured(Figure::Hilbert, int(order), ColorMode::One), 7), 0).first;
        // The planned call must come after the last line of this order and before any line of the
        // next changes a pixel. plan[0] belongs to order 1, hence the index one lower.
        QCOMPARE(CancelledAt(run, plan[order - 1].dispatch).first, lower);
        QCOMPARE(plan[order - 1].milliseconds, 1000);
    }
}

void GrowthTest::TimeFollowsTheLinesThatChangePixels()
{
    // The deepest order of these curves makes three quarters of the calls, but below a pixel
    // in one colour it changes next to nothing: spread by calls, it would take three
    // quarters of the time to show a still picture.
    const RunRecord run = Record(Figured(Figure::Hilbert, 8, ColorMode::One), 3);
    const GrowthPace pace{GrowthPace::Way::Time, 4, 10, 1};
    const std::vector<PlannedFrame> plan = PlanGrowth(run, Side, Side, pace);
    const std::uint64_t total = CancelledAt(run, 0).second;
    // 116504 calls, of which order 8 makes 87381: the three quarters spoken of above.
    const std::uint64_t calls = CallCount(Figure::Hilbert, 8);
    int elapsed = 0;
    for (const PlannedFrame &frame : plan) {
        // Added before the comparison, so `due` is the share of time gone when this frame's
        // display ends.
        elapsed += frame.milliseconds;
        // The finished picture has no call number to compare, and its hold lies beyond
        // pace.seconds.
        if (frame.dispatch == 0)
            break;
        const double share = double(CancelledAt(run, frame.dispatch).second) / double(total);
        const double due = elapsed / (pace.seconds * 1000);
        // The calls must lag behind the time, since the early orders change more pixels with each
        // call than the last one does.
        QVERIFY(double(frame.dispatch) / double(calls) < due);
        QVERIFY2(std::abs(share - due) < 0.2,
                 qPrintable(QStringLiteral("%1 of the lines after %2 of the time").arg(share).arg(due)));
    }
}

void GrowthTest::StopLeavesNoFile()
{
    const RunRecord run = Record(Figured(Figure::Hilbert, 7, ColorMode::More), 1);
    std::atomic_bool stop = false;
    std::size_t heard = 0;
    const QByteArray file = EncodeGrowth(
        run, Side, Side, {}, AnimationFormat::Gif,
        [&](std::size_t done, std::size_t) {
            // The stop is raised from within the progress report. The encoder has to ask for it
            // before it reports another frame, or `heard` would pass 3, and it must return an
            // empty array, not the frames finished so far.
            heard = done;
            if (done == 3)
                stop = true;
        },
        [&] { return stop.load(); });
    QVERIFY(file.isEmpty());
    QCOMPARE(heard, 3u);
}

// The class is declared in this source file, so its moc output has to be included below it.
QTEST_GUILESS_MAIN(GrowthTest)
#include "tst_Growth.moc"
