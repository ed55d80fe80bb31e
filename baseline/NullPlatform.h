#pragma once

#include "figures/MessagePump.h"
#include "figures/Surface.h"

// Stand-ins that cost nothing, so that a benchmark measures only what the figures compute.
namespace Tessarin::Baseline {

/// A paint box of the window's size that draws nothing.
class NullSurface final : public Surface {
public:
    void MoveTo(std::int32_t, std::int32_t) override {}
    void LineTo(std::int32_t, std::int32_t) override {}
    void SetPenColor(Color) override {}
    void SetPenWidth(int) override {}
    void Refresh() override {}
    int Width() const override { return 505; }
    int Height() const override { return 505; }
};

/// A window system with never a message to dispatch.
class IdlePump final : public MessagePump {
public:
    void ProcessMessages() override {}
};

} // namespace Tessarin::Baseline
