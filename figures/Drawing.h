#pragma once

#include "figures/MessagePump.h"
#include "figures/Settings.h"
#include "figures/Surface.h"
#include "figures/View.h"
#include "figures/recursion/Start.h"
#include "figures/run/Run.h"

#include <cstdint>
#include <type_traits>

namespace Tessarin {

/// The run state and the four recursive figures, as their owner drives them: one virtual
/// call per Start, Cancel or question. One object lives as long as its window; a Start from
/// inside the message pump re-enters it and runs nested inside the current run, sharing the
/// run state and the surface with it. BasicDrawing is the one implementation.
class Drawing {
public:
    virtual ~Drawing() = default;

    /// Starts a run and returns when the figure is finished or cancelled. A Start made
    /// while MaxNesting runs are already under way is ignored.
    virtual void Start() = 0;
    /// Stops the current run, and every run it is nested in, at their next call.
    virtual void Cancel() = 0;

    /// True from a Start until a Cancel; a run that completes leaves it true.
    virtual bool IsRunning() const = 0;
    /// How many runs are under way, nested ones included.
    virtual int NestingDepth() const = 0;

    /// Seeds the generator from the clock, as the window does once at its start.
    virtual void Randomize() = 0;
    /// The generator's state, for reproducible runs and for tests.
    virtual std::uint32_t RandomState() const = 0;
    virtual void SetRandomState(std::uint32_t state) = 0;

    /// With full recursion on, every call is made even where its whole subtree cannot
    /// change a pixel; off (the default), such subtrees are accounted for in one step,
    /// leaving pixels, generator, pen and position exactly as the calls would.
    virtual void SetFullRecursion(bool on) = 0;

    /// The magnification and the part of the magnified picture the surface shows, read at
    /// every Start. The default is the whole picture at scale 1.
    virtual void SetView(const View &shown) = 0;
    virtual const View &CurrentView() const = 0;

    /// Runs nested deeper than this are refused, so a held Enter cannot exhaust the stack.
    static constexpr int MaxNesting = engine::MaxNesting;
};

/// The figures drawing onto a SurfaceType through a PumpType. They make a pump call and a
/// few surface calls for every line, so given final classes those calls are direct and can
/// be inlined; BasicDrawing<Surface, MessagePump> works with any surface and pump through
/// their virtual calls.
template <typename SurfaceType, typename PumpType>
class BasicDrawing final : public Drawing {
    static_assert(std::is_base_of_v<Surface, SurfaceType>, "draws on a Surface");
    static_assert(std::is_base_of_v<MessagePump, PumpType>, "dispatches through a MessagePump");

public:
    /// The settings, surface and pump are not owned and must outlive the object. The
    /// settings are read at the moments a run needs them, so their owner may change them
    /// at any time, from inside the pump included.
    BasicDrawing(const Settings &settings, SurfaceType &surface, PumpType &pump) : run(settings, surface, pump) {}

    void Start() override { engine::Start(run); }
    void Cancel() override { run.state.Running = false; }

    bool IsRunning() const override { return run.state.Running; }
    int NestingDepth() const override { return run.nestingDepth; }

    void Randomize() override { run.generator.Randomize(); }
    std::uint32_t RandomState() const override { return run.generator.State(); }
    void SetRandomState(std::uint32_t state) override { run.generator.SetState(state); }

    void SetFullRecursion(bool on) override
    {
        run.fullRecursion = on;
        // A full recursion does not follow the position it leaves.
        run.canvas.ForgetPosition();
    }

    void SetView(const View &shown) override { run.view = shown; }
    const View &CurrentView() const override { return run.view; }

private:
    engine::Run<SurfaceType, PumpType> run;
};

// Compiled once, in Drawing.cpp.
extern template class BasicDrawing<Surface, MessagePump>;

} // namespace Tessarin
