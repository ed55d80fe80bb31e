#pragma once

#include "Arithmetic.h"
#include "Drawing.h"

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
    const unsigned orders = maxLevel;
    for (unsigned i = 1; i <= orders; ++i) {
        h = h / 2;
        x0 = x0 + h / 2;
        y0 = y0 + h / 2;
        x = x0;
        y = y0;
        if (settings.Colors == ColorMode::Level)
            surface.SetPenColor(RandomColor());
        surface.MoveTo(Round32(x), Round32(y));
        HilbertA(static_cast<std::uint8_t>(i), x, y, h);
    }
}

// The four orientations. Their connecting moves are drawn even while a cancelled run
// unwinds: the sub-calls return at once, but each routine finishes its own sequence.

template <typename SurfaceType, typename PumpType>
void BasicDrawing<SurfaceType, PumpType>::HilbertA(std::uint8_t i, long double &x, long double &y, long double &h)
{
    if (!Preamble() || i == 0)
        return;
    if (settings.Colors == ColorMode::More)
        surface.SetPenColor(RandomColor());
    const auto sub = static_cast<std::uint8_t>(i - 1);
    HilbertD(sub, x, y, h);
    x = x - h;
    LineToRounded(x, y);
    HilbertA(sub, x, y, h);
    y = y - h;
    LineToRounded(x, y);
    HilbertA(sub, x, y, h);
    x = x + h;
    LineToRounded(x, y);
    HilbertB(sub, x, y, h);
}

template <typename SurfaceType, typename PumpType>
void BasicDrawing<SurfaceType, PumpType>::HilbertB(std::uint8_t i, long double &x, long double &y, long double &h)
{
    if (!Preamble() || i == 0)
        return;
    if (settings.Colors == ColorMode::More)
        surface.SetPenColor(RandomColor());
    const auto sub = static_cast<std::uint8_t>(i - 1);
    HilbertC(sub, x, y, h);
    y = y + h;
    LineToRounded(x, y);
    HilbertB(sub, x, y, h);
    x = x + h;
    LineToRounded(x, y);
    HilbertB(sub, x, y, h);
    y = y - h;
    LineToRounded(x, y);
    HilbertA(sub, x, y, h);
}

template <typename SurfaceType, typename PumpType>
void BasicDrawing<SurfaceType, PumpType>::HilbertC(std::uint8_t i, long double &x, long double &y, long double &h)
{
    if (!Preamble() || i == 0)
        return;
    if (settings.Colors == ColorMode::More)
        surface.SetPenColor(RandomColor());
    const auto sub = static_cast<std::uint8_t>(i - 1);
    HilbertB(sub, x, y, h);
    x = x + h;
    LineToRounded(x, y);
    HilbertC(sub, x, y, h);
    y = y + h;
    LineToRounded(x, y);
    HilbertC(sub, x, y, h);
    x = x - h;
    LineToRounded(x, y);
    HilbertD(sub, x, y, h);
}

template <typename SurfaceType, typename PumpType>
void BasicDrawing<SurfaceType, PumpType>::HilbertD(std::uint8_t i, long double &x, long double &y, long double &h)
{
    if (!Preamble() || i == 0)
        return;
    if (settings.Colors == ColorMode::More)
        surface.SetPenColor(RandomColor());
    const auto sub = static_cast<std::uint8_t>(i - 1);
    HilbertA(sub, x, y, h);
    y = y - h;
    LineToRounded(x, y);
    HilbertD(sub, x, y, h);
    x = x - h;
    LineToRounded(x, y);
    HilbertD(sub, x, y, h);
    y = y + h;
    LineToRounded(x, y);
    HilbertC(sub, x, y, h);
}

} // namespace Tessarin
