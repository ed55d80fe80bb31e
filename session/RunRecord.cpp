#include "session/RunRecord.h"

#include "figures/Surface.h"
#include "session/DrawingEngine.h"
#include "session/RunSession.h"
#include "session/ScheduledPump.h"

namespace Tessarin {

namespace {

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

} // namespace

void RunRecord::Begin(const Settings &runSettings, std::uint32_t state, std::uint64_t dispatches,
                      const View &runView)
{
    obstacle = Obstacle::None;
    settings = runSettings;
    randomState = state;
    startDispatches = dispatches;
    view = runView;
    cancelledAt.reset();
    plannedCancel.reset();
}

void RunRecord::Cancelled(std::uint64_t dispatches)
{
    if (obstacle == Obstacle::None && !cancelledAt)
        cancelledAt = dispatches - startDispatches;
}

void RunRecord::SettingChanged(LiveSetting which)
{
    if (obstacle == Obstacle::None)
        changed = which;
    Spoil(Obstacle::SettingChanged);
}

void RunRecord::Spoil(Obstacle reason)
{
    if (obstacle == Obstacle::None)
        obstacle = reason;
}

void RunRecord::DrawAgain(Surface &surface, std::optional<std::uint64_t> dispatchesNow) const
{
    GateSurface gate(surface);
    ScheduledPump pump;
    RunSession replay(settings, MakeEngine<Surface, MessagePump>(settings, gate, pump), pump.Counter());
    // The replay cancels the run where the user did, and closes the gate where the picture
    // was taken. It skips as the window's own run did, so a deep figure is drawn again as
    // fast and with the same lines; the two recorded moments stay real dispatches.
    if (const auto cancelPoint = CancelPoint())
        pump.Counter().At(*cancelPoint, [&replay] { replay.Cancel(); });
    if (dispatchesNow) {
        pump.Counter().At(*dispatchesNow - startDispatches, [&] {
            gate.Close();
            replay.Cancel();
        });
    }
    replay.SetRandomState(randomState);
    replay.SetView(view);
    replay.Start();
}

} // namespace Tessarin
