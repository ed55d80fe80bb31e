#pragma once

#include "figures/Drawing.h"
#include "session/RunEngine.h"

#include <cstdint>
#include <memory>

namespace Tessarin {

/// The figures drawing onto a SurfaceType through a PumpType. Given final classes, every
/// surface and pump call of the figures is direct and can be inlined; only the session's
/// calls go through RunEngine.
template <typename SurfaceType, typename PumpType>
class DrawingEngine final : public RunEngine {
public:
    /// As for BasicDrawing: nothing is owned, everything must outlive the engine.
    DrawingEngine(const Settings &settings, SurfaceType &surface, PumpType &pump)
        : drawing(settings, surface, pump)
    {
    }

    void Start() override { drawing.Start(); }
    void Cancel() override { drawing.Cancel(); }
    bool IsRunning() const override { return drawing.IsRunning(); }
    int NestingDepth() const override { return drawing.NestingDepth(); }

    void Randomize() override { drawing.Randomize(); }
    std::uint32_t RandomState() const override { return drawing.RandomState(); }
    void SetRandomState(std::uint32_t state) override { drawing.SetRandomState(state); }

    void SetFullRecursion(bool on) override { drawing.SetFullRecursion(on); }
    bool FullRecursion() const override { return drawing.FullRecursion(); }

private:
    BasicDrawing<SurfaceType, PumpType> drawing;
};

/// The engine for a session, drawing onto `surface` through `pump`; the types say which
/// instance of the figures runs (Surface and MessagePump for the compiled virtual one).
template <typename SurfaceType, typename PumpType>
std::unique_ptr<RunEngine> MakeEngine(const Settings &settings, SurfaceType &surface, PumpType &pump)
{
    return std::make_unique<DrawingEngine<SurfaceType, PumpType>>(settings, surface, pump);
}

} // namespace Tessarin
