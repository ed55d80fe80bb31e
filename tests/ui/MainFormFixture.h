#pragma once

#include "session/RunSession.h"
#include "tools/Export.h"
#include "tools/TraceOptions.h"
#include "ui/Appearance.h"
#include "ui/GermanTexts.h"
#include "ui/MainUnit.h"
#include "ui/PaintBoxWidget.h"
#include "ui/PictureSaver.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"
#include "ui/UnitInfoBox.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

#include <memory>

namespace Tessarin {

/// The main window and its info window as the program opens them, made afresh for each
/// test. The fields count their beeps instead of sounding them.
class MainFormFixture {
protected:
    /// Once per test program, before the first window is made.
    static void PrepareApplication()
    {
        // The colour dialog keeps its custom colours in the user's settings; keep those apart.
        QStandardPaths::setTestModeEnabled(true);
        ApplyAppearance();
        QVERIFY(UseGermanTexts());
    }

    /// Makes and shows both windows; true once the main window is active.
    bool OpenWindows()
    {
        form = std::make_unique<TMainForm>();
        infoBox = std::make_unique<TInfoBox>(form.get());
        form->InfoBox = infoBox.get();
        beeps = 0;
        for (TSpinEdit *edit : {form->LevelSpinEdit, form->LengthSpinEdit, form->AngleSpinEdit})
            edit->Beep = [this] { ++beeps; };
        form->show();
        return QTest::qWaitForWindowActive(form.get());
    }

    void CloseWindows()
    {
        infoBox.reset();
        form.reset();
    }

    /// Saves the window's picture as "Bild speichern" does once a name is chosen in its dialog
    /// with the given filter: the same saver, on the window's picture and latest run. True if
    /// a file was written.
    bool SavePicture(const QString &chosen, PictureFormat filter)
    {
        PictureSaver saver(form.get(), form->PaintBox->Surface(), form->Session().LastRun(),
                           [this](Surface &surface) { form->Session().DrawAgain(surface); });
        return saver.SavePicture(chosen, filter);
    }

    /// Sets figure and level text for the next Start.
    void Choose(int figure, const QString &level)
    {
        form->AlgRadioGroup->SetItemIndex(figure);
        form->LevelSpinEdit->SetText(level);
    }

    /// Settings of a run as the user makes them in the window.
    struct ControlValues {
        int figure = 0;
        QString level = QStringLiteral("7");
        int colorMode = 0; ///< 0 one colour, 1 per level, 2 fully colourful
        QString length = QStringLiteral("150");
        QString angle = QStringLiteral("45");
        int slider = 50;
        bool randomScaling = false;
        bool treeLook = false;
    };

    /// Sets the controls as the user does, with the mouse where it can, and returns the same
    /// run described for the export tool, from the generator state the next Start takes.
    Tessarin::TraceOptions SetControls(const ControlValues &values)
    {
        QTest::mouseClick(form->AlgRadioGroup->Item(values.figure), Qt::LeftButton);
        form->LevelSpinEdit->SetText(values.level);
        QRadioButton *modes[] = {form->OneColorRadioButton, form->LevelColorRadioButton, form->MoreColorRadioButton};
        QTest::mouseClick(modes[values.colorMode], Qt::LeftButton);
        form->LengthSpinEdit->SetText(values.length);
        form->AngleSpinEdit->SetText(values.angle);
        form->TrackBar1->setValue(values.slider);
        if (form->RandomSkalingCheckBox->isChecked() != values.randomScaling)
            QTest::mouseClick(form->RandomSkalingCheckBox, Qt::LeftButton);
        if (form->TreeColorCheckBox->isChecked() != values.treeLook)
            QTest::mouseClick(form->TreeColorCheckBox, Qt::LeftButton);

        Tessarin::TraceOptions run;
        run.Run.SelectedFigure = Tessarin::Figure(values.figure);
        run.Run.LevelText = values.level.toStdString();
        run.Run.Colors = Tessarin::ColorMode(values.colorMode);
        run.Run.LengthText = values.length.toStdString();
        run.Run.AngleText = values.angle.toStdString();
        run.Run.ScalePosition = values.slider;
        run.Run.RandomScaling = values.randomScaling;
        run.Run.TreeLook = values.treeLook;
        run.Seed = form->Session().Engine().RandomState();
        return run;
    }

    /// What the export tool writes for run in the given format, read back; empty if it
    /// failed.
    static QByteArray ToolOutput(Tessarin::TraceOptions run, Tessarin::OutputFormat format)
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("tool-output"));
        run.Format = format;
        run.Output = path.toStdString();
        const volatile std::sig_atomic_t noStop = 0;
        if (Tessarin::RunExport(run, noStop) != Tessarin::ExitDone)
            return QByteArray();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    /// A run of the level-20 Sierpinski triangles with every call made, which would take
    /// minutes; a Cancel after a long safety delay keeps a failing test from hanging.
    void StartEndlessRun()
    {
        QTimer::singleShot(30000, form->CancelButton, &QPushButton::click);
        form->Session().Engine().SetFullRecursion(true);
        Choose(1, QStringLiteral("20"));
        form->StartButton->click();
    }

    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TInfoBox> infoBox;
    int beeps = 0;
};

} // namespace Tessarin
