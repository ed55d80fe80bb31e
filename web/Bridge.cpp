// The page's side of the engine: the figures and their run session in a Web Worker. The
// worker's script queues the page's requests; the session takes them here, in order, either
// when the worker is idle or from inside a run whenever the pump hands the thread to the
// browser, so that a "Zeichnen" during a run nests in it and a setting changed reaches it,
// as in the window. What the page is to show goes back as frames and states.

#include "figures/Settings.h"
#include "figures/SvgSurface.h"
#include "pixels/Overview.h"
#include "pixels/RasterSurface.h"
#include "session/ProgressText.h"
#include "session/RunSession.h"
#include "session/Tempo.h"
#include "web/PagePump.h"

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <sstream>
#include <string>
#include <vector>

using emscripten::val;

// Hands the worker's thread to the browser for `ms` milliseconds, or just long enough for the
// messages that came to be queued; the figures' stack waits meanwhile.
EM_ASYNC_JS(void, WaitInBrowser, (double ms), { await Module.page.waitInBrowser(ms); });

namespace Tessarin {

namespace {

/// The paint box's side.
constexpr int Side = 505;
/// A progress strip appears once an outermost run has gone on this long in sight.
constexpr double ProgressAfterMs = 1000;
constexpr double ProgressEveryMs = 50;
/// The growing picture goes to the page this often at most: a little more often than the
/// screen's frames, so that a frame that comes a little early does not leave one out.
constexpr double FrameEveryMs = 12;

std::optional<Figure> FigureNamed(const std::string &name)
{
    if (name == "tree")
        return Figure::Tree;
    if (name == "sierpinski")
        return Figure::Sierpinski;
    if (name == "hilbert")
        return Figure::Hilbert;
    if (name == "koch")
        return Figure::Koch;
    return std::nullopt;
}

ColorMode ColorModeNamed(const std::string &name)
{
    if (name == "level")
        return ColorMode::Level;
    if (name == "more")
        return ColorMode::More;
    return ColorMode::One;
}

Tempo TempoNamed(const std::string &name)
{
    if (name == "schnell")
        return Tempo::Fast;
    if (name == "mittel")
        return Tempo::Medium;
    if (name == "langsam")
        return Tempo::Slow;
    return Tempo::Instant;
}

Settings SettingsFrom(const val &from)
{
    Settings settings;
    settings.SelectedFigure = FigureNamed(from["figure"].as<std::string>());
    settings.LevelText = from["levelText"].as<std::string>();
    settings.Colors = ColorModeNamed(from["colors"].as<std::string>());
    const auto rgb = from["lineColor"].as<std::uint32_t>();
    settings.LineColor = RGBColor(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
    settings.LengthText = from["lengthText"].as<std::string>();
    settings.AngleText = from["angleText"].as<std::string>();
    settings.ScalePosition = from["scalePosition"].as<int>();
    settings.TreeLook = from["treeLook"].as<bool>();
    settings.RandomScaling = from["randomScaling"].as<bool>();
    return settings;
}

View ViewFrom(const val &from)
{
    View view;
    view.Scale = from["scale"].as<std::uint32_t>();
    view.Left = from["left"].as<std::int32_t>();
    view.Top = from["top"].as<std::int32_t>();
    // As large as the paint box; the surface cuts it at the magnified picture's ends.
    view.Width = Side;
    view.Height = Side;
    return view;
}

val ViewValue(const View &view)
{
    val value = val::object();
    value.set("scale", view.Scale);
    value.set("left", view.Left);
    value.set("top", view.Top);
    value.set("width", view.Width);
    value.set("height", view.Height);
    return value;
}

/// The surface's pixels, 0xffRRGGBB, as the bytes R, G, B, A a canvas takes.
void ToCanvasBytes(const std::uint32_t *pixels, std::size_t count, std::uint32_t *bytes)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        bytes[i] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
}

class Page {
public:
    Page()
        : pump({.yield = [this](double ms) { Yield(ms); },
                .visibleLines = [this] { return surface.VisibleLines(); },
                .running = [this] { return session.Engine().IsRunning(); }}),
          session(surface, pump)
    {
        session.Engine().Randomize();
        session.OnNotice([this](const RunNotice &notice) { Notice(notice); });
    }

    /// Handles every request the page has queued, in order; a run they start returns first.
    void HandleRequests()
    {
        for (val request = Module()["takeRequest"](); !request.isNull(); request = Module()["takeRequest"]())
            Handle(request);
        if (session.Engine().NestingDepth() == 0)
            PostState();
    }

private:
    static val Module() { return val::module_property("page"); }

    void Handle(const val &request)
    {
        const std::string type = request["type"].as<std::string>();
        if (type == "choose") {
            session.Choose(SettingsFrom(request["settings"]));
        } else if (type == "tempo") {
            pump.SetLinesPerSecond(LinesPerSecond(TempoNamed(request["tempo"].as<std::string>())));
        } else if (type == "randomState") {
            session.Engine().SetRandomState(request["state"].as<std::uint32_t>());
            PostState();
        } else if (type == "start") {
            session.Start();
        } else if (type == "cancel") {
            session.Cancel();
        } else if (type == "view") {
            const View view = ViewFrom(request["view"]);
            if (request["follow"].as<bool>())
                session.Follow(view);
            else
                session.Redraw(view);
        } else if (type == "cancelAt") {
            // The next outermost run is cancelled at its call `call`, as the trace tool's
            // --cancel-at cancels its one run: for tests.
            cancelAt = request["call"].as<double>();
        } else if (type == "svg") {
            AnswerSvg(request["id"]);
        } else if (type == "overview") {
            AnswerOverview(request["id"], request["side"].as<int>());
        }
    }

    void Notice(const RunNotice &notice)
    {
        switch (notice.kind) {
        case RunNotice::Kind::Began:
            // Out of sight, a paced run catches up at once with what the user saw.
            pump.Hurry(notice.outOfSight);
            surface.SetView(notice.view);
            inSight = !notice.outOfSight;
            runStart = emscripten_get_now();
            linesAtBegin = surface.VisibleLines();
            progressShown = false;
            if (!notice.redraw)
                pump.ForgetStretches();
            if (cancelAt && !notice.redraw) {
                const std::uint64_t at = session.Counter().Dispatches() + std::uint64_t(*cancelAt);
                session.Counter().At(at, [this] { session.Cancel(); });
                cancelAt.reset();
            }
            PostState();
            break;
        case RunNotice::Kind::CaughtUp:
            pump.Hurry(false);
            inSight = true;
            PostFrame("caughtUp");
            break;
        case RunNotice::Kind::Ended:
            pump.Hurry(false);
            if (!notice.interrupted)
                PostFrame(notice.viewWaits ? "caughtUp" : "drawn");
            runMs = emscripten_get_now() - runStart;
            pump.EndStretch();
            PostState(notice.viewWaits ? "" : "ended");
            break;
        }
    }

    /// Lets the page's messages in; shows the growing picture first if it is time.
    void Yield(double ms)
    {
        const double now = emscripten_get_now();
        if (inSight && now - lastFrame >= FrameEveryMs) {
            if (const PixelRect area = surface.TakeDirtyArea(); !area.IsEmpty())
                PostGrowth(area);
        }
        if (inSight && now - lastProgress >= ProgressEveryMs)
            PostProgress(now);
        WaitInBrowser(ms);
        HandleRequests();
    }

    void PostProgress(double now)
    {
        lastProgress = now;
        const double seconds = (now - runStart) / 1000;
        const ProgressReading reading =
            session.Progress(seconds, PacedLines{pump.LinesPerSecond(), surface.VisibleLines() - linesAtBegin});
        if (now - runStart < ProgressAfterMs && !reading.closing)
            return;
        progressShown = true;
        progressText = ProgressText(reading.stage, reading.shown);
        PostState();
    }

    /// The whole view, which the page shows as it is.
    void PostFrame(const char *kind)
    {
        surface.TakeDirtyArea();
        const View &view = surface.ShownView();
        PostPixels(kind, PixelRect{0, 0, view.Width, view.Height});
    }

    /// The part of the view drawn on since the last frame, which the page lays over what it has.
    void PostGrowth(const PixelRect &area) { PostPixels("grows", area); }

    void PostPixels(const char *kind, const PixelRect &area)
    {
        lastFrame = emscripten_get_now();
        const View &view = surface.ShownView();
        canvasBytes.resize(std::size_t(area.Width()) * std::size_t(area.Height()));
        for (int row = area.Top; row < area.Bottom; ++row) {
            const std::uint32_t *from = surface.Pixels() + std::size_t(row) * std::size_t(view.Width) + area.Left;
            ToCanvasBytes(from, std::size_t(area.Width()),
                          canvasBytes.data() + std::size_t(row - area.Top) * std::size_t(area.Width()));
        }
        val where = val::object();
        where.set("x", area.Left);
        where.set("y", area.Top);
        where.set("width", area.Width());
        where.set("height", area.Height());
        Module()["postFrame"](std::string(kind), ViewValue(view), where,
                              val(emscripten::typed_memory_view(
                                  canvasBytes.size() * 4, reinterpret_cast<const std::uint8_t *>(canvasBytes.data()))));
    }

    void PostState(const std::string &event = "")
    {
        const Drawing &engine = session.Engine();
        const RunRecord &run = session.LastRun();
        const bool hasRun = run.RedrawObstacle() != RunRecord::Obstacle::NoRun;
        val state = val::object();
        state.set("event", event);
        state.set("running", engine.NestingDepth() > 0);
        state.set("depth", engine.NestingDepth());
        state.set("hasRun", hasRun);
        state.set("randomState", hasRun ? run.RandomState() : engine.RandomState());
        state.set("view", ViewValue(surface.ShownView()));
        // What the benchmarks read: the latest outermost run's time, and the longest stretch
        // of work without a look at the page's requests since the latest run was started.
        state.set("runMs", runMs);
        state.set("stretchMs", pump.LongestStretchMs());
        state.set("progress", progressShown && engine.NestingDepth() > 0 ? val(progressText) : val::null());
        Module()["postState"](state);
        if (engine.NestingDepth() == 0)
            progressShown = false;
    }

    void AnswerSvg(const val &id)
    {
        const RunRecord &run = session.LastRun();
        val answer = val::object();
        if (!run.Reproducible()) {
            answer.set("reason", WhyNotDrawnAgainText(run));
        } else {
            SvgSurface svg(Side, Side, surface.ShownView());
            session.DrawAgain(svg, surface.ShownView());
            std::ostringstream text;
            svg.Write(text);
            answer.set("svg", text.str());
        }
        Module()["answer"](id, answer);
    }

    /// The map's picture: the latest run's whole picture at 1x, `side` x `side` pixels.
    void AnswerOverview(const val &id, int side)
    {
        const RunRecord &run = session.LastRun();
        if (!run.Reproducible()) {
            Module()["answer"](id, val::null());
            return;
        }
        RasterSurface whole(Side, Side);
        session.DrawAgain(whole, View{});
        const std::vector<std::uint32_t> map = OverviewPixels(whole.Pixels(), Side, Side, side);
        std::vector<std::uint32_t> bytes(map.size());
        ToCanvasBytes(map.data(), map.size(), bytes.data());
        Module()["answer"](id, val(emscripten::typed_memory_view(bytes.size() * 4,
                                                                 reinterpret_cast<const std::uint8_t *>(bytes.data())))
                                   .call<val>("slice"));
    }

    RasterSurface surface{Side, Side};
    PagePump pump;
    RunSession session;
    std::vector<std::uint32_t> canvasBytes;
    bool inSight = true;
    double lastFrame = 0;
    double lastProgress = 0;
    double runStart = 0;
    double runMs = 0;
    std::uint64_t linesAtBegin = 0;
    bool progressShown = false;
    std::string progressText;
    std::optional<double> cancelAt;
};

Page *page = nullptr;

} // namespace

} // namespace Tessarin

extern "C" EMSCRIPTEN_KEEPALIVE void TessarinHandleRequests()
{
    if (!Tessarin::page)
        Tessarin::page = new Tessarin::Page();
    Tessarin::page->HandleRequests();
}
