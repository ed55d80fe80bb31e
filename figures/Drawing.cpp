#include "Drawing.h"

#include "Arithmetic.h"

namespace Tessarin {

Drawing::Drawing(const Settings &settings, Surface &surface, MessagePump &pump)
    : settings(settings), surface(surface), pump(pump)
{
}

void Drawing::Start()
{
    if (nestingDepth >= MaxNesting)
        return;
    struct DepthGuard {
        int &depth;
        explicit DepthGuard(int &d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(nestingDepth);

    maxLevel = LevelFromText(settings.LevelText);
    running = true;
    surface.Refresh();
    surface.SetPenColor(settings.LineColor);
    levelColors.resize(std::size_t{maxLevel} + 1);
    surface.SetPenWidth(1);
    for (std::size_t i = 1; i <= maxLevel; ++i)
        levelColors[i] = RandomColor();

    if (!settings.SelectedFigure)
        return;
    switch (*settings.SelectedFigure) {
    case Figure::Tree: StartTree(); break;
    case Figure::Sierpinski: StartSierpinski(); break;
    case Figure::Hilbert: StartHilbert(); break;
    case Figure::Koch: StartKoch(); break;
    }
}

Color Drawing::RandomColor()
{
    const auto blue = static_cast<std::uint8_t>(generator.Random(256));
    const auto green = static_cast<std::uint8_t>(generator.Random(256));
    const auto red = static_cast<std::uint8_t>(generator.Random(256));
    return RGBColor(red, green, blue);
}

void Drawing::LineToRounded(long double x, long double y)
{
    surface.LineTo(Round32(x), Round32(y));
}

} // namespace Tessarin
