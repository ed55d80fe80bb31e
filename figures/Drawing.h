#pragma once

#include "Arithmetic.h"
#include "Color.h"
#include "MessagePump.h"
#include "RandomGenerator.h"
#include "Settings.h"
#include "Surface.h"
#include "View.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Tessarin {

/// The run state and the four recursive figures. One object lives as long as its window;
/// a Start from inside the message pump re-enters it and runs nested inside the current
/// run, sharing the run state and the surface with it.
///
/// The figures make a pump call and a few surface calls for every line, so the surface
/// and pump types are parameters: given final classes, those calls are direct and can be
/// inlined. Drawing works with any Surface and MessagePump through their virtual calls.
template <typename SurfaceType, typename PumpType>
class BasicDrawing {
    static_assert(std::is_base_of_v<Surface, SurfaceType>, "draws on a Surface");
    static_assert(std::is_base_of_v<MessagePump, PumpType>, "dispatches through a MessagePump");

public:
    /// The settings, surface and pump are not owned and must outlive the object. The
    /// settings are read at the moments a run needs them, so their owner may change them
    /// at any time, from inside the pump included.
    BasicDrawing(const Settings &settings, SurfaceType &surface, PumpType &pump)
        : settings(settings), surface(surface), pump(pump)
    {
    }

    /// Starts a run and returns when the figure is finished or cancelled. A Start made
    /// while MaxNesting runs are already under way is ignored.
    void Start();
    /// Stops the current run, and every run it is nested in, at their next call.
    void Cancel() { Running = false; }

    /// True from a Start until a Cancel; a run that completes leaves it true.
    bool IsRunning() const { return Running; }
    /// How many runs are under way, nested ones included.
    int NestingDepth() const { return nestingDepth; }

    /// Seeds the generator from the clock, as the window does once at its start.
    void Randomize() { generator.Randomize(); }
    /// The generator's state, for reproducible runs and for tests.
    std::uint32_t RandomState() const { return generator.State(); }
    void SetRandomState(std::uint32_t state) { generator.SetState(state); }

    /// Runs nested deeper than this are refused, so a held Enter cannot exhaust the stack.
    static constexpr int MaxNesting = 64;

    /// With full recursion on, every call is made even where its whole subtree cannot
    /// change a pixel; off (the default), such subtrees are accounted for in one step,
    /// leaving pixels, generator, pen and position exactly as the calls would.
    void SetFullRecursion(bool on) { fullRecursion = on; }
    bool FullRecursion() const { return fullRecursion; }

    /// The magnification and the part of the magnified picture the surface shows, read at
    /// every Start. The default is the whole picture at scale 1.
    void SetView(const View &shown) { view = shown; }
    const View &CurrentView() const { return view; }

private:
    /// Every recursive call begins here: let the window system run, then tell whether
    /// the run still goes on. The pump comes first so that a Cancel it delivers is seen
    /// by this very call.
    bool Preamble()
    {
        pump.ProcessMessages();
        return Running;
    }

    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        MoveTo(x1, y1);
        LineTo(x2, y2);
    }

    // Every width and position the figures give the surface goes through these, so that the
    // engine knows what the surface holds: skipped work must leave the position as the calls
    // it stands for would have, and may only be skipped while a line of no length is invisible.
    void SetPenWidth(int width)
    {
        penWidth = width;
        surface.SetPenWidth(width);
    }
    void MoveTo(std::int32_t x, std::int32_t y)
    {
        positionKnown = true;
        position = PackedPoint(x, y);
        surface.MoveTo(x, y);
    }
    void LineTo(std::int32_t x, std::int32_t y)
    {
        // One store on the hottest path. A LineTo before any MoveTo leaves the position
        // unknown, which only means that nothing is skipped.
        position = PackedPoint(x, y);
        surface.LineTo(x, y);
    }
    static constexpr std::uint64_t PackedPoint(std::int32_t x, std::int32_t y)
    {
        return std::uint64_t{static_cast<std::uint32_t>(x)} << 32 | static_cast<std::uint32_t>(y);
    }
    /// Only a pen one pixel wide leaves no mark with a line of no length: wider ones draw a dot.
    bool ThinPen() const { return penWidth <= 1; }
    bool PositionIs(std::int32_t x, std::int32_t y) const
    {
        return positionKnown && position == PackedPoint(x, y);
    }

    /// Counts `calls` calls as made without making them, if skipping is on and the pump
    /// agrees; false means they must be made.
    bool SkipCalls(std::uint64_t calls) { return !fullRecursion && pump.SkipCalls(calls); }
    /// Leaves generator and pen as `steps` random colour steps would.
    void SkipRandomColors(std::uint64_t steps);

    bool SkipShortKoch(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       std::int32_t level);
    bool SkipSmallSierpinski(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2,
                             std::uint32_t x3, std::uint32_t y3, std::uint32_t level);
    bool SkipHilbertCurve(int orientation, std::uint8_t i, long double &x, long double &y,
                          long double h)
    {
        // Tested here, where it costs next to nothing on every call; the analysis itself is
        // kept out of line, away from the hot recursion.
        return !fullRecursion && ThinPen() && ReplaySubPixelHilbert(orientation, i, x, y, h);
    }
    [[gnu::noinline]] bool ReplaySubPixelHilbert(int orientation, std::uint8_t i, long double &x,
                                                 long double &y, long double h);
    /// Three draws of Random(256): blue, green, red.
    Color RandomColor();
    void LineToRounded(long double x, long double y);

    // The figures: start routines and their recursive workers.
    void StartTree();
    void DrawTree(std::uint32_t x, std::uint32_t y, std::uint32_t length, std::int32_t angle,
                  std::uint16_t level);

    void StartSierpinski();
    void DrawSierpinski(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2,
                        std::uint32_t x3, std::uint32_t y3, std::uint32_t level);

    void StartHilbert();
    // Skipping is a parameter so that the full recursion spends nothing on looking for
    // curves to skip: the check alone costs it about a third of its time.
    template <bool Skipping> void HilbertA(std::uint8_t i, long double &x, long double &y, long double &h);
    template <bool Skipping> void HilbertB(std::uint8_t i, long double &x, long double &y, long double &h);
    template <bool Skipping> void HilbertC(std::uint8_t i, long double &x, long double &y, long double &h);
    template <bool Skipping> void HilbertD(std::uint8_t i, long double &x, long double &y, long double &h);

    void StartKoch();
    void DrawKoch(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::int32_t angle, std::int32_t length, std::int32_t level);

    const Settings &settings;
    SurfaceType &surface;
    PumpType &pump;
    RandomGenerator generator;

    // The run state, shared by nested runs: a resumed figure reads what the last Start left.
    std::uint16_t MaxLevel = 0;
    bool Running = false;
    std::vector<Color> LevelColors;
    std::int32_t BranchAngle = 0;
    long double ScaleFactor = 0;
    int nestingDepth = 0;
    bool fullRecursion = false;
    View view;

    // What the surface was last told. The width is unknown (taken as wide) until a run sets it.
    int penWidth = 2;
    bool positionKnown = false;
    std::uint64_t position = 0;
};

using Drawing = BasicDrawing<Surface, MessagePump>;

template <typename SurfaceType, typename PumpType>
void BasicDrawing<SurfaceType, PumpType>::Start()
{
    if (nestingDepth >= MaxNesting)
        return;
    struct DepthGuard {
        int &depth;
        explicit DepthGuard(int &d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(nestingDepth);

    MaxLevel = LevelFromText(settings.LevelText);
    Running = true;
    surface.Refresh();
    surface.SetPenColor(settings.LineColor);
    LevelColors.resize(std::size_t{MaxLevel} + 1);
    SetPenWidth(1);
    for (std::size_t i = 1; i <= MaxLevel; ++i)
        LevelColors[i] = RandomColor();

    if (!settings.SelectedFigure)
        return;
    switch (*settings.SelectedFigure) {
    case Figure::Tree: StartTree(); break;
    case Figure::Sierpinski: StartSierpinski(); break;
    case Figure::Hilbert: StartHilbert(); break;
    case Figure::Koch: StartKoch(); break;
    }
}

template <typename SurfaceType, typename PumpType>
Color BasicDrawing<SurfaceType, PumpType>::RandomColor()
{
    const auto blue = static_cast<std::uint8_t>(generator.Random(256));
    const auto green = static_cast<std::uint8_t>(generator.Random(256));
    const auto red = static_cast<std::uint8_t>(generator.Random(256));
    return RGBColor(red, green, blue);
}

template <typename SurfaceType, typename PumpType>
void BasicDrawing<SurfaceType, PumpType>::LineToRounded(long double x, long double y)
{
    LineTo(Round32(x), Round32(y));
}

template <typename SurfaceType, typename PumpType>
void BasicDrawing<SurfaceType, PumpType>::SkipRandomColors(std::uint64_t steps)
{
    if (steps == 0)
        return;
    // Only the last of the colours is ever seen: jump over the draws of the others.
    generator.SetState(RandomGenerator::Advance(generator.State(), 3 * (steps - 1)));
    surface.SetPenColor(RandomColor());
}

// Compiled once, in Drawing.cpp.
extern template class BasicDrawing<Surface, MessagePump>;

} // namespace Tessarin

// The figures themselves.
#include "Hilbert.h"
#include "Koch.h"
#include "Sierpinski.h"
#include "Tree.h"
