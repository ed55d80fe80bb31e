#pragma once

#include "session/RunProgress.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace Tessarin {

class EventPump;
class ImageSurface;

/// A thin strip over the bottom edge of the paint box that tells how far a long run has got:
/// the stage it is drawing, the share of it done and the time likely left. Time in which a
/// modal dialog holds the drawing is not the run's: the strip's clock stops meanwhile. It lies
/// over the picture and is never drawn into it, so copying and saving never show it. It
/// appears once a run has lasted a second and goes when the run ends, finished or cancelled.
/// When the window was asked to close during the run, it appears at once with a second line
/// saying that the window waits for the figure.
class ProgressStrip : public QWidget {
    Q_OBJECT

public:
    /// Asks for the progress of a run after so many seconds, with the lines it has drawn at
    /// a paced tempo.
    using Reader = std::function<ProgressReading(double seconds, const PacedLines &pace)>;

    /// Shows the progress that `read` tells of an outermost run drawn onto `surface` through
    /// `pump` (whose tempo tells how fast); neither is owned.
    ProgressStrip(Reader read, const EventPump &pump, const ImageSurface &surface, QWidget *paintBox);

    /// An outermost run begins, in sight or not: a run drawn out of sight for a view shows no
    /// strip until InSight.
    void Begin(bool inSight = true);
    /// The run is in sight from now on.
    void InSight() { shows = true; }
    /// The run is over; the strip goes.
    void End();

    /// "Ordnung 5 von 8: 37 %, noch etwa 1 h 12 min", "Level 12 von 20: ...",
    /// "Level 6, Seite 2 von 3: ...".
    static QString Describe(const RunStage &stage, const ShownProgress &shown);
    /// How long the run has gone on, without the time modal dialogs held it.
    qint64 RunningMs();
    /// What the strip shows now.
    const QString &Text() const { return text; }
    /// The line under it while a close waits for the run; empty otherwise.
    const QString &Note() const { return note; }
    static const QString CloseNote;

    /// How long a run goes before the strip appears, and how often it looks at the run
    /// (often enough to time the stages of a deep run).
    static constexpr int ShowAfterMs = 1000;
    static constexpr int UpdateEveryMs = 50;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Update();
    /// Height of the note's lines under the progress line.
    int NoteHeight() const;

    Reader read;
    const EventPump &pump;
    const ImageSurface &surface;
    QTimer ticker;
    QElapsedTimer clock;
    /// Time modal dialogs held the run, and since when one holds it now (-1: none does).
    qint64 heldMs = 0;
    qint64 heldSince = -1;
    std::uint64_t linesAtBegin = 0;
    bool shows = true;
    QString text;
    QString note;
};

} // namespace Tessarin
