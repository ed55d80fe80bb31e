#pragma once

#include "baseline/NullPlatform.h"
#include "figures/Color.h"
#include "figures/Drawing.h"
#include "figures/MessagePump.h"
#include "figures/Settings.h"
#include "figures/Surface.h"
#include "session/DispatchCounter.h"

#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Tessarin::Testing {

/// A line as the surface received it: from the current position to the LineTo point.
struct Line {
    std::int32_t x1, y1, x2, y2;
    bool operator==(const Line &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Line &line)
{
    return out << '(' << line.x1 << ", " << line.y1 << ") -> (" << line.x2 << ", " << line.y2 << ')';
}

struct Point {
    std::int32_t x, y;
    auto operator<=>(const Point &) const = default;
};

/// A drawn line with the pen it was drawn with.
struct Segment {
    Line line;
    Color color;
    int width;
};

/// Records every line with its pen, and optionally every operation as a trace line
/// ("refresh", "color #rrggbb", "width N", "move X Y", "line X Y").
class RecordingSurface final : public Surface {
public:
    explicit RecordingSurface(bool keepTrace = true, int width = 505, int height = 505)
        : keepTrace(keepTrace), width(width), height(height)
    {
    }

    void MoveTo(std::int32_t x, std::int32_t y) override
    {
        position = {x, y};
        ++Moves;
        if (keepTrace)
            Trace.push_back("move " + std::to_string(x) + ' ' + std::to_string(y));
    }
    void LineTo(std::int32_t x, std::int32_t y) override
    {
        Segments.push_back({{position.x, position.y, x, y}, penColor, penWidth});
        position = {x, y};
        if (keepTrace)
            Trace.push_back("line " + std::to_string(x) + ' ' + std::to_string(y));
    }
    void SetPenColor(Color color) override
    {
        penColor = color;
        if (keepTrace)
            Trace.push_back("color " + HexText(color));
    }
    void SetPenWidth(int penWidth) override
    {
        this->penWidth = penWidth;
        if (keepTrace)
            Trace.push_back("width " + std::to_string(penWidth));
    }
    void Refresh() override
    {
        ++Refreshes;
        if (keepTrace)
            Trace.push_back("refresh");
    }
    int Width() const override { return width; }
    int Height() const override { return height; }

    /// The geometry of the recorded lines, in drawing order.
    std::vector<Line> Lines() const
    {
        std::vector<Line> lines;
        lines.reserve(Segments.size());
        for (const Segment &segment : Segments)
            lines.push_back(segment.line);
        return lines;
    }

    Color PenColor() const { return penColor; }
    int PenWidth() const { return penWidth; }
    Point Position() const { return position; }

    std::vector<Segment> Segments;
    std::vector<std::string> Trace;
    int Refreshes = 0;
    int Moves = 0;

private:
    bool keepTrace;
    int width;
    int height;
    Point position{0, 0};
    Color penColor = 0;
    int penWidth = 1;
};

/// Counts dispatches; on dispatch n (counted over the whole test, nested runs included)
/// runs the actions scripted for n, then the action for every dispatch, if any.
class ScriptedPump final : public MessagePump {
public:
    void ProcessMessages() override
    {
        counter.Dispatch();
        if (EveryDispatch)
            EveryDispatch();
    }

    /// Skipped calls are counted as dispatches; none may hide a scripted one.
    bool SkipCalls(std::uint64_t calls) override { return !EveryDispatch && counter.Skip(calls); }
    std::uint64_t SkippableCalls(std::uint64_t calls) override
    {
        const std::uint64_t skippable = EveryDispatch ? 0 : counter.Skippable(calls);
        return Piece > 0 && !PieceIsPreferred ? std::min(skippable, Piece) : skippable;
    }
    std::uint64_t PreferredCalls(std::uint64_t calls) override
    {
        return Piece > 0 && PieceIsPreferred ? std::min(calls, Piece) : calls;
    }

    void On(std::uint64_t dispatch, std::function<void()> action) { counter.At(dispatch, std::move(action)); }

    std::uint64_t Dispatches() const { return counter.Dispatches(); }
    DispatchCounter &Counter() { return counter; }

    std::function<void()> EveryDispatch;
    /// At most so many calls let go at once, or only preferred so; 0 for no bound.
    std::uint64_t Piece = 0;
    bool PieceIsPreferred = false;

private:
    DispatchCounter counter;
};

/// One drawing with its three fakes, on a 505 x 505 surface unless told otherwise.
struct Rig {
    explicit Rig(std::optional<Figure> figure = Figure::Tree, std::string level = "7", bool keepTrace = true,
                 int width = 505, int height = 505)
        : surface(keepTrace, width, height)
    {
        settings.SelectedFigure = figure;
        settings.LevelText = std::move(level);
    }

    /// Starts a run and returns the geometry of everything drawn so far.
    std::vector<Line> Run()
    {
        drawing.Start();
        return surface.Lines();
    }

    /// Scripts a Cancel into the given dispatch.
    void CancelAt(std::uint64_t dispatch)
    {
        pump.On(dispatch, [this] { drawing.Cancel(); });
    }

    /// Scripts a Start at `level` into the given dispatch, nested in the run under way.
    void StartNestedAt(std::uint64_t dispatch, std::string level)
    {
        pump.On(dispatch, [this, level] {
            settings.LevelText = level;
            drawing.Start();
        });
    }

    Settings settings;
    RecordingSurface surface;
    ScriptedPump pump;
    BasicDrawing<Surface, MessagePump> drawing{settings, surface, pump};
};

/// A block of calls that a run accounts for in one step: the calls made before it and
/// how many it holds.
struct SkippedBlock {
    std::uint64_t before;
    std::uint64_t calls;
};

/// Where a run with `settings` from generator state `seed` skips work, on a 505 x 505
/// surface.
inline std::vector<SkippedBlock> SkippedBlocks(const Settings &settings, std::uint32_t seed)
{
    class Probe final : public MessagePump {
    public:
        void ProcessMessages() override { ++made; }
        bool SkipCalls(std::uint64_t calls) override
        {
            blocks.push_back({made, calls});
            made += calls;
            return true;
        }
        std::uint64_t made = 0;
        std::vector<SkippedBlock> blocks;
    };
    Baseline::NullSurface blank;
    Probe probe;
    BasicDrawing<Surface, MessagePump> drawing(settings, blank, probe);
    drawing.SetRandomState(seed);
    drawing.Start();
    return probe.blocks;
}

/// The run time's generator written out from its definition, as an oracle.
struct ReferenceRandom {
    std::uint32_t state;

    std::uint32_t Next() { return state = state * 134775813u + 1u; }
    std::uint32_t Int(std::uint32_t range) { return std::uint32_t((std::uint64_t{Next()} * range) >> 32); }
    long double Real() { return Next() / 4294967296.0L; }
    Color NextColor()
    {
        const std::uint32_t blue = Int(256), green = Int(256), red = Int(256);
        return red | green << 8 | blue << 16;
    }
    /// The next `count` colours; entry 0 is `first`, so entry k is the k-th colour drawn.
    std::vector<Color> Colors(int count, Color first)
    {
        std::vector<Color> colors{first};
        for (int i = 0; i < count; ++i)
            colors.push_back(NextColor());
        return colors;
    }
};

/// Each entry `times` times over: per-triangle or per-group values made per-line.
inline std::vector<int> Repeat(const std::vector<int> &values, std::size_t times)
{
    std::vector<int> repeated;
    for (const int value : values)
        repeated.insert(repeated.end(), times, value);
    return repeated;
}

/// The lines of a path through the given points.
inline std::vector<Line> Chain(std::initializer_list<Point> points)
{
    std::vector<Line> lines;
    const Point *previous = nullptr;
    for (const Point &point : points) {
        if (previous)
            lines.push_back({previous->x, previous->y, point.x, point.y});
        previous = &point;
    }
    return lines;
}

/// The three lines of a triangle, drawn corner 1 to 2, 2 to 3, 3 to 1.
inline std::vector<Line> Triangle(Point a, Point b, Point c)
{
    return Chain({a, b, c, a});
}

inline void Append(std::vector<Line> &to, const std::vector<Line> &lines)
{
    to.insert(to.end(), lines.begin(), lines.end());
}

} // namespace Tessarin::Testing
