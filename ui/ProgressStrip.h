#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

/// A thin strip over the bottom edge of the paint box that tells how far a long run has got:
/// its level, the share of its calls accounted for and the time likely left. It lies over the
/// picture and is never drawn into it, so copying and saving never show it. It appears once
/// a run has lasted a second and goes when the run ends, finished or cancelled.
class ProgressStrip : public QWidget {
    Q_OBJECT

public:
    /// `calls` tells how many calls the figures have made or skipped so far, over all runs.
    ProgressStrip(std::function<std::uint64_t()> calls, QWidget *paintBox);

    /// A run of `total` calls at `level` begins.
    void Begin(int level, std::uint64_t total);
    /// The run is over; the strip goes.
    void End();

    /// "Level 20: 37 %, noch etwa 12 s", from the calls done so far and the time taken.
    static QString Describe(int level, std::uint64_t done, std::uint64_t total, qint64 elapsedMs);
    /// What the strip shows now.
    const QString &Text() const { return text; }

    /// How long a run goes before the strip appears, and how often it is brought up to date.
    static constexpr int ShowAfterMs = 1000;
    static constexpr int UpdateEveryMs = 250;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Update();

    std::function<std::uint64_t()> calls;
    QTimer ticker;
    QElapsedTimer clock;
    int level = 0;
    std::uint64_t total = 0;
    std::uint64_t callsAtBegin = 0;
    QString text;
};
