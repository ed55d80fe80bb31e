/*
 * Passes calls straight to the stream in order, without clipping, merging or tracking pen and
 * position.
 */
#include "figures/TraceSurface.h"

namespace Tessarin {

void TraceSurface::MoveTo(std::int32_t x, std::int32_t y)
{
    out << "move " << x << ' ' << y << '\n';
}

void TraceSurface::LineTo(std::int32_t x, std::int32_t y)
{
    out << "line " << x << ' ' << y << '\n';
}

void TraceSurface::SetPenColor(Color color)
{
    out << "color " << HexText(color) << '\n';
}

void TraceSurface::SetPenWidth(int penWidth)
{
    out << "width " << penWidth << '\n';
}

void TraceSurface::Refresh()
{
    // Lines already written stay; clearing only adds a marker.
    out << "refresh\n";
}

} // namespace Tessarin
