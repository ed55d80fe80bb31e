#pragma once

#include "session/TimeLeftEstimate.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace Tessarin {

class RunSession;

/// A thin strip over the bottom edge of the paint box that tells how far a long run has got:
/// its level, the share of its calls accounted for and the time likely left. It lies over the
/// picture and is never drawn into it, so copying and saving never show it. It appears once
/// a run has lasted a second and goes when the run ends, finished or cancelled. When the
/// window was asked to close during the run, it appears at once with a second line saying
/// that the window waits for the figure.
class ProgressStrip : public QWidget {
    Q_OBJECT

public:
    /// Shows the progress that `session` keeps of its outermost run; the session is not owned.
    ProgressStrip(RunSession &session, QWidget *paintBox);

    /// The session's outermost run begins.
    void Begin();
    /// The run is over; the strip goes.
    void End();

    /// "Level 20: 37 %, noch etwa 12 s", from the calls done so far and the time taken.
    static QString Describe(int level, const TimeLeftEstimate &estimate);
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

    RunSession &session;
    QTimer ticker;
    QElapsedTimer clock;
    QString text;
    QString note;
};

} // namespace Tessarin
