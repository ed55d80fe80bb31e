#pragma once

#include "SettingsSource.h"

class TMainForm;

/// The run settings as the main window's controls show them at the moment of asking.
class ControlSettings final : public Tessarin::SettingsSource {
public:
    /// The form is not owned; its controls must exist whenever a value is asked for.
    explicit ControlSettings(const TMainForm &form);

    std::string LevelText() const override;
    int FigureIndex() const override;
    bool LevelColorChecked() const override;
    bool MoreColorChecked() const override;
    std::string LengthText() const override;
    std::string AngleText() const override;
    int ScalePosition() const override;
    bool RandomScalingChecked() const override;
    bool TreeColorChecked() const override;

private:
    const TMainForm &form;
};
