#pragma once

#include "figures/Settings.h"
#include "figures/View.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tessarin {

/// What a session keeps of its latest run to draw it again, in another view or as vector
/// lines for instance: the settings, line colour and generator state it started with, and
/// the dispatch during which it was cancelled. A run is reproducible as long as it read
/// the same settings the whole time and no other run was started inside it.
class RunRecord {
public:
    /// Why a run cannot be drawn again.
    enum class Obstacle { None, NoRun, SettingChanged, NestedRun };
    /// The settings that the figures read while they draw.
    enum class LiveSetting { ColorMode, TreeLook, RandomScaling, LineColor };

    /// An outermost run starts: called before the run reads anything, with its settings,
    /// the generator's state, the pump's dispatch count at that moment and the view it draws.
    void Begin(const Settings &settings, std::uint32_t randomState, std::uint64_t dispatches, const View &view = {});
    /// The run is to be cancelled during its `dispatch`-th dispatch, as the run it draws
    /// again was: a run cut short before that still stops there when drawn again.
    void PlanCancel(std::uint64_t dispatch) { plannedCancel = dispatch; }
    /// A run was started inside the recorded one.
    void NestedStart() { Spoil(Obstacle::NestedRun); }
    /// A setting that the figures read while they draw has changed during the run.
    void SettingChanged(LiveSetting which);
    /// The run was cancelled during the dispatch the pump counts now; later cancels of the
    /// same run change nothing.
    void Cancelled(std::uint64_t dispatches);

    /// Whether the run can be drawn again exactly, and if not, why.
    bool Reproducible() const { return obstacle == Obstacle::None; }
    Obstacle RedrawObstacle() const { return obstacle; }
    /// The setting whose change made the run irreproducible, the first one if several did.
    LiveSetting ChangedSetting() const { return changed; }

    /// The settings, line colour and generator state the run started with, and its view.
    const Settings &RunSettings() const { return settings; }
    std::uint32_t RandomState() const { return randomState; }
    const View &RunView() const { return view; }
    /// The dispatch of the run, counted from its start, during which it was cancelled or is
    /// to be cancelled; none for a run that goes to its end.
    std::optional<std::uint64_t> CancelPoint() const { return cancelledAt ? cancelledAt : plannedCancel; }
    /// The pump's dispatch count as the run started.
    std::uint64_t StartDispatches() const { return startDispatches; }
    /// Whether both runs can be drawn again and draw the same picture, in whatever view: the
    /// same settings, random start and cancel.
    bool DrawsTheSame(const RunRecord &other) const;

private:
    void Spoil(Obstacle reason);

    Obstacle obstacle = Obstacle::NoRun;
    LiveSetting changed = LiveSetting::ColorMode;
    Settings settings;
    std::uint32_t randomState = 0;
    std::uint64_t startDispatches = 0;
    View view;
    /// Dispatches of the run itself up to and including the one that cancelled it.
    std::optional<std::uint64_t> cancelledAt;
    std::optional<std::uint64_t> plannedCancel;
};

/// Why `run` cannot be drawn again, as a German sentence for the user; empty if it can.
std::string WhyNotDrawnAgainText(const RunRecord &run);

} // namespace Tessarin
