/*
 * Drives the program's main window as a user would, with real key, mouse, menu and close events,
 * and compares what the window, its settings and its picture show with fixed expectations. The
 * windows come from the fixture base class and are set up anew around each test row. A click on
 * Start draws before it returns but handles events meanwhile, so a test that must act during a
 * run, a modal dialog or an open menu first sets a timer, then starts the blocking call, and
 * checks afterwards what the timer's handler stored. Other expectations come from data rows, from
 * the trace tool's picture of the same options, or from the help text.
 */
#include "figures/Drawing.h"
#include "raster/ImageSurface.h"
#include "tests/ui/MainFormFixture.h"
#include "tools/Export.h"
#include "ui/EventPump.h"
#include "ui/HelpText.h"
#include "ui/HelpWindow.h"
#include "ui/PaintBoxWidget.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"
#include "ui/UnitInfoBox.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBrowser>
#include <QTime>
#include <QTimer>
#include <QToolTip>
#include <csignal>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

using namespace Tessarin;

namespace {

// Tries the widget kinds in turn and returns the text of the first that fits. Push buttons, check
// boxes and radio buttons all go through QAbstractButton. Panels, the slider, the paint box and a
// null pointer match nothing and give an empty string, which is what the rows of controls_data
// expect of uncaptioned widgets.
QString CaptionOf(const QWidget *widget)
{
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    if (auto *edit = qobject_cast<const TSpinEdit *>(widget))
        return edit->Text();
    return {};
}

// Whether the caption is drawn in full within the room the style gives it.
bool CaptionFits(const QWidget *widget)
{
    // Measured with the widget's own font, so a wider font on the test machine counts.
    const int textWidth = widget->fontMetrics().horizontalAdvance(CaptionOf(widget));
    // The style needs an option to work out the content rectangle. initFrom fills in the size,
    // state and font of the widget but not the caption, so the text is added by hand.
    QStyleOptionButton option;
    option.initFrom(widget);
    option.text = CaptionOf(widget);
    QStyle *style = widget->style();
    if (qobject_cast<const QPushButton *>(widget))
        return textWidth <= style->subElementRect(QStyle::SE_PushButtonContents, &option, widget).width();
    if (qobject_cast<const QCheckBox *>(widget))
        return textWidth <= style->subElementRect(QStyle::SE_CheckBoxContents, &option, widget).width();
    if (qobject_cast<const QRadioButton *>(widget))
        return textWidth <= style->subElementRect(QStyle::SE_RadioButtonContents, &option, widget).width();
    // A group box has no contents rectangle to ask for here, so 16 pixels of its width are taken
    // as lost to the frame: a box 153 wide leaves 137 for its title.
    if (qobject_cast<const QGroupBox *>(widget))
        return textWidth <= widget->width() - 16;
    // A label's size hint already covers its text and margins, so it is compared with the width as
    // it is.
    if (qobject_cast<const QLabel *>(widget))
        return widget->sizeHint().width() <= widget->width();
    // Widgets of other kinds, such as number fields and panels, pass without a check.
    return true;
}

// The colour expected both of the window itself and of the places in the picture where nothing was
// drawn.
QColor Background()
{
    return Tessarin::ToQColor(Tessarin::clBtnFace);
}

/// The range a number field brings a value into: what it makes of the smallest and the
/// largest 32-bit values. Its text is left as it was.
std::pair<std::int32_t, std::int32_t> RangeOf(TSpinEdit &field)
{
    const QString text = field.Text();
    // Setting a value beyond the limits and reading it back shows the limit itself. The level
    // field makes 1 and 20 of the two extremes; a field without limits gives both back unchanged.
    field.SetValue(std::numeric_limits<std::int32_t>::min());
    const std::int32_t low = field.Value();
    field.SetValue(std::numeric_limits<std::int32_t>::max());
    const std::int32_t high = field.Value();
    // Puts back the text and not a value, because a field may hold text that is no number, such as
    // "-" or nothing at all.
    field.SetText(text);
    return {low, high};
}

} // namespace

// Qt Test calls the private slots in the order of their declaration. A slot whose name ends in
// _data fills the table for the slot of the same name without the ending, which then runs once per
// row. moc requires QObject to be the first base class. The windows, the beep counter and helpers
// such as Choose, SetControls and StartEndlessRun are inherited from the fixture.
class TestMainUnit : public QObject, protected MainFormFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void stateAtStartUp();
    void runSettingsFollowTheControls();
    void tabOrder_data();
    void tabOrder();
    void figureChoiceShowsTreeSettings_data();
    void figureChoiceShowsTreeSettings();

    void keys_data();
    void keys();
    void clickedButtonTakesFocus_data();
    void clickedButtonTakesFocus();
    void startLooksDefaultWhenEnterGoesToIt_data();
    void startLooksDefaultWhenEnterGoesToIt();

    void treeIsDrawnIntoThePaintBox();
    void controlsReachTheRun_data();
    void controlsReachTheRun();
    void cancelStopsTheRunAndStartDrawsAgain();
    void nestedStartCompletesInsideTheRun();
    void cancelDuringNestedRunEndsBoth();
    void heldEnterStaysWithinTheNestingBound();
    void closeDuringRun_data();
    void closeDuringRun();

    void colorDialog_data();
    void colorDialog();
    void infoWindowDisablesTheMainWindow();
    void windowsCentreTheirFrames_data();
    void windowsCentreTheirFrames();
    void windowsLargerThanTheScreenKeepTheirTitleBarOnIt_data();
    void windowsLargerThanTheScreenKeepTheirTitleBarOnIt();

    void copyPicture_data();
    void copyPicture();
    void copyDuringRunKeepsThePictureOfThatMoment();
    void paintBoxMenu();
    void paintBoxMenuFromTheKeyboard_data();
    void paintBoxMenuFromTheKeyboard();
    void qtTextsAreGerman();

    void helpOpens_data();
    void helpOpens();
    void helpStaysWhereItWasLeft();
    void helpStaysUsableWhileTheInfoWindowIsOpen();
    void escInTheHelpLeavesTheRunAlone();
    void helpNamesWhatTheWindowShows();
    void shorteningSliderShowsItsFactor_data();
    void shorteningSliderShowsItsFactor();

private:
    QWidget *Control(const QString &name) const;
    QString NameOf(const QWidget *control) const;
};

// Runs once before the first test. The time zone is changed here because the windows that init
// opens take their random seed from the clock.
void TestMainUnit::initTestCase()
{
    // A zone far from UTC, so that a seed from local time shows.
    qputenv("TZ", "XST-5:30");
    // Makes the C library read the changed TZ variable.
    tzset();
    // Proves that the zone took effect. With an offset of zero, a seed taken from local time would
    // look the same as one from UTC and stateAtStartUp could not tell them apart.
    QVERIFY(QDateTime::currentDateTime().offsetFromUtc() != 0);
    PrepareApplication();
}

// Runs before every test row. If it fails, Qt Test skips the test function, so the tests can use
// the windows without checking for them.
void TestMainUnit::init()
{
    QVERIFY(OpenWindows());
}

// Also runs after a failed test, so a test may leave at any failing check with its windows still
// open.
void TestMainUnit::cleanup()
{
    CloseWindows();
}

// Finds a widget by the name used in the data rows. The form is handled apart because findChild
// searches only below it, and "AlgItem2" stands for item 2 of the figure choice. Just the last
// character is read as the index, so this works for items 0 to 9. An unknown name gives null. The
// widget stays the property of the form.
QWidget *TestMainUnit::Control(const QString &name) const
{
    if (name == QLatin1String("MainForm"))
        return form.get();
    if (name.startsWith(QLatin1String("AlgItem")))
        return form->AlgRadioGroup->Item(name.back().digitValue());
    return form->findChild<QWidget *>(name);
}

// The way back from Control for the figure items: they are recognised by pointer and given their
// "AlgItem" name. Any other widget goes by its object name, and null, as when nothing has the
// focus, gives an empty string.
QString TestMainUnit::NameOf(const QWidget *control) const
{
    for (int i = 0; i < form->AlgRadioGroup->Count(); ++i) {
        if (form->AlgRadioGroup->Item(i) == control)
            return QStringLiteral("AlgItem%1").arg(i);
    }
    return control ? control->objectName() : QString();
}

void TestMainUnit::controls_data()
{
    // Positions are relative to the parent named in the row. StartButton at (8, 8) in ConfigPanel,
    // itself at (8, 48), lies at (16, 56) in the window.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    const auto row = [](const char *name, const char *parent, QRect geometry, const char *caption) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry
                            << QString::fromUtf8(caption);
    };
    row("PaintBox", "MainForm", {184, 48, 505, 505}, "");
    row("CopyrightLabel", "MainForm", {32, 544, 117, 13}, "© 2026 Tessarin-Team");
    row("ConfigPanel", "MainForm", {8, 48, 169, 449}, "");
    row("AlgRadioGroup", "MainForm", {16, 8, 593, 33}, "");
    row("CloseButton", "MainForm", {616, 12, 75, 25}, "Schließen");
    row("InfoButton", "MainForm", {56, 504, 75, 25}, "Info");
    row("StartButton", "ConfigPanel", {8, 8, 65, 25}, "Zeichnen");
    row("Config", "ConfigPanel", {8, 40, 153, 153}, "Grundkonfiguration");
    row("BinaryTreeConfig", "ConfigPanel", {8, 200, 153, 249}, "Baumkonfiguration");
    row("CancelButton", "ConfigPanel", {96, 8, 65, 25}, "Abbrechen");
    row("Label1", "Config", {8, 24, 78, 13}, "Maximales Level");
    row("LevelSpinEdit", "Config", {8, 40, 137, 22}, "7");
    row("ColorButton", "Config", {8, 64, 73, 25}, "Farbe ändern");
    row("OneColorPanel", "Config", {104, 64, 25, 25}, "");
    row("OneColorRadioButton", "Config", {8, 96, 113, 17}, "Einfarbig");
    row("LevelColorRadioButton", "Config", {8, 112, 129, 17}, "Eine Farbe pro Level");
    row("MoreColorRadioButton", "Config", {8, 128, 129, 17}, "Komplett bunt");
    row("Label2", "BinaryTreeConfig", {8, 24, 65, 13}, "Anfangslänge");
    row("LengthSpinEdit", "BinaryTreeConfig", {8, 40, 137, 22}, "150");
    row("Label3", "BinaryTreeConfig", {8, 80, 80, 13}, "Winkel (0=Zufall)");
    row("AngleSpinEdit", "BinaryTreeConfig", {8, 96, 137, 22}, "45");
    row("Label4", "BinaryTreeConfig", {8, 128, 86, 13}, "Verkürzungsfaktor");
    row("TrackBar1", "BinaryTreeConfig", {8, 144, 137, 29}, "");
    row("Label5", "BinaryTreeConfig", {16, 176, 6, 13}, "0");
    row("Label6", "BinaryTreeConfig", {128, 176, 6, 13}, "1");
    row("TreeColorCheckBox", "BinaryTreeConfig", {8, 200, 97, 17}, "Baumaussehen");
    row("RandomSkalingCheckBox", "BinaryTreeConfig", {8, 224, 129, 17}, "zufällige Verkürzung");
}

void TestMainUnit::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    QWidget *control = Control(name);
    QVERIFY(control);
    // The parent is checked first, since the geometry below means nothing against another parent.
    QCOMPARE(control->parentWidget(), Control(parent));
    QVERIFY(control->isVisible());
    QCOMPARE(CaptionOf(control), caption);
    // Labels are the one kind whose width may differ from the row. Their position and height must
    // still match exactly.
    if (qobject_cast<QLabel *>(control)) {
        // Labels grow to their caption in a wider font; they never shrink or move.
        QCOMPARE(control->pos(), geometry.topLeft());
        QCOMPARE(control->height(), geometry.height());
        QVERIFY(control->width() >= geometry.width());
    } else {
        QCOMPARE(control->geometry(), geometry);
    }
    // Most widgets have a fixed size, so a caption that is too long for the font would be cut off
    // without any of the checks above noticing.
    QVERIFY(CaptionFits(control));
}

void TestMainUnit::stateAtStartUp()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Tessarin - 5.0"));
    QCOMPARE(form->size(), QSize(703, 567));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(form->palette().color(QPalette::Window), Background());
    QCOMPARE(QApplication::focusWidget(), form->StartButton);

    auto &drawing = form->Session().Engine();
    QCOMPARE(form->Session().Choice().LineColor, Tessarin::clBlack);
    QCOMPARE(drawing.IsRunning(), false);
    // The depth counts the runs being drawn right now, so it is 0 while no Start is being handled.
    QCOMPARE(drawing.NestingDepth(), 0);
    // Seeded with the milliseconds of the UTC day, so it lies close to the clock's reading now.
    const qint64 now = QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay();
    // Had the seed come from local time, it would be 5.5 hours or 19,800,000 ms away in the zone
    // set by initTestCase, far outside the minute allowed below.
    const qint64 difference = std::abs(now - qint64(drawing.RandomState()));
    // Measures the distance round the clock, because midnight may pass between seeding and this
    // check. With a seed of 86,399,500 and a clock reading of 1,000 the plain difference is
    // 86,398,500, but 86,400,000 less that is 1,500, which passes.
    QVERIFY(std::min(difference, 86'400'000 - difference) < 60'000);

    QCOMPARE(form->OneColorPanel->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(form->AlgRadioGroup->ItemIndex(), 0);
    QVERIFY(form->OneColorRadioButton->isChecked());
    QVERIFY(!form->TreeColorCheckBox->isChecked());
    QVERIFY(!form->RandomSkalingCheckBox->isChecked());
    // The result of RangeOf for a field without limits: both extremes come back as they went in.
    const std::pair<std::int32_t, std::int32_t> anyValue{std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max()};
    QCOMPARE(RangeOf(*form->LevelSpinEdit), std::pair(1, 20));
    // Two characters are just enough for the largest level, 20.
    QCOMPARE(form->LevelSpinEdit->MaxLength(), 2);
    QCOMPARE(RangeOf(*form->LengthSpinEdit), anyValue);
    QCOMPARE(RangeOf(*form->AngleSpinEdit), anyValue);
    // Positions 1 to 100 stand for factors of 0.01 to 1.00, as shorteningSliderShowsItsFactor
    // checks; the starting position 50 is a factor of 0.50.
    QCOMPARE(form->TrackBar1->minimum(), 1);
    QCOMPARE(form->TrackBar1->maximum(), 100);
    QCOMPARE(form->TrackBar1->value(), 50);
    QCOMPARE(form->TrackBar1->tickPosition(), QSlider::TicksAbove);
    QCOMPARE(form->TrackBar1->tickInterval(), 1);
    QCOMPARE(form->TrackBar1->singleStep(), 1);
    QCOMPARE(form->TrackBar1->pageStep(), 2);
    QCOMPARE(form->OneColorPanel->focusPolicy(), Qt::NoFocus);
    // The tests find the dialog as the active modal widget and read its labels and buttons. A
    // native dialog would not offer them as Qt widgets.
    QVERIFY(form->ColorDialog1->testOption(QColorDialog::DontUseNativeDialog));
}

void TestMainUnit::runSettingsFollowTheControls()
{
    using Tessarin::ColorMode;
    using Tessarin::Figure;
    // Held by reference, so each check below sees the settings as they are at that moment. A copy
    // would keep the start-up values.
    const Tessarin::Settings &settings = form->Session().Choice();
    // What a freshly opened window shows.
    QVERIFY(settings.LevelText == "7");
    QVERIFY(settings.SelectedFigure == Figure::Tree);
    QVERIFY(settings.Colors == ColorMode::One);
    QVERIFY(settings.LengthText == "150");
    QVERIFY(settings.AngleText == "45");
    QCOMPARE(settings.ScalePosition, 50);
    QVERIFY(!settings.RandomScaling && !settings.TreeLook);

    // Every control a run reads, changed as the user would; the settings follow at once.
    form->LevelSpinEdit->setFocus();
    // Backspace removes the "7" and leaves the field empty; the typed minus sign then stands
    // alone. The settings take the text as it is, even where it is no number yet.
    QTest::keyClick(form->LevelSpinEdit, Qt::Key_Backspace);
    QTest::keyClicks(form->LevelSpinEdit, QStringLiteral("-"));
    QVERIFY(settings.LevelText == "-");
    form->LengthSpinEdit->SetText(QStringLiteral("-3"));
    QVERIFY(settings.LengthText == "-3");
    form->AngleSpinEdit->SetText(QString());
    QVERIFY(settings.AngleText == "");
    form->TrackBar1->setValue(73);
    QCOMPARE(settings.ScalePosition, 73);
    form->RandomSkalingCheckBox->click();
    // The second condition would catch the two check boxes being mixed up.
    QVERIFY(settings.RandomScaling && !settings.TreeLook);
    form->TreeColorCheckBox->click();
    QVERIFY(settings.TreeLook);
    form->LevelColorRadioButton->click();
    QVERIFY(settings.Colors == ColorMode::Level);
    form->MoreColorRadioButton->click();
    QVERIFY(settings.Colors == ColorMode::More);
    form->OneColorRadioButton->click();
    QVERIFY(settings.Colors == ColorMode::One);
    // Items are counted from 0, so 3 is the fourth figure.
    form->AlgRadioGroup->Item(3)->click();
    QVERIFY(settings.SelectedFigure == Figure::Koch);
    // An index of -1 means that no figure is chosen, which the settings express as an empty
    // optional instead of a figure.
    form->AlgRadioGroup->SetItemIndex(-1);
    QVERIFY(settings.SelectedFigure == std::nullopt);
}

// The rows list the stops in the order they are reached from StartButton, which is itself the last
// entry because the round ends there.
void TestMainUnit::tabOrder_data()
{
    QTest::addColumn<QString>("colorMode");
    QTest::addColumn<int>("figure");
    QTest::addColumn<QStringList>("expected");

    // Of each set of radio buttons only the checked one is a tab stop.
    QTest::newRow("at start-up") << "OneColorRadioButton" << 0
                                 << QStringList{
                                        "LevelSpinEdit", "ColorButton", "OneColorRadioButton",   "LengthSpinEdit",
                                        "AngleSpinEdit", "TrackBar1",   "RandomSkalingCheckBox", "TreeColorCheckBox",
                                        "CancelButton",  "AlgItem0",    "CloseButton",           "InfoButton",
                                        "StartButton"};
    // Figure 2 hides the tree settings, and with them five stops drop out: the two number fields,
    // the slider and the two check boxes. That leaves 8 of the 13.
    QTest::newRow("other choices, tree settings hidden")
        << "MoreColorRadioButton" << 2
        << QStringList{"LevelSpinEdit", "ColorButton", "MoreColorRadioButton", "CancelButton",
                       "AlgItem2",      "CloseButton", "InfoButton",           "StartButton"};
}

void TestMainUnit::tabOrder()
{
    QFETCH(QString, colorMode);
    QFETCH(int, figure);
    QFETCH(QStringList, expected);

    // Real clicks, so that the checked radio button becomes the tab stop of its set just as it
    // does for a user.
    QTest::mouseClick(Control(colorMode), Qt::LeftButton);
    QTest::mouseClick(form->AlgRadioGroup->Item(figure), Qt::LeftButton);
    // The clicks moved the focus. Starting at the last expected stop makes the first Tab wrap
    // round to the first entry.
    form->StartButton->setFocus();
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        // The key goes to whatever holds the focus now, so each step starts where the one before
        // it ended. As many steps are taken as there are entries, which makes one full round.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << NameOf(QApplication::focusWidget());
    }
    QCOMPARE(visited, expected);
}

void TestMainUnit::figureChoiceShowsTreeSettings_data()
{
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<bool>("treeSettingsVisible");

    QTest::newRow("Sierpinski") << QList<int>{1} << false;
    QTest::newRow("Hilbert") << QList<int>{2} << false;
    QTest::newRow("Koch") << QList<int>{3} << false;
    QTest::newRow("Koch, then tree again") << QList<int>{3, 0} << true;
    // -1 is a press of the right arrow key, -2 of the left one, on the checked item.
    QTest::newRow("Sierpinski by arrow key") << QList<int>{-1} << false;
    QTest::newRow("Koch, then tree by arrow keys") << QList<int>{3, -2, -2, -2} << true;
}

void TestMainUnit::figureChoiceShowsTreeSettings()
{
    QFETCH(QList<int>, choices);
    QFETCH(bool, treeSettingsVisible);

    // Follows the checked item through the choices, beginning with the tree at index 0.
    int expected = 0;
    for (int choice : choices) {
        if (choice >= 0) {
            QTest::mouseClick(form->AlgRadioGroup->Item(choice), Qt::LeftButton);
            expected = choice;
            continue;
        }
        // An arrow key moves on from the item that is checked, so the key must go to that one. For
        // {3, -2, -2, -2} the click gives 3 and the left arrows lead over 2 and 1 to 0, the tree,
        // whose settings show again.
        QWidget *item = form->AlgRadioGroup->Item(expected);
        item->setFocus();
        // Waits for the focus to arrive, as a key sent earlier would not act on this item.
        QTRY_VERIFY(item->hasFocus());
        QTest::keyClick(item, choice == -1 ? Qt::Key_Right : Qt::Key_Left);
        expected += choice == -1 ? 1 : -1;
    }
    QCOMPARE(form->AlgRadioGroup->ItemIndex(), expected);
    QCOMPARE(form->BinaryTreeConfig->isVisible(), treeSettingsVisible);
}

// "clicked" names the single button that must react, and is empty if none may. The rows follow a
// pattern: a focused button takes Enter for itself, other controls pass it to Start, and Esc goes
// to Cancel. With Shift, Ctrl or Alt held, neither key clicks anything. The number fields keep
// both keys to themselves and beep at Enter.
void TestMainUnit::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("beeps");

    const int none = Qt::NoModifier;
    QTest::newRow("Enter on Start") << "StartButton" << int(Qt::Key_Return) << none << "StartButton" << 0;
    // The keypad's Enter carries a modifier of its own, which must not count as a held key.
    QTest::newRow("keypad Enter on Start")
        << "StartButton" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "StartButton" << 0;
    QTest::newRow("Shift+Enter on Start") << "StartButton" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "" << 0;
    QTest::newRow("Ctrl+Enter on Start") << "StartButton" << int(Qt::Key_Return) << int(Qt::ControlModifier) << "" << 0;
    QTest::newRow("Alt+Enter on Start") << "StartButton" << int(Qt::Key_Return) << int(Qt::AltModifier) << "" << 0;
    QTest::newRow("Esc on Start") << "StartButton" << int(Qt::Key_Escape) << none << "CancelButton" << 0;
    QTest::newRow("Shift+Esc on Start") << "StartButton" << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << "" << 0;
    QTest::newRow("Enter on Cancel") << "CancelButton" << int(Qt::Key_Return) << none << "CancelButton" << 0;
    QTest::newRow("Enter on colour button") << "ColorButton" << int(Qt::Key_Return) << none << "ColorButton" << 0;
    QTest::newRow("Enter on Info") << "InfoButton" << int(Qt::Key_Return) << none << "InfoButton" << 0;
    QTest::newRow("Enter on Close") << "CloseButton" << int(Qt::Key_Return) << none << "CloseButton" << 0;
    QTest::newRow("Esc on Close") << "CloseButton" << int(Qt::Key_Escape) << none << "CancelButton" << 0;
    QTest::newRow("Enter on slider") << "TrackBar1" << int(Qt::Key_Return) << none << "StartButton" << 0;
    QTest::newRow("Esc on slider") << "TrackBar1" << int(Qt::Key_Escape) << none << "CancelButton" << 0;
    QTest::newRow("Enter on check box") << "TreeColorCheckBox" << int(Qt::Key_Return) << none << "StartButton" << 0;
    QTest::newRow("Ctrl+Esc on check box")
        << "TreeColorCheckBox" << int(Qt::Key_Escape) << int(Qt::ControlModifier) << "" << 0;
    QTest::newRow("Enter on colour mode") << "OneColorRadioButton" << int(Qt::Key_Return) << none << "StartButton" << 0;
    QTest::newRow("Enter on figure choice") << "AlgItem2" << int(Qt::Key_Return) << none << "StartButton" << 0;
    QTest::newRow("Esc on figure choice") << "AlgItem0" << int(Qt::Key_Escape) << none << "CancelButton" << 0;
    // In a number field Enter clicks nothing and beeps once, while Esc is swallowed without a
    // sound.
    QTest::newRow("Enter in level field") << "LevelSpinEdit" << int(Qt::Key_Return) << none << "" << 1;
    QTest::newRow("keypad Enter in level field")
        << "LevelSpinEdit" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "" << 1;
    QTest::newRow("Esc in level field") << "LevelSpinEdit" << int(Qt::Key_Escape) << none << "" << 0;
    QTest::newRow("Enter in length field") << "LengthSpinEdit" << int(Qt::Key_Return) << none << "" << 1;
    QTest::newRow("Esc in angle field") << "AngleSpinEdit" << int(Qt::Key_Escape) << none << "" << 0;
}

void TestMainUnit::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, clicked);
    QFETCH(int, beeps);

    // The spies below are made in this order, so an index into one list fits the other.
    const QStringList buttons{"StartButton", "CancelButton", "ColorButton", "InfoButton", "CloseButton"};
    // Held through pointers because a QSignalSpy can be neither copied nor moved into the vector.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const QString &name : buttons)
        spies.push_back(
            std::make_unique<QSignalSpy>(qobject_cast<QPushButton *>(Control(name)), &QPushButton::clicked));
    // The colour dialog is modal; turn it down as soon as it shows.
    QTimer::singleShot(0, form->ColorDialog1, &QColorDialog::reject);

    QWidget *target = Control(focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // Collects entries such as "StartButton x1". The count is part of the text, so a key that
    // clicks a button twice fails as well as one that clicks the wrong button or a second one.
    QStringList actual;
    for (std::size_t i = 0; i < spies.size(); ++i) {
        if (spies[i]->count() > 0)
            actual << buttons[int(i)] + QStringLiteral(" x%1").arg(spies[i]->count());
    }
    QCOMPARE(actual, clicked.isEmpty() ? QStringList{} : QStringList{clicked + " x1"});
    // The row's value hides the fixture's counter of the same name, hence the "this".
    QCOMPARE(this->beeps, beeps);
}

void TestMainUnit::clickedButtonTakesFocus_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Start") << "StartButton";
    QTest::newRow("Cancel") << "CancelButton";
    QTest::newRow("Info") << "InfoButton";
}

void TestMainUnit::clickedButtonTakesFocus()
{
    QFETCH(QString, button);
    auto *control = qobject_cast<QPushButton *>(Control(button));
    QSignalSpy clicks(control, &QPushButton::clicked);
    // Puts the focus elsewhere first, so that the click has to move it.
    form->TrackBar1->setFocus();

    QTest::mouseClick(control, Qt::LeftButton);
    // A click on Info disables the main window, and a disabled button would not react to the Enter
    // below. For the other two buttons there is no info window to close.
    infoBox->close();
    // Asks the form for its own focus widget, which it keeps even while another window is active.
    QCOMPARE(form->focusWidget(), control);

    QTest::keyClick(control, Qt::Key_Return);
    infoBox->close();
    // One click by the mouse and one by Enter.
    QCOMPARE(clicks.count(), 2);
}

// The default look must agree with where Enter really goes, as listed in keys_data: to Start from
// the slider, a check box or a figure, but not from a number field, which beeps, or from Cancel,
// which clicks itself.
void TestMainUnit::startLooksDefaultWhenEnterGoesToIt_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("startIsDefault");
    QTest::newRow("slider") << "TrackBar1" << true;
    QTest::newRow("check box") << "RandomSkalingCheckBox" << true;
    QTest::newRow("figure choice") << "AlgItem0" << true;
    QTest::newRow("level field") << "LevelSpinEdit" << false;
    QTest::newRow("Cancel") << "CancelButton" << false;
}

void TestMainUnit::startLooksDefaultWhenEnterGoesToIt()
{
    QFETCH(QString, focus);
    QFETCH(bool, startIsDefault);
    Control(focus)->setFocus();
    QCOMPARE(form->StartButton->isDefault(), startIsDefault);
}

void TestMainUnit::treeIsDrawnIntoThePaintBox()
{
    form->StartButton->click();
    // IsRunning stays true after a run that came to its own end; it is Cancel that makes it false.
    // Whether anything is being drawn at this moment is told by the nesting depth, which is back
    // at 0.
    QVERIFY(form->Session().Engine().IsRunning());
    QCOMPARE(form->Session().Engine().NestingDepth(), 0);
    // Within a frame of the run's end, all that was drawn has been handed on to be shown.
    QTest::qWait(3 * PaintBoxWidget::FrameInterval.count());
    // Taking the changed area must give nothing, or a part of the picture would still be waiting
    // to be shown.
    QVERIFY(form->PaintBox->Surface().TakeDirtyRect().isEmpty());

    const QImage &image = form->PaintBox->Surface().Image();
    // The picture is stored in device pixels. At a ratio of 2 the point (252, 420) is found at
    // (504, 840). The grabbed image has a ratio of its own, which is read separately.
    const int ratio = int(image.devicePixelRatio());
    // Renders the widget itself, so the test covers the painting on the window and not just the
    // picture behind it.
    const QImage shown = form->PaintBox->grab().toImage();
    const int shownRatio = int(shown.devicePixelRatio());
    // The trunk runs from (252, 495) up to (252, 346); its end pixel belongs to the branches.
    const struct {
        QPoint point;
        QColor color;
    } expected[] = {
        {{252, 495}, Qt::black},    {{252, 420}, Qt::black}, {{252, 346}, Qt::black},    {{252, 496}, Background()},
        {{251, 420}, Background()}, {{5, 5}, Background()},  {{500, 500}, Background()},
    };
    // The background points just below the trunk's foot and just left of its middle show that the
    // trunk is neither shifted nor thicker on those sides. The two near the corners show that the
    // rest was left clear.
    for (const auto &[point, color] : expected) {
        QCOMPARE(image.pixelColor(point * ratio), color);
        QCOMPARE(shown.pixelColor(point * shownRatio), color);
    }
}

// The rows differ from the start-up values in the settings they are named after, so a control that
// did not reach the run would give another picture. The colour mode is counted from 0: one colour,
// one per level, fully colourful.
void TestMainUnit::controlsReachTheRun_data()
{
    QTest::addColumn<int>("figure");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("colorMode");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("angle");
    QTest::addColumn<int>("slider");
    QTest::addColumn<bool>("randomScaling");
    QTest::addColumn<bool>("treeLook");

    QTest::newRow("tree, length, angle and slider") << 0 << "8" << 0 << "120"
                                                    << "30" << 70 << false << false;
    QTest::newRow("tree, random shortening") << 0 << "8" << 0 << "150"
                                             << "45" << 50 << true << false;
    QTest::newRow("tree, tree look") << 0 << "8" << 0 << "150"
                                     << "45" << 50 << false << true;
    QTest::newRow("tree, colour per level") << 0 << "6" << 1 << "150"
                                            << "45" << 50 << false << false;
    QTest::newRow("tree, fully colourful") << 0 << "6" << 2 << "150"
                                           << "45" << 50 << false << true;
    QTest::newRow("sierpinski, colour per level") << 1 << "4" << 1 << "150"
                                                  << "45" << 50 << false << false;
    QTest::newRow("sierpinski, fully colourful") << 1 << "4" << 2 << "150"
                                                 << "45" << 50 << false << false;
    QTest::newRow("hilbert, colour per level") << 2 << "4" << 1 << "150"
                                               << "45" << 50 << false << false;
    QTest::newRow("koch, fully colourful") << 3 << "3" << 2 << "150"
                                           << "45" << 50 << false << false;
}

void TestMainUnit::controlsReachTheRun()
{
    QFETCH(int, figure);
    QFETCH(QString, level);
    QFETCH(int, colorMode);
    QFETCH(QString, length);
    QFETCH(QString, angle);
    QFETCH(int, slider);
    QFETCH(bool, randomScaling);
    QFETCH(bool, treeLook);

    // Sets the controls and returns the same choices as options for the trace tool, so window and
    // tool work from one description. The row with random shortening can match only if both draw
    // the same random numbers.
    const Tessarin::TraceOptions run =
        SetControls({figure, level, colorMode, length, angle, slider, randomScaling, treeLook});
    const QImage expected = QImage::fromData(ToolOutput(run, Tessarin::OutputFormat::Png));
    // Data that cannot be decoded gives a null image. This check names that cause instead of
    // leaving it to the comparison.
    QVERIFY(!expected.isNull());

    form->StartButton->click();
    // Both sides are brought to one pixel format, since images of different formats do not compare
    // equal even if they look the same.
    QCOMPARE(form->PaintBox->Surface().Image().convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
}

void TestMainUnit::cancelStopsTheRunAndStartDrawsAgain()
{
    // Stays at -1 if the timer never fires, which no real depth can be.
    int depthInside = -1;
    // Fires inside the call below, as the run handles events while it draws. This is how the test
    // gets to press Cancel on a run that would not end by itself.
    QTimer::singleShot(20, form.get(), [&] {
        depthInside = form->Session().Engine().NestingDepth();
        form->CancelButton->click();
    });
    // Returns once the run has ended, here through Cancel.
    StartEndlessRun();
    QCOMPARE(depthInside, 1);
    QVERIFY(!form->Session().Engine().IsRunning());
    QCOMPARE(form->Session().Engine().NestingDepth(), 0);

    // A cancelled run must not hold up the next one. The default tree is drawn again and checked
    // by a point in the middle of its trunk.
    Choose(0, QStringLiteral("7"));
    form->StartButton->click();
    QVERIFY(form->Session().Engine().IsRunning());
    const QImage &image = form->PaintBox->Surface().Image();
    QCOMPARE(image.pixelColor(QPoint(252, 420) * int(image.devicePixelRatio())), QColor(Qt::black));
}

void TestMainUnit::nestedStartCompletesInsideTheRun()
{
    int depthBefore = -1, depthAfter = -1;
    bool runningAfter = false;
    // Starts a second run from within the first. The key click returns after the inner run is
    // finished, so the values read after it show the state between the two.
    QTimer::singleShot(20, form.get(), [&] {
        depthBefore = form->Session().Engine().NestingDepth();
        // The level is changed while the outer run is still being drawn. At 2 the inner run is
        // short, and the outer one takes the new level over as well.
        form->LevelSpinEdit->SetText(QStringLiteral("2"));
        form->StartButton->setFocus();
        QTest::keyClick(form->StartButton, Qt::Key_Return);
        depthAfter = form->Session().Engine().NestingDepth();
        runningAfter = form->Session().Engine().IsRunning();
    });
    StartEndlessRun();
    QCOMPARE(depthBefore, 1);
    QCOMPARE(depthAfter, 1);
    // The inner run finished and left the run going; the outer one then went on with the
    // inner run's level and ended by itself, without a Cancel.
    QVERIFY(runningAfter);
    // Still true because nobody pressed Cancel: both runs came to their own end.
    QVERIFY(form->Session().Engine().IsRunning());
}

void TestMainUnit::cancelDuringNestedRunEndsBoth()
{
    // The key is posted and not sent, so this handler returns at once and the run takes the press
    // from the event queue. Qt deletes a posted event itself, which is why it is made with new.
    QTimer::singleShot(10, form.get(), [&] {
        QCoreApplication::postEvent(form->StartButton, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    });
    int depthAtEscape = -1;
    // Late enough for the inner run to be under way. The level was not changed, so the inner run
    // goes on as endlessly as the outer one.
    QTimer::singleShot(200, form.get(), [&] {
        depthAtEscape = form->Session().Engine().NestingDepth();
        QTest::keyClick(form->TrackBar1, Qt::Key_Escape);
    });
    StartEndlessRun();
    // Both runs were being drawn when Esc came. The single key must end the two of them.
    QCOMPARE(depthAtEscape, 2);
    QVERIFY(!form->Session().Engine().IsRunning());
    QCOMPARE(form->Session().Engine().NestingDepth(), 0);
}

void TestMainUnit::heldEnterStaysWithinTheNestingBound()
{
    // A held key repeats: each press arrives while the run it started is being drawn.
    constexpr int repeats = 200;
    int presses = 0, deepest = 0;
    // Each press posts the next one, which arrives during the run that the press started, so the
    // runs nest ever deeper until the bound is reached. The handler refers to local variables, so
    // Start must not be pressed again after this function has returned.
    connect(form->StartButton, &QPushButton::pressed, form.get(), [&] {
        deepest = std::max(deepest, form->Session().Engine().NestingDepth());
        // Presses 1 to 200 post a successor; press 201 posts Esc instead and so ends the chain.
        // That is why 201 presses are expected below.
        if (++presses <= repeats) {
            QCoreApplication::postEvent(
                form->StartButton, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true));
        } else {
            QCoreApplication::postEvent(form->TrackBar1,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        }
    });
    StartEndlessRun();
    QCOMPARE(presses, repeats + 1);
    // The bound must be reached exactly: a smaller value would mean that runs do not nest as far
    // as allowed, a larger one that nothing stops them.
    QCOMPARE(deepest, Drawing::MaxNesting);
    QCOMPARE(form->Session().Engine().NestingDepth(), 0);
    QVERIFY(!form->Session().Engine().IsRunning());
}

void TestMainUnit::closeDuringRun_data()
{
    QTest::addColumn<bool>("byCloseButton");
    QTest::addColumn<bool>("closedAtOnce");
    QTest::addColumn<bool>("runGoesOn");

    // The close box lets the run go on and the window stay until the run returns. The Close button
    // hides the window at once and ends the run.
    QTest::newRow("close box") << false << false << true;
    QTest::newRow("Close button") << true << true << false;
}

void TestMainUnit::closeDuringRun()
{
    QFETCH(bool, byCloseButton);
    QFETCH(bool, closedAtOnce);
    QFETCH(bool, runGoesOn);

    bool visibleAfterClose = false, runningLater = false;
    // Closes in the middle of the run and notes at once whether the window is still there.
    QTimer::singleShot(20, form.get(), [&] {
        if (byCloseButton)
            form->CloseButton->click();
        else
            form->close();
        visibleAfterClose = form->isVisible();
    });
    // Looks again some time later. With the close box the run is still going, and it needs the
    // Cancel to end. With the Close button the run may have returned before this fires, and
    // runningLater then keeps its starting value of false, as expected.
    QTimer::singleShot(100, form.get(), [&] {
        runningLater = form->Session().Engine().IsRunning();
        form->CancelButton->click();
    });
    StartEndlessRun();
    QCOMPARE(visibleAfterClose, !closedAtOnce);
    QCOMPARE(runningLater, runGoesOn);
    // Either way the window has gone once the run returned.
    QVERIFY(!form->isVisible());
}

void TestMainUnit::colorDialog_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestMainUnit::colorDialog()
{
    QFETCH(bool, confirm);
    const QColor green(0, 128, 0), red(255, 0, 0), blue(0, 0, 255);
    // Picks `chosen` in the dialog, with `custom` as the first custom colour if given, and
    // returns the colour the dialog opened on.
    const auto pick = [&](const QColor &chosen, bool accept, std::optional<QColor> custom) {
        // Remains an invalid colour if the dialog never shows, so the comparison with the expected
        // colour fails.
        QColor openedOn;
        // Set before the click, because the click does not return until the dialog is closed. The
        // timer fires in the dialog's own event loop.
        QTimer::singleShot(0, form.get(), [&] {
            auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            // Without the colour dialog in front there is nothing to pick. Rejecting it keeps the
            // click below from waiting for ever.
            if (!dialog) {
                form->ColorDialog1->reject();
                return;
            }
            openedOn = dialog->currentColor();
            dialog->setCurrentColor(chosen);
            // Custom colours belong to the whole application and not to one dialog. They change
            // the moment they are set, so turning the dialog down has to put the old one back.
            if (custom)
                QColorDialog::setCustomColor(0, *custom);
            accept ? dialog->accept() : dialog->reject();
        });
        form->ColorButton->click();
        return openedOn;
    };
    // Moves away from the black set at start-up, so that the cancelled row has a colour of its own
    // to return to.
    pick(green, true, std::nullopt);
    const Tessarin::Color before = Tessarin::clGreen;
    QCOMPARE(form->Session().Choice().LineColor, before);
    // Read after the first pick, as the state that a cancelled dialog must restore.
    const QColor customBefore = QColorDialog::customColor(0);

    // The dialog must open on green, the line colour just chosen, whichever way this row then
    // closes it.
    QCOMPARE(pick(red, confirm, blue), green);
    const Tessarin::Color after = confirm ? Tessarin::RGBColor(255, 0, 0) : before;
    QCOMPARE(form->Session().Choice().LineColor, after);
    QCOMPARE(QColorDialog::customColor(0), confirm ? blue : customBefore);
    const QColor swatch = confirm ? red : green;
    QCOMPARE(form->OneColorPanel->palette().color(QPalette::Window), swatch);
    // Opened again, it shows the line colour, not the colour last picked in it and cancelled.
    QCOMPARE(pick(blue, false, std::nullopt), Tessarin::ToQColor(after));

    // The picked colour must also reach the picture: the trunk of the default tree is drawn in it.
    form->StartButton->click();
    const QImage &image = form->PaintBox->Surface().Image();
    QCOMPARE(image.pixelColor(QPoint(252, 420) * int(image.devicePixelRatio())), Tessarin::ToQColor(after));
}

void TestMainUnit::infoWindowDisablesTheMainWindow()
{
    bool infoShownDuringRun = false;
    // Fires during the run started below. The click on Info returns with its window open, so the
    // state can be read right after it.
    QTimer::singleShot(0, form.get(), [&] {
        form->InfoButton->click();
        infoShownDuringRun = infoBox->isVisible() && !form->isEnabled();
    });
    // The run goes on to its end while the info window is open.
    Choose(0, QStringLiteral("16"));
    // Level 16 makes the run long enough for the timer to fire within it.
    form->StartButton->click();
    QVERIFY(infoShownDuringRun);
    QVERIFY(form->Session().Engine().IsRunning());
    QVERIFY(!form->isEnabled());

    // Its own close box does nothing while the main window is disabled; the event comes
    // through the window system, as the close box's does.
    QCloseEvent closeBox;
    QApplication::sendEvent(form->windowHandle(), &closeBox);
    QVERIFY(form->isVisible());
    QVERIFY(infoBox->isVisible());

    // The window manager keeps a transient window above its main window.
    QCOMPARE(infoBox->windowHandle()->transientParent(), form->windowHandle());
    // A click on the disabled window must neither close the info window nor bring the main window
    // back.
    QTest::mouseClick(form->PaintBox, Qt::LeftButton);
    QVERIFY(infoBox->isVisible());
    QVERIFY(!form->isEnabled());

    // Closing the info window is what enables the main window again.
    infoBox->close();
    QVERIFY(!infoBox->isVisible());
    QVERIFY(form->isEnabled());
}

void TestMainUnit::windowsCentreTheirFrames_data()
{
    // "decoration" is what a frame adds to the size of a window, and "area" is the part of the
    // screen left free by panels.
    QTest::addColumn<QSize>("decoration");
    QTest::addColumn<QRect>("area");
    QTest::newRow("no frame") << QSize(0, 0) << QRect(0, 0, 1280, 1024);
    QTest::newRow("title bar") << QSize(2, 31) << QRect(0, 0, 1280, 1024);
    QTest::newRow("title bar, panel on top") << QSize(2, 31) << QRect(0, 40, 1280, 984);
    // An area that does not begin at 0 shows whether its corner is added to the position.
    QTest::newRow("panel on the left, second screen") << QSize(8, 38) << QRect(1380, 0, 1800, 1080);
}

void TestMainUnit::windowsCentreTheirFrames()
{
    QFETCH(QSize, decoration);
    QFETCH(QRect, area);
    for (const QWidget *window : {static_cast<QWidget *>(form.get()), static_cast<QWidget *>(infoBox.get())}) {
        // The position is that of the frame and not of the window inside it. The 703 x 567 form
        // with a decoration of (2, 31) has a frame of 705 x 598; in an area of 1280 x 984 from y =
        // 40 its corner belongs at about (287, 233).
        const QRect frame(CentredFramePosition(window->size(), decoration, area), window->size() + decoration);
        // One pixel is allowed because an odd remainder cannot be halved evenly.
        QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
        QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
    }
    // The windows themselves, framed as this platform frames them.
    form->InfoButton->click();
    // Here frameGeometry includes the frame that the window system really drew, so this checks the
    // positions in use and not just the calculation.
    for (const QWidget *window : {static_cast<QWidget *>(form.get()), static_cast<QWidget *>(infoBox.get())}) {
        const QRect available = window->screen()->availableGeometry();
        QVERIFY(qAbs(window->frameGeometry().center().x() - available.center().x()) <= 1);
        QVERIFY(qAbs(window->frameGeometry().center().y() - available.center().y()) <= 1);
    }
}

// The 703 x 567 form exceeds the first three areas in both directions and the last two in one
// each, so that centring and fitting to the edge are also seen together.
void TestMainUnit::windowsLargerThanTheScreenKeepTheirTitleBarOnIt_data()
{
    QTest::addColumn<QRect>("area");
    // A 1280 x 1024 screen scaled by 2 is 640 x 512 to the windows.
    QTest::newRow("scaled screen") << QRect(0, 0, 640, 512);
    QTest::newRow("scaled screen, panel on top") << QRect(0, 40, 640, 472);
    QTest::newRow("scaled second screen") << QRect(1380, 100, 640, 512);
    QTest::newRow("too narrow only") << QRect(0, 0, 400, 1024);
    QTest::newRow("too low only") << QRect(0, 0, 1280, 200);
}

void TestMainUnit::windowsLargerThanTheScreenKeepTheirTitleBarOnIt()
{
    QFETCH(QRect, area);
    const QSize decoration(2, 31);
    for (const QWidget *window : {static_cast<QWidget *>(form.get()), static_cast<QWidget *>(infoBox.get())}) {
        // The two directions are judged apart. In the 400 x 1024 area the form's 705 x 598 frame
        // starts at the left edge but is centred from top to bottom. Starting at the top edge
        // keeps the title bar within reach.
        const QRect frame(CentredFramePosition(window->size(), decoration, area), window->size() + decoration);
        // Either centred in a direction, or from the area's edge where it does not fit.
        if (frame.width() <= area.width())
            QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
        else
            QCOMPARE(frame.left(), area.left());
        if (frame.height() <= area.height())
            QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
        else
            QCOMPARE(frame.top(), area.top());
    }
}

// An empty "copiedText" means that the picture is expected on the clipboard. Ctrl+C copies text
// just when a field has some selected; otherwise it copies the picture even with the focus in a
// field.
void TestMainUnit::copyPicture_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("selectText");
    QTest::addColumn<QString>("copiedText");

    QTest::newRow("Ctrl+C on Start") << "key"
                                     << "StartButton" << false << "";
    QTest::newRow("Ctrl+C on slider") << "key"
                                      << "TrackBar1" << false << "";
    QTest::newRow("Ctrl+C in level field, nothing selected") << "key"
                                                             << "LevelSpinEdit" << false << "";
    QTest::newRow("Ctrl+C in level field, text selected") << "key"
                                                          << "LevelSpinEdit" << true << "7";
    QTest::newRow("Ctrl+C in angle field, text selected") << "key"
                                                          << "AngleSpinEdit" << true << "45";
    QTest::newRow("paint box menu") << "menu"
                                    << "LevelSpinEdit" << false << "";
}

void TestMainUnit::copyPicture()
{
    QFETCH(QString, how);
    QFETCH(QString, focus);
    QFETCH(bool, selectText);
    QFETCH(QString, copiedText);

    QClipboard *clipboard = QGuiApplication::clipboard();
    // Known text to begin with, so that a copy that does nothing is noticed: the picture must
    // replace it.
    clipboard->setText(QStringLiteral("before"));
    form->StartButton->click();
    // A copy of its own, which later drawing on the surface cannot change.
    const QImage drawn = form->PaintBox->Surface().Image().copy();

    auto *target = Control(focus);
    target->setFocus();
    if (selectText)
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);

    if (how == QLatin1String("key")) {
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    } else {
        QString entry;
        // The menu blocks the call that opens it, so the entry is chosen from a timer that fires
        // while it is open.
        QTimer::singleShot(0, form.get(), [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction *action = menu->actions().value(0);
            entry = action->text();
            // Chooses the entry by keyboard as a user could, instead of triggering the action
            // behind it.
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        const QPoint inside(250, 250);
        QContextMenuEvent request(QContextMenuEvent::Mouse, inside, form->PaintBox->mapToGlobal(inside));
        QApplication::sendEvent(form->PaintBox, &request);
        // If no menu opened, the text is still empty and the test stops here.
        QCOMPARE(entry, QStringLiteral("Bild kopieren"));
    }

    // The clipboard must hold one or the other, so in each case the second check makes sure that
    // the other kind is absent.
    if (copiedText.isEmpty()) {
        QCOMPARE(clipboard->image(), drawn);
        QCOMPARE(clipboard->text(), QString());
    } else {
        QCOMPARE(clipboard->text(), copiedText);
        QVERIFY(clipboard->image().isNull());
    }
}

void TestMainUnit::copyDuringRunKeepsThePictureOfThatMoment()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    QImage atCopy;
    // Fires during the run. The picture is kept first and then copied by key with no drawing in
    // between, so both must show the same state.
    QTimer::singleShot(0, form.get(), [&] {
        atCopy = form->PaintBox->Surface().Image().copy();
        QTest::keyClick(form->StartButton, Qt::Key_C, Qt::ControlModifier);
    });
    // A tree is drawn to its end, so it goes on drawing after the copy.
    Choose(0, QStringLiteral("20"));
    form->StartButton->click();
    QVERIFY(!atCopy.isNull());
    QCOMPARE(clipboard->image(), atCopy);
    // Shows that drawing really went on after the copy. Without that, a clipboard sharing its
    // pixels with the surface would pass unnoticed.
    QVERIFY(form->PaintBox->Surface().Image() != atCopy);
}

void TestMainUnit::paintBoxMenu()
{
    QCOMPARE(form->PaintBox->toolTip(),
             QStringLiteral("Rechtsklick: Bild kopieren, Bild speichern, Tempo, Lupe, Übersicht, Hilfe; Mausrad: Lupe; "
                            "Ziehen mit der linken Maustaste oder Strg+Pfeiltasten: vergrößertes Bild verschieben"));
    QStringList entries, tempos;
    QList<bool> checked;
    // Reads the entries while the menu is open. Closing it at the end lets the call that opened it
    // return.
    QTimer::singleShot(0, form.get(), [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            entries << action->text();
            if (action->menu()) {
                for (QAction *tempo : action->menu()->actions()) {
                    tempos << tempo->text();
                    checked << tempo->isChecked();
                }
            }
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), form->PaintBox->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(form->PaintBox, &event);
    // Empty texts are the separators.
    QCOMPARE(entries, (QStringList{"Bild kopieren", "Bild speichern…", "Wachstum speichern…", "Tempo", "", "Vergrößern",
                                   "Verkleinern", "Ganzes Bild", "Übersicht", "", "Hilfe"}));
    QCOMPARE(tempos, (QStringList{"Sofort", "Schnell", "Mittel", "Langsam"}));
    // In step with the tempo names above: the first one is chosen at start-up.
    QCOMPARE(checked, (QList<bool>{true, false, false, false}));

    // One choice at a time, and it lasts.
    form->TempoActions[3]->trigger();
    // The second choice must take the check mark away from the first.
    form->TempoActions[2]->trigger();
    QVERIFY(form->TempoActions[2]->isChecked());
    QVERIFY(!form->TempoActions[3]->isChecked());
    form->StartButton->click();
    // A run must not reset the tempo.
    QVERIFY(form->TempoActions[2]->isChecked());
}

void TestMainUnit::paintBoxMenuFromTheKeyboard_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");

    // Neither the kind of control nor its own context menu may matter: the number fields have one
    // of Qt's, which must not show. F10 counts with Shift alone.
    QTest::newRow("Menu key on Start") << "StartButton" << int(Qt::Key_Menu) << 0 << true;
    QTest::newRow("Menu key in the level field") << "LevelSpinEdit" << int(Qt::Key_Menu) << 0 << true;
    QTest::newRow("Menu key on a figure") << "AlgItem2" << int(Qt::Key_Menu) << 0 << true;
    QTest::newRow("Shift+F10 on the slider") << "TrackBar1" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Shift+F10 in the angle field")
        << "AngleSpinEdit" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Shift+F10 on the window") << "MainForm" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
    QTest::newRow("F10 alone") << "StartButton" << int(Qt::Key_F10) << 0 << false;
    QTest::newRow("Ctrl+Shift+F10") << "StartButton" << int(Qt::Key_F10) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                    << false;
}

void TestMainUnit::paintBoxMenuFromTheKeyboard()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);

    QWidget *target = Control(focus);
    target->setFocus();
    // Every menu that opens, with where it opened.
    QList<QStringList> menus;
    QList<QPoint> places;
    // Looks again and again instead of once, so that a second menu, opened by the request and the
    // key together, would be recorded too.
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, form.get(), [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QStringList entries;
        for (const QAction *action : menu->actions())
            entries << action->text();
        menus << entries;
        places << menu->pos();
        // An open menu blocks the call that opened it, so each one is closed as soon as it has
        // been noted.
        menu->close();
    });
    watcher.start(5);
    if (key == Qt::Key_Menu) {
        // As X11 sends it: a request for the focused control's own menu, then the key.
        const QPoint inside(2, 2);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, inside, target->mapToGlobal(inside));
        // The window itself may be the target of a row without any widget having the focus, in
        // which case the request goes to the target.
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target, &request);
    }
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Gives a menu that opens late time to be seen: about twenty looks at 5 ms each.
    QTest::qWait(100);
    if (!opens) {
        QVERIFY(menus.isEmpty());
        return;
    }
    // One menu, the paint box's, at the paint box, wherever the focus was.
    QCOMPARE(menus, (QList<QStringList>{{"Bild kopieren", "Bild speichern…", "Wachstum speichern…", "Tempo", "",
                                         "Vergrößern", "Verkleinern", "Ganzes Bild", "Übersicht", "", "Hilfe"}}));
    const QRect paintBox(form->PaintBox->mapToGlobal(QPoint(0, 0)), form->PaintBox->size());
    // The comparison above has already left the function if no menu was recorded, so there is a
    // first place to read.
    QVERIFY(paintBox.contains(places.front()));
}

void TestMainUnit::qtTextsAreGerman()
{
    // Every text of the modal dialog or popup menu that opens when `open` runs.
    const auto textsShownBy = [&](const std::function<void()> &open) {
        QStringList texts;
        // Set before "open" runs, since that call blocks until the dialog or menu is closed again.
        QTimer::singleShot(0, form.get(), [&] {
            // Popups are asked for first because a menu is not a modal widget; dialogs are found
            // by the second question.
            QWidget *shown = QApplication::activePopupWidget();
            if (!shown)
                shown = QApplication::activeModalWidget();
            if (!shown)
                return;
            texts << shown->windowTitle();
            for (const QLabel *label : shown->findChildren<QLabel *>())
                texts << label->text();
            for (const QAbstractButton *button : shown->findChildren<QAbstractButton *>())
                texts << button->text();
            // A menu has no labels or buttons and gives its texts through its actions.
            for (const QAction *action : shown->actions())
                texts << action->text();
            // Ends the event loop that "open" is waiting in. Without it the test would hang.
            shown->close();
        });
        open();
        texts.removeAll(QString());
        return texts;
    };

    const QStringList colorDialog = textsShownBy([&] { form->ColorButton->click(); });
    // The ampersands belong to the texts: they mark the letter used with Alt, and the comparison
    // is exact.
    for (const char *german : {"Farbauswahl", "Grundfar&ben", "&Farbe vom Bildschirm wählen", "Abbrechen"})
        QVERIFY2(colorDialog.contains(QString::fromUtf8(german)), german);

    const QStringList question = textsShownBy(
        [&] { QMessageBox::question(form.get(), QStringLiteral("Bild speichern"), QStringLiteral("Ersetzen?")); });
    for (const char *german : {"&Ja", "&Nein"})
        QVERIFY2(question.contains(QString::fromUtf8(german)), german);

    const QStringList fieldMenu = textsShownBy([&] {
        const QPoint inside(5, 5);
        QContextMenuEvent request(QContextMenuEvent::Mouse, inside, form->LevelSpinEdit->mapToGlobal(inside));
        QApplication::sendEvent(form->LevelSpinEdit, &request);
    });
    // Menu entries of the field carry their shortcut after a tab, so its German name is checked
    // here as well.
    for (const char *german : {"&Rückgängig\tStrg+Z", "&Alles auswählen", "&Inkrementieren"})
        QVERIFY2(fieldMenu.contains(QString::fromUtf8(german)), german);

    // Shortcuts in menus name the control key as German keyboards do.
    QCOMPARE(form->SavePictureAction->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+S"));
}

void TestMainUnit::helpOpens_data()
{
    // Where F1 is pressed; none: "Hilfe" in the paint box's menu.
    QTest::addColumn<QString>("focus");
    QTest::newRow("F1 on Start") << "StartButton";
    QTest::newRow("F1 in the level field") << "LevelSpinEdit";
    QTest::newRow("F1 on a figure") << "AlgItem2";
    QTest::newRow("F1 on the slider") << "TrackBar1";
    QTest::newRow("Hilfe in the paint box menu") << "";
}

void TestMainUnit::helpOpens()
{
    QFETCH(QString, focus);
    // The window exists from the start and is merely hidden, so this pointer serves before and
    // after it is shown.
    HelpWindow *help = form->Help();
    QVERIFY(!help->isVisible());
    // Away from the middle of the screen, where the help would open by itself.
    form->move(40, 30);

    if (focus.isEmpty()) {
        // Last in the menu, after a separator, with its key.
        const QList<QAction *> entries = form->PaintBox->actions();
        QCOMPARE(entries.back(), form->HelpAction);
        QVERIFY(entries[entries.size() - 2]->isSeparator());
        QCOMPARE(form->HelpAction->shortcut(), QKeySequence(Qt::Key_F1));
        // Fires while the menu opened below is showing. It triggers the entry and then closes the
        // menu, so that the call can return.
        QTimer::singleShot(0, form.get(), [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions()) {
                if (action->text() == QLatin1String("Hilfe"))
                    action->trigger();
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), form->PaintBox->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(form->PaintBox, &event);
    } else {
        QWidget *target = Control(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_F1);
    }

    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Hilfe – Tessarin"));
    QVERIFY(help->Text->isReadOnly());
    // Activation is up to the window system and may come later, so this waits for it. The focus
    // check that follows relies on it.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(help));
    QCOMPARE(QApplication::focusWidget(), help->Text);
    // Not modal: the main window stays usable.
    QVERIFY(!help->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(form->isEnabled());
    // The first time over the middle of the main window.
    QVERIFY2(qAbs(help->frameGeometry().center().x() - form->frameGeometry().center().x()) <= 1,
             qPrintable(QString::number(help->frameGeometry().center().x())));
    QVERIFY2(qAbs(help->frameGeometry().center().y() - form->frameGeometry().center().y()) <= 1,
             qPrintable(QString::number(help->frameGeometry().center().y())));

    // Esc reaches the help through its text, which has the focus as soon as the window opens.
    QTest::keyClick(help->Text, Qt::Key_Escape);
    QVERIFY(!help->isVisible());
}

void TestMainUnit::helpStaysWhereItWasLeft()
{
    HelpWindow *help = form->Help();
    form->HelpAction->trigger();
    help->move(100, 120);
    // Closing hides the window and keeps its position. The next opening must use that position
    // instead of centring again.
    help->close();
    QTest::keyClick(form->StartButton, Qt::Key_F1);
    QVERIFY(help->isVisible());
    QCOMPARE(help->pos(), QPoint(100, 120));

    // Already open behind the main window: F1 brings it to the front where it is.
    form->activateWindow();
    // The main window must really be in front before the key is sent, or the check below could
    // pass without F1 having done anything.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(form.get()));
    // A second position, different from the first, shows that F1 leaves an open help where it is.
    help->move(140, 160);
    QTest::keyClick(form->StartButton, Qt::Key_F1);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(help));
    QCOMPARE(help->pos(), QPoint(140, 160));
}

void TestMainUnit::helpStaysUsableWhileTheInfoWindowIsOpen()
{
    HelpWindow *help = form->Help();
    form->HelpAction->trigger();
    form->InfoButton->click();
    QVERIFY(!form->isEnabled());
    // Opening the info window disables the main window alone.
    QVERIFY(help->isEnabled());

    help->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(help));
    // Closes the help and nothing else; the checks that follow show that the info window and the
    // disabled main window are unaffected.
    QTest::keyClick(help->Text, Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    // Only the info window gives the main window back.
    QVERIFY(infoBox->isVisible());
    QVERIFY(!form->isEnabled());
    infoBox->close();
    QVERIFY(form->isEnabled());
}

void TestMainUnit::escInTheHelpLeavesTheRunAlone()
{
    HelpWindow *help = form->Help();
    bool shownDuringRun = false, closedByEsc = false, runningAfterEsc = false;
    bool cancelledByEsc = false, helpStaysAfterCancel = false;
    // Goes through both meanings of Esc during one run: in the help it closes the help, in the
    // main window it cancels. The order matters, because the run is over after the second.
    QTimer::singleShot(0, form.get(), [&] {
        QTest::keyClick(form->StartButton, Qt::Key_F1);
        shownDuringRun = help->isVisible() && form->Session().Engine().IsRunning();
        QTest::keyClick(help->Text, Qt::Key_Escape);
        closedByEsc = !help->isVisible();
        runningAfterEsc = form->Session().Engine().IsRunning();
        // Esc in the main window cancels and leaves the help open.
        QTest::keyClick(form->StartButton, Qt::Key_F1);
        // Sent straight to the Start button, so it acts in the main window although the help was
        // opened last.
        QTest::keyClick(form->StartButton, Qt::Key_Escape);
        cancelledByEsc = !form->Session().Engine().IsRunning();
        helpStaysAfterCancel = help->isVisible();
    });
    // Returns through the Esc sent to the main window, as the run has no other end.
    StartEndlessRun();
    QVERIFY(shownDuringRun);
    QVERIFY(closedByEsc);
    QVERIFY(runningAfterEsc);
    QVERIFY(cancelledByEsc);
    QVERIFY(helpStaysAfterCancel);
}

void TestMainUnit::helpNamesWhatTheWindowShows()
{
    const QString text = form->Help()->Text->toPlainText();
    // Every caption the window shows, and the keys of the paint box's menu as the menu shows them.
    QStringList named;
    for (const QWidget *control : form->findChildren<QWidget *>()) {
        if (qobject_cast<const QAbstractButton *>(control) || qobject_cast<const QLabel *>(control)) {
            // Dialogs and other windows can be children of the form too. Comparing the window
            // keeps their buttons and labels out, and the second condition leaves out what lies
            // directly on the paint box.
            if (control->window() == form.get() && control->parentWidget() != form->PaintBox)
                named << CaptionOf(control);
        }
    }
    for (const QAction *action : form->PaintBox->actions()) {
        if (action->isSeparator())
            continue;
        // An entry without a shortcut adds an empty string, which is removed below.
        named << action->text() << action->shortcut().toString(QKeySequence::NativeText);
        if (action->menu()) {
            for (const QAction *tempo : action->menu()->actions())
                named << tempo->text();
        }
    }
    named << form->CopyPictureAction->shortcut().toString(QKeySequence::NativeText)
          << form->SavePictureAction->shortcut().toString(QKeySequence::NativeText);
    // The empty string is contained in any text, so it would prove nothing.
    named.removeAll(QString());
    named.removeAll(form->CopyrightLabel->text());
    named.removeAll(QStringLiteral("0"));
    named.removeAll(QStringLiteral("1"));
    // Makes sure that captions and shortcuts were really collected. With an empty list the loop
    // below would pass without checking anything.
    QVERIFY(named.contains(QStringLiteral("Komplett bunt")));
    QVERIFY(named.contains(QStringLiteral("Strg+M")));
    for (const QString &caption : named)
        QVERIFY2(text.contains(caption), qPrintable(caption));
    QVERIFY(text.contains(QStringLiteral("tessarin-trace --help")));

    // Its table of contents leads to its own headings.
    const QString html = HelpText();
    int links = 0;
    // Takes each link of the form href="#x" and looks for name="x" in the same page, so a renamed
    // heading does not leave a dead link behind.
    for (const QRegularExpressionMatch &link :
         QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(html)) {
        ++links;
        QVERIFY2(html.contains(QStringLiteral("name=\"%1\"").arg(link.captured(1))), qPrintable(link.captured(1)));
    }
    // Must be adapted when an entry is added to the table of contents. It also keeps the loop from
    // passing because no link was found at all.
    QCOMPARE(links, 8);
}

// "shown" is the position divided by 100, with two decimals and a decimal comma: 51 gives "0,51"
// and 100 gives "1,00".
void TestMainUnit::shorteningSliderShowsItsFactor_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("shown");
    QTest::newRow("right arrow") << "Right" << 50 << 51 << "0,51";
    QTest::newRow("left arrow to the left end") << "Left" << 2 << 1 << "0,01";
    // A page is 2 steps, so 50 becomes 52.
    QTest::newRow("page up") << "PageUp" << 50 << 52 << "0,52";
    QTest::newRow("end") << "End" << 10 << 100 << "1,00";
    QTest::newRow("drag to the right end") << "drag" << 50 << 100 << "1,00";
    // A notch moves it by several steps, at most a page.
    QTest::newRow("wheel") << "wheel" << 20 << 22 << "0,22";
}

void TestMainUnit::shorteningSliderShowsItsFactor()
{
    QFETCH(QString, how);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, shown);
    QSlider *slider = form->TrackBar1;
    // Tooltips are shared by the whole application, and one left from an earlier row would be
    // mistaken for the slider's.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    // Hovering shows the value; a change by the program shows nothing by itself.
    slider->setValue(from);
    // Fills up to two digits with a zero: 2 gives "0,02". This works for starting positions below
    // 100, which all rows have.
    QCOMPARE(slider->toolTip(), QStringLiteral("0,%1").arg(from, 2, 10, QChar(u'0')));
    QVERIFY(!QToolTip::isVisible());

    slider->setFocus();
    if (how == QLatin1String("drag")) {
        // At 50 the handle is in the middle; the pointer takes it to beyond the right end.
        const QPoint handle(slider->width() / 2, slider->height() / 2);
        QTest::mousePress(slider, Qt::LeftButton, {}, handle);
        // The event states that the left button is held, which makes the slider take the movement
        // as a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(slider->width() + 40, handle.y()),
                         slider->mapToGlobal(QPointF(slider->width() + 40, handle.y())), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
    } else if (how == QLatin1String("wheel")) {
        const QPointF middle(slider->width() / 2.0, slider->height() / 2.0);
        // 120 is the angle of one notch on an ordinary mouse wheel, positive for a turn away from
        // the user, which raises the value.
        QWheelEvent wheel(middle, slider->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &wheel);
    } else {
        const Qt::Key key = how == QLatin1String("Right")    ? Qt::Key_Right
                            : how == QLatin1String("Left")   ? Qt::Key_Left
                            : how == QLatin1String("PageUp") ? Qt::Key_PageUp
                                                             : Qt::Key_End;
        QTest::keyClick(slider, key);
    }

    QCOMPARE(slider->value(), to);
    // Unlike the change by the program above, one made by the user shows the tooltip at once.
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), shown);
    QCOMPARE(slider->toolTip(), shown);
    // At the handle: far right for the right end, far left for the left one.
    const QLabel *tip = nullptr;
    // Qt shows a tooltip in a label of this name, here a child of the slider. An older, hidden one
    // may still exist, so only a visible label counts.
    for (const QLabel *label : slider->findChildren<QLabel *>(QStringLiteral("qtooltip_label"))) {
        if (label->isVisible())
            tip = label;
    }
    QVERIFY(tip);
    // Spreads the 100 positions over the width: 1 lies at 0 and 100 at the full width. For 51 on a
    // slider 137 wide this is 50 * 137 / 99, or 69.
    const int handleX = slider->mapToGlobal(QPoint((to - 1) * slider->width() / 99, 0)).x();
    // The tooltip stands near the handle, not exactly at it, hence the 16 pixels of room.
    QVERIFY2(qAbs(tip->x() - handleX) <= 16, qPrintable(QStringLiteral("%1 %2").arg(tip->x()).arg(handleX)));
    // The button is released after the checks, so the tooltip is tested in the middle of the drag.
    if (how == QLatin1String("drag"))
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() + 40, slider->height() / 2));
}

// Supplies main() with a QApplication and runs the class. The moc output is included below because
// a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestMainUnit)
#include "tst_MainUnit.moc"
