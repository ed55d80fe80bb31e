/*
 * Builds the fixed-size main window from a table of pixel positions and joins its controls to a
 * RunSession, which draws on the paint box's surface. Edits flow one way: a control's signal leads
 * to TakeSettings, which reads the form and hands the session a whole Settings value. Starting or
 * moving the view asks the session to draw, and its notices come back through SessionNotice to
 * drive the event pump, paint box, progress strip and overview map. The constructor's order
 * matters: controls, actions, session, first display of the settings, and the signal connections
 * after that. Closing can be refused during a run and is then made good by the handler that
 * started it.
 */
#include "ui/MainUnit.h"

#include "figures/FieldText.h"
#include "raster/Overview.h"
#include "session/RunSession.h"
#include "ui/EventPump.h"
#include "ui/GrowthSaver.h"
#include "ui/HelpWindow.h"
#include "ui/OverviewMap.h"
#include "ui/PaintBoxWidget.h"
#include "ui/PictureSaver.h"
#include "ui/ProgressStrip.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"
#include "ui/UnitInfoBox.h"
#include "ui/WindowKeys.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <type_traits>

namespace Tessarin {

namespace {

const QString ProgramTitle = QStringLiteral("Tessarin");
// The macro has to expand to a plain string literal, since QStringLiteral builds its data at
// compile time.
const QString ProgramVersion = QStringLiteral(TESSARIN_DISPLAY_VERSION);

/// Where a control stands in its parent, in pixels.
struct Spot {
    // Both the search key for Place and the object name the control gets, compared with case.
    const char *name;
    int left, top, width, height;
};

/// The window's layout. A label is never narrower than its caption.
constexpr Spot Layout[] = {
    {"PaintBox", 184, 48, 505, 505},
    {"CopyrightLabel", 32, 544, 117, 13},
    {"ConfigPanel", 8, 48, 169, 449},
    {"AlgRadioGroup", 16, 8, 593, 33},
    {"CloseButton", 616, 12, 75, 25},
    {"InfoButton", 56, 504, 75, 25},
    // In ConfigPanel.
    {"StartButton", 8, 8, 65, 25},
    {"CancelButton", 96, 8, 65, 25},
    {"Config", 8, 40, 153, 153},
    {"BinaryTreeConfig", 8, 200, 153, 249},
    // In Config.
    {"Label1", 8, 24, 78, 13},
    {"LevelSpinEdit", 8, 40, 137, 22},
    {"ColorButton", 8, 64, 73, 25},
    {"OneColorPanel", 104, 64, 25, 25},
    {"OneColorRadioButton", 8, 96, 113, 17},
    {"LevelColorRadioButton", 8, 112, 129, 17},
    {"MoreColorRadioButton", 8, 128, 129, 17},
    // In BinaryTreeConfig.
    {"Label2", 8, 24, 65, 13},
    {"LengthSpinEdit", 8, 40, 137, 22},
    {"Label3", 8, 80, 80, 13},
    {"AngleSpinEdit", 8, 96, 137, 22},
    {"Label4", 8, 128, 86, 13},
    {"TrackBar1", 8, 144, 137, 29},
    {"Label5", 16, 176, 6, 13},
    {"Label6", 128, 176, 6, 13},
    {"TreeColorCheckBox", 8, 200, 97, 17},
    {"RandomSkalingCheckBox", 8, 224, 129, 17},
};

/// Names `widget` and puts it where the layout has it.
template <typename Widget>
Widget *Place(Widget *widget, const char *name)
{
    // A linear search by exact name. The coordinates found are relative to the widget's parent, so
    // the parent given at construction must be the one the table row was measured in:
    // LevelSpinEdit's 8, 40 counts from the corner of Config, not of the window.
    const Spot *spot = std::find_if(std::begin(Layout), std::end(Layout),
                                    [name](const Spot &s) { return std::strcmp(s.name, name) == 0; });
    // Checked in debug builds only, as Q_ASSERT vanishes from release builds; a new control
    // therefore needs its row in Layout before it is placed.
    Q_ASSERT(spot != std::end(Layout));
    int width = spot->width;
    // Decided at compile time by the pointer's static type, so a subclass of QLabel would keep the
    // table's width. If the font makes "Winkel (0=Zufall)" 95 pixels wide, Label3 gets 95 instead
    // of its 80.
    if constexpr (std::is_same_v<Widget, QLabel>)
        width = std::max(width, widget->sizeHint().width());
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(spot->left, spot->top, width, spot->height);
    return widget;
}

/// The figure an item of the figure group stands for; -1, no item, stands for none.
constexpr Tessarin::Figure FigureItems[] = {Tessarin::Figure::Tree, Tessarin::Figure::Sierpinski,
                                            Tessarin::Figure::Hilbert, Tessarin::Figure::Koch};

// Item 2 gives Hilbert; -1 and 4 both fall outside the table and give none. FigureItems must keep
// the order of the captions handed to AlgRadioGroup in CreateControls, or the buttons would choose
// the wrong figures.
std::optional<Tessarin::Figure> FigureOfItem(int index)
{
    if (index < 0 || index >= int(std::size(FigureItems)))
        return std::nullopt;
    return FigureItems[index];
}

// The inverse of FigureOfItem: Koch gives 3, and no figure gives -1, which leaves the group
// without a checked item.
int ItemOfFigure(std::optional<Tessarin::Figure> figure)
{
    // Compares each Figure with the optional itself; an empty optional equals none of them, so the
    // search then runs to the end.
    const auto *item = std::find(std::begin(FigureItems), std::end(FigureItems), figure);
    return figure && item != std::end(FigureItems) ? int(item - std::begin(FigureItems)) : -1;
}

/// The colour confirmed in `dialog`, opened on `current`; none if it was cancelled. Custom
/// colours defined in the chooser are kept only when it is confirmed.
std::optional<QColor> AskColor(QColorDialog &dialog, const QColor &current)
{
    // Qt keeps the custom colours once for the whole program, not per dialog, and the chooser
    // changes them while it is open. The copy must be taken before exec; 16 is the number of slots
    // Qt has.
    std::array<QColor, 16> customColors;
    for (int i = 0; i < int(customColors.size()); ++i)
        customColors[i] = QColorDialog::customColor(i);
    // The dialog object is reused, so without this it would open on whatever was last picked in
    // it, even if that was cancelled.
    dialog.setCurrentColor(current);
    if (dialog.exec() == QDialog::Accepted)
        return dialog.currentColor();
    // Reached only when the dialog was not accepted: puts back the slots as they were before it
    // opened.
    for (int i = 0; i < int(customColors.size()); ++i)
        QColorDialog::setCustomColor(i, customColors[i]);
    return std::nullopt;
}

/// The tree's shortening factor at a position of the slider, with a decimal comma: "0,50".
QString ScaleFactorText(int position)
{
    // The locale is fixed, so the comma does not depend on the system's settings. Position 7 gives
    // 7 / 100.0 = 0.07 and so "0,07"; 100 gives "1,00".
    return QLocale(QLocale::German, QLocale::Germany).toString(position / 100.0, 'f', 2);
}

/// Where the slider's handle stands, in the slider's coordinates.
QRect HandleRect(const QSlider &slider)
{
    // QSlider's own initStyleOption is protected, so the option is filled by hand from the public
    // getters. The style computes the handle from these values, and one left out could shift the
    // result away from the handle on screen.
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    // The position the handle is drawn at, which can be ahead of value() while a slider action is
    // being handled; TrackBar1Moving relies on that.
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    // A right-to-left layout and an inverted appearance each mirror the slider, and both together
    // cancel out. This holds for a horizontal slider such as TrackBar1; a vertical one follows
    // another rule.
    option.upsideDown = slider.invertedAppearance() != (option.direction == Qt::RightToLeft);
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
}

} // namespace

// CreateActions and SetTabOrder use widgets made by CreateControls, and the session draws on the
// paint box's surface, so these steps cannot be swapped. ConnectHandlers stays behind everything
// its slots touch.
TMainForm::TMainForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(ProgramTitle);
    // Layout holds absolute positions, so the window must not be resized. The paint box ends at
    // 184 + 505 = 689 of 703 across and at 48 + 505 = 553 of 567 down.
    setFixedSize(703, 567);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Tessarin::ToQColor(Tessarin::clBtnFace));
    setPalette(colors);
    setAutoFillBackground(true);

    CreateControls();
    CreateActions();
    SetTabOrder();

    // Pump and session need each other: the session is built with the pump, while the pump's
    // callback looks the session up when it is called. It must therefore not be called before the
    // next statement has filled `session`.
    pump = std::make_unique<EventPump>(PaintBox->Surface(), [this] { return session->Engine().IsRunning(); });
    session = std::make_unique<RunSession>(PaintBox->Surface(), *pump);
    // Done while no handler is connected. Otherwise the first control set would fire TakeSettings,
    // which would read the controls not yet filled and overwrite the session's choice with them.
    ShowSettings(session->Choice());
    // Reads the form back, because a control may hold something other than what it was given: the
    // slider, for one, turns a position of 0 into its minimum of 1. Afterwards session and window
    // agree.
    TakeSettings();
    RunProgress =
        new ProgressStrip([this](double seconds, const PacedLines &pace) { return session->Progress(seconds, pace); },
                          *pump, PaintBox->Surface(), PaintBox);
    // Registered after RunProgress is made, since SessionNotice uses it without a check.
    session->OnNotice([this](const RunNotice &notice) { SessionNotice(notice); });
    // Repeated in TempoMenuTriggered; the paint box has to be told whenever the pump's tempo may
    // have changed.
    PaintBox->SetFollowsHand(pump->CurrentTempo() == Tempo::Instant);
    saver = std::make_unique<PictureSaver>(this, PaintBox->Surface(), session->LastRun(),
                                           [this](Surface &surface) { session->DrawAgain(surface); });
    growthSaver = std::make_unique<GrowthSaver>(this, session->LastRun(),
                                                QSize(PaintBox->Surface().Width(), PaintBox->Surface().Height()));
    // The help window has no Qt parent to delete it, so the unique_ptr owns it. It keeps a pointer
    // to this form and must not outlive it.
    help = std::make_unique<HelpWindow>(this);

    ConnectHandlers();
    new WindowKeys(*this, *StartButton, *CancelButton, *PaintBox);

    // A first centring before the window is shown, when its frame is not yet known; PlaceFrame
    // repeats it with the real one.
    CentreFrame(*this, QSize());
    StartButton->setFocus();

    FormCreate();
}

// Deleting through unique_ptr needs complete types, and the headers of the session, pump, savers
// and help window are included here.
TMainForm::~TMainForm() = default;

// Containers come before the controls inside them, as each control takes its parent at
// construction. Qt deletes the children with their parents, so the raw pointers kept here own
// nothing.
void TMainForm::CreateControls()
{
    PaintBox = Place(new PaintBoxWidget(505, 505, this), "PaintBox");
    CopyrightLabel = Place(new QLabel(CreditLine, this), "CopyrightLabel");
    ConfigPanel = Place(new QFrame(this), "ConfigPanel");
    ConfigPanel->setFrameShape(QFrame::NoFrame);
    // The order of the captions is tied to FigureItems, and item 0, the tree, also decides in
    // AlgRadioGroupClick whether the tree's settings are visible.
    AlgRadioGroup = Place(new RadioGroup({QStringLiteral("Binärer Baum"), QStringLiteral("Sierpinski-Dreiecke"),
                                          QStringLiteral("Hilbert-Kurve"), QStringLiteral("Kochsche Schneeflocke")},
                                         4, this),
                          "AlgRadioGroup");
    CloseButton = Place(new QPushButton(QStringLiteral("Schließen"), this), "CloseButton");
    InfoButton = Place(new QPushButton(QStringLiteral("Info"), this), "InfoButton");
    // Made once and reused by ColorButtonClick, which sets its colour anew each time.
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    // Qt's own chooser everywhere: a desktop's chooser would ignore the custom colours.
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);

    StartButton = Place(new QPushButton(QStringLiteral("Zeichnen"), ConfigPanel), "StartButton");
    Config = Place(new QGroupBox(QStringLiteral("Grundkonfiguration"), ConfigPanel), "Config");
    BinaryTreeConfig = Place(new QGroupBox(QStringLiteral("Baumkonfiguration"), ConfigPanel), "BinaryTreeConfig");
    CancelButton = Place(new QPushButton(QStringLiteral("Abbrechen"), ConfigPanel), "CancelButton");

    Label1 = Place(new QLabel(QStringLiteral("Maximales Level"), Config), "Label1");
    LevelSpinEdit = Place(new TSpinEdit(Config), "LevelSpinEdit");
    LevelSpinEdit->SetBounds(Tessarin::LevelBounds);
    LevelSpinEdit->SetMaxLength(2);
    ColorButton = Place(new QPushButton(QStringLiteral("Farbe ändern"), Config), "ColorButton");
    OneColorPanel = Place(new QFrame(Config), "OneColorPanel");
    OneColorPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    OneColorPanel->setLineWidth(1);
    // ShowColor sets only the palette's window colour; without the filled background the panel
    // would not show it.
    OneColorPanel->setAutoFillBackground(true);
    // The three colour buttons exclude one another because they share Config as parent; moving one
    // to another parent would break that.
    OneColorRadioButton = Place(new QRadioButton(QStringLiteral("Einfarbig"), Config), "OneColorRadioButton");
    LevelColorRadioButton =
        Place(new QRadioButton(QStringLiteral("Eine Farbe pro Level"), Config), "LevelColorRadioButton");
    MoreColorRadioButton = Place(new QRadioButton(QStringLiteral("Komplett bunt"), Config), "MoreColorRadioButton");

    Label2 = Place(new QLabel(QStringLiteral("Anfangslänge"), BinaryTreeConfig), "Label2");
    LengthSpinEdit = Place(new TSpinEdit(BinaryTreeConfig), "LengthSpinEdit");
    Label3 = Place(new QLabel(QStringLiteral("Winkel (0=Zufall)"), BinaryTreeConfig), "Label3");
    AngleSpinEdit = Place(new TSpinEdit(BinaryTreeConfig), "AngleSpinEdit");
    Label4 = Place(new QLabel(QStringLiteral("Verkürzungsfaktor"), BinaryTreeConfig), "Label4");
    TrackBar1 = Place(new QSlider(Qt::Horizontal, BinaryTreeConfig), "TrackBar1");
    // Hundredths of the shortening factor: 1 stands for 0,01 and 100 for 1,00, so a factor of zero
    // cannot be set although the left end is labelled "0".
    TrackBar1->setRange(1, 100);
    TrackBar1->setTickPosition(QSlider::TicksAbove);
    TrackBar1->setTickInterval(1);
    TrackBar1->setSingleStep(1);
    TrackBar1->setPageStep(2);
    Label5 = Place(new QLabel(QStringLiteral("0"), BinaryTreeConfig), "Label5");
    Label6 = Place(new QLabel(QStringLiteral("1"), BinaryTreeConfig), "Label6");
    TreeColorCheckBox = Place(new QCheckBox(QStringLiteral("Baumaussehen"), BinaryTreeConfig), "TreeColorCheckBox");
    RandomSkalingCheckBox =
        Place(new QCheckBox(QStringLiteral("zufällige Verkürzung"), BinaryTreeConfig), "RandomSkalingCheckBox");

    RadioGroup::TabStopOnCheckedOnly({OneColorRadioButton, LevelColorRadioButton, MoreColorRadioButton});
    // The containers themselves take no focus, so that the Tab key stops at the controls in them.
    for (QWidget *container : std::array<QWidget *, 3>{ConfigPanel, Config, BinaryTreeConfig})
        container->setFocusPolicy(Qt::NoFocus);
    OneColorPanel->setFocusPolicy(Qt::NoFocus);
}

// Each command is added to the window, where its shortcut works without the paint box having the
// focus, and the same action object goes into the paint box's context menu. Its handler is thus
// connected once for both ways in.
void TMainForm::CreateActions()
{
    CopyPictureAction = new QAction(QStringLiteral("Bild kopieren"), this);
    CopyPictureAction->setObjectName(QStringLiteral("CopyPictureAction"));
    CopyPictureAction->setShortcut(QKeySequence::Copy);
    CopyPictureAction->setShortcutContext(Qt::WindowShortcut);
    addAction(CopyPictureAction);
    SavePictureAction = new QAction(QStringLiteral("Bild speichern…"), this);
    SavePictureAction->setObjectName(QStringLiteral("SavePictureAction"));
    SavePictureAction->setShortcut(QKeySequence::Save);
    SavePictureAction->setShortcutContext(Qt::WindowShortcut);
    addAction(SavePictureAction);
    SaveGrowthAction = new QAction(QStringLiteral("Wachstum speichern…"), this);
    SaveGrowthAction->setObjectName(QStringLiteral("SaveGrowthAction"));
    SaveGrowthAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    SaveGrowthAction->setShortcutContext(Qt::WindowShortcut);
    addAction(SaveGrowthAction);
    TempoMenu = new QMenu(QStringLiteral("Tempo"), this);
    TempoMenu->setObjectName(QStringLiteral("TempoMenu"));
    // An action group is exclusive by default, so choosing one tempo unchecks the one before.
    auto *tempoGroup = new QActionGroup(TempoMenu);
    const std::array<QString, 4> tempoCaptions{QStringLiteral("Sofort"), QStringLiteral("Schnell"),
                                               QStringLiteral("Mittel"), QStringLiteral("Langsam")};
    // The index is stored as the action's data, and TempoMenuTriggered casts it straight to Tempo.
    // The captions must therefore stand in the order of Tempo's values.
    for (std::size_t i = 0; i < TempoActions.size(); ++i) {
        TempoActions[i] = tempoGroup->addAction(tempoCaptions[i]);
        TempoActions[i]->setCheckable(true);
        TempoActions[i]->setData(int(i));
    }
    // Only sets the check mark. The pump does not exist yet and is not told, so the first entry
    // must be the tempo it starts with.
    TempoActions[0]->setChecked(true);
    TempoMenu->addActions(tempoGroup->actions());
    // Ahead of the paint box's own zoom actions.
    auto *zoomSeparator = new QAction(this);
    zoomSeparator->setSeparator(true);
    PaintBox->insertActions(PaintBox->ZoomInAction, {CopyPictureAction, SavePictureAction, SaveGrowthAction,
                                                     TempoMenu->menuAction(), zoomSeparator});
    // Last, after the paint box's own actions.
    HelpAction = new QAction(QStringLiteral("Hilfe"), this);
    HelpAction->setObjectName(QStringLiteral("HelpAction"));
    HelpAction->setShortcut(QKeySequence::HelpContents);
    HelpAction->setShortcutContext(Qt::WindowShortcut);
    addAction(HelpAction);
    auto *helpSeparator = new QAction(this);
    helpSeparator->setSeparator(true);
    PaintBox->addActions({helpSeparator, HelpAction});
    // Qt builds this menu from the paint box's own action list, so the order in which actions were
    // inserted above is the order the user sees.
    PaintBox->setContextMenuPolicy(Qt::ActionsContextMenu);
    PaintBox->setToolTip(
        QStringLiteral("Rechtsklick: Bild kopieren, Bild speichern, Tempo, Lupe, Übersicht, Hilfe; Mausrad: Lupe; "
                       "Ziehen mit der linken Maustaste oder Strg+Pfeiltasten: vergrößertes Bild verschieben"));
}

// The counterpart of TakeSettings: a setting added to one belongs in the other as well, or the
// form and the session drift apart.
void TMainForm::ShowSettings(const Tessarin::Settings &settings)
{
    LevelSpinEdit->SetValue(Tessarin::LevelFromText(settings.LevelText));
    AlgRadioGroup->SetItemIndex(ItemOfFigure(settings.SelectedFigure));
    const std::array<QRadioButton *, 3> colorButtons{OneColorRadioButton, LevelColorRadioButton, MoreColorRadioButton};
    // Indexed by the enumerator's value, so the buttons have to stand in the order of ColorMode.
    colorButtons[std::size_t(settings.Colors)]->setChecked(true);
    LengthSpinEdit->SetValue(Tessarin::FieldValueFromText(settings.LengthText));
    AngleSpinEdit->SetValue(Tessarin::FieldValueFromText(settings.AngleText));
    TrackBar1->setValue(settings.ScalePosition);
    // Called directly, as setValue emits nothing when the value stays the same, and at
    // construction the slider is not connected yet. The tooltip would otherwise be missing until
    // the first move.
    TrackBar1Change();
    RandomSkalingCheckBox->setChecked(settings.RandomScaling);
    TreeColorCheckBox->setChecked(settings.TreeLook);
    ColorDialog1->setCurrentColor(Tessarin::ToQColor(settings.LineColor));
    ShowColor(OneColorPanel, settings.LineColor);
}

void TMainForm::SetTabOrder()
{
    // One chain through the whole window: siblings in their own order, and a container's
    // controls where the container stands among its siblings.
    const std::array<QWidget *, 18> chain{
        StartButton,
        LevelSpinEdit,
        ColorButton,
        LevelColorRadioButton,
        MoreColorRadioButton,
        OneColorRadioButton,
        LengthSpinEdit,
        AngleSpinEdit,
        TrackBar1,
        RandomSkalingCheckBox,
        TreeColorCheckBox,
        CancelButton,
        AlgRadioGroup->Item(0),
        AlgRadioGroup->Item(1),
        AlgRadioGroup->Item(2),
        AlgRadioGroup->Item(3),
        CloseButton,
        InfoButton,
    };
    // setTabOrder places the second widget right after the first, so the pairs must be linked from
    // front to back for the chain to hold together.
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// Called once, at the end of construction; a second call would connect each slot twice.
void TMainForm::ConnectHandlers()
{
    connect(AlgRadioGroup, &RadioGroup::Click, this, &TMainForm::AlgRadioGroupClick);
    connect(ColorButton, &QPushButton::clicked, this, &TMainForm::ColorButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TMainForm::CloseButtonClick);
    connect(StartButton, &QPushButton::clicked, this, &TMainForm::StartButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TMainForm::CancelButtonClick);
    connect(InfoButton, &QPushButton::clicked, this, &TMainForm::InfoButtonClick);
    connect(CopyPictureAction, &QAction::triggered, this, &TMainForm::CopyPictureActionExecute);
    connect(SavePictureAction, &QAction::triggered, this, &TMainForm::SavePictureActionExecute);
    connect(SaveGrowthAction, &QAction::triggered, this, &TMainForm::SaveGrowthActionExecute);
    connect(TempoMenu, &QMenu::triggered, this, &TMainForm::TempoMenuTriggered);
    connect(HelpAction, &QAction::triggered, this, &TMainForm::HelpActionExecute);
    connect(PaintBox, &PaintBoxWidget::ViewRequested, this, &TMainForm::PaintBoxViewRequested);
    connect(PaintBox, &PaintBoxWidget::ViewFollowed, this, &TMainForm::PaintBoxViewFollowed);
    // The session is told at every edit, which is why StartButtonClick does not read the form.
    for (TSpinEdit *field : {LevelSpinEdit, LengthSpinEdit, AngleSpinEdit})
        connect(field, &TSpinEdit::TextChanged, this, &TMainForm::TakeSettings);
    connect(TrackBar1, &QSlider::valueChanged, this, &TMainForm::TakeSettings);
    connect(TrackBar1, &QSlider::valueChanged, this, &TMainForm::TrackBar1Change);
    // Comes before valueChanged for the same action, so the bubble at the handle can show the new
    // factor early.
    connect(TrackBar1, &QSlider::actionTriggered, this, &TMainForm::TrackBar1Moving);
    for (QAbstractButton *button :
         std::initializer_list<QAbstractButton *>{OneColorRadioButton, LevelColorRadioButton, MoreColorRadioButton,
                                                  TreeColorCheckBox, RandomSkalingCheckBox})
        connect(button, &QAbstractButton::toggled, this, &TMainForm::TakeSettings);
    // Each item, not the group's click, since an item can also lose its check without
    // another one gaining it.
    for (int i = 0; i < AlgRadioGroup->Count(); ++i)
        connect(AlgRadioGroup->Item(i), &QAbstractButton::toggled, this, &TMainForm::TakeSettings);
}

// Reads the whole form whichever control changed, so one slot serves them all and several calls in
// a row end in the same result.
void TMainForm::TakeSettings()
{
    // Starts from the session's choice, because the line colour is not read from a control and
    // would be lost if the settings were built from nothing.
    Tessarin::Settings settings = session->Choice();
    settings.LevelText = LevelSpinEdit->Text().toStdString();
    settings.SelectedFigure = FigureOfItem(AlgRadioGroup->ItemIndex());
    // One is the fallback, also for the case that none of the three buttons is checked.
    settings.Colors = MoreColorRadioButton->isChecked()    ? Tessarin::ColorMode::More
                      : LevelColorRadioButton->isChecked() ? Tessarin::ColorMode::Level
                                                           : Tessarin::ColorMode::One;
    settings.LengthText = LengthSpinEdit->Text().toStdString();
    settings.AngleText = AngleSpinEdit->Text().toStdString();
    settings.ScalePosition = TrackBar1->value();
    settings.RandomScaling = RandomSkalingCheckBox->isChecked();
    settings.TreeLook = TreeColorCheckBox->isChecked();
    session->Choose(settings);
}

void TMainForm::FormCreate()
{
    session->Engine().Randomize();
    setWindowTitle(ProgramTitle + QStringLiteral(" - ") + ProgramVersion);
}

// Hides the tree's settings for the other figures. The hidden fields keep their values, and
// TakeSettings goes on reading them.
void TMainForm::AlgRadioGroupClick()
{
    BinaryTreeConfig->setVisible(AlgRadioGroup->ItemIndex() == 0);
}

// The line colour bypasses TakeSettings, so it is handed to the session here. A cancelled dialog
// leaves both the settings and the colour panel as they were.
void TMainForm::ColorButtonClick()
{
    Tessarin::Settings settings = session->Choice();
    const std::optional<QColor> chosen = AskColor(*ColorDialog1, Tessarin::ToQColor(settings.LineColor));
    if (!chosen)
        return;
    settings.LineColor = Tessarin::FromQColor(*chosen);
    session->Choose(settings);
    ShowColor(OneColorPanel, settings.LineColor);
}

// Unlike the window's close box, this button cancels the run first. If closeEvent still refuses,
// the handler that started the run closes the window when the session answers AfterRun::Close.
void TMainForm::CloseButtonClick()
{
    session->Cancel();
    close();
}

// The session's answer tells what is to follow the run; Close carries out a close that was turned
// down meanwhile.
void TMainForm::StartButtonClick()
{
    if (session->Start() == RunSession::AfterRun::Close)
        close();
}

void TMainForm::PaintBoxViewRequested(const Tessarin::View &view)
{
    if (session->Redraw(view) == RunSession::AfterRun::Close)
        close();
}

// Like PaintBoxViewRequested, but for a view that changes while the hand is still moving, which
// the paint box is allowed at the instant tempo only. Following can also end in a pending close,
// hence the same check.
void TMainForm::PaintBoxViewFollowed(const Tessarin::View &view)
{
    if (session->Follow(view) == RunSession::AfterRun::Close)
        close();
}

void TMainForm::CancelButtonClick()
{
    session->Cancel();
}

// Keeps pump, paint box and progress strip in step with a drawing: Began opens it, CaughtUp brings
// one that started out of sight into view, and Ended closes it.
void TMainForm::SessionNotice(const Tessarin::RunNotice &notice)
{
    switch (notice.kind) {
    case RunNotice::Kind::Began:
        // Out of sight, a paced run catches up at once with what the user saw.
        pump->Hurry(notice.outOfSight);
        // The pump is set to hurry before the paint box and the strip learn of the drawing; the
        // strip is told the opposite flag, whether the drawing is in sight from the start.
        PaintBox->DrawsView(notice.view, notice.outOfSight);
        RunProgress->Begin(!notice.outOfSight);
        break;
    case RunNotice::Kind::CaughtUp:
        pump->Hurry(false);
        PaintBox->ViewDrawn(false);
        RunProgress->InSight();
        break;
    // The hurry is switched off here too, because a drawing can end without ever having caught up;
    // the next one would otherwise inherit it.
    case RunNotice::Kind::Ended:
        pump->Hurry(false);
        RunProgress->End();
        if (notice.interrupted)
            break;
        // True only for a drawing that reached its end; CaughtUp passes false, since the drawing
        // goes on after it. An interrupted one has left the switch before this point.
        PaintBox->ViewDrawn(!notice.cutShort);
        if (!notice.viewWaits)
            ShowMapPicture();
        break;
    }
}

void TMainForm::ShowMapPicture()
{
    // Hidden at 1x; its picture is made when a magnified view first needs it, so that a run
    // at 1x costs nothing more in the window than headless. A move or zoom draws the same run
    // again, whose whole picture the map already holds.
    if (PaintBox->ShownView().Scale == 1)
        return;
    const RunRecord &run = session->LastRun();
    // mapRun names the run the map's picture was made from. Same run, same picture, so panning at
    // 4x does not draw the whole figure again.
    if (mapRun && mapRun->DrawsTheSame(run))
        return;
    // Stored before the test below, so that a run that cannot be repeated also clears the map just
    // once.
    mapRun = run;
    // Drawing such a run again would give a different figure from the one on screen, so the map
    // gets an empty picture instead.
    if (!run.Reproducible()) {
        PaintBox->Map()->SetPicture(QImage());
        return;
    }
    const Surface &shown = PaintBox->Surface();
    // A surface of its own, as large as the paint box's in logical pixels, so that the magnified
    // view on screen is not touched.
    ImageSurface whole(shown.Width(), shown.Height());
    session->DrawAgain(whole, Tessarin::View{});
    PaintBox->Map()->SetPicture(OverviewPicture(whole.Image(), OverviewMap::Side));
}

// InfoBox can be null, here as in closeEvent; the button then does nothing.
void TMainForm::InfoButtonClick()
{
    if (InfoBox)
        InfoBox->ShowInfo(ProgramTitle, ProgramVersion);
}

void TMainForm::CopyPictureActionExecute()
{
    // The surface keeps drawing into its image; the clipboard gets the picture as it is now.
    QGuiApplication::clipboard()->setImage(PaintBox->Surface().Image().copy());
}

void TMainForm::SavePictureActionExecute()
{
    saver->ChooseAndSave();
}

void TMainForm::SaveGrowthActionExecute()
{
    growthSaver->ChooseAndSave();
}

void TMainForm::TempoMenuTriggered(QAction *action)
{
    // The data is the index set in CreateActions. An action put into this menu without data would
    // read as 0 and choose the first tempo.
    pump->SetTempo(Tempo(action->data().toInt()));
    // Drawn again while the hand moves only where a view is drawn at once.
    PaintBox->SetFollowsHand(pump->CurrentTempo() == Tempo::Instant);
}

void TMainForm::HelpActionExecute()
{
    help->ShowHelp();
}

void TMainForm::TrackBar1Change()
{
    TrackBar1->setToolTip(ScaleFactorText(TrackBar1->value()));
}

// With value 50, a page step puts the handle at 52 while value() still says 50; sliderPosition()
// gives "0,52", the factor about to apply.
void TMainForm::TrackBar1Moving()
{
    // Called before the value follows: the handle already stands where the action takes it.
    const QRect handle = HandleRect(*TrackBar1);
    QToolTip::showText(TrackBar1->mapToGlobal(QPoint(handle.center().x(), handle.bottom())),
                       ScaleFactorText(TrackBar1->sliderPosition()), TrackBar1);
}

// The zero timer runs PlaceFrame after the events of showing, for the case that no move event
// follows once the frame is there.
void TMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!framePlaced)
        QTimer::singleShot(0, this, &TMainForm::PlaceFrame);
}

void TMainForm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    PlaceFrame();
}

void TMainForm::PlaceFrame()
{
    // The window manager frames the window some time after it is shown, and moves it
    // then; centre it once more with the real frame. Later moves are the user's.
    if (!framePlaced && isVisible() && !Decoration(*this).isEmpty()) {
        // Set before centring, because the move can call moveEvent and through it PlaceFrame
        // again; the flag stops that second round. While the decoration is empty the flag stays
        // false and later events try again.
        framePlaced = true;
        CentreFrame(*this, QSize());
    }
}

// The order of the tests counts: a refused close must return before the other windows are touched,
// or they would vanish while this one stays.
void TMainForm::closeEvent(QCloseEvent *event)
{
    // A disabled window takes no input, its close box included.
    if (event->spontaneous() && !isEnabled()) {
        // Spontaneous events come from the window system. A close() called by the program is not
        // one and passes this test even while the window is disabled.
        event->ignore();
        return;
    }
    // Closing from outside leaves a run alone; the window goes once the run is over.
    if (!session->MayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends with this window, so the other windows must not keep it alive.
    if (InfoBox && InfoBox->isVisible())
        InfoBox->close();
    if (help->isVisible())
        help->close();
}

// Changes a copy of the panel's palette, so its other colours, such as those of the raised frame,
// stay as they are.
void TMainForm::ShowColor(QWidget *panel, Tessarin::Color color)
{
    QPalette colors = panel->palette();
    colors.setColor(QPalette::Window, Tessarin::ToQColor(color));
    panel->setPalette(colors);
}

} // namespace Tessarin
