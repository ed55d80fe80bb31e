#pragma once

#include "figures/Color.h"
#include "figures/Settings.h"
#include "figures/View.h"
#include "session/RunRecord.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;
class QCheckBox;
class QColorDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace Tessarin {

class EventPump;
class HelpWindow;
class PaintBoxWidget;
class GrowthSaver;
class PictureSaver;
class ProgressStrip;
class RadioGroup;
class RunSession;
struct RunNotice;
class TInfoBox;
class TSpinEdit;

/// The program's main window: the paint box, the choice of figure, the settings a run
/// reads and the buttons that start, cancel and close. Its handlers may run in the middle
/// of a figure, from inside the figure's event dispatch.
class TMainForm : public QWidget {
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    PaintBoxWidget *PaintBox;
    /// Over the paint box's bottom edge while a run goes on for more than a second.
    ProgressStrip *RunProgress;
    QLabel *CopyrightLabel;
    QFrame *ConfigPanel;
    RadioGroup *AlgRadioGroup;
    QPushButton *CloseButton;
    QPushButton *InfoButton;
    /// Remembers its custom colours between showings; opened on the line colour.
    QColorDialog *ColorDialog1;

    QPushButton *StartButton;
    QGroupBox *Config;
    QGroupBox *BinaryTreeConfig;
    QPushButton *CancelButton;

    QLabel *Label1;
    TSpinEdit *LevelSpinEdit;
    QPushButton *ColorButton;
    QFrame *OneColorPanel;
    QRadioButton *OneColorRadioButton;
    QRadioButton *LevelColorRadioButton;
    QRadioButton *MoreColorRadioButton;

    QLabel *Label2;
    TSpinEdit *LengthSpinEdit;
    QLabel *Label3;
    TSpinEdit *AngleSpinEdit;
    QLabel *Label4;
    QSlider *TrackBar1;
    QLabel *Label5;
    QLabel *Label6;
    QCheckBox *TreeColorCheckBox;
    QCheckBox *RandomSkalingCheckBox;

    /// "Bild kopieren": the paint box's picture to the clipboard, by Ctrl+C anywhere in the
    /// window (a field with selected text copies its text instead) or by the paint box's
    /// context menu.
    QAction *CopyPictureAction;
    /// "Bild speichern…": the picture as PNG or SVG, by Ctrl+S or the paint box's menu. The
    /// menu opens from the keyboard too, by the Menu key or Shift+F10 anywhere in the window.
    QAction *SavePictureAction;
    /// "Wachstum speichern…": the latest run's growth as a GIF or WebP animation, by
    /// Ctrl+Shift+S or the paint box's menu.
    QAction *SaveGrowthAction;
    /// "Tempo" in the paint box's menu: how fast the figures grow, one of TempoActions.
    QMenu *TempoMenu;
    /// "Sofort", "Schnell", "Mittel", "Langsam", in the order of Tempo.
    std::array<QAction *, 4> TempoActions{};
    /// "Hilfe": opens the help window, by F1 anywhere in the window or by the paint box's
    /// context menu, where it comes last.
    QAction *HelpAction;

    /// The info window the Info button shows; set once it exists, not owned.
    TInfoBox *InfoBox = nullptr;
    /// The help window, which lives as long as this window; hidden until asked for.
    HelpWindow *Help() const { return help.get(); }

    /// The runs of the figures, which draw straight into the paint box's image surface.
    RunSession &Session() { return *session; }

    void FormCreate();
    void AlgRadioGroupClick();
    void ColorButtonClick();
    void CloseButtonClick();
    void StartButtonClick();
    void CancelButtonClick();
    void InfoButtonClick();
    void CopyPictureActionExecute();
    void SavePictureActionExecute();
    void SaveGrowthActionExecute();
    void TempoMenuTriggered(QAction *action);
    void HelpActionExecute();
    /// The slider's value has changed: hovering over it shows the shortening factor.
    void TrackBar1Change();
    /// The user moves the slider (a drag, a key, the wheel): the factor it comes to shows
    /// at its handle.
    void TrackBar1Moving();
    /// The paint box asks for another view: the latest run is drawn again in it, out of
    /// sight, from its settings, line colour and random start state. A run under way stops
    /// first, with every run it is nested in, and is drawn again in the view asked for.
    void PaintBoxViewRequested(const Tessarin::View &view);
    /// A drag has reached another view: it is drawn at once, or, while another view is
    /// being drawn, once that drawing is over, unless a later view has come meanwhile.
    void PaintBoxViewFollowed(const Tessarin::View &view);
    /// The session's outermost run began, caught up with what was shown or ended: the paint
    /// box, the pump, the progress strip and the map follow it.
    void SessionNotice(const Tessarin::RunNotice &notice);

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateControls();
    void CreateActions();
    void SetTabOrder();
    void ConnectHandlers();
    /// The controls show `settings`.
    void ShowSettings(const Tessarin::Settings &settings);
    /// The session gets the controls' values as the settings chosen.
    void TakeSettings();
    void PlaceFrame();
    /// Hands the map the whole picture of the latest run, once the picture is magnified.
    void ShowMapPicture();
    static void ShowColor(QWidget *panel, Tessarin::Color color);

    std::unique_ptr<EventPump> pump;
    std::unique_ptr<RunSession> session;
    std::unique_ptr<PictureSaver> saver;
    std::unique_ptr<GrowthSaver> growthSaver;
    std::unique_ptr<HelpWindow> help;
    /// The window has been centred with the window manager's frame.
    bool framePlaced = false;
    /// The run whose whole picture the map holds.
    std::optional<Tessarin::RunRecord> mapRun;
};

} // namespace Tessarin
