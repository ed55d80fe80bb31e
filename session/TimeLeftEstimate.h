#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tessarin {

/// Guesses the time a run has left from how long its stages took so far. A run goes through
/// stages one after another (the Hilbert curves draw one order after the other), each of a
/// known number of calls; within a stage the time goes with the calls.
///
/// From one stage to the next the time grows in one of two ways. Where every call is made,
/// a stage takes as many times longer as it has more calls, four times for the Hilbert
/// curves. Where work that cannot change a pixel is skipped, each stage costs about as much
/// more than the one before as that one cost more than its own predecessor: the skipped
/// blocks stay as many, only the recursion above them gets a level deeper. Which of the two
/// applies is read from the last whole stages; taking the calls alone would overstate a
/// skipping run by orders of magnitude, and a fixed factor misjudges both.
///
/// Until the stages show how they grow, no time left is guessed: while every stage so far
/// grew as its calls did, the run may go on so for all its stages (every call made) or level
/// off at the next one (once the lines get shorter than a pixel, or fewer of them change a
/// pixel at a paced tempo), and the two guesses lie hours apart. A guess stands once a stage
/// grew clearly less than its calls, or where it reaches no further ahead than MaxReach times
/// the time the run has taken so far; and never before two whole stages have shown a growth,
/// nor while the last whole stage took markedly less time than the one before it. The share
/// shown never goes back.
class TimeLeftEstimate {
public:
    /// Calls of each stage, in the order the run makes them; none is a run of no calls.
    explicit TimeLeftEstimate(std::vector<std::uint64_t> stageCalls = {});

    /// `done` calls were accounted for `seconds` after the run began; called with values
    /// that never go down. Calls beyond the total (a nested run's) count as the end.
    void Note(std::uint64_t done, double seconds);

    /// Share of the run that is over, 0 to 1: of its likely time, or of its calls before
    /// the time left can be guessed; never less than it was at an earlier note.
    double Share() const { return share; }
    /// Seconds likely left; nothing before the run has shown how its stages grow, nor
    /// before a call has been accounted for.
    std::optional<double> SecondsLeft() const;

    /// How far ahead a guess may reach, in times the run's time so far, before the stages
    /// have shown that they level off.
    static constexpr double MaxReach = 20;

private:
    /// How long the stages before the current one took, in their order.
    std::vector<double> WholeStages() const;
    /// The guess of the time left from the stages so far, with or without footing.
    std::optional<double> Forecast() const;
    /// The share from the time where it can be guessed, else from the calls.
    double ShareNow() const;

    std::vector<std::uint64_t> stageCalls;
    /// When the run entered each stage: between the two notes around it, where the calls
    /// say it crossed.
    std::vector<std::optional<double>> stageStart;
    std::uint64_t total = 0;
    std::uint64_t done = 0;
    double seconds = 0;
    std::size_t stage = 0;
    /// Share of the current stage's calls accounted for.
    double within = 0;
    /// The first whole stage that grew clearly less than its calls did; the stages before it
    /// tell nothing of how the later ones grow.
    std::optional<std::size_t> levelsOff;
    /// The largest share so far.
    double share = 0;
};

/// A run's progress as the front ends show it: the whole per cent done, and the time likely
/// left (see TimeLeftText), if it can be guessed.
struct ShownProgress {
    int percent = 0;
    std::optional<std::string> timeLeft;
};

/// The progress of a run of which `share` is over and `secondsLeft` likely left.
ShownProgress ShownProgressOf(double share, std::optional<double> secondsLeft);
ShownProgress ShownProgressOf(const TimeLeftEstimate &estimate);

/// A time left, rounded as far as it can be told: "12 s", "3 min", "1 h 12 min", "14 h".
std::string TimeLeftText(double seconds);

} // namespace Tessarin
