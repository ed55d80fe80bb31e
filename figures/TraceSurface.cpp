#include "TraceSurface.h"

#include <cstdio>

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
    out << "color " << ColorText(color) << '\n';
}

void TraceSurface::SetPenWidth(int penWidth)
{
    out << "width " << penWidth << '\n';
}

void TraceSurface::Refresh()
{
    out << "refresh\n";
}

std::string TraceSurface::ColorText(Color color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(color), GreenOf(color), BlueOf(color));
    return text;
}

} // namespace Tessarin
