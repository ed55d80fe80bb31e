#include "ui/ProgressStrip.h"

#include "session/RunSession.h"

#include <QPainter>

namespace Tessarin {

namespace {

constexpr int StripHeight = 18;

} // namespace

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
    if (elapsed < ShowAfterMs)
        return;
    text = Describe(session.ProgressLevel(), session.Estimate());
    if (isHidden()) {
        raise();
        show();
    }
    update();
}

void ProgressStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 150));
    painter.setPen(Qt::white);
    painter.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
}

} // namespace Tessarin
