#include "session/PacedTimeLeft.h"

#include <algorithm>
#include <numeric>

namespace Tessarin {

namespace {

/// The share of a stage's calls after which its own pace tells how long it computes.
constexpr double OwnPaceFrom = 0.1;

} // namespace

PacedTimeLeft::PacedTimeLeft(std::vector<std::uint64_t> calls, std::vector<double> lines,
                             std::vector<std::uint64_t> stages)
    : pieceCalls(std::move(calls)), pieceLines(std::move(lines)), stageCalls(std::move(stages)),
      computingStages(stageCalls)
{
    pieceLines.resize(pieceCalls.size(), 0.0);
    totalCalls = std::accumulate(pieceCalls.begin(), pieceCalls.end(), std::uint64_t{0});
    totalLines = std::accumulate(pieceLines.begin(), pieceLines.end(), 0.0);
    left = totalLines;
}

void PacedTimeLeft::Note(std::uint64_t calls, std::uint64_t lines, double computing)
{
    if (pieceCalls.empty())
        return;
    NoteStage(calls, computing);
    while (piece + 1 < pieceCalls.size() && calls >= callsBefore + pieceCalls[piece]) {
        callsBefore += pieceCalls[piece];
        linesBefore += pieceLines[piece++];
    }
    // Calls beyond the run's own (a nested run's) count as its end.
    const double within = std::min(1.0, double(calls - std::min(calls, callsBefore)) / double(pieceCalls[piece]));
    const double guessedSoFar = linesBefore + pieceLines[piece] * within;
    // The guess for the lines so far against the lines drawn: the rest is likely off by as
    // much, as far as the part of the run so far tells.
    const double told = totalLines > 0 ? guessedSoFar / totalLines : 0.0;
    const double bias = guessedSoFar > 0 ? double(lines) / guessedSoFar : 1.0;
    left = calls >= totalCalls ? 0.0 : (totalLines - guessedSoFar) * ((1 - told) + told * bias);
    if (calls >= totalCalls)
        computingLeft = 0;
    const double all = double(lines) + left;
    share = std::max(share, all > 0 ? double(lines) / all : 0.0);
}

void PacedTimeLeft::NoteStage(std::uint64_t calls, double computing)
{
    if (stageCalls.empty())
        return;
    // A stage begun between two notes began where the calls crossed into it, at the pace
    // between them; the stages passed meanwhile share their computing alike.
    std::size_t passed = 0;
    while (stage + 1 < stageCalls.size() && calls >= stageStartCalls + stageCalls[stage]) {
        stageStartCalls += stageCalls[stage++];
        ++passed;
    }
    if (passed > 0) {
        const double crossed = double(stageStartCalls - std::min(stageStartCalls, noteCalls)) /
                               double(std::max<std::uint64_t>(1, calls - noteCalls));
        const double begun = noteComputing + (computing - noteComputing) * std::min(1.0, crossed);
        lastStageComputing = (begun - stageStartComputing) / double(passed);
        stageStartComputing = begun;
    }
    noteCalls = calls;
    noteComputing = computing;
    // The stage under way computes at its own pace once enough of it tells, else as long as
    // the one before it.
    const double spent = computing - stageStartComputing;
    const double within = double(calls - stageStartCalls) / double(std::max<std::uint64_t>(1, stageCalls[stage]));
    const double perStage = within >= OwnPaceFrom && spent > 0 ? spent / std::min(1.0, within)
                                                               : std::max(lastStageComputing, spent);
    computingLeft = std::max(0.0, perStage - spent) + perStage * double(stageCalls.size() - 1 - stage);
    computingStages.Note(calls, computing);
    if (const std::optional<double> guessed = computingStages.SecondsLeft())
        computingLeft = std::max(computingLeft, *guessed);
}

} // namespace Tessarin
