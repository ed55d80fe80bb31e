#pragma once

#include "figures/MessagePump.h"
#include "figures/Settings.h"
#include "figures/Surface.h"
#include "figures/View.h"
#include "figures/engine/Run.h"
#include "figures/engine/Start.h"

#include <cstdint>
#include <type_traits>

namespace Tessarin {

/// The run state and the four recursive figures. One object lives as long as its window;
/// a Start from inside the message pump re-enters it and runs nested inside the current
/// run, sharing the run state and the surface with it.
///
/// The figures make a pump call and a few surface calls for every line, so the surface
/// and pump types are parameters: given final classes, those calls are direct and can be
/// inlined. Drawing works with any Surface and MessagePump through their virtual calls.
template <typename SurfaceType, typename PumpType>
class BasicDrawing {
    static_assert(std::is_base_of_v<Surface, SurfaceType>, "draws on a Surface");
    static_assert(std::is_base_of_v<MessagePump, PumpType>, "dispatches through a MessagePump");

public:
    /// The settings, surface and pump are not owned and must outlive the object. The
    /// settings are read at the moments a run needs them, so their owner may change them
    /// at any time, from inside the pump included.
    BasicDrawing(const Settings &settings, SurfaceType &surface, PumpType &pump) : run(settings, surface, pump) {}

    /// Starts a run and returns when the figure is finished or cancelled. A Start made
    /// while MaxNesting runs are already under way is ignored.
    void Start() { engine::Start(run); }
    /// Stops the current run, and every run it is nested in, at their next call.
    void Cancel() { run.state.Running = false; }

    /// True from a Start until a Cancel; a run that completes leaves it true.
    bool IsRunning() const { return run.state.Running; }
    /// How many runs are under way, nested ones included.
    int NestingDepth() const { return run.nestingDepth; }

    /// Seeds the generator from the clock, as the window does once at its start.
    void Randomize() { run.generator.Randomize(); }
    /// The generator's state, for reproducible runs and for tests.
    std::uint32_t RandomState() const { return run.generator.State(); }
    void SetRandomState(std::uint32_t state) { run.generator.SetState(state); }

    /// Runs nested deeper than this are refused, so a held Enter cannot exhaust the stack.
    static constexpr int MaxNesting = engine::MaxNesting;

    /// With full recursion on, every call is made even where its whole subtree cannot
    /// change a pixel; off (the default), such subtrees are accounted for in one step,
    /// leaving pixels, generator, pen and position exactly as the calls would.
    void SetFullRecursion(bool on)
    {
        run.fullRecursion = on;
        // A full recursion does not follow the position it leaves.
        run.canvas.ForgetPosition();
    }
    bool FullRecursion() const { return run.fullRecursion; }

    /// The magnification and the part of the magnified picture the surface shows, read at
    /// every Start. The default is the whole picture at scale 1.
    void SetView(const View &shown) { run.view = shown; }
    const View &CurrentView() const { return run.view; }

private:
    engine::Run<SurfaceType, PumpType> run;
};

using Drawing = BasicDrawing<Surface, MessagePump>;

// Compiled once, in Drawing.cpp.
extern template class BasicDrawing<Surface, MessagePump>;

} // namespace Tessarin
