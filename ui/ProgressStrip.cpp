#include "ui/ProgressStrip.h"

#include "raster/ImageSurface.h"
#include "ui/EventPump.h"

#include <QApplication>
#include <QPainter>

#include <utility>

namespace Tessarin {

namespace {

constexpr int StripHeight = 18;

} // namespace

const QString ProgressStrip::CloseNote =
    QStringLiteral("Das Fenster schließt sich, sobald die Figur fertig ist. „Abbrechen“ beendet sie sofort.");

ProgressStrip::ProgressStrip(Reader read, const EventPump &pump, const ImageSurface &surface, QWidget *paintBox)
    : QWidget(paintBox), read(std::move(read)), pump(pump), surface(surface)
{
    setObjectName(QStringLiteral("ProgressStrip"));
    // Only shows; clicks and the context menu go to the paint box beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, paintBox->height() - StripHeight, paintBox->width(), StripHeight);
    hide();
    ticker.setInterval(UpdateEveryMs);
    connect(&ticker, &QTimer::timeout, this, &ProgressStrip::Update);
}

void ProgressStrip::Begin(bool inSight)
{
    shows = inSight;
    clock.start();
    heldMs = 0;
    heldSince = -1;
    linesAtBegin = surface.VisibleLines();
    // The ticker fires from inside the figures' event dispatch, while the run goes on.
    ticker.start();
}

void ProgressStrip::End()
{
    ticker.stop();
    note.clear();
    hide();
}

QString ProgressStrip::Describe(const RunStage &stage, const ShownProgress &shown)
{
    return QString::fromStdString(ProgressText(stage, shown));
}

qint64 ProgressStrip::RunningMs()
{
    const qint64 now = clock.elapsed();
    const bool held = QApplication::activeModalWidget() != nullptr;
    if (held && heldSince < 0) {
        heldSince = now;
    } else if (!held && heldSince >= 0) {
        heldMs += now - heldSince;
        heldSince = -1;
    }
    return (heldSince >= 0 ? heldSince : now) - heldMs;
}

void ProgressStrip::Update()
{
    const qint64 elapsed = RunningMs();
    // Asked at every tick, so that the estimate sees the run's stages as they pass.
    const ProgressReading reading =
        read(elapsed / 1000.0, PacedLines{LinesPerSecond(pump.CurrentTempo()), surface.VisibleLines() - linesAtBegin});
    // A close from the title bar waits for the run; the user learns so at once.
    const bool closing = reading.closing;
    if ((elapsed < ShowAfterMs || !shows) && !closing)
        return;
    text = Describe(reading.stage, reading.shown);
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
