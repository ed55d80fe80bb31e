#pragma once

#include "session/TimeLeftEstimate.h"

#include <cstdint>
#include <vector>

namespace Tessarin {

/// What a run at a paced tempo has left, known before it begins: it waits for each line
/// that changes pixels, at the tempo's rate, and for little else. Where in its calls those
/// lines come is guessed from the figure's geometry before the run, piece by piece of its
/// calls; how far the run has come, from its calls. As the run goes on, the lines it has
/// drawn against the guess for its calls so far correct the guess for the rest, the more
/// the further it has come.
///
/// Beside the lines, a run computes, which is little but where many calls change no pixel:
/// the deep orders of a curve below a pixel take about as long each, the lines that change
/// pixels aside. The stages the run goes through one after another (the orders) tell how.
class PacedTimeLeft {
public:
    /// Calls and guessed visible lines of each piece of the run, in the order the run
    /// makes them, and the calls of its stages (made of whole pieces).
    explicit PacedTimeLeft(std::vector<std::uint64_t> pieceCalls = {}, std::vector<double> pieceLines = {},
                           std::vector<std::uint64_t> stageCalls = {});

    /// `calls` calls were accounted for, `lines` visible lines drawn and `computing` seconds
    /// spent otherwise since the run began; called with values that never go down.
    void Note(std::uint64_t calls, std::uint64_t lines, double computing = 0);

    /// Visible lines likely still to come.
    double LinesLeft() const { return left; }
    /// Seconds of computing likely still to come: as long for each stage to come as the
    /// stage under way or the latest whole one takes, or as long as the stages' computing
    /// so far lets TimeLeftEstimate guess, whichever is longer.
    double ComputingLeft() const { return computingLeft; }
    /// Share of the run's likely lines drawn, 0 to 1; never less than at an earlier note.
    double Share() const { return share; }

private:
    void NoteStage(std::uint64_t calls, double computing);

    std::vector<std::uint64_t> pieceCalls;
    std::vector<double> pieceLines;
    std::uint64_t totalCalls = 0;
    double totalLines = 0;
    /// The piece of the latest note, and the calls and guessed lines of those before it.
    std::size_t piece = 0;
    std::uint64_t callsBefore = 0;
    double linesBefore = 0;
    double left = 0;
    double share = 0;

    std::vector<std::uint64_t> stageCalls;
    std::size_t stage = 0;
    std::uint64_t stageStartCalls = 0;
    double stageStartComputing = 0;
    double lastStageComputing = 0;
    /// The calls and computing at the latest note.
    std::uint64_t noteCalls = 0;
    double noteComputing = 0;
    double computingLeft = 0;
    /// The stages' computing alone, as a run at "Sofort" is timed.
    TimeLeftEstimate computingStages;
};

} // namespace Tessarin
