#pragma once

#include "anim/Animation.h"
#include "anim/GrowthFrames.h"

#include <QDialog>
#include <QSize>
#include <QString>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace Tessarin {

class RunRecord;

/// What the growth dialog asks for: the format and how the frames are chosen.
struct GrowthChoice {
    AnimationFormat format = AnimationFormat::Gif;
    GrowthPace pace;
};

/// The dialog "Wachstum speichern": format (GIF or WebP), the way ("Zeit" or "Stufen"), the
/// duration or the hold per stage, and frames per second.
class GrowthDialog : public QDialog {
public:
    GrowthDialog(QWidget *parent, const GrowthChoice &choice);

    GrowthChoice Choice() const;

private:
    void ShowWay();

    QComboBox *FormatComboBox;
    QRadioButton *TimeRadioButton;
    QRadioButton *StagesRadioButton;
    QDoubleSpinBox *DurationSpinEdit;
    QDoubleSpinBox *HoldSpinEdit;
    QSpinBox *FpsSpinEdit;
};

/// Saves the latest run's growth as an animation: asks for the format and the way in the
/// growth dialog and for a name in the save dialog, draws the run again and encodes it on a
/// thread of its own while a progress dialog waits (its "Abbrechen" leaves no file), and
/// writes it atomically, telling the user in German why where it fails.
class GrowthSaver {
public:
    /// `window` owns the dialogs; `run` (the session's record of its latest run) must outlive
    /// the saver. `surface` is the size the figures' formulas read.
    GrowthSaver(QWidget *window, const RunRecord &run, QSize surface);

    void ChooseAndSave();
    /// Draws, encodes and writes the growth as chosen to `path`, with the progress dialog;
    /// reports a failure in a message box. True if the file was written.
    bool Save(const GrowthChoice &choice, const QString &path);

private:
    QWidget *window;
    const RunRecord &run;
    QSize surface;
    GrowthChoice last;
    QString lastFolder;
};

} // namespace Tessarin
