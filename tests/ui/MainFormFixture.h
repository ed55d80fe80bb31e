#pragma once

#include "Appearance.h"
#include "Drawing.h"
#include "MainUnit.h"
#include "RadioGroup.h"
#include "SpinEdit.h"
#include "UnitInfoBox.h"

#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>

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

    /// Sets figure and level text for the next Start.
    void Choose(int figure, const QString &level)
    {
        form->AlgRadioGroup->SetItemIndex(figure);
        form->LevelSpinEdit->SetText(level);
    }

    /// A run of the level-20 Sierpinski triangles with every call made, which would take
    /// minutes; a Cancel after a long safety delay keeps a failing test from hanging.
    void StartEndlessRun()
    {
        QTimer::singleShot(30000, form->CancelButton, &QPushButton::click);
        form->Drawing().SetFullRecursion(true);
        Choose(1, QStringLiteral("20"));
        form->StartButton->click();
    }

    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TInfoBox> infoBox;
    int beeps = 0;
};
