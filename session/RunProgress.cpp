/*
 * Turns a run's call count, elapsed seconds and drawn lines into a stage, a share and a time left.
 * Begin comes first for each run and keeps a pointer to its record, which must outlive the calls
 * of At that follow. At then feeds one of two estimates: calls against seconds without a tempo,
 * visible lines against the tempo's rate with one.
 */
#include "session/RunProgress.h"

#include "figures/CallCounts.h"
#include "figures/FieldText.h"
#include "figures/VisibleLines.h"
#include "session/RunRecord.h"

#include <algorithm>
#include <utility>

namespace Tessarin {

void RunProgress::Begin(const RunRecord &record)
{
    // Otherwise At would go on with the pieces and stages of the previous run.
    paced.reset();
    const std::optional<Figure> &figure = record.RunSettings().SelectedFigure;
    run = figure ? &record : nullptr;
    level = figure ? LevelFromText(record.RunSettings().LevelText) : 0;
    estimate = figure ? TimeLeftEstimate(StageCalls(*figure, level)) : TimeLeftEstimate();
}

ProgressReading RunProgress::At(std::uint64_t calls, double seconds, const PacedLines &pace)
{
    ProgressReading reading;
    reading.level = level;
    if (!run)
        return reading;
    estimate.Note(calls, seconds);
    reading.stage = StageOf(calls);
    const Settings &settings = run->RunSettings();
    if (pace.perSecond <= 0) {
        reading.shown = ShownProgressOf(estimate);
        reading.share = estimate.Share();
        reading.secondsLeft = estimate.SecondsLeft();
        return reading;
    }
    // The run's own settings, view and random start, as its record keeps them.
    if (!paced) {
        // Worked out at the first paced reading and kept until the next Begin, so a run without a
        // tempo never needs this guess.
        LinesAhead ahead = VisibleLinesAhead(settings, run->RunView(), surfaceWidth, surfaceHeight, run->RandomState());
        paced = PacedTimeLeft(std::move(ahead.pieceCalls), std::move(ahead.pieceLines),
                              StageCalls(*settings.SelectedFigure, level));
    }
    // What the pump did not wait for, it computed.
    paced->Note(calls, pace.drawn, std::max(0.0, seconds - double(pace.drawn) / pace.perSecond));
    // Nothing is told before the first call; after it, the time goes with the lines.
    if (calls > 0)
        reading.secondsLeft = paced->LinesLeft() / pace.perSecond + paced->ComputingLeft();
    reading.share = paced->Share();
    reading.shown = ShownProgressOf(reading.share, reading.secondsLeft);
    return reading;
}

RunStage RunProgress::StageOf(std::uint64_t calls) const
{
    RunStage stage;
    stage.level = level;
    if (level < 1)
        return stage;
    const Figure figure = *run->RunSettings().SelectedFigure;
    // Passes the zero-based index of the latest call: 10 calls give 9. With none made, 0 keeps the
    // unsigned subtraction from wrapping.
    stage.number = StageOfCall(figure, level, calls > 0 ? calls - 1 : 0);
    switch (figure) {
    case Figure::Hilbert: stage.kind = RunStage::Kind::Order, stage.of = level; break;
    case Figure::Koch: stage.kind = RunStage::Kind::Side, stage.of = 3; break;
    default: stage.kind = RunStage::Kind::Level, stage.of = level; break;
    }
    return stage;
}

} // namespace Tessarin
