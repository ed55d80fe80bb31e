#pragma once

#include "ui/TimeLeftEstimate.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

namespace Tessarin {

/// A thin strip over the bottom edge of the paint box that tells how far a long run has got:
/// its level, the share of its calls accounted for and the time likely left. It lies over the
/// picture and is never drawn into it, so copying and saving never show it. It appears once
/// a run has lasted a second and goes when the run ends, finished or cancelled.
class ProgressStrip : public QWidget {
    Q_OBJECT

public:
    /// `calls` tells how many calls the figures have made or skipped so far, over all runs.
    ProgressStrip(std::function<std::uint64_t()> calls, QWidget *paintBox);

    /// A run at `level` begins, going through stages of so many calls one after another.
    void Begin(int level, std::vector<std::uint64_t> stageCalls);
    /// The run is over; the strip goes.
    void End();

    /// "Level 20: 37 %, noch etwa 12 s", from the calls done so far and the time taken.
    static QString Describe(int level, const TimeLeftEstimate &estimate);
    /// What the strip shows now.
    const QString &Text() const { return text; }

    /// How long a run goes before the strip appears, and how often it looks at the run
    /// (often enough to time the stages of a deep run).
    static constexpr int ShowAfterMs = 1000;
    static constexpr int UpdateEveryMs = 50;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Update();

    std::function<std::uint64_t()> calls;
    QTimer ticker;
    QElapsedTimer clock;
    int level = 0;
    TimeLeftEstimate estimate;
    std::uint64_t callsAtBegin = 0;
    QString text;
};

} // namespace Tessarin
