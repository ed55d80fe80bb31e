#include "ui/RunRecord.h"

#include "figures/Drawing.h"
#include "figures/MessagePump.h"

namespace {

using namespace Tessarin;

/// Passes everything on until it is closed, then drops the lines.
class GateSurface final : public Surface {
public:
    explicit GateSurface(Surface &target) : target(target) {}

    void Close() { open = false; }

    void MoveTo(std::int32_t x, std::int32_t y) override { if (open) target.MoveTo(x, y); }
    void LineTo(std::int32_t x, std::int32_t y) override { if (open) target.LineTo(x, y); }
    void SetPenColor(Color color) override { if (open) target.SetPenColor(color); }
    void SetPenWidth(int width) override { if (open) target.SetPenWidth(width); }
    void Refresh() override { if (open) target.Refresh(); }
    int Width() const override { return target.Width(); }
    int Height() const override { return target.Height(); }

private:
    Surface &target;
    bool open = true;
};

/// Replays the dispatches of the recorded run: it cancels the run where the user did, and
/// closes the gate where the picture was taken.
class ReplayPump final : public MessagePump {
public:
    ReplayPump(std::optional<std::uint64_t> cancelAt, std::optional<std::uint64_t> takenAt,
               GateSurface &gate)
        : cancelAt(cancelAt), takenAt(takenAt), gate(gate)
    {
    }

    void Attach(Drawing &target) { drawing = &target; }

    void ProcessMessages() override
    {
        ++dispatches;
        if (dispatches == cancelAt)
            drawing->Cancel();
        if (dispatches == takenAt) {
            gate.Close();
            drawing->Cancel();
        }
    }

    /// Skips as the window's own run did, so a deep figure is drawn again as fast and with
    /// the same lines; the two recorded moments stay real dispatches.
    bool SkipCalls(std::uint64_t calls) override
    {
        if (FallsAmong(cancelAt, dispatches, calls) || FallsAmong(takenAt, dispatches, calls))
            return false;
        dispatches += calls;
        return true;
    }

private:
    std::optional<std::uint64_t> cancelAt;
    std::optional<std::uint64_t> takenAt;
    GateSurface &gate;
    Drawing *drawing = nullptr;
    std::uint64_t dispatches = 0;
};

} // namespace

void RunRecord::Begin(const Settings &runSettings, std::uint32_t state, std::uint64_t dispatches)
{
    obstacle = Obstacle::None;
    settings = runSettings;
    randomState = state;
    startDispatches = dispatches;
    cancelledAt.reset();
}

void RunRecord::Cancelled(std::uint64_t dispatches)
{
    if (obstacle == Obstacle::None && !cancelledAt)
        cancelledAt = dispatches - startDispatches;
}

void RunRecord::Spoil(Obstacle reason)
{
    if (obstacle == Obstacle::None)
        obstacle = reason;
}

void RunRecord::DrawAgain(Surface &surface, std::optional<std::uint64_t> dispatchesNow) const
{
    GateSurface gate(surface);
    std::optional<std::uint64_t> takenAt;
    if (dispatchesNow)
        takenAt = *dispatchesNow - startDispatches;
    ReplayPump pump(cancelledAt, takenAt, gate);
    Drawing drawing(settings, gate, pump);
    pump.Attach(drawing);
    drawing.SetRandomState(randomState);
    drawing.Start();
}
