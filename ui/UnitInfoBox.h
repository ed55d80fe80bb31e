#pragma once

#include <QDialog>
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace Tessarin {

/// The author's credit line.
inline const QString CreditLine = QStringLiteral("© 2026 Tessarin-Team");

/// A label that keeps its caption exactly as given and shows every carriage return in it,
/// also a lone one, as a line break.
class TCaptionLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    /// The caption as it was set, line breaks included unchanged.
    QString Caption() const { return caption; }
    /// Shows text as plain text and sizes the label to it.
    void SetCaption(const QString &text);

private:
    QString caption;
};

/// The info window: title, version, credit line and terms of use. It lives hidden from
/// start-up to the end of the program and is shown without blocking; while it is visible
/// the main window takes no input. OK, Enter (but in the memo) and Esc close it.
class TInfoBox : public QDialog {
    Q_OBJECT

public:
    /// mainForm is disabled while this window is shown and lends it its colour; not owned,
    /// and it must outlive this window. The info window has no parent of its own, so that
    /// disabling the main window leaves it usable.
    explicit TInfoBox(QWidget *mainForm);

    /// Shows the window and returns at once, disables the main window and fills the label
    /// with "<title> - Version <version>", a carriage return and the credit line.
    void ShowInfo(const QString &title, const QString &version);

    /// Closes the window, whichever way it was asked to end (accept, reject, done).
    void done(int result) override;

    TCaptionLabel *InfoLabel;
    QPushButton *OKButton;
    QPlainTextEdit *Memo1;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void OKButtonClick();
    void FormClose();
    void PlaceWindow();

    QWidget *MainForm;
    /// The main window's focus control when this window was shown; disabling the main
    /// window takes the focus away from it.
    QPointer<QWidget> mainFormFocus;
    /// Where the window was when it was last closed; empty until then.
    std::optional<QPoint> lastPosition;
};

} // namespace Tessarin
