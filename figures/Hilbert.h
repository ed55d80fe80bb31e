#pragma once

#include "Arithmetic.h"
#include "CallCounts.h"
#include "Drawing.h"
#include "HilbertBlocks.h"

namespace Tessarin {

template <typename SurfaceType, typename PumpType>
void BasicDrawing<SurfaceType, PumpType>::StartHilbert()
{
    long double h = surface.Height() - 1;
    long double x0 = h / 2;
    long double y0 = h / 2;
    long double x = 0;
    long double y = 0;
    // The number of orders is fixed here: a nested run that changes the level does not
    // change how many orders this figure still draws.
    const unsigned orders = MaxLevel;
    for (unsigned i = 1; i <= orders; ++i) {
        h = h / 2;
        x0 = x0 + h / 2;
        y0 = y0 + h / 2;
        x = x0;
        y = y0;
        if (settings.Colors == ColorMode::Level)
            surface.SetPenColor(RandomColor());
        MoveTo(Round32(x), Round32(y));
        if (fullRecursion)
            HilbertA<false>(static_cast<std::uint8_t>(i), x, y, h);
        else
            HilbertA<true>(static_cast<std::uint8_t>(i), x, y, h);
    }
}

// A curve less than a pixel wide is accounted for by the lines it draws between its pixels,
// worked out from its order and where the pixel borders cut it.
template <typename SurfaceType, typename PumpType>
bool BasicDrawing<SurfaceType, PumpType>::ReplaySubPixelHilbert(int orientation, std::uint8_t i, long double &x,
                                                              long double &y, long double h)
{
    const std::optional<SubPixelCurve> curve = AnalyseSubPixelCurve(orientation, i, x, y, h);
    // The curve's first line starts where the surface stands, which must be its start's pixel.
    if (!curve || !PositionIs(curve->startX, curve->startY) || !SkipCalls(SubtreeCalls(4, i + 1u) - 1))
        return false;
    const bool more = settings.Colors == ColorMode::More;
    const std::uint32_t start = generator.State();
    for (std::size_t k = 0; k < curve->lineCount; ++k) {
        const SubPixelCurve::Line &line = curve->lines[k];
        if (more) {
            generator.SetState(RandomGenerator::Advance(start, 3 * line.colorStep));
            surface.SetPenColor(RandomColor());
        }
        DrawLine(line.x1, line.y1, line.x2, line.y2);
    }
    if (more) {
        generator.SetState(start);
        SkipRandomColors(SubtreeCalls(4, i));
    }
    if (!PositionIs(curve->endX, curve->endY))
        MoveTo(curve->endX, curve->endY);
    x = x + curve->moveX * h;
    y = y + curve->moveY * h;
    return true;
}

// The four orientations. Their connecting moves are drawn even while a cancelled run
// unwinds: the sub-calls return at once, but each routine finishes its own sequence.

template <typename SurfaceType, typename PumpType>
template <bool Skipping>
void BasicDrawing<SurfaceType, PumpType>::HilbertA(std::uint8_t i, long double &x, long double &y, long double &h)
{
    if (!Preamble() || i == 0 || (Skipping && SkipHilbertCurve(0, i, x, y, h)))
        return;
    if (settings.Colors == ColorMode::More)
        surface.SetPenColor(RandomColor());
    const auto sub = static_cast<std::uint8_t>(i - 1);
    HilbertD<Skipping>(sub, x, y, h);
    x = x - h;
    LineToRounded(x, y);
    HilbertA<Skipping>(sub, x, y, h);
    y = y - h;
    LineToRounded(x, y);
    HilbertA<Skipping>(sub, x, y, h);
    x = x + h;
    LineToRounded(x, y);
    HilbertB<Skipping>(sub, x, y, h);
}

template <typename SurfaceType, typename PumpType>
template <bool Skipping>
void BasicDrawing<SurfaceType, PumpType>::HilbertB(std::uint8_t i, long double &x, long double &y, long double &h)
{
    if (!Preamble() || i == 0 || (Skipping && SkipHilbertCurve(1, i, x, y, h)))
        return;
    if (settings.Colors == ColorMode::More)
        surface.SetPenColor(RandomColor());
    const auto sub = static_cast<std::uint8_t>(i - 1);
    HilbertC<Skipping>(sub, x, y, h);
    y = y + h;
    LineToRounded(x, y);
    HilbertB<Skipping>(sub, x, y, h);
    x = x + h;
    LineToRounded(x, y);
    HilbertB<Skipping>(sub, x, y, h);
    y = y - h;
    LineToRounded(x, y);
    HilbertA<Skipping>(sub, x, y, h);
}

template <typename SurfaceType, typename PumpType>
template <bool Skipping>
void BasicDrawing<SurfaceType, PumpType>::HilbertC(std::uint8_t i, long double &x, long double &y, long double &h)
{
    if (!Preamble() || i == 0 || (Skipping && SkipHilbertCurve(2, i, x, y, h)))
        return;
    if (settings.Colors == ColorMode::More)
        surface.SetPenColor(RandomColor());
    const auto sub = static_cast<std::uint8_t>(i - 1);
    HilbertB<Skipping>(sub, x, y, h);
    x = x + h;
    LineToRounded(x, y);
    HilbertC<Skipping>(sub, x, y, h);
    y = y + h;
    LineToRounded(x, y);
    HilbertC<Skipping>(sub, x, y, h);
    x = x - h;
    LineToRounded(x, y);
    HilbertD<Skipping>(sub, x, y, h);
}

template <typename SurfaceType, typename PumpType>
template <bool Skipping>
void BasicDrawing<SurfaceType, PumpType>::HilbertD(std::uint8_t i, long double &x, long double &y, long double &h)
{
    if (!Preamble() || i == 0 || (Skipping && SkipHilbertCurve(3, i, x, y, h)))
        return;
    if (settings.Colors == ColorMode::More)
        surface.SetPenColor(RandomColor());
    const auto sub = static_cast<std::uint8_t>(i - 1);
    HilbertA<Skipping>(sub, x, y, h);
    y = y - h;
    LineToRounded(x, y);
    HilbertD<Skipping>(sub, x, y, h);
    x = x - h;
    LineToRounded(x, y);
    HilbertD<Skipping>(sub, x, y, h);
    y = y + h;
    LineToRounded(x, y);
    HilbertC<Skipping>(sub, x, y, h);
}

} // namespace Tessarin
