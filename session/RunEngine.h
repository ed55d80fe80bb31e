#pragma once

#include <cstdint>

namespace Tessarin {

/// The engine as a session drives it: one virtual call per Start, Cancel or question. The
/// figures themselves call their surface and pump directly (see DrawingEngine).
class RunEngine {
public:
    virtual ~RunEngine() = default;

    virtual void Start() = 0;
    virtual void Cancel() = 0;
    virtual bool IsRunning() const = 0;
    virtual int NestingDepth() const = 0;

    virtual void Randomize() = 0;
    virtual std::uint32_t RandomState() const = 0;
    virtual void SetRandomState(std::uint32_t state) = 0;

    virtual void SetFullRecursion(bool on) = 0;
    virtual bool FullRecursion() const = 0;
};

} // namespace Tessarin
