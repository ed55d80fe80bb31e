#pragma once

#include <string>

namespace Tessarin {

/// The controls a run reads. The figures call these at the moments they need a value,
/// so a change made while a figure is drawn affects the calls that follow it.
class SettingsSource {
public:
    virtual ~SettingsSource() = default;

    /// Text of the level field, read once at Start.
    virtual std::string LevelText() const = 0;
    /// Selected figure: 0 tree, 1 Sierpinski triangles, 2 Hilbert curves, 3 Koch
    /// snowflake; anything else draws nothing. Read once at Start.
    virtual int FigureIndex() const = 0;
    /// Colour mode "one colour per level"; read live by the figures.
    virtual bool LevelColorChecked() const = 0;
    /// Colour mode "fully colourful"; read live by the figures.
    virtual bool MoreColorChecked() const = 0;
    /// Tree start length and branch angle texts, read once per tree.
    virtual std::string LengthText() const = 0;
    virtual std::string AngleText() const = 0;
    /// Shortening slider position, 1 to 100, read once per tree.
    virtual int ScalePosition() const = 0;
    /// Tree options, read live at every branch.
    virtual bool RandomScalingChecked() const = 0;
    virtual bool TreeColorChecked() const = 0;
};

} // namespace Tessarin
