// What the screen shows of the paint box while the Lupe moves: frames grabbed from the X
// server every few milliseconds, beside the program under a real X server with a window
// manager (bench/lupe-frames.sh sets it all up). It finds the window, has it draw Hilbert 20
// "Komplett bunt" as a user would (clicks and keys through xdotool), then makes Lupe steps at
// 2x to 64x: wheel turns, Ctrl+arrows, clicks in the map and drags. For each step it tells how
// long the finished view took to show after the input, and whether any frame in between was
// partly drawn: each one must be the picture before the step moved or scaled to the new view
// (worked out with the paint box's own geometry), or the finished view. A drag's frames may
// also be a finished view of an earlier place of the pointer, moved with it. The steps' input
// goes to the X server through its test extension, so that the clock starts as it arrives.

#include "ui/Appearance.h"
#include "ui/OverviewMap.h"
#include "ui/PaintBoxWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using namespace Tessarin;

/// Where the paint box lies in the main window's client area, and the part of it compared:
/// left of the scale mark and the map, above the progress strip.
constexpr QPoint PaintBoxInWindow{184, 48};
constexpr QRect Compared{0, 0, 370, 480};
/// A step is over once the screen has not changed for this long.
constexpr qint64 SettledMs = 800;
constexpr qint64 LongestMs = 15000;

void Xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

/// Input as the X server's test extension makes it: as if from the mouse and the keyboard.
class Input {
public:
    Input() : connection(xcb_connect(nullptr, nullptr)), keys(xcb_key_symbols_alloc(connection))
    {
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }
    ~Input()
    {
        xcb_key_symbols_free(keys);
        xcb_disconnect(connection);
    }
    void Move(QPoint to) { Fake(XCB_MOTION_NOTIFY, 0, to); }
    void Press(int button) { Fake(XCB_BUTTON_PRESS, std::uint8_t(button)); }
    void Release(int button) { Fake(XCB_BUTTON_RELEASE, std::uint8_t(button)); }
    void Click(int button)
    {
        Press(button);
        Release(button);
    }
    /// Ctrl with the key of `keysym`.
    void CtrlKey(xcb_keysym_t keysym)
    {
        const xcb_keycode_t ctrl = Code(0xffe3);
        const xcb_keycode_t key = Code(keysym);
        Fake(XCB_KEY_PRESS, ctrl);
        Fake(XCB_KEY_PRESS, key);
        Fake(XCB_KEY_RELEASE, key);
        Fake(XCB_KEY_RELEASE, ctrl);
    }
    void Flush() { xcb_flush(connection); }

private:
    xcb_keycode_t Code(xcb_keysym_t keysym)
    {
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(keys, keysym);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        free(codes);
        return code;
    }
    void Fake(std::uint8_t type, std::uint8_t detail, QPoint at = {})
    {
        xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root : XCB_NONE,
                            std::int16_t(at.x()), std::int16_t(at.y()), 0);
    }

    xcb_connection_t *connection;
    xcb_key_symbols_t *keys;
    xcb_window_t root = 0;
};

struct Frame {
    qint64 ms;
    QImage image;
};

class Screen {
public:
    explicit Screen(QPoint paintBox) : paintBox(paintBox) {}

    QImage Grab() const
    {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, paintBox.x(), paintBox.y(), 505, 505)
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QPoint At(QPoint inPaintBox) const { return paintBox + inPaintBox; }

    /// Frames from now on, each one that differs from the one before, until the screen has
    /// settled; times from `clock`'s start.
    std::vector<Frame> Watch(const QElapsedTimer &clock) const
    {
        std::vector<Frame> frames;
        qint64 changed = clock.elapsed();
        while (clock.elapsed() - changed < SettledMs && clock.elapsed() < LongestMs) {
            QImage image = Grab();
            if (frames.empty() || image != frames.back().image) {
                changed = clock.elapsed();
                frames.push_back({changed, std::move(image)});
            }
        }
        return frames;
    }

private:
    QPoint paintBox;
};

QImage Part(const QImage &image)
{
    return image.copy(Compared);
}

/// Whether `shown` (the compared part) is `old`, the picture of view `from` as the screen
/// showed it, as it lies in view `to`: where the old view reaches, each pixel one of the old
/// pixels it covers (a view magnified less takes one of a block), and paper elsewhere.
bool ShowsMoved(const QImage &old, const View &from, const View &to, const QImage &shown)
{
    const QRgb paper = ToQColor(clBtnFace).rgb() & 0xffffff;
    // Picture pixel p of view `to` covers [p, p + 1) / to.Scale of the picture, which is
    // [p, p + 1) * from.Scale / to.Scale in the magnified picture of `from`.
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const auto first = [&](std::int64_t p, std::int32_t corner, std::int32_t own) {
                return (std::int64_t{corner} + p) * from.Scale / to.Scale - own;
            };
            const auto last = [&](std::int64_t p, std::int32_t corner, std::int32_t own) {
                return ((std::int64_t{corner} + p + 1) * from.Scale + to.Scale - 1) / to.Scale - 1 - own;
            };
            const std::int64_t left = first(x, to.Left, from.Left), right = last(x, to.Left, from.Left);
            const std::int64_t top = first(y, to.Top, from.Top), bottom = last(y, to.Top, from.Top);
            const QRgb pixel = shown.pixel(x, y) & 0xffffff;
            if (right < 0 || bottom < 0 || left >= old.width() || top >= old.height()) {
                if (pixel != paper)
                    return false;
                continue;
            }
            // Under the scale mark, the map and the strip the screen never showed the old
            // picture: anything may stand there now.
            if (right >= Compared.right() || bottom >= Compared.bottom())
                continue;
            bool found = false;
            for (std::int64_t row = std::max<std::int64_t>(top, 0);
                 row <= std::min<std::int64_t>(bottom, old.height() - 1) && !found; ++row)
                for (std::int64_t column = std::max<std::int64_t>(left, 0);
                     column <= std::min<std::int64_t>(right, old.width() - 1) && !found; ++column)
                    found = (old.pixel(int(column), int(row)) & 0xffffff) == pixel;
            if (!found)
                return false;
        }
    }
    return true;
}

struct Result {
    const char *kind;
    std::uint32_t scale;
    qint64 toFinished;
    int frames;
    int partlyDrawn;
};

class Steps {
public:
    Steps(Screen &screen) : screen(screen), model(505, 505)
    {
        // Styled as the window's, so that the scale mark, and the map under it, are as high.
        model.ensurePolished();
    }

    Result Wheel(QPoint at, int notches)
    {
        const View to = model.ZoomedView(notches, at);
        MoveTo(screen.At(at));
        return Step("wheel", to, [&] { input.Click(notches > 0 ? 4 : 5); });
    }
    Result Key(xcb_keysym_t key, QPoint by)
    {
        return Step("Strg+Pfeil", model.MovedView(by), [&] { input.CtrlKey(key); });
    }
    Result MapClick(QPoint inMap)
    {
        OverviewMap &map = *model.Map();
        map.ShowFrame(model.ShownView());
        const View to = map.ViewAt(inMap);
        MoveTo(screen.At(MapCorner(screen.Grab()) + inMap));
        return Step("map", to, [&] { input.Click(1); });
    }
    Result Drag(QPoint from, QPoint by)
    {
        const View origin = model.ShownView();
        const QImage before = screen.Grab();
        const QPoint start = screen.At(from);
        MoveTo(start);
        QElapsedTimer clock;
        clock.start();
        input.Press(1);
        input.Flush();
        std::vector<QPoint> places{QPoint()};
        std::vector<Frame> frames;
        constexpr int moves = 6;
        qint64 lastMove = 0;
        for (int i = 1; i <= moves; ++i) {
            const QPoint place = by * i / moves;
            places.push_back(place);
            input.Move(start + place);
            input.Flush();
            lastMove = clock.elapsed();
            for (QElapsedTimer pause; !pause.isValid() || pause.elapsed() < 40;) {
                if (!pause.isValid())
                    pause.start();
                frames.push_back({clock.elapsed(), screen.Grab()});
            }
        }
        input.Release(1);
        input.Flush();
        for (Frame &frame : screen.Watch(clock))
            frames.push_back(std::move(frame));
        Keep(before, frames);
        const View to = model.MovedView(by);
        // A frame may be the picture before the drag, or any finished one (no paper in it),
        // at any place of the pointer so far, moved with the pointer.
        const QImage finished = Part(frames.back().image);
        std::vector<QImage> candidates{before};
        int partly = 0;
        qint64 shownAt = -1;
        QImage last;
        int distinct = 0;
        for (const Frame &frame : frames) {
            const QImage part = Part(frame.image);
            if (part == last)
                continue;
            last = part;
            ++distinct;
            if (part == finished) {
                if (shownAt < 0 && frame.ms >= lastMove)
                    shownAt = frame.ms;
                continue;
            }
            bool explained = false;
            for (const QImage &candidate : candidates) {
                for (const QPoint &a : places) {
                    for (const QPoint &b : places) {
                        if (ShowsMoved(candidate, model.MovedView(a), model.MovedView(b), part))
                            explained = true;
                    }
                    if (explained)
                        break;
                }
                if (explained)
                    break;
            }
            if (!explained && Dense(part)) {
                candidates.push_back(frame.image);
                explained = true;
            }
            if (!explained && !qEnvironmentVariable("LUPE_FRAMES").isEmpty())
                std::fprintf(stderr, "drag at %ux: frame at %lld ms unexplained\n", origin.Scale,
                             static_cast<long long>(frame.ms));
            partly += explained ? 0 : 1;
        }
        model.DrawsView(to, false);
        // From the pointer's last move to the finished view of its place.
        return {"drag", to.Scale, shownAt < 0 ? -1 : shownAt - lastMove, distinct, partly};
    }
    /// After the first run: the model shows the whole picture.
    void Start() { model.DrawsView(View{}, false); }

private:
    static bool Dense(const QImage &part)
    {
        const QRgb paper = ToQColor(clBtnFace).rgb();
        for (int y = 0; y < part.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(part.constScanLine(y));
            if (std::any_of(line, line + part.width(),
                            [paper](QRgb pixel) { return ((pixel ^ paper) & 0xffffff) == 0; }))
                return false;
        }
        return true;
    }

    /// Where the map's frame begins in the paint box as the screen shows it: its grey border's
    /// top left corner.
    QPoint MapCorner(const QImage &shown) const
    {
        const QRgb border = qRgb(96, 96, 96);
        for (int y = 0; y < 80; ++y) {
            for (int x = shown.width() - OverviewMap::Side - 10; x < shown.width() - 2; ++x) {
                if (shown.pixel(x, y) == border && shown.pixel(x + 1, y) == border && shown.pixel(x, y + 1) == border)
                    return {x, y};
            }
        }
        return model.Map()->geometry().topLeft();
    }

    /// With LUPE_FRAMES set to a folder, the frames of each step are kept there.
    void Keep(const QImage &before, const std::vector<Frame> &frames)
    {
        const QString folder = qEnvironmentVariable("LUPE_FRAMES");
        if (folder.isEmpty())
            return;
        ++kept;
        before.save(QStringLiteral("%1/%2-before.png").arg(folder).arg(kept, 2, 10, QLatin1Char('0')));
        for (std::size_t i = 0; i < frames.size(); ++i)
            frames[i].image.save(QStringLiteral("%1/%2-%3-%4ms.png")
                                     .arg(folder)
                                     .arg(kept, 2, 10, QLatin1Char('0'))
                                     .arg(i)
                                     .arg(frames[i].ms));
    }

    void MoveTo(QPoint at)
    {
        input.Move(at);
        input.Flush();
        QThread::msleep(200);
    }

    template <typename Act>
    Result Step(const char *kind, View to, Act act)
    {
        const View from = model.ShownView();
        const QImage before = screen.Grab();
        act();
        input.Flush();
        QElapsedTimer clock;
        clock.start();
        const std::vector<Frame> frames = screen.Watch(clock);
        const QImage finished = Part(frames.back().image);
        const QImage unmoved = Part(before);
        Keep(before, frames);
        int partly = 0;
        qint64 shownAt = -1;
        for (const Frame &frame : frames) {
            // Before the input is handled the screen shows the old view where it was.
            const QImage part = Part(frame.image);
            if (part == finished && shownAt < 0)
                shownAt = frame.ms;
            else if (part != finished && part != unmoved && !ShowsMoved(before, from, to, part) &&
                     !Nearby(before, from, to, part)) {
                ++partly;
                if (!qEnvironmentVariable("LUPE_FRAMES").isEmpty())
                    std::fprintf(stderr, "%s at %ux: frame at %lld ms unexplained\n", kind, to.Scale,
                                 static_cast<long long>(frame.ms));
            }
        }
        model.DrawsView(to, false);
        return {kind, to.Scale, shownAt, int(frames.size()), partly};
    }

    /// Where the view this program works out for a step lies a few pixels from the window's
    /// (a click in the map lands a pixel off, say), the view a frame shows is searched nearby;
    /// found, it is the view from then on.
    bool Nearby(const QImage &before, const View &from, View &to, const QImage &shown) const
    {
        // A move may have gone anywhere a view can; a zoom lands near where it was aimed.
        const int reach = to.Scale == from.Scale ? 504 : 48;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                View near = to;
                near.Left += dx;
                near.Top += dy;
                if (ShowsMoved(before, from, near, shown)) {
                    to = near;
                    return true;
                }
            }
        }
        return false;
    }

    Screen &screen;
    PaintBoxWidget model;
    Input input;
    int kept = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // The window's look, so that the model's map lies where the window's does.
    ApplyAppearance();
    QProcess find;
    find.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--name"), QStringLiteral("^Tessarin")});
    find.waitForFinished();
    const QString window = QString::fromLatin1(find.readAllStandardOutput()).split('\n').value(0).trimmed();
    if (window.isEmpty()) {
        std::fprintf(stderr, "lupe-frames: kein Tessarin-Fenster gefunden\n");
        return 1;
    }
    // The window's client area starts where the pointer lands when moved to its corner;
    // the window manager's frame lies around it.
    Xdotool(
        {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("0"), QStringLiteral("0")});
    QProcess location;
    location.start(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    location.waitForFinished();
    QPoint origin;
    for (const QString &line : QString::fromLatin1(location.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(QStringLiteral("X=")))
            origin.setX(line.mid(2).toInt());
        if (line.startsWith(QStringLiteral("Y=")))
            origin.setY(line.mid(2).toInt());
    }
    Screen screen(origin + PaintBoxInWindow);
    const auto click = [&](QPoint inWindow) {
        const QPoint at = origin + inWindow;
        Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                 QStringLiteral("1")});
    };
    // Hilbert curves, level 20, "Komplett bunt", drawn by "Zeichnen".
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    click({340, 24});
    click({40, 224});
    click({80, 139});
    Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    Xdotool({QStringLiteral("type"), QStringLiteral("20")});
    click({48, 68});
    QElapsedTimer clock;
    clock.start();
    screen.Watch(clock);
    // Away from the controls, whose tooltips would cover the picture.
    Xdotool({QStringLiteral("mousemove"), QString::number(origin.x() + 600), QString::number(origin.y() + 300)});

    Steps steps(screen);
    steps.Start();
    std::vector<Result> results;
    results.push_back(steps.Wheel({250, 250}, 1));
    results.push_back(steps.Wheel({120, 160}, 1));
    results.push_back(steps.Key(0xff51, {126, 0}));
    results.push_back(steps.Key(0xff54, {0, -126}));
    results.push_back(steps.MapClick({60, 70}));
    results.push_back(steps.Drag({300, 300}, {-60, -30}));
    results.push_back(steps.Wheel({300, 280}, 1));
    results.push_back(steps.Key(0xff53, {-126, 0}));
    results.push_back(steps.MapClick({40, 90}));
    results.push_back(steps.Drag({200, 200}, {80, 40}));
    results.push_back(steps.Wheel({200, 200}, 1));
    results.push_back(steps.Key(0xff52, {0, 126}));
    results.push_back(steps.Drag({250, 250}, {-50, 60}));
    results.push_back(steps.Wheel({150, 300}, 1));
    results.push_back(steps.Key(0xff51, {126, 0}));
    results.push_back(steps.MapClick({90, 30}));
    results.push_back(steps.Drag({300, 200}, {40, 40}));
    results.push_back(steps.Wheel({300, 300}, 1));
    results.push_back(steps.Drag({250, 250}, {-70, -20}));
    results.push_back(steps.Wheel({250, 250}, -1));

    std::printf("%-10s %6s %8s %7s %13s\n", "step", "scale", "ms", "frames", "partly drawn");
    std::vector<qint64> times;
    int partly = 0;
    for (const Result &r : results) {
        std::printf("%-10s %5ux %8lld %7d %13d\n", r.kind, r.scale, static_cast<long long>(r.toFinished), r.frames,
                    r.partlyDrawn);
        times.push_back(r.toFinished);
        partly += r.partlyDrawn;
    }
    std::sort(times.begin(), times.end());
    std::printf("input to finished view: median %lld ms, worst %lld ms; partly drawn frames: %d\n",
                static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.back()), partly);
    return partly == 0 ? 0 : 2;
}
