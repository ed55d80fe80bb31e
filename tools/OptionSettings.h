#pragma once

#include "SettingsSource.h"
#include "TraceOptions.h"

namespace Tessarin {

/// The window's controls as the command line set them; they stay fixed for the whole run.
class OptionSettings final : public SettingsSource {
public:
    /// The options are not copied and must outlive the object.
    explicit OptionSettings(const TraceOptions &options) : options(options) {}

    std::string LevelText() const override { return options.LevelText; }
    int FigureIndex() const override { return options.Figure; }
    bool LevelColorChecked() const override { return options.Colors == ColorMode::Level; }
    bool MoreColorChecked() const override { return options.Colors == ColorMode::More; }
    std::string LengthText() const override { return options.LengthText; }
    std::string AngleText() const override { return options.AngleText; }
    int ScalePosition() const override { return options.Factor; }
    bool RandomScalingChecked() const override { return options.RandomScaling; }
    bool TreeColorChecked() const override { return options.TreeLook; }

private:
    const TraceOptions &options;
};

} // namespace Tessarin
