#include "session/RunSession.h"

#include "figures/CallCounts.h"
#include "tests/figures/Fakes.h"
#include "tests/figures/PixelSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tessarin::Testing {
namespace {

using Obstacle = RunRecord::Obstacle;
using LiveSetting = RunRecord::LiveSetting;
using AfterRun = RunSession::AfterRun;

/// A pump that only counts, on the session's counter.
class CountedPump final : public CountingPump {
public:
    void ProcessMessages() override { Count(); }
};

/// A session whose figures draw onto a recording surface; what is scheduled on its counter
/// runs in the dispatch it names (counted over the whole test, nested runs included).
struct SessionRig {
    SessionRig(Figure figure, std::string level)
    {
        settings.SelectedFigure = figure;
        settings.LevelText = std::move(level);
    }

    /// Chooses the rig's settings, as a window does at every change, and starts a run.
    AfterRun Start()
    {
        session.Choose(settings);
        return session.Start();
    }

    /// A first run, so that the one under test does not begin at dispatch 0.
    void RunBefore()
    {
        Start();
        surface.Trace.clear();
    }

    void On(std::uint64_t dispatch, std::function<void()> action) { session.Counter().At(dispatch, std::move(action)); }
    std::uint64_t Dispatches() const { return session.Counter().Dispatches(); }

    Settings settings;
    RecordingSurface surface;
    CountedPump pump;
    RunSession session{surface, pump};
};

/// Changes a setting the figures read while they draw, as a window's control does.
void Change(SessionRig &rig, LiveSetting which)
{
    switch (which) {
    case LiveSetting::ColorMode:
        rig.settings.Colors = rig.settings.Colors == ColorMode::More ? ColorMode::One : ColorMode::More;
        break;
    case LiveSetting::TreeLook: rig.settings.TreeLook = !rig.settings.TreeLook; break;
    case LiveSetting::RandomScaling: rig.settings.RandomScaling = !rig.settings.RandomScaling; break;
    case LiveSetting::LineColor: rig.settings.LineColor = rig.settings.LineColor == clGreen ? clMaroon : clGreen; break;
    }
    rig.session.Choose(rig.settings);
}

/// What the session draws of its latest run when asked to draw it again.
std::vector<std::string> DrawnAgain(const RunSession &session)
{
    RecordingSurface surface;
    session.DrawAgain(surface);
    return surface.Trace;
}

/// Runs of every figure, whole and cancelled, to be drawn again.
struct RecordedCase {
    const char *name;
    Figure figure;
    const char *level;
    ColorMode colors;
    const char *angle;
    /// Dispatch of the run, counted from its Start, during which it is cancelled; 0 for none.
    std::uint64_t cancelAt;
};
const RecordedCase RecordedCases[] = {
    {"tree at random angles", Figure::Tree, "6", ColorMode::Level, "0", 0},
    {"tree cancelled", Figure::Tree, "6", ColorMode::More, "45", 20},
    {"triangles cancelled", Figure::Sierpinski, "4", ColorMode::More, "45", 31},
    {"hilbert curves", Figure::Hilbert, "4", ColorMode::More, "45", 0},
    {"hilbert curves cancelled in the third order", Figure::Hilbert, "4", ColorMode::Level, "45", 40},
    {"snowflake", Figure::Koch, "3", ColorMode::More, "45", 0},
    {"snowflake cancelled", Figure::Koch, "3", ColorMode::More, "45", 7},
    {"snowflake cancelled in its last call", Figure::Koch, "3", ColorMode::More, "45", 63},
};

/// Makes the case the rig's latest run, after a first one.
void RunCase(SessionRig &rig, const RecordedCase &c)
{
    rig.session.Engine().SetRandomState(20240501);
    rig.RunBefore();
    rig.settings.LevelText = c.level;
    rig.settings.Colors = c.colors;
    rig.settings.AngleText = c.angle;
    if (c.cancelAt)
        rig.On(rig.Dispatches() + c.cancelAt, [&rig] { rig.session.Cancel(); });
    rig.Start();
}

TEST(RunSessionTest, DrawsTheLatestRunAgain)
{
    for (const RecordedCase &c : RecordedCases) {
        SCOPED_TRACE(c.name);
        SessionRig rig(c.figure, "2");
        RunCase(rig, c);
        ASSERT_EQ(rig.session.LastRun().RedrawObstacle(), Obstacle::None);
        EXPECT_EQ(DrawnAgain(rig.session), rig.surface.Trace);

        // A Cancel once the run is over is no part of it: the snowflake's last call draws.
        rig.session.Cancel();
        EXPECT_EQ(DrawnAgain(rig.session), rig.surface.Trace);
    }
}

TEST(RunSessionTest, DrawsARunCancelledAtTheEdgeOfSkippedWorkAgain)
{
    // Cancelled just before, at the first, at the last and just after the calls of a block
    // that skipping accounts for in one step: drawn again, the run sets the pixels that the
    // full recursion with the same cancel sets.
    struct Case {
        const char *name;
        Figure figure;
        const char *level;
    };
    const Case cases[] = {{"snowflake", Figure::Koch, "8"},
                          {"triangles", Figure::Sierpinski, "9"},
                          {"hilbert curves", Figure::Hilbert, "9"}};
    for (const Case &c : cases) {
        Settings settings;
        settings.SelectedFigure = c.figure;
        settings.LevelText = c.level;
        settings.Colors = ColorMode::More;
        const std::vector<SkippedBlock> blocks = SkippedBlocks(settings, 77);
        ASSERT_GE(blocks.size(), 2u) << c.name;
        for (const SkippedBlock &block : {blocks.front(), blocks[blocks.size() / 2]}) {
            for (const std::uint64_t cancelAt :
                 {block.before, block.before + 1, block.before + block.calls, block.before + block.calls + 1}) {
                SCOPED_TRACE(std::string(c.name) + ", cancelled in dispatch " + std::to_string(cancelAt));
                SessionRig rig(c.figure, c.level);
                rig.settings = settings;
                rig.session.Engine().SetRandomState(77);
                rig.On(cancelAt, [&rig] { rig.session.Cancel(); });
                rig.Start();
                PixelSurface again(505, 505);
                rig.session.DrawAgain(again);

                PixelSurface full(505, 505);
                ScriptedPump pump;
                BasicDrawing<Surface, MessagePump> drawing(settings, full, pump);
                drawing.SetFullRecursion(true);
                drawing.SetRandomState(77);
                pump.On(cancelAt, [&drawing] { drawing.Cancel(); });
                drawing.Start();
                EXPECT_TRUE(again.Pixels() == full.Pixels());
            }
        }
    }
}

TEST(RunSessionTest, DrawsDenseCurvesAgainPixelByPixel)
{
    // Drawn again for the Lupe's map, a deep curve must take the fast way the run took, or
    // the window stands still for seconds; the pixels stay those of the full recursion.
    for (const ColorMode colors : {ColorMode::One, ColorMode::More}) {
        Settings settings;
        settings.SelectedFigure = Figure::Hilbert;
        settings.LevelText = "11";
        settings.Colors = colors;
        SessionRig rig(Figure::Hilbert, "11");
        rig.settings = settings;
        rig.session.Engine().SetRandomState(5);
        rig.Start();
        PixelSurface again(505, 505);
        rig.session.DrawAgain(again);
        EXPECT_GT(again.Painted, 0u);

        PixelSurface full(505, 505);
        ScriptedPump pump;
        BasicDrawing<Surface, MessagePump> drawing(settings, full, pump);
        drawing.SetFullRecursion(true);
        drawing.SetRandomState(5);
        drawing.Start();
        EXPECT_TRUE(again.Pixels() == full.Pixels());
    }
}

TEST(RunSessionTest, DrawsARunUnderWayAsFarAsItHasCome)
{
    struct Case {
        const char *name;
        Figure figure;
        /// Dispatches of the run, counted from its Start.
        std::uint64_t cancelAt;
        std::uint64_t takenAt;
    };
    // A level-5 run of the tree makes 63 calls; the curves go on calling while they unwind.
    const Case cases[] = {
        {"in its first call", Figure::Tree, 0, 1},
        {"halfway", Figure::Tree, 0, 32},
        {"in its last call", Figure::Tree, 0, 63},
        {"in the call that cancels it", Figure::Tree, 30, 30},
        {"while a cancel unwinds it", Figure::Hilbert, 30, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SessionRig rig(c.figure, "5");
        rig.settings.Colors = ColorMode::More;
        rig.RunBefore();
        const std::uint64_t start = rig.Dispatches();
        if (c.cancelAt)
            rig.On(start + c.cancelAt, [&rig] { rig.session.Cancel(); });
        bool taken = false;
        std::vector<std::string> soFar, drawnAgain;
        rig.On(start + c.takenAt, [&] {
            taken = true;
            soFar = rig.surface.Trace;
            drawnAgain = DrawnAgain(rig.session);
        });
        rig.Start();
        ASSERT_TRUE(taken);
        EXPECT_EQ(drawnAgain, soFar);
    }
}

/// Chooses the rig's settings and draws its latest run again in the view it has.
void Redraw(SessionRig &rig)
{
    rig.session.Choose(rig.settings);
    rig.session.Redraw(rig.session.Engine().CurrentView());
}

TEST(RunSessionTest, RedrawDrawsTheLatestRunOnceMore)
{
    for (const RecordedCase &c : RecordedCases) {
        SCOPED_TRACE(c.name);
        SessionRig rig(c.figure, "2");
        RunCase(rig, c);
        const std::vector<std::string> first = rig.surface.Trace;
        const std::optional<std::uint64_t> cancelPoint = rig.session.LastRun().CancelPoint();
        EXPECT_EQ(cancelPoint.has_value(), c.cancelAt != 0);

        // The controls have changed since; the run still draws as it did, twice over.
        rig.settings.LevelText = "2";
        rig.settings.Colors = ColorMode::One;
        rig.settings.LineColor = clGreen;
        for (int again = 0; again < 2; ++again) {
            rig.surface.Trace.clear();
            Redraw(rig);
            EXPECT_EQ(rig.surface.Trace, first);
            EXPECT_EQ(rig.session.LastRun().CancelPoint(), cancelPoint);
            EXPECT_EQ(rig.session.LastRun().RedrawObstacle(), Obstacle::None);
        }
    }
}

TEST(RunSessionTest, AChangeWhileARunIsDrawnAgainReachesItAlone)
{
    SessionRig rig(Figure::Tree, "5");
    rig.settings.Colors = ColorMode::Level;
    rig.session.Engine().SetRandomState(31);
    rig.Start();
    const std::vector<std::string> first = rig.surface.Trace;

    // Chosen since: other settings throughout. While the run is drawn again, a setting read
    // only at its start changes, then one it reads while it draws.
    rig.settings.LevelText = "3";
    rig.settings.Colors = ColorMode::One;
    rig.session.Choose(rig.settings);
    const std::uint64_t start = rig.Dispatches();
    rig.On(start + 10, [&rig] {
        rig.settings.AngleText = "30";
        rig.session.Choose(rig.settings);
    });
    rig.surface.Trace.clear();
    rig.session.Redraw(View{});
    EXPECT_EQ(rig.surface.Trace, first);
    EXPECT_EQ(rig.session.LastRun().RedrawObstacle(), Obstacle::None);

    rig.On(rig.Dispatches() + 10, [&rig] { Change(rig, LiveSetting::TreeLook); });
    rig.session.Redraw(View{});
    EXPECT_EQ(rig.session.LastRun().RedrawObstacle(), Obstacle::SettingChanged);
    EXPECT_EQ(rig.session.LastRun().ChangedSetting(), LiveSetting::TreeLook);
    // The next run reads what was chosen.
    EXPECT_EQ(rig.session.LastRun().RunSettings().LevelText, "5");
    rig.Start();
    EXPECT_EQ(rig.session.LastRun().RunSettings().LevelText, "3");
    EXPECT_TRUE(rig.session.LastRun().RunSettings().TreeLook);
}

TEST(RunSessionTest, AnInterruptedRunIsDrawnAgainToItsEndOrItsCancel)
{
    // Level 6 of the tree: 127 calls.
    SessionRig reference(Figure::Tree, "6");
    reference.settings.AngleText = "0";
    reference.session.Engine().SetRandomState(99);
    reference.Start();
    const std::vector<std::string> whole = reference.surface.Trace;

    SessionRig rig(Figure::Tree, "6");
    rig.settings.AngleText = "0";
    rig.session.Engine().SetRandomState(99);
    rig.On(10, [&rig] { rig.session.Interrupt(); });
    rig.Start();
    EXPECT_FALSE(rig.session.LastRun().CancelPoint());
    rig.surface.Trace.clear();
    Redraw(rig);
    EXPECT_EQ(rig.surface.Trace, whole);

    // Cancelled at its 60th call, then drawn again but interrupted at the 10th: the next
    // drawing still stops at the 60th.
    rig.On(rig.Dispatches() + 60, [&rig] { rig.session.Cancel(); });
    rig.session.Engine().SetRandomState(99);
    rig.surface.Trace.clear();
    rig.Start();
    const std::vector<std::string> cancelled = rig.surface.Trace;
    ASSERT_LT(cancelled.size(), whole.size());
    rig.On(rig.Dispatches() + 10, [&rig] { rig.session.Interrupt(); });
    Redraw(rig);
    rig.surface.Trace.clear();
    Redraw(rig);
    EXPECT_EQ(rig.surface.Trace, cancelled);

    // The cancel planned for the interrupted drawing never reaches a later run.
    rig.On(rig.Dispatches() + 10, [&rig] { rig.session.Interrupt(); });
    Redraw(rig);
    rig.session.Engine().SetRandomState(99);
    rig.surface.Trace.clear();
    rig.Start();
    EXPECT_EQ(rig.surface.Trace, whole);
    EXPECT_FALSE(rig.session.LastRun().CancelPoint());
}

TEST(RunSessionTest, AViewFollowedWaitsForTheDrawingUnderWayAndOnlyTheLatestIsDrawn)
{
    // Level 6 of the tree: 127 calls.
    SessionRig rig(Figure::Tree, "6");
    rig.settings.AngleText = "0";
    rig.Start();
    std::vector<View> drawn;
    rig.session.OnNotice([&](const RunNotice &notice) {
        if (notice.kind == RunNotice::Kind::Began)
            drawn.push_back(notice.view);
    });
    const auto at = [](std::int32_t left) { return View{4, left, 100, 505, 505}; };

    // Idle: drawn at once. While it is drawn, two more: the drawing goes on in its own view
    // and is not cut short, then the latest is drawn.
    std::vector<std::string> first;
    rig.On(rig.Dispatches() + 10, [&] {
        rig.session.Follow(at(2));
        rig.session.Follow(at(3));
        EXPECT_EQ(rig.session.Engine().CurrentView(), at(1));
    });
    rig.session.Follow(at(1));
    EXPECT_EQ(drawn, (std::vector<View>{at(1), at(3)}));
    EXPECT_EQ(rig.session.Engine().CurrentView(), at(3));
    EXPECT_FALSE(rig.session.LastRun().CancelPoint());

    // Cancelled: the view waiting is still drawn, as far as the cancel lets the run come, so
    // that what the front end shows for it is finished. A run drawn again up to its own
    // cancel keeps it too.
    drawn.clear();
    rig.On(rig.Dispatches() + 10, [&] {
        rig.session.Follow(at(4));
        rig.session.Cancel();
    });
    rig.session.Follow(at(5));
    EXPECT_EQ(drawn, (std::vector<View>{at(5), at(4)}));
    ASSERT_TRUE(rig.session.LastRun().CancelPoint());
    EXPECT_EQ(*rig.session.LastRun().CancelPoint(), 10u);
    drawn.clear();
    rig.On(rig.Dispatches() + 5, [&] { rig.session.Follow(at(6)); });
    rig.session.Follow(at(7));
    EXPECT_EQ(drawn, (std::vector<View>{at(7), at(6)}));

    // A view asked for at once replaces one waiting: the drawing under way stops for it.
    drawn.clear();
    rig.On(rig.Dispatches() + 5, [&] {
        rig.session.Follow(at(8));
        rig.session.Redraw(at(9));
        EXPECT_FALSE(rig.session.Engine().IsRunning());
    });
    rig.session.Follow(at(10));
    EXPECT_EQ(drawn, (std::vector<View>{at(10), at(9)}));
}

TEST(RunSessionTest, ARunThatCannotBeDrawnAgainIsDrawnWholeFromItsRandomStart)
{
    SessionRig rig(Figure::Tree, "5");
    rig.settings.AngleText = "0";
    rig.session.Engine().SetRandomState(4242);
    // Nothing before the first run.
    Redraw(rig);
    EXPECT_TRUE(rig.surface.Trace.empty());
    EXPECT_EQ(rig.session.Engine().RandomState(), 4242u);

    rig.On(5, [&rig] { rig.Start(); });
    rig.On(20, [&rig] { rig.session.Cancel(); });
    rig.Start();
    ASSERT_EQ(rig.session.LastRun().RedrawObstacle(), Obstacle::NestedRun);

    // The settings as they are now, from the random state the spoilt run started with.
    rig.settings.LevelText = "4";
    rig.settings.Colors = ColorMode::More;
    SessionRig expected(Figure::Tree, "4");
    expected.settings.AngleText = "0";
    expected.settings.Colors = ColorMode::More;
    expected.session.Engine().SetRandomState(4242);
    expected.Start();
    rig.surface.Trace.clear();
    Redraw(rig);
    EXPECT_EQ(rig.surface.Trace, expected.surface.Trace);
}

TEST(RunSessionTest, RunsStartedInsideOrSettingsChangedSpoilTheRecord)
{
    struct Case {
        const char *name;
        std::function<void(SessionRig &)> script;
        Obstacle expected;
    };
    const auto at = [](SessionRig &rig, std::uint64_t dispatch, std::function<void()> action) {
        rig.On(dispatch, std::move(action));
    };
    const Case cases[] = {
        {"no run yet", [](SessionRig &) {}, Obstacle::NoRun},
        {"a plain run", [](SessionRig &rig) { rig.Start(); }, Obstacle::None},
        {"a cancelled run",
         [&](SessionRig &rig) {
             at(rig, 5, [&rig] { rig.session.Cancel(); });
             rig.Start();
         },
         Obstacle::None},
        {"a setting changed while it draws",
         [&](SessionRig &rig) {
             at(rig, 5, [&rig] { Change(rig, LiveSetting::TreeLook); });
             rig.Start();
         },
         Obstacle::SettingChanged},
        {"a setting chosen again as it was, or one read only at the start, while it draws",
         [&](SessionRig &rig) {
             at(rig, 5, [&rig] { rig.session.Choose(rig.settings); });
             at(rig, 6, [&rig] {
                 rig.settings.LevelText = "3";
                 rig.settings.AngleText = "10";
                 rig.session.Choose(rig.settings);
             });
             rig.Start();
         },
         Obstacle::None},
        {"a setting changed after it",
         [](SessionRig &rig) {
             rig.Start();
             Change(rig, LiveSetting::TreeLook);
         },
         Obstacle::None},
        {"a run started inside it",
         [&](SessionRig &rig) {
             at(rig, 5, [&rig] { rig.Start(); });
             rig.Start();
         },
         Obstacle::NestedRun},
        {"a run started inside it after a cancel",
         [&](SessionRig &rig) {
             at(rig, 5, [&rig] { rig.session.Cancel(); });
             at(rig, 6, [&rig] { rig.Start(); });
             rig.Start();
         },
         Obstacle::NestedRun},
        {"the first of two reasons",
         [&](SessionRig &rig) {
             at(rig, 5, [&rig] { Change(rig, LiveSetting::TreeLook); });
             at(rig, 6, [&rig] { rig.Start(); });
             rig.Start();
         },
         Obstacle::SettingChanged},
        {"a new run after a spoilt one",
         [&](SessionRig &rig) {
             at(rig, 5, [&rig] { rig.Start(); });
             rig.Start();
             rig.Start();
         },
         Obstacle::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SessionRig rig(Figure::Tree, "5");
        c.script(rig);
        EXPECT_EQ(rig.session.LastRun().RedrawObstacle(), c.expected);
    }
}

TEST(RunSessionTest, RecordNamesTheFirstSettingChangedWhileItDraws)
{
    for (const LiveSetting first :
         {LiveSetting::ColorMode, LiveSetting::TreeLook, LiveSetting::RandomScaling, LiveSetting::LineColor}) {
        SessionRig rig(Figure::Tree, "5");
        rig.On(4, [&rig, first] { Change(rig, first); });
        rig.On(5, [&rig] { Change(rig, LiveSetting::ColorMode); });
        rig.On(6, [&rig] { Change(rig, LiveSetting::LineColor); });
        rig.Start();
        EXPECT_EQ(rig.session.LastRun().RedrawObstacle(), Obstacle::SettingChanged);
        EXPECT_EQ(rig.session.LastRun().ChangedSetting(), first);
    }
}

TEST(RunSessionTest, CloseAskedForDuringARunWaitsForTheOutermostRun)
{
    struct Case {
        const char *name;
        /// What happens in the given dispatch of the outer run; returns what MayClose said.
        std::function<bool(SessionRig &)> inside;
        bool mayClose;
        AfterRun afterRun;
        /// Dispatches of the runs, nested ones included.
        std::uint64_t dispatches;
    };
    const std::uint64_t calls = CallCount(Figure::Tree, 6);
    const Case cases[] = {
        {"closed from outside", [](SessionRig &rig) { return rig.session.MayClose(); }, false, AfterRun::Close, calls},
        {"closed from outside a nested run",
         [](SessionRig &rig) {
             bool mayClose = true;
             rig.On(rig.Dispatches() + 5, [&] { mayClose = rig.session.MayClose(); });
             // The nested run ends first; the close waits for the one it is nested in.
             EXPECT_EQ(rig.Start(), AfterRun::Stay);
             return mayClose;
         },
         false, AfterRun::Close, 2 * calls},
        {"cancelled, then closed",
         [](SessionRig &rig) {
             rig.session.Cancel();
             return rig.session.MayClose();
         },
         true, AfterRun::Stay, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SessionRig rig(Figure::Tree, "6");
        bool mayClose = !c.mayClose;
        rig.On(10, [&] { mayClose = c.inside(rig); });
        EXPECT_EQ(rig.Start(), c.afterRun);
        EXPECT_EQ(mayClose, c.mayClose);
        // A close that waits leaves the run alone: every call is made.
        if (c.dispatches) {
            EXPECT_EQ(rig.Dispatches(), c.dispatches);
        }
        // Closing between runs goes at once, and nothing waits for the next run.
        EXPECT_TRUE(rig.session.MayClose());
        EXPECT_EQ(rig.Start(), AfterRun::Stay);
    }
}

struct StageCase {
    Figure figure;
    const char *level;
    /// Calls made when the stage is asked for.
    std::uint64_t calls;
    RunStage::Kind kind;
    unsigned number;
    unsigned of;
};

// The stage a viewer can follow: the curves' order, the snowflake's side, the level of the
// call under way in the depth-first tree and triangles (whose calls one level below the
// deepest return at once and count as the deepest).
TEST(RunSessionTest, NamesTheStageItDraws)
{
    const StageCase cases[] = {
        {Figure::Hilbert, "4", 5, RunStage::Kind::Order, 1, 4},
        {Figure::Hilbert, "4", 6, RunStage::Kind::Order, 2, 4},
        {Figure::Hilbert, "4", 27, RunStage::Kind::Order, 3, 4},
        {Figure::Koch, "3", 21, RunStage::Kind::Side, 1, 3},
        {Figure::Koch, "3", 22, RunStage::Kind::Side, 2, 3},
        {Figure::Koch, "3", 63, RunStage::Kind::Side, 3, 3},
        {Figure::Tree, "3", 1, RunStage::Kind::Level, 1, 3},
        {Figure::Tree, "3", 3, RunStage::Kind::Level, 3, 3},
        {Figure::Tree, "3", 4, RunStage::Kind::Level, 3, 3},
        {Figure::Tree, "3", 9, RunStage::Kind::Level, 2, 3},
        {Figure::Sierpinski, "3", 3, RunStage::Kind::Level, 3, 3},
        {Figure::Sierpinski, "3", 4, RunStage::Kind::Level, 3, 3},
        {Figure::Sierpinski, "3", 15, RunStage::Kind::Level, 2, 3},
    };
    for (const StageCase &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.figure) << " level " << c.level << " after " << c.calls << " calls");
        SessionRig rig(c.figure, c.level);
        rig.RunBefore();
        std::optional<RunStage> stage;
        rig.On(rig.Dispatches() + c.calls, [&] { stage = rig.session.Progress(0).stage; });
        rig.Start();
        ASSERT_TRUE(stage);
        EXPECT_EQ(stage->kind, c.kind);
        EXPECT_EQ(stage->number, c.number);
        EXPECT_EQ(stage->of, c.of);
    }
}

TEST(RunSessionTest, FollowsTheProgressOfTheOutermostRun)
{
    SessionRig rig(Figure::Hilbert, "4");
    rig.RunBefore();
    int begun = 0, ended = 0;
    unsigned levelAtBegin = 0;
    rig.session.OnNotice([&](const RunNotice &notice) {
        if (notice.kind == RunNotice::Kind::Began) {
            ++begun;
            levelAtBegin = rig.session.Progress(0).level;
        } else if (notice.kind == RunNotice::Kind::Ended) {
            ++ended;
        }
    });
    // Orders 1 and 2 of the curves make 5 and 21 calls, the whole run 452.
    const std::uint64_t start = rig.Dispatches();
    double shareAfterTwoOrders = 0;
    rig.On(start + 26, [&] { shareAfterTwoOrders = rig.session.Progress(1.0).share; });
    // A nested run counts towards the outer one and neither begins nor ends anything.
    rig.On(start + 100, [&] { rig.Start(); });
    rig.Start();

    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(levelAtBegin, 4u);
    // The estimate heard of the outer run's own 26 calls after a second, nothing earlier.
    TimeLeftEstimate expected(StageCalls(Figure::Hilbert, 4));
    expected.Note(26, 1.0);
    EXPECT_DOUBLE_EQ(shareAfterTwoOrders, expected.Share());
    EXPECT_GT(shareAfterTwoOrders, 0.0);
    EXPECT_EQ(rig.session.Progress(2.0).share, 1.0);

    // With no figure chosen nothing is drawn, so there is no progress to show; the run
    // still begins and ends.
    rig.settings.SelectedFigure.reset();
    rig.Start();
    EXPECT_EQ(begun, 2);
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(levelAtBegin, 0u);
}

} // namespace
} // namespace Tessarin::Testing
