#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>

class QTextBrowser;

namespace Tessarin {

/// "Hilfe": the program's help, a German text in a read-only browser. It does not block:
/// the main window stays usable while it is open, a run can be started and cancelled. Esc
/// closes it; closing hides it for the next showing.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    /// mainForm is the window the help stands over; not owned, and it must outlive the help.
    /// The help has no parent of its own, so that the info window, which disables the main
    /// window, leaves it usable.
    explicit HelpWindow(QWidget *mainForm);

    /// Shows the window in front and gives it the focus: centred over the main window the
    /// first time, where it was last closed after that; a window already open stays where it is.
    void ShowHelp();

    QTextBrowser *Text;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *MainForm;
    /// Where the window was when it was last closed; empty until then.
    std::optional<QPoint> lastPosition;
};

} // namespace Tessarin
