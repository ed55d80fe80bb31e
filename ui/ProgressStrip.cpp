#include "ui/ProgressStrip.h"

#include "session/RunSession.h"

#include <QPainter>

namespace Tessarin {

namespace {

constexpr int StripHeight = 18;

} // namespace

const QString ProgressStrip::CloseNote =
    QStringLiteral("Das Fenster schließt sich, sobald die Figur fertig ist. „Abbrechen“ beendet sie sofort.");

ProgressStrip::ProgressStrip(RunSession &session, QWidget *paintBox)
    : QWidget(paintBox), session(session)
{
    setObjectName(QStringLiteral("ProgressStrip"));
    // Only shows; clicks and the context menu go to the paint box beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, paintBox->height() - StripHeight, paintBox->width(), StripHeight);
    hide();
    ticker.setInterval(UpdateEveryMs);
    connect(&ticker, &QTimer::timeout, this, &ProgressStrip::Update);
}

void ProgressStrip::Begin()
{
    clock.start();
    // The ticker fires from inside the figures' event dispatch, while the run goes on.
    ticker.start();
}

void ProgressStrip::End()
{
    ticker.stop();
    note.clear();
    hide();
}

QString ProgressStrip::Describe(int level, const TimeLeftEstimate &estimate)
{
    const ShownProgress shown = ShownProgressOf(estimate);
    QString line = QStringLiteral("Level %1: %2 %").arg(level).arg(shown.percent);
    if (shown.timeLeft)
        line += QStringLiteral(", noch etwa ") + QString::fromStdString(*shown.timeLeft);
    return line;
}

void ProgressStrip::Update()
{
    const qint64 elapsed = clock.elapsed();
    session.NoteTime(elapsed / 1000.0);
    // A close from the title bar waits for the run; the user learns so at once.
    const bool closing = session.ClosePending();
    if (elapsed < ShowAfterMs && !closing)
        return;
    text = Describe(session.ProgressLevel(), session.Estimate());
    note = closing ? CloseNote : QString();
    const int height = StripHeight + NoteHeight();
    auto *paintBox = parentWidget();
    setGeometry(0, paintBox->height() - height, paintBox->width(), height);
    if (isHidden()) {
        raise();
        show();
    }
    update();
}

int ProgressStrip::NoteHeight() const
{
    if (note.isEmpty())
        return 0;
    const int textWidth = parentWidget()->width() - 12;
    return fontMetrics().boundingRect(QRect(0, 0, textWidth, 1000), Qt::TextWordWrap, note).height() + 4;
}

void ProgressStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 220));
    painter.setPen(Qt::white);
    const QRect line(6, 0, width() - 12, StripHeight);
    painter.drawText(line, Qt::AlignVCenter | Qt::AlignLeft, text);
    if (!note.isEmpty())
        painter.drawText(QRect(6, StripHeight, width() - 12, NoteHeight()), Qt::AlignLeft | Qt::TextWordWrap, note);
}

} // namespace Tessarin
