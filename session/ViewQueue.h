#pragma once

#include "figures/View.h"

#include <cstdint>
#include <optional>

namespace Tessarin {

/// The views a front end asks for while runs go on: the latest one wins. It also keeps how
/// far the run that was stopped for a view had come, so that the view drawn in its place
/// catches up out of sight and then grows on in sight from there.
class ViewQueue {
public:
    /// A view asked for, in place of any that waits.
    void Ask(const View &view) { waiting = view; }
    bool Waits() const { return waiting.has_value(); }
    /// The view to draw next; it no longer waits.
    View Take();

    /// A run of the figure that the user saw grow was stopped after `calls` calls: the view
    /// drawn in its place catches up to there. Nothing for a run drawn out of sight, which
    /// has not come further than the one it draws again.
    void Stopped(std::uint64_t calls) { shownCalls = calls; }
    /// The run was drawn to its end, or a new one begins: the next view draws all of it out
    /// of sight.
    void Finished() { shownCalls.reset(); }
    /// The calls the next view draws out of sight before the user sees it grow; none: all.
    std::optional<std::uint64_t> ShownCalls() const { return shownCalls; }

private:
    std::optional<View> waiting;
    std::optional<std::uint64_t> shownCalls;
};

} // namespace Tessarin
