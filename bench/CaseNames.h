#pragma once

#include "figures/Settings.h"

namespace Tessarin {

/// Short names for benchmark cases: the export tool's names of figures and colour modes.
inline const char *Name(Figure figure)
{
    switch (figure) {
    case Figure::Tree: return "tree";
    case Figure::Sierpinski: return "sierpinski";
    case Figure::Hilbert: return "hilbert";
    case Figure::Koch: return "koch";
    }
    return "";
}

inline const char *Name(ColorMode colors)
{
    switch (colors) {
    case ColorMode::One: return "one";
    case ColorMode::Level: return "level";
    case ColorMode::More: return "more";
    }
    return "";
}

} // namespace Tessarin
