#include "Drawing.h"

#include "Arithmetic.h"

namespace Tessarin {

Drawing::Drawing(const SettingsSource &settings, Surface &surface, MessagePump &pump)
    : settings(settings), surface(surface), pump(pump)
{
}

void Drawing::StartButtonClick()
{
    if (nestingDepth >= MaxNesting)
        return;
    struct DepthGuard {
        int &depth;
        explicit DepthGuard(int &d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(nestingDepth);

    MaxLevel = LevelFromText(settings.LevelText());
    Running = true;
    surface.Refresh();
    surface.SetPenColor(LineColor);
    LevelColors.resize(std::size_t{MaxLevel} + 1);
    surface.SetPenWidth(1);
    for (std::size_t i = 1; i <= MaxLevel; ++i)
        LevelColors[i] = RandomColor();

    switch (settings.FigureIndex()) {
    case 0: StartTree(); break;
    case 1: StartSierpinski(); break;
    case 2: StartHilbert(); break;
    case 3: StartKoch(); break;
    default: break;
    }
}

void Drawing::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    surface.MoveTo(x1, y1);
    surface.LineTo(x2, y2);
}

Color Drawing::RandomColor()
{
    const auto blue = static_cast<std::uint8_t>(Generator.Random(256));
    const auto green = static_cast<std::uint8_t>(Generator.Random(256));
    const auto red = static_cast<std::uint8_t>(Generator.Random(256));
    return RGBColor(red, green, blue);
}

void Drawing::LineToRounded(long double x, long double y)
{
    surface.LineTo(Round32(x), Round32(y));
}

} // namespace Tessarin
