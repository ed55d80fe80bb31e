// Runs whole figures from fuzzer input: the figure, the field texts, the options, the
// surface size, the generator seed and a script that the message pump plays back
// (cancel, colour-mode and tree-option switches, a new line colour, nested Starts).
// Every input is checked against what a run must always do, and then run twice more, with
// and without skipping the calls that cannot change a pixel, in a view of the figure
// magnified up to 2^20 times (the whole picture at scale 1 included), which must come out the
// same to the pixel; a violation aborts.

#include "figures/Arithmetic.h"
#include "figures/CallCounts.h"
#include "figures/Drawing.h"
#include "session/DispatchCounter.h"
#include "tests/figures/LineCount.h"
#include "tests/figures/PixelSurface.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Tessarin;

// The figures by index, and the figure group with no item selected.
constexpr int Tree = 0;
constexpr int Sierpinski = 1;
constexpr int Hilbert = 2;
constexpr int Koch = 3;
constexpr int NoFigure = 4;

std::optional<Figure> FigureOf(int index)
{
    if (index < Tree || index > Koch)
        return std::nullopt;
    return Figure(index);
}

// Deep enough to exercise the figures, shallow enough that one input runs in milliseconds.
// Hilbert's orders drop below a pixel by level 8 on surfaces up to 256 pixels high.
constexpr unsigned LevelLimits[] = {12, 7, 8, 6, 20};
constexpr std::size_t MaxScriptedNesting = 3;
constexpr int MaxScriptSteps = 6;

void Require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "FigureFuzzer: violated: %s\n", what);
        std::abort();
    }
}

// The field parsing written out a second time, independently, to check the engine's:
// an optional sign, then decimal digits only, within 32 bits.
std::optional<std::int32_t> ModelWholeNumber(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

unsigned ModelLevel(std::string_view text)
{
    return static_cast<unsigned>(std::clamp(ModelWholeNumber(text).value_or(1), 1, 20));
}

// Numbers of every size and sign, and text that is no number at all.
std::string FieldText(FuzzedDataProvider &input)
{
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: return std::to_string(input.ConsumeIntegral<std::int32_t>());
    case 1: return std::to_string(input.ConsumeIntegral<std::int64_t>());
    case 2: return (input.ConsumeBool() ? "+0" : "-") + std::to_string(input.ConsumeIntegral<std::uint16_t>());
    default: return input.ConsumeRandomLengthString(24);
    }
}

// A level text whose level is at most `limit`: a spelling of a number, or garbage that
// reads as level 1.
std::string LevelText(FuzzedDataProvider &input, unsigned limit)
{
    const unsigned level = input.ConsumeIntegralInRange(1u, limit);
    std::string text;
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: text = std::to_string(level); break;
    case 1: text = "+" + std::to_string(level); break;
    case 2: text = "0" + std::to_string(level); break;
    default: text = input.ConsumeRandomLengthString(4); break;
    }
    return ModelLevel(text) <= limit ? text : std::to_string(level);
}

enum class Action { Cancel, ColorMode, RandomScaling, TreeColor, LineColor, NestedStart };

struct Step {
    std::uint64_t call = 0;
    Action action = Action::Cancel;
    ColorMode colors = ColorMode::One;
    Color color = clBlack;
    int figure = Tree;
    unsigned levelChoice = 1;
};

// The figure and level of a nested Start. Outer runs go on with the level the nested one
// sets, so it must suit them too.
void ChooseNested(Settings &settings, const Step &step, const std::vector<int> &figures)
{
    unsigned limit = LevelLimits[step.figure];
    for (const int figure : figures)
        limit = std::min(limit, LevelLimits[figure]);
    settings.SelectedFigure = FigureOf(step.figure);
    settings.LevelText = std::to_string(1 + (step.levelChoice - 1) % limit);
}

// Surface and message pump in one: both need the model of which figure is drawing, what
// the script has done so far, and the engine's live state.
class Harness final : public Surface, public MessagePump {
public:
    Harness(int width, int height) : width(width), height(height), drawing(settings, *this, *this) {}

    // What the input sets up.
    Settings settings;
    std::vector<Step> script;
    int width;
    int height;
    BasicDrawing<Surface, MessagePump> drawing;

    // What happened.
    std::uint64_t dispatches = 0;
    std::uint64_t lines = 0;
    std::uint64_t moves = 0;
    std::uint64_t figureColors = 0;
    std::uint64_t refreshes = 0;
    bool cancelled = false;
    bool nested = false;
    bool switched = false;

    /// The figures of the runs under way, innermost last.
    std::vector<int> figures;

    void Start(int figure)
    {
        figures.push_back(figure);
        drawing.Start();
        figures.pop_back();
    }

    void MoveTo(std::int32_t x, std::int32_t y) override
    {
        RequireNoStartStep();
        ++moves;
        if (FigureNow() != Hilbert)
            RequireDrawing("MoveTo after a cancel");
        else
            RequireInHilbertSquare(x, y);
    }

    void LineTo(std::int32_t x, std::int32_t y) override
    {
        RequireNoStartStep();
        ++lines;
        if (FigureNow() == Hilbert) {
            RequireInHilbertSquare(x, y);
            return;
        }
        RequireDrawing("a line after a cancel");
        if (FigureNow() == Sierpinski && width >= 30) {
            const long double baseLine = std::sqrt(3.0L) / 2 * width + 1;
            Require(x >= 10 && x <= width - 10 && y >= 10 && y <= baseLine,
                    "a Sierpinski corner outside the first triangle's box");
        }
    }

    void SetPenColor(Color color) override
    {
        if (startStep == 1) {
            Require(color == settings.LineColor, "the pen at Start is not the line colour");
            startStep = 2;
            return;
        }
        RequireNoStartStep();
        // A cancelled Hilbert figure still gives each remaining order its colour.
        const bool level = settings.Colors == ColorMode::Level;
        const bool more = settings.Colors == ColorMode::More;
        if (FigureNow() != Hilbert || !level)
            RequireDrawing("a colour set after a cancel");
        ++figureColors;
        switch (FigureNow()) {
        case Tree:
            if (level)
                RequireFreshRandom(color);
            else if (settings.TreeLook)
                Require((color == clGreen && penWidth == 3) || (color == clMaroon && penWidth >= 3 && penWidth <= 9),
                        "a tree-look colour other than a green crown or a maroon trunk");
            else
                Require(color == settings.LineColor && penWidth == 1, "a plain tree branch not in the line colour");
            break;
        case Hilbert:
            Require(level || more, "a Hilbert colour in one-colour mode");
            RequireFreshRandom(color);
            break;
        case Sierpinski:
        case Koch:
            if (more) {
                RequireFreshRandom(color);
            } else {
                Require(level, "a colour set in one-colour mode");
                Require(std::find(levelColors.begin(), levelColors.end(), color) != levelColors.end(),
                        "a colour that is not a level colour");
            }
            break;
        default: Require(false, "a colour set while no figure draws");
        }
    }

    void SetPenWidth(int penWidthSet) override
    {
        penWidth = penWidthSet;
        if (startStep == 2) {
            Require(penWidthSet == 1, "the pen width at Start is not 1");
            startStep = 0;
            return;
        }
        RequireNoStartStep();
        RequireDrawing("a width set after a cancel");
        Require(FigureNow() == Tree && settings.Colors != ColorMode::Level, "a width set outside the tree's rules");
        if (settings.TreeLook)
            Require(penWidthSet >= 3 && penWidthSet <= 9, "a tree-look width outside 3 to 9");
        else
            Require(penWidthSet == 1, "a plain tree branch wider than 1");
    }

    void Refresh() override
    {
        RequireNoStartStep();
        ++refreshes;
        startStep = 1;
        lastRandomState = drawing.RandomState();
        Require(drawing.IsRunning(), "Refresh before Running is set");
        // The level colours this Start is about to draw, which every run under way uses
        // from now on.
        RandomGenerator next(lastRandomState);
        levelColors.assign(ModelLevel(settings.LevelText), 0);
        for (Color &levelColor : levelColors) {
            const std::uint32_t blue = next.Random(256), green = next.Random(256), red = next.Random(256);
            levelColor = RGBColor(std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue));
        }
    }

    int Width() const override { return width; }
    int Height() const override { return height; }

    void ProcessMessages() override
    {
        RequireNoStartStep();
        ++dispatches;
        Require(static_cast<std::size_t>(drawing.NestingDepth()) == figures.size(),
                "the engine's nesting depth differs from the runs started");
        for (const Step &step : script)
            if (step.call == dispatches)
                Play(step);
    }

private:
    // Which lines and colours the engine may still produce: false from a Cancel until a
    // nested Start sets Running again.
    bool drawingAllowed = true;
    int startStep = 0;
    int penWidth = 1;
    std::uint32_t lastRandomState = 0;
    std::vector<Color> levelColors;

    int FigureNow() const { return figures.empty() ? NoFigure : figures.back(); }

    void RequireDrawing(const char *what) const { Require(drawingAllowed, what); }

    void RequireNoStartStep() const { Require(startStep == 0, "Start did not set colour and width 1 after Refresh"); }

    // Lines of an undisturbed Hilbert curve stay in the square 0 .. Height - 1; a cancel
    // leaves the stray path of the unwinding routines, which may leave it.
    void RequireInHilbertSquare(std::int32_t x, std::int32_t y) const
    {
        if (cancelled || height < 2)
            return;
        Require(x >= 0 && y >= 0 && x < height && y < height, "a Hilbert point outside its square");
    }

    // A colour made from the last three draws (blue, green, red), and not the same draws
    // as the previous random colour.
    void RequireFreshRandom(Color color)
    {
        const std::uint32_t red = drawing.RandomState();
        const std::uint32_t green = Previous(red);
        const std::uint32_t blue = Previous(green);
        Require(color == RGBColor(red >> 24, green >> 24, blue >> 24), "a colour that is not a fresh random one");
        Require(red != lastRandomState, "a random colour used twice");
        lastRandomState = red;
    }

    static std::uint32_t Previous(std::uint32_t state)
    {
        // 134775813 * 3645876429 = 1 (mod 2^32)
        static_assert(std::uint32_t(134775813u * 3645876429u) == 1u);
        return (state - 1u) * 3645876429u;
    }

    void Play(const Step &step)
    {
        switch (step.action) {
        case Action::Cancel:
            drawing.Cancel();
            cancelled = true;
            drawingAllowed = false;
            break;
        case Action::ColorMode:
            switched = switched || settings.Colors != step.colors;
            settings.Colors = step.colors;
            break;
        case Action::RandomScaling:
            settings.RandomScaling = !settings.RandomScaling;
            switched = true;
            break;
        case Action::TreeColor:
            settings.TreeLook = !settings.TreeLook;
            switched = true;
            break;
        case Action::LineColor: settings.LineColor = step.color; break;
        case Action::NestedStart: {
            if (figures.size() > MaxScriptedNesting)
                break;
            ChooseNested(settings, step, figures);
            nested = true;
            drawingAllowed = true;
            Start(step.figure);
            // The interrupted figure goes on drawing unless the nested run was cancelled.
            drawingAllowed = drawing.IsRunning();
            break;
        }
        }
    }
};

// The input played again onto a raster, the pump counting skipped calls as dispatches and
// refusing to skip over a scripted one.
class Replay final : public MessagePump {
public:
    Replay(const Settings &start, const std::vector<Step> &script, int width, int height, const View &view,
           std::uint32_t seed, bool fullRecursion)
        : settings(start),
          surface(view == View{} ? Testing::PixelSurface(width, height)
                                 : Testing::PixelSurface(view.Width, view.Height, view.Left, view.Top, width, height)),
          drawing(settings, surface, *this)
    {
        drawing.SetView(view);
        drawing.SetRandomState(seed);
        drawing.SetFullRecursion(fullRecursion);
        for (const Step &step : script)
            dispatches.At(step.call, [this, &step] { Play(step); });
    }

    void Run(int figure)
    {
        figures.push_back(figure);
        drawing.Start();
        figures.pop_back();
    }

    void ProcessMessages() override { dispatches.Dispatch(); }
    bool SkipCalls(std::uint64_t calls) override { return dispatches.Skip(calls); }
    std::uint64_t SkippableCalls(std::uint64_t calls) override { return dispatches.Skippable(calls); }

    void RequireSameAs(const Replay &full) const
    {
        Require(dispatches.Dispatches() == full.dispatches.Dispatches(), "skipping changed the number of dispatches");
        Require(surface.Pixels() == full.surface.Pixels(), "skipping changed a pixel");
        Require(surface.PenColor() == full.surface.PenColor() && surface.PenWidth() == full.surface.PenWidth(),
                "skipping changed the pen left behind");
        Require(surface.X() == full.surface.X() && surface.Y() == full.surface.Y(),
                "skipping changed the position left behind");
        Require(drawing.RandomState() == full.drawing.RandomState(), "skipping changed the generator");
    }

private:
    void Play(const Step &step)
    {
        switch (step.action) {
        case Action::Cancel: drawing.Cancel(); break;
        case Action::ColorMode: settings.Colors = step.colors; break;
        case Action::RandomScaling: settings.RandomScaling = !settings.RandomScaling; break;
        case Action::TreeColor: settings.TreeLook = !settings.TreeLook; break;
        case Action::LineColor: settings.LineColor = step.color; break;
        case Action::NestedStart: {
            if (figures.size() > MaxScriptedNesting)
                break;
            ChooseNested(settings, step, figures);
            Run(step.figure);
            break;
        }
        }
    }

    Settings settings;
    Testing::PixelSurface surface;
    BasicDrawing<Surface, MessagePump> drawing;
    DispatchCounter dispatches;
    std::vector<int> figures;
};

// Random draws a complete or cancelled run makes after the level colours, from the
// figure's rules. `units` is what the draws scale with: branches, triangles, routine
// calls with i >= 1, or subdividing calls.
std::uint64_t ExpectedFigureDraws(const Harness &harness, unsigned level, std::int32_t branchAngle)
{
    const Settings &settings = harness.settings;
    if (!settings.SelectedFigure)
        return 0;
    const Figure figure = *settings.SelectedFigure;
    const bool levelColor = settings.Colors == ColorMode::Level;
    const bool moreColor = settings.Colors == ColorMode::More;
    const std::uint64_t calls = CallCount(figure, level);
    const std::uint64_t lines = harness.cancelled ? harness.lines : Testing::LineCount(figure, level);
    switch (figure) {
    case Figure::Tree: {
        const std::uint64_t branches = lines;
        return (levelColor ? 3 * branches : 0) + (branchAngle < 1 ? 2 * branches : 0) +
               (settings.RandomScaling ? 2 * branches : 0);
    }
    case Figure::Sierpinski: return moreColor ? lines : 0;
    case Figure::Hilbert: return (levelColor ? 3 * level : 0) + (moreColor ? lines : 0);
    case Figure::Koch: {
        const std::uint64_t subdividing = harness.cancelled ? harness.figureColors : calls - lines;
        return moreColor ? 3 * subdividing : 0;
    }
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);

    const int figure = input.ConsumeIntegralInRange(Tree, NoFigure);
    const int width = input.ConsumeIntegralInRange(1, 600);
    const int height = input.ConsumeIntegralInRange(1, 600);
    Harness harness(width, height);
    Settings &settings = harness.settings;
    settings.SelectedFigure = FigureOf(figure);
    settings.LevelText = LevelText(input, LevelLimits[figure]);
    settings.Colors = ColorMode(input.ConsumeIntegralInRange(0, 2));
    settings.RandomScaling = input.ConsumeBool();
    settings.TreeLook = input.ConsumeBool();
    settings.ScalePosition = input.ConsumeIntegralInRange(1, 100);
    settings.LengthText = FieldText(input);
    settings.AngleText = FieldText(input);
    settings.LineColor = input.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF;
    const std::uint32_t seed = input.ConsumeIntegral<std::uint32_t>();
    harness.drawing.SetRandomState(seed);

    const unsigned level = ModelLevel(settings.LevelText);
    const std::uint64_t calls = settings.SelectedFigure ? CallCount(*settings.SelectedFigure, level) : 0;
    const int steps = input.ConsumeIntegralInRange(0, MaxScriptSteps);
    for (int i = 0; i < steps && calls > 0; ++i) {
        Step step;
        step.call = input.ConsumeIntegralInRange<std::uint64_t>(1, calls);
        step.action = static_cast<Action>(input.ConsumeIntegralInRange(0, 5));
        step.colors = ColorMode(input.ConsumeIntegralInRange(0, 2));
        step.color = input.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF;
        step.figure = input.ConsumeIntegralInRange(Tree, Koch);
        step.levelChoice = input.ConsumeIntegralInRange(1u, 20u);
        harness.script.push_back(step);
    }

    // A view of the picture magnified 2^0 to 2^20 times, somewhere near the figure.
    View view;
    view.Scale = std::uint32_t{1} << input.ConsumeIntegralInRange(0, 20);
    view.Width = input.ConsumeIntegralInRange(1, 600);
    view.Height = input.ConsumeIntegralInRange(1, 600);
    const auto corner = [&](int size) {
        const std::int64_t whole = std::int64_t{view.Scale} * size;
        return static_cast<std::int32_t>(input.ConsumeIntegralInRange<std::int64_t>(-600, whole));
    };
    view.Left = corner(width);
    view.Top = corner(height);
    if (view.Scale == 1 && input.ConsumeBool())
        view = View{};

    const Settings initial = settings;
    harness.Start(figure);

    Replay skipping(initial, harness.script, width, height, view, seed, false);
    Replay full(initial, harness.script, width, height, view, seed, true);
    skipping.Run(figure);
    full.Run(figure);
    skipping.RequireSameAs(full);

    Require(harness.drawing.NestingDepth() == 0, "a run left its nesting depth raised");
    if (harness.nested)
        return 0;

    Require(harness.drawing.IsRunning() == !harness.cancelled, "Running after a run is not what Cancel left");
    const std::int32_t branchAngle = ModelWholeNumber(settings.AngleText).value_or(0);
    Require(harness.refreshes == 1, "one Start did not clear the surface once");

    if (!harness.cancelled) {
        // Both also show that the run took its level and, for the tree, its angle from the
        // fields: the draws below count the tree's random turns.
        Require(harness.dispatches == calls, "a complete run made another number of dispatches");
        const std::uint64_t lines = settings.SelectedFigure ? Testing::LineCount(*settings.SelectedFigure, level) : 0;
        Require(harness.lines == lines, "a complete run drew another number of lines");
        const std::uint64_t moves = figure == Hilbert ? level : (figure == NoFigure ? 0 : harness.lines);
        Require(harness.moves == moves, "a complete run made another number of MoveTo calls");
    }
    if (!harness.switched) {
        const std::uint64_t draws = 3 * std::uint64_t{level} + ExpectedFigureDraws(harness, level, branchAngle);
        Require(harness.drawing.RandomState() == RandomGenerator::Advance(seed, draws),
                "the generator made another number of draws than the figure's rules");
    }
    return 0;
}
