#include "ui/MainUnit.h"

#include "figures/Arithmetic.h"
#include "session/RunSession.h"
#include "ui/EventPump.h"
#include "ui/PaintBoxWidget.h"
#include "ui/PictureSaver.h"
#include "ui/ProgressStrip.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"
#include "ui/UnitInfoBox.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <optional>

namespace Tessarin {

namespace {

const QString ProgramTitle = QStringLiteral("Tessarin");
const QString ProgramVersion = QStringLiteral(TESSARIN_DISPLAY_VERSION);

template <typename Widget>
Widget *Place(Widget *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// Labels size themselves to their caption, never narrower than the layout has them.
QLabel *MakeLabel(const char *name, const QString &caption, QWidget *parent, int left, int top,
                  int width)
{
    auto *label = new QLabel(caption, parent);
    return Place(label, name, left, top, std::max(width, label->sizeHint().width()), 13);
}

TSpinEdit *MakeSpinEdit(const char *name, std::int32_t value, QWidget *parent, int left, int top)
{
    auto *edit = Place(new TSpinEdit(parent), name, left, top, 137, 22);
    edit->SetValue(value);
    return edit;
}

/// The figure an item of the figure group stands for; -1, no item, stands for none.
std::optional<Tessarin::Figure> FigureOfItem(int index)
{
    using Tessarin::Figure;
    static constexpr Figure items[] = {Figure::Tree, Figure::Sierpinski, Figure::Hilbert, Figure::Koch};
    if (index < 0 || index >= int(std::size(items)))
        return std::nullopt;
    return items[index];
}

bool InSpinEdit(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (qobject_cast<const TSpinEdit *>(widget))
            return true;
    }
    return false;
}

} // namespace

TMainForm::TMainForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(ProgramTitle);
    setFixedSize(703, 567);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Tessarin::ToQColor(Tessarin::clBtnFace));
    setPalette(colors);
    setAutoFillBackground(true);

    CreateControls();
    SetTabOrder();

    pump = std::make_unique<EventPump>(PaintBox->Surface(), [this] { return session->IsRunning(); });
    session = std::make_unique<RunSession>(PaintBox->Surface(), *pump);
    TakeSettings();
    RunProgress = new ProgressStrip(*session, PaintBox);
    session->OnOutermostRun([this] { RunProgress->Begin(); }, [this] { RunProgress->End(); });
    saver = std::make_unique<PictureSaver>(this, PaintBox->Surface(), *session);

    ConnectHandlers();
    // Enter and Esc act on the whole window, whichever control has the focus, so they are
    // caught before that control sees them; the same look at every focus change keeps the
    // default button current. Windows of their own (dialogs, menus) are left alone.
    installEventFilter(this);
    for (QWidget *control : findChildren<QWidget *>()) {
        if (control->window() == this)
            control->installEventFilter(this);
    }

    CentreFrame(*this, QSize());
    StartButton->setFocus();

    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateControls()
{
    PaintBox = Place(new PaintBoxWidget(505, 505, this), "PaintBox", 184, 48, 505, 505);
    CopyrightLabel = MakeLabel("CopyrightLabel", CreditLine, this, 32, 544, 117);
    ConfigPanel = Place(new QFrame(this), "ConfigPanel", 8, 48, 169, 449);
    ConfigPanel->setFrameShape(QFrame::NoFrame);
    AlgRadioGroup = Place(new RadioGroup({QStringLiteral("Binärer Baum"),
                                          QStringLiteral("Sierpinski-Dreiecke"),
                                          QStringLiteral("Hilbert-Kurve"),
                                          QStringLiteral("Kochsche Schneeflocke")},
                                         4, this),
                          "AlgRadioGroup", 16, 8, 593, 33);
    AlgRadioGroup->SetItemIndex(0);
    CloseButton = Place(new QPushButton(QStringLiteral("Schließen"), this), "CloseButton",
                        616, 12, 75, 25);
    InfoButton = Place(new QPushButton(QStringLiteral("Info"), this), "InfoButton", 56, 504, 75, 25);
    ColorDialog1 = new QColorDialog(Tessarin::ToQColor(Tessarin::clBlack), this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    // Qt's own chooser everywhere: a desktop's chooser would ignore the custom colours.
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);

    StartButton = Place(new QPushButton(QStringLiteral("Zeichnen"), ConfigPanel), "StartButton",
                        8, 8, 65, 25);
    Config = Place(new QGroupBox(QStringLiteral("Grundkonfiguration"), ConfigPanel), "Config",
                   8, 40, 153, 153);
    BinaryTreeConfig = Place(new QGroupBox(QStringLiteral("Baumkonfiguration"), ConfigPanel),
                             "BinaryTreeConfig", 8, 200, 153, 249);
    CancelButton = Place(new QPushButton(QStringLiteral("Abbrechen"), ConfigPanel),
                         "CancelButton", 96, 8, 65, 25);

    Label1 = MakeLabel("Label1", QStringLiteral("Maximales Level"), Config, 8, 24, 78);
    LevelSpinEdit = MakeSpinEdit("LevelSpinEdit", 7, Config, 8, 40);
    LevelSpinEdit->SetBounds(Tessarin::LevelBounds);
    LevelSpinEdit->SetMaxLength(2);
    ColorButton = Place(new QPushButton(QStringLiteral("Farbe ändern"), Config), "ColorButton",
                        8, 64, 73, 25);
    OneColorPanel = Place(new QFrame(Config), "OneColorPanel", 104, 64, 25, 25);
    OneColorPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    OneColorPanel->setLineWidth(1);
    OneColorPanel->setAutoFillBackground(true);
    ShowColor(OneColorPanel, Tessarin::clBlack);
    OneColorRadioButton = Place(new QRadioButton(QStringLiteral("Einfarbig"), Config),
                                "OneColorRadioButton", 8, 96, 113, 17);
    OneColorRadioButton->setChecked(true);
    LevelColorRadioButton = Place(new QRadioButton(QStringLiteral("Eine Farbe pro Level"), Config),
                                  "LevelColorRadioButton", 8, 112, 129, 17);
    MoreColorRadioButton = Place(new QRadioButton(QStringLiteral("Komplett bunt"), Config),
                                 "MoreColorRadioButton", 8, 128, 129, 17);

    Label2 = MakeLabel("Label2", QStringLiteral("Anfangslänge"), BinaryTreeConfig, 8, 24, 65);
    LengthSpinEdit = MakeSpinEdit("LengthSpinEdit", 150, BinaryTreeConfig, 8, 40);
    Label3 = MakeLabel("Label3", QStringLiteral("Winkel (0=Zufall)"), BinaryTreeConfig, 8, 80, 80);
    AngleSpinEdit = MakeSpinEdit("AngleSpinEdit", 45, BinaryTreeConfig, 8, 96);
    Label4 = MakeLabel("Label4", QStringLiteral("Verkürzungsfaktor"), BinaryTreeConfig, 8, 128, 86);
    TrackBar1 = Place(new QSlider(Qt::Horizontal, BinaryTreeConfig), "TrackBar1", 8, 144, 137, 29);
    TrackBar1->setRange(1, 100);
    TrackBar1->setValue(50);
    TrackBar1->setTickPosition(QSlider::TicksAbove);
    TrackBar1->setTickInterval(1);
    TrackBar1->setSingleStep(1);
    TrackBar1->setPageStep(2);
    Label5 = MakeLabel("Label5", QStringLiteral("0"), BinaryTreeConfig, 16, 176, 6);
    Label6 = MakeLabel("Label6", QStringLiteral("1"), BinaryTreeConfig, 128, 176, 6);
    TreeColorCheckBox = Place(new QCheckBox(QStringLiteral("Baumaussehen"), BinaryTreeConfig),
                              "TreeColorCheckBox", 8, 200, 97, 17);
    RandomSkalingCheckBox =
        Place(new QCheckBox(QStringLiteral("zufällige Verkürzung"), BinaryTreeConfig),
              "RandomSkalingCheckBox", 8, 224, 129, 17);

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
    TempoMenu = new QMenu(QStringLiteral("Tempo"), this);
    TempoMenu->setObjectName(QStringLiteral("TempoMenu"));
    auto *tempoGroup = new QActionGroup(TempoMenu);
    const std::array<QString, 4> tempoCaptions{QStringLiteral("Sofort"), QStringLiteral("Schnell"),
                                               QStringLiteral("Mittel"), QStringLiteral("Langsam")};
    for (std::size_t i = 0; i < TempoActions.size(); ++i) {
        TempoActions[i] = tempoGroup->addAction(tempoCaptions[i]);
        TempoActions[i]->setCheckable(true);
        TempoActions[i]->setData(int(i));
    }
    TempoActions[0]->setChecked(true);
    TempoMenu->addActions(tempoGroup->actions());
    // Ahead of the paint box's own zoom actions.
    auto *zoomSeparator = new QAction(this);
    zoomSeparator->setSeparator(true);
    PaintBox->insertActions(PaintBox->ZoomInAction,
                            {CopyPictureAction, SavePictureAction, TempoMenu->menuAction(), zoomSeparator});
    PaintBox->setContextMenuPolicy(Qt::ActionsContextMenu);
    PaintBox->setToolTip(
        QStringLiteral("Rechtsklick: Bild kopieren, Bild speichern, Tempo, Lupe; Mausrad: Lupe"));

    RadioGroup::TabStopOnCheckedOnly(
        {OneColorRadioButton, LevelColorRadioButton, MoreColorRadioButton});

    for (QWidget *container : std::array<QWidget *, 3>{ConfigPanel, Config, BinaryTreeConfig})
        container->setFocusPolicy(Qt::NoFocus);
    OneColorPanel->setFocusPolicy(Qt::NoFocus);
}

void TMainForm::SetTabOrder()
{
    // One chain through the whole window: siblings in their own order, and a container's
    // controls where the container stands among its siblings.
    const std::array<QWidget *, 18> chain{
        StartButton,
        LevelSpinEdit, ColorButton,
        LevelColorRadioButton, MoreColorRadioButton, OneColorRadioButton,
        LengthSpinEdit, AngleSpinEdit, TrackBar1, RandomSkalingCheckBox, TreeColorCheckBox,
        CancelButton,
        AlgRadioGroup->Item(0), AlgRadioGroup->Item(1), AlgRadioGroup->Item(2),
        AlgRadioGroup->Item(3),
        CloseButton, InfoButton,
    };
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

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
    connect(TempoMenu, &QMenu::triggered, this, &TMainForm::TempoMenuTriggered);
    connect(PaintBox, &PaintBoxWidget::ViewRequested, this, &TMainForm::PaintBoxViewRequested);
    for (TSpinEdit *field : {LevelSpinEdit, LengthSpinEdit, AngleSpinEdit})
        connect(field, &TSpinEdit::TextChanged, this, &TMainForm::TakeSettings);
    connect(TrackBar1, &QSlider::valueChanged, this, &TMainForm::TakeSettings);
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             OneColorRadioButton, LevelColorRadioButton, MoreColorRadioButton,
             TreeColorCheckBox, RandomSkalingCheckBox})
        connect(button, &QAbstractButton::toggled, this, &TMainForm::TakeSettings);
    // Each item, not the group's click, since an item can also lose its check without
    // another one gaining it.
    for (int i = 0; i < AlgRadioGroup->Count(); ++i)
        connect(AlgRadioGroup->Item(i), &QAbstractButton::toggled, this, &TMainForm::TakeSettings);
}

void TMainForm::TakeSettings()
{
    Tessarin::Settings settings = session->Choice();
    settings.LevelText = LevelSpinEdit->Text().toStdString();
    settings.SelectedFigure = FigureOfItem(AlgRadioGroup->ItemIndex());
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
    session->Randomize();
    setWindowTitle(ProgramTitle + QStringLiteral(" - ") + ProgramVersion);
}

void TMainForm::AlgRadioGroupClick()
{
    BinaryTreeConfig->setVisible(AlgRadioGroup->ItemIndex() == 0);
}

void TMainForm::ColorButtonClick()
{
    // Custom colours defined in the chooser are kept only when it is confirmed.
    std::array<QColor, 16> customColors;
    for (int i = 0; i < int(customColors.size()); ++i)
        customColors[i] = QColorDialog::customColor(i);

    ColorDialog1->setCurrentColor(Tessarin::ToQColor(session->Choice().LineColor));
    if (ColorDialog1->exec() == QDialog::Accepted) {
        Tessarin::Settings settings = session->Choice();
        settings.LineColor = Tessarin::FromQColor(ColorDialog1->currentColor());
        session->Choose(settings);
        ShowColor(OneColorPanel, settings.LineColor);
    } else {
        for (int i = 0; i < int(customColors.size()); ++i)
            QColorDialog::setCustomColor(i, customColors[i]);
    }
}

void TMainForm::CloseButtonClick()
{
    session->Cancel();
    close();
}

void TMainForm::StartButtonClick()
{
    if (session->Start() == RunSession::AfterRun::Close)
        close();
}

void TMainForm::PaintBoxViewRequested(const Tessarin::View &view)
{
    PaintBox->ShowView(view);
    if (session->Redraw(view) == RunSession::AfterRun::Close)
        close();
}

void TMainForm::CancelButtonClick()
{
    session->Cancel();
}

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

bool TMainForm::SavePicture(const QString &chosen, PictureFormat filter)
{
    return saver->SavePicture(chosen, filter);
}

void TMainForm::TempoMenuTriggered(QAction *action)
{
    pump->SetTempo(Tempo(action->data().toInt()));
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only this window's own controls are watched, all of them widgets.
    auto *target = static_cast<QWidget *>(watched);
    // The keys that open a menu open the paint box's, the window's only one, wherever the
    // focus is. On X11 the Menu key also asks the focused control for its own menu, just
    // before the key itself arrives: both requests open the one menu.
    const bool menuAsked =
        (event->type() == QEvent::KeyPress && IsMenuKey(*static_cast<QKeyEvent *>(event)))
        || (event->type() == QEvent::ContextMenu && target != PaintBox
            && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard);
    if (menuAsked) {
        if (!paintBoxMenuAsked) {
            paintBoxMenuAsked = true;
            QTimer::singleShot(0, this, &TMainForm::OpenPaintBoxMenu);
        }
        return true;
    }
    if (event->type() == QEvent::KeyPress && HandleDialogKey(target, *static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::FocusIn)
        UpdateDefaultButton(target);
    return QWidget::eventFilter(watched, event);
}

bool TMainForm::IsMenuKey(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
           || (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

void TMainForm::OpenPaintBoxMenu()
{
    paintBoxMenuAsked = false;
    // In the middle of the paint box, as if it had been right-clicked there.
    const QPoint middle = PaintBox->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, middle, PaintBox->mapToGlobal(middle));
    QApplication::sendEvent(PaintBox, &request);
}

bool TMainForm::HandleDialogKey(QWidget *target, const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    // A spin edit refuses Enter with a beep and ignores Esc on its own.
    if (InSpinEdit(target))
        return false;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        auto *button = qobject_cast<QPushButton *>(target);
        (button ? button : StartButton)->click();
        return true;
    }
    case Qt::Key_Escape:
        CancelButton->click();
        return true;
    default:
        return false;
    }
}

void TMainForm::UpdateDefaultButton(QWidget *focus)
{
    // Enter goes to the focused button, so Start looks like the default only when the
    // focus is on a control that passes Enter on to it.
    StartButton->setDefault(!qobject_cast<QPushButton *>(focus) && !InSpinEdit(focus));
}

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
        framePlaced = true;
        CentreFrame(*this, QSize());
    }
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // A disabled window takes no input, its close box included.
    if (event->spontaneous() && !isEnabled()) {
        event->ignore();
        return;
    }
    // Closing from outside leaves a run alone; the window goes once the run is over.
    if (!session->MayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends with this window, so the info window must not keep it alive.
    if (InfoBox && InfoBox->isVisible())
        InfoBox->close();
}

void TMainForm::ShowColor(QWidget *panel, Tessarin::Color color)
{
    QPalette colors = panel->palette();
    colors.setColor(QPalette::Window, Tessarin::ToQColor(color));
    panel->setPalette(colors);
}

} // namespace Tessarin
