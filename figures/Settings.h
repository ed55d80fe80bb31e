#pragma once

#include "figures/Color.h"

#include <optional>
#include <string>

namespace Tessarin {

/// The four figures, in the order the window offers them.
enum class Figure { Tree, Sierpinski, Hilbert, Koch };

/// The three colour modes, in the order of the window's radio buttons. The figures test
/// only Level and More; One is what applies when neither is chosen.
enum class ColorMode { One, Level, More };

/// What a run reads from the window's controls, as plain values that their owner keeps
/// current. The figures read a value at the moment they need it, never a copy taken
/// earlier, so a change made while a figure is drawn (from inside the message pump)
/// affects the calls that follow it. The defaults are those of a freshly opened window.
struct Settings {
    /// Text of the level field, read once at Start.
    std::string LevelText = "7";
    /// The figure to draw, read once at Start; with none chosen a Start draws nothing.
    std::optional<Figure> SelectedFigure = Figure::Tree;
    /// Read live by the figures, each at its own calls.
    ColorMode Colors = ColorMode::One;
    /// Tree start length and branch angle texts, read once per tree.
    std::string LengthText = "150";
    std::string AngleText = "45";
    /// Shortening slider position, 1 to 100, read once per tree.
    int ScalePosition = 50;
    /// Tree options, read live at every branch.
    bool RandomScaling = false;
    bool TreeLook = false;
    /// The single line colour: the pen at Start, and the tree's plain branches.
    Color LineColor = clBlack;

    friend bool operator==(const Settings &, const Settings &) = default;
};

} // namespace Tessarin
