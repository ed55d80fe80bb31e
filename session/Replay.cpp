#include "session/Replay.h"

#include "figures/Drawing.h"
#include "figures/Surface.h"
#include "session/CountingPump.h"
#include "session/RunRecord.h"

namespace Tessarin {

namespace {

/// Passes everything on until it is closed, then drops the lines.
class GateSurface final : public Surface {
public:
    explicit GateSurface(Surface &target) : target(target) {}

    void Close() { open = false; }

    void MoveTo(std::int32_t x, std::int32_t y) override
    {
        if (open)
            target.MoveTo(x, y);
    }
    void LineTo(std::int32_t x, std::int32_t y) override
    {
        if (open)
            target.LineTo(x, y);
    }
    void SetPenColor(Color color) override
    {
        if (open)
            target.SetPenColor(color);
    }
    void SetPenWidth(int width) override
    {
        if (open)
            target.SetPenWidth(width);
    }
    void Refresh() override
    {
        if (open)
            target.Refresh();
    }
    int Width() const override { return target.Width(); }
    int Height() const override { return target.Height(); }
    // Dense curves drawn again pixel by pixel take as little time as they did in the run.
    bool PaintsPixels() const override { return target.PaintsPixels(); }
    void PaintPixel(std::int64_t x, std::int64_t y, Color color) override
    {
        if (open)
            target.PaintPixel(x, y, color);
    }
    void PixelsPainted(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) override
    {
        if (open)
            target.PixelsPainted(left, top, right, bottom);
    }

private:
    Surface &target;
    bool open = true;
};

/// A pump with no window behind it: it only counts the dispatches, runs what is scheduled on
/// its counter, and cancels the replay once `stopped` says so.
class ScheduledPump final : public CountingPump {
public:
    explicit ScheduledPump(const std::function<bool()> &stopped) : stopped(stopped) {}

    /// The replay it cancels, made after the pump it draws through.
    Drawing *replay = nullptr;

    void ProcessMessages() override
    {
        Count();
        if (stopped && stopped())
            replay->Cancel();
    }

private:
    const std::function<bool()> &stopped;
};

} // namespace

void DrawRunAgain(const RunRecord &run, Surface &surface, const View &view, std::optional<std::uint64_t> calls,
                  const ReplayWatch &watch)
{
    if (calls == std::uint64_t{0})
        return;
    GateSurface gate(surface);
    ScheduledPump pump(watch.stopped);
    DispatchCounter counter;
    pump.CountOn(counter);
    BasicDrawing<Surface, MessagePump> replay(run.RunSettings(), gate, pump);
    pump.replay = &replay;
    // Cancelled where the user cancelled the run, and with the gate closed where the picture
    // is taken, in the dispatch of the run going on now; both stay real dispatches.
    if (const auto cancelPoint = run.CancelPoint())
        counter.At(*cancelPoint, [&replay] { replay.Cancel(); });
    if (calls) {
        counter.At(*calls, [&] {
            gate.Close();
            replay.Cancel();
        });
    }
    if (watch.schedule)
        watch.schedule(counter);
    replay.SetRandomState(run.RandomState());
    replay.SetView(view);
    replay.Start();
}

} // namespace Tessarin
