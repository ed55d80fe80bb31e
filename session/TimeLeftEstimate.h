#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Tessarin {

/// Guesses the time a run has left from how long its stages took so far. A run goes through
/// stages one after another (the Hilbert curves draw one order after the other), each of a
/// known number of calls. Within a stage the time goes with the calls. From one stage to the
/// next it grows by the factor the last two whole stages showed: skipped work makes a deep
/// stage cost far less than its calls say, so the calls alone would overstate the time left
/// by orders of magnitude.
class TimeLeftEstimate {
public:
    /// Calls of each stage, in the order the run makes them; none is a run of no calls.
    explicit TimeLeftEstimate(std::vector<std::uint64_t> stageCalls = {});

    /// `done` calls were accounted for `seconds` after the run began; called with values
    /// that never go down. Calls beyond the total (a nested run's) count as the end.
    void Note(std::uint64_t done, double seconds);

    /// Share of the calls accounted for, 0 to 1.
    double Share() const;
    /// Seconds likely left; nothing before a call has been accounted for.
    std::optional<double> SecondsLeft() const;

private:
    /// Seconds the whole stage took, where its start and its end were both seen.
    std::optional<double> StageSeconds(std::size_t index) const;
    /// How much longer a stage takes than the one before it.
    double Growth() const;

    std::vector<std::uint64_t> stageCalls;
    /// When the run was first seen in each stage.
    std::vector<std::optional<double>> stageStart;
    std::uint64_t total = 0;
    std::uint64_t done = 0;
    double seconds = 0;
    std::size_t stage = 0;
    /// Share of the current stage's calls accounted for.
    double within = 0;
};

} // namespace Tessarin
