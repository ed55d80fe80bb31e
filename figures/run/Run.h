#pragma once

#include "figures/Arithmetic.h"
#include "figures/Color.h"
#include "figures/RandomGenerator.h"
#include "figures/Settings.h"
#include "figures/View.h"

#include <cstdint>
#include <vector>

namespace Tessarin::engine {

/// Runs nested deeper than this are refused, so a held Enter cannot exhaust the stack.
inline constexpr int MaxNesting = 64;

/// A random colour, as the figures draw one for a level or a call: three draws of Random(256),
/// blue, green, red.
inline Color RandomColor(RandomGenerator &generator)
{
    const auto blue = static_cast<std::uint8_t>(generator.Random(256));
    const auto green = static_cast<std::uint8_t>(generator.Random(256));
    const auto red = static_cast<std::uint8_t>(generator.Random(256));
    return RGBColor(red, green, blue);
}

/// The run state: what a Start sets and the figures read. A run started from inside the
/// message pump shares it, so a resumed figure reads what the last Start left.
struct RunState {
    std::uint16_t MaxLevel = 0;
    bool Running = false;
    std::vector<Color> LevelColors;
    std::int32_t BranchAngle = 0;
    Real ScaleFactor = 0;
};

/// The surface, and what the figures last told it of the pen width and the position. Every
/// width and position the figures give the surface goes through here, so that skipped work
/// can leave the position as the calls it stands for would have, and is tried only while a
/// line of no length is invisible.
template <typename SurfaceType>
class Canvas {
public:
    explicit Canvas(SurfaceType &surface) : surface(surface) {}

    void MoveTo(std::int32_t x, std::int32_t y)
    {
        positionKnown = true;
        position = Packed(x, y);
        surface.MoveTo(x, y);
    }
    void LineTo(std::int32_t x, std::int32_t y)
    {
        // One store on the hottest path. A LineTo before any MoveTo leaves the position
        // unknown, which only means that nothing is skipped.
        position = Packed(x, y);
        surface.LineTo(x, y);
    }
    void LineToRounded(Real x, Real y) { LineTo(Round32(x), Round32(y)); }
    /// For a full recursion, which never skips: the position is not followed, and forgotten.
    void LineToRoundedUntracked(Real x, Real y) { surface.LineTo(Round32(x), Round32(y)); }
    void ForgetPosition() { positionKnown = false; }
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        MoveTo(x1, y1);
        LineTo(x2, y2);
    }
    void SetPenColor(Color color)
    {
        penColor = color;
        surface.SetPenColor(color);
    }
    void SetPenWidth(int width)
    {
        penWidth = width;
        surface.SetPenWidth(width);
    }
    void Refresh() { surface.Refresh(); }
    int Width() const { return surface.Width(); }
    int Height() const { return surface.Height(); }

    /// Only a pen one pixel wide leaves no mark with a line of no length: wider ones draw a dot.
    bool ThinPen() const { return penWidth <= 1; }
    int PenWidth() const { return penWidth; }
    /// The colour last given to the pen; a Start gives it one before any figure draws.
    Color PenColor() const { return penColor; }
    /// The surface itself, for work that paints it pixel by pixel.
    SurfaceType &Pixels() { return surface; }
    bool PositionIs(std::int32_t x, std::int32_t y) const { return positionKnown && position == Packed(x, y); }

private:
    static constexpr std::uint64_t Packed(std::int32_t x, std::int32_t y)
    {
        return std::uint64_t{static_cast<std::uint32_t>(x)} << 32 | static_cast<std::uint32_t>(y);
    }

    SurfaceType &surface;
    // The width is unknown (taken as wide) until a run sets it.
    int penWidth = 2;
    Color penColor = clBlack;
    bool positionKnown = false;
    std::uint64_t position = 0;
};

/// Where a run draws in the magnified picture: its scale and the box of the picture's pixels
/// that the surface shows, taken from the View at every Start.
struct Frame {
    /// What the start routines multiply their start values by.
    std::uint32_t scale = 1;
    /// Whether anything of the picture lies outside the view, so that work there may be
    /// skipped. The whole picture at scale 1 has none: there, every call is made as always.
    bool cropped = false;
    /// The view, left and top included, right and bottom not.
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;

    static Frame Of(const View &view, int width, int height)
    {
        Frame frame;
        frame.scale = view.Scale;
        frame.cropped = !(view == View{});
        frame.left = view.Left;
        frame.top = view.Top;
        frame.right = frame.left + view.WidthIn(width);
        frame.bottom = frame.top + view.HeightIn(height);
        return frame;
    }

    /// A start value at scale 1, multiplied by the scale; wraps modulo 2^32 as the figures'
    /// coordinates do.
    std::int32_t Scaled(std::int32_t value) const
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * scale);
    }
};

/// Everything a figure works with: the settings it reads live, the canvas, the pump it
/// dispatches through, the generator and the run state. The figures are free functions
/// over it; surface and pump are template parameters so that their calls are direct.
template <typename SurfaceType, typename PumpType>
struct Run {
    Run(const Settings &settings, SurfaceType &surface, PumpType &pump)
        : settings(settings), canvas(surface), pump(pump)
    {
    }

    /// Every recursive call begins here: let the window system run, then tell whether the
    /// run still goes on. The pump comes first so that a Cancel it delivers is seen by this
    /// very call.
    bool Preamble()
    {
        pump.ProcessMessages();
        return state.Running;
    }

    /// A random colour from the run's generator.
    Color RandomColor() { return engine::RandomColor(generator); }

    const Settings &settings;
    Canvas<SurfaceType> canvas;
    PumpType &pump;
    RandomGenerator generator;
    RunState state;
    int nestingDepth = 0;
    /// Every call is made, even where its whole subtree cannot change a pixel.
    bool fullRecursion = false;
    /// The view the next Start draws.
    View view;
    /// The view the current run draws, set at its Start.
    Frame frame;
};

} // namespace Tessarin::engine
