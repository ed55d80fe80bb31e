/*
 * Builds an information dialog once, with fixed geometry and a read-only licence text, and reuses
 * it for later showings. ShowInfo() places and shows the window, records the main window's focus
 * and then disables the main window. The OK button, Esc and done() all end in close(), so
 * closeEvent() is where the position is saved and FormClose() undoes what ShowInfo() did to the
 * main window. A new way of closing has to go through close() too, or the main window stays
 * disabled.
 */
#include "ui/UnitInfoBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QWindow>

#include "ui/WindowPlacement.h"

namespace Tessarin {

namespace {

// One entry per line of the memo, as it is laid out.
const QStringList TermsOfUse{
    QStringLiteral("LIZENZBEDINGUNGEN "),
    QStringLiteral("================="),
    QString(),
    QStringLiteral("1. Tessarin ist Freeware. Das Programm darf kostenlos benutzt und"),
    QStringLiteral("   an andere weitergegeben werden, jedoch nur zusammen mit der"),
    QStringLiteral("   zugehörigen Dokumentation und nur in unveränderter Form. Eine"),
    QStringLiteral("   Weitergabe muss stets alle Dateien des ursprünglichen Pakets"),
    QStringLiteral("   vollständig enthalten."),
    QString(),
    QStringLiteral("2. Die Software wird so zur Verfügung gestellt, wie sie ist. Für"),
    QStringLiteral("   ihre Eignung zu einem bestimmten Zweck wird keinerlei Gewähr"),
    QStringLiteral("   übernommen. Der Autor haftet nicht für Schäden, die mittelbar"),
    QStringLiteral("   oder unmittelbar aus der Benutzung oder der Unmöglichkeit der"),
    QStringLiteral("   Benutzung dieser Software entstehen."),
    QString(),
    QStringLiteral("3. Bevor Sie neue Software installieren und benutzen, sollten Sie"),
    QStringLiteral("   stets eine aktuelle Sicherungskopie Ihrer Daten anlegen. Das"),
    QStringLiteral("   gilt auch für dieses Programm, obwohl es Dateien nur dann"),
    QStringLiteral("   schreibt, wenn Sie ein Bild speichern."),
    QString(),
    QStringLiteral("4. Das Programm wurde mit großer Sorgfalt entwickelt und geprüft."),
    QStringLiteral("   Dennoch lässt sich nicht ausschließen, dass es Fehler enthält."),
    QStringLiteral("   Hinweise auf Fehler nimmt der Autor gerne entgegen; einen"),
    QStringLiteral("   Anspruch auf ihre Behebung gibt es jedoch nicht."),
    QString(),
    QStringLiteral("5. Gewerbliche Händler und Vertreiber dürfen für das Kopieren und"),
    QStringLiteral("   die Weitergabe dieser Software kein Entgelt verlangen. Die"),
    QStringLiteral("   Verbreitung als \"Bookware\", also als Beigabe zu Büchern oder"),
    QStringLiteral("   Zeitschriften auf einem Datenträger, bedarf der vorherigen"),
    QStringLiteral("   Zustimmung des Autors."),
    QString(),
    QStringLiteral("6. Es ist nicht gestattet, die Software oder ihre Dokumentation zu"),
    QStringLiteral("   disassemblieren, zu dekompilieren, auf andere Weise in ihre"),
    QStringLiteral("   Bestandteile zu zerlegen oder in irgendeiner Form zu verändern."),
    QStringLiteral("   Das gilt auch für einzelne Teile des Programms."),
    QString(),
    QStringLiteral("7. Alle in Programm und Dokumentation genannten Produktnamen,"),
    QStringLiteral("   Firmennamen und Warenzeichen sind Eigentum ihrer jeweiligen"),
    QStringLiteral("   Inhaber. Ihre Nennung dient allein der Beschreibung und ist"),
    QStringLiteral("   kein Hinweis darauf, dass diese Namen frei verwendet werden"),
    QStringLiteral("   dürfen."),
    QString(),
    QStringLiteral("8. Sollte eine dieser Bedingungen ganz oder teilweise unwirksam"),
    QStringLiteral("   sein oder werden, so bleibt die Wirksamkeit der übrigen"),
    QStringLiteral("   Bedingungen davon unberührt. An die Stelle der unwirksamen"),
    QStringLiteral("   Bestimmung tritt eine Regelung, die ihrem Zweck am nächsten"),
    QStringLiteral("   kommt."),
};

} // namespace

// Keeps the untouched text for Caption() and gives QLabel a converted copy, so the two can differ
// in their line ends.
void TCaptionLabel::SetCaption(const QString &text)
{
    caption = text;
    // QLabel breaks lines only at line feeds; a carriage return, alone or before a line
    // feed, ends a line here as well.
    QString shown = text;
    // Pairs go first: "a\r\nb\rc" becomes "a\nb\nc". Replacing lone carriage returns first would
    // turn the pair into two line feeds and show an empty line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    setText(shown);
    // No layout manages the label, so it has to be resized here or a longer caption would be cut
    // off.
    adjustSize();
}

TInfoBox::TInfoBox(QWidget *mainForm)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      InfoLabel(new TCaptionLabel(this)), OKButton(new QPushButton(QStringLiteral("OK"), this)),
      Memo1(new QPlainTextEdit(this)), MainForm(mainForm)
{
    setObjectName(QStringLiteral("InfoBox"));
    setWindowTitle(QStringLiteral("Info"));
    // The controls sit at fixed coordinates, so this size and theirs must change together: the
    // memo ends at 8 + 433 = 441 across and 37 + 209 = 246 down, inside 451 by 255.
    setFixedSize(451, 255);

    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    // Without this QLabel guesses the format, and a title containing markup could be shown as rich
    // text.
    InfoLabel->setTextFormat(Qt::PlainText);
    InfoLabel->move(8, 8);

    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(367, 4, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TInfoBox::OKButtonClick);

    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 37, 433, 209);
    Memo1->setReadOnly(true);
    // Has to follow setReadOnly(), which resets the interaction flags itself.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setTabChangesFocus(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WordWrap);
    Memo1->setPlainText(TermsOfUse.join(u'\n'));

    setTabOrder(OKButton, Memo1);
    OKButton->setFocus();

    // Needs MainForm, which the initializer list has already set.
    FormCreate();
}

void TInfoBox::ShowInfo(const QString &title, const QString &version)
{
    PlaceWindow();
    // Kept above the main window by the window manager, whatever is clicked; a click on
    // the disabled main window may bring this one forward, never hide it.
    if (!windowHandle())
        create();
    // The main window must be a top-level window that already has its native handle, otherwise
    // there is no transient parent to set.
    windowHandle()->setTransientParent(MainForm->windowHandle());
    show();
    raise();
    activateWindow();

    // Disabling the main window clears its focus; remember where it was to give it back.
    mainFormFocus = MainForm->focusWidget();
    MainForm->setEnabled(false);

    // Title "A" and version "2" give "A - Version 2" with the credit line below, as SetCaption()
    // turns character 13 into a line break.
    InfoLabel->SetCaption(title + QStringLiteral(" - Version ") + version + QChar(13) + CreditLine);
}

// Replaces QDialog's own way of hiding, so that accept() and reject() also pass through
// closeEvent() and release the main window.
void TInfoBox::done(int result)
{
    setResult(result);
    close();
}

void TInfoBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Esc closes the window as OK does, from the memo too.
        close();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The read-only memo takes Enter itself instead of handing it to the OK button.
        if (Memo1->hasFocus()) {
            event->accept();
            return;
        }
        // With the focus off the memo, QDialog passes Enter to the default button, OK, unless the
        // focused button has already taken it.
        break;
    default: break;
    }
    QDialog::keyPressEvent(event);
}

// QDialog::closeEvent() is deliberately not called: it would call reject(), which leads back
// through done() to close().
void TInfoBox::closeEvent(QCloseEvent *event)
{
    // pos() includes the frame, as move() expects, so PlaceWindow() can restore it unchanged.
    lastPosition = pos();
    FormClose();
    event->accept();
}

void TInfoBox::FormCreate()
{
    QPalette colors = palette();
    // Copies this one colour for all colour groups, once; later palette changes in the main window
    // are not followed.
    colors.setColor(QPalette::Window, MainForm->palette().color(QPalette::Window));
    setPalette(colors);
}

void TInfoBox::OKButtonClick()
{
    close();
}

void TInfoBox::FormClose()
{
    // Enabling comes first because a disabled control cannot take the focus.
    MainForm->setEnabled(true);
    // Null if nothing had the focus or the control has since been destroyed.
    if (mainFormFocus)
        mainFormFocus->setFocus();
    MainForm->activateWindow();
}

void TInfoBox::PlaceWindow()
{
    if (lastPosition) {
        move(*lastPosition);
        return;
    }
    // This window has no frame before it is first shown; the main window's tells how large
    // the window manager's decoration is.
    setScreen(MainForm->screen());
    // CentreFrame() reads this window's screen, so the screen must be set before. With a
    // decoration of 9 by 41 the frame is 460 by 296, and on a free area of 1920 by 1040 starting
    // at 0, 0 it goes to 730, 372.
    CentreFrame(*this, Decoration(*MainForm));
}

} // namespace Tessarin
