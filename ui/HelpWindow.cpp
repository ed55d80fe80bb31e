#include "ui/HelpWindow.h"

#include "ui/HelpText.h"
#include "ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

namespace Tessarin {

HelpWindow::HelpWindow(QWidget *mainForm)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      Text(new QTextBrowser(this)), MainForm(mainForm)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Hilfe – Tessarin"));
    // Inside the main window's frame, so that it opens over it on a small screen as well.
    resize(600, 520);

    Text->setObjectName(QStringLiteral("HelpText"));
    // The text's links jump to its own headings.
    Text->setHtml(HelpText());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Text);
    setFocusProxy(Text);
}

void HelpWindow::ShowHelp()
{
    if (!isVisible()) {
        setScreen(MainForm->screen());
        // Before it is first shown the window has no frame; the main window's tells how
        // large the window manager's decoration is.
        move(lastPosition ? *lastPosition
                          : CentredFramePosition(size(), Decoration(*MainForm), MainForm->frameGeometry()));
        // Kept above the main window by the window manager, and minimised with it.
        if (!windowHandle())
            create();
        windowHandle()->setTransientParent(MainForm->windowHandle());
    }
    show();
    raise();
    activateWindow();
    Text->setFocus();
}

void HelpWindow::keyPressEvent(QKeyEvent *event)
{
    // The browser has no use for Esc and passes it here.
    if (event->matches(QKeySequence::Cancel)) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::closeEvent(QCloseEvent *event)
{
    lastPosition = pos();
    event->accept();
}

} // namespace Tessarin
