/*
 * Answers every settings question by reading one control of the main form during the call. Nothing
 * is cached, so a control changed in the middle of a run shows in the next answer.
 */
#include "ControlSettings.h"

#include "MainUnit.h"
#include "RadioGroup.h"
#include "SpinEdit.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSlider>

ControlSettings::ControlSettings(const TMainForm &form) : form(form)
{
}

// The field's text goes out as UTF-8, neither parsed nor checked against a range here; the length
// and the angle are handed on likewise.
std::string ControlSettings::LevelText() const
{
    return form.LevelSpinEdit->Text().toStdString();
}

int ControlSettings::FigureIndex() const
{
    return form.AlgRadioGroup->ItemIndex();
}

bool ControlSettings::LevelColorChecked() const
{
    return form.LevelColorRadioButton->isChecked();
}

bool ControlSettings::MoreColorChecked() const
{
    return form.MoreColorRadioButton->isChecked();
}

std::string ControlSettings::LengthText() const
{
    return form.LengthSpinEdit->Text().toStdString();
}

std::string ControlSettings::AngleText() const
{
    return form.AngleSpinEdit->Text().toStdString();
}

// The slider's raw integer position, not yet a shortening factor.
int ControlSettings::ScalePosition() const
{
    return form.TrackBar1->value();
}

bool ControlSettings::RandomScalingChecked() const
{
    return form.RandomSkalingCheckBox->isChecked();
}

bool ControlSettings::TreeColorChecked() const
{
    return form.TreeColorCheckBox->isChecked();
}
