#include "ui/ProgressStrip.h"

#include "session/RunSession.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tessarin {

namespace {

constexpr int StripHeight = 18;

QString TimeLeft(double seconds)
{
    if (seconds < 100)
        return QStringLiteral("noch etwa %1 s").arg(std::max(1, int(std::lround(seconds))));
    if (seconds < 6000)
        return QStringLiteral("noch etwa %1 min").arg(std::lround(seconds / 60));
    return QStringLiteral("noch etwa %1 h").arg(std::lround(seconds / 3600));
}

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
    // Nested runs add their own calls: the share stays below the whole until the run ends.
    const double share = std::min(0.99, estimate.Share());
    QString line = QStringLiteral("Level %1: %2 %").arg(level).arg(int(share * 100));
    if (const std::optional<double> left = estimate.SecondsLeft())
        line += QStringLiteral(", ") + TimeLeft(*left);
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
