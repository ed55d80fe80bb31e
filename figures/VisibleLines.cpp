#include "figures/VisibleLines.h"

#include "figures/CallCounts.h"
#include "figures/FieldText.h"
#include "figures/RandomGenerator.h"
#include "figures/run/HilbertSequences.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace Tessarin {

namespace {

/// A box in the magnified picture's pixels.
struct Area {
    double left, top, right, bottom;
    double Size() const { return std::max(0.0, right - left) * std::max(0.0, bottom - top); }
};

/// The share of `box` that the view shows.
double ShareInView(const Area &box, const View &view, int width, int height)
{
    const Area shown{double(view.Left), double(view.Top), double(view.Left) + double(view.WidthIn(width)),
                     double(view.Top) + double(view.HeightIn(height))};
    const Area both{std::max(box.left, shown.left), std::max(box.top, shown.top), std::min(box.right, shown.right),
                    std::min(box.bottom, shown.bottom)};
    return box.Size() > 0 ? both.Size() / box.Size() : 0.0;
}

/// Collects the lines of a run by level and by where in its calls they come.
class Profile {
public:
    Profile(std::uint64_t calls, unsigned levels) : calls(calls), ahead{std::vector<double>(levels, 0.0), {}, {}}
    {
        const std::uint64_t pieces = std::min<std::uint64_t>(Pieces, calls);
        for (std::uint64_t piece = 0; piece < pieces; ++piece)
            ahead.pieceCalls.push_back(calls * (piece + 1) / pieces - calls * piece / pieces);
        ahead.pieceLines.resize(ahead.pieceCalls.size(), 0.0);
    }
    /// `lines` lines of `level`, drawn after the run's call `call` (from 0).
    void Add(unsigned level, std::uint64_t call, double lines)
    {
        ahead.byLevel[level - 1] += lines;
        const std::uint64_t piece = std::min<std::uint64_t>(
            ahead.pieceCalls.size() - 1, std::uint64_t((long double)(call)*ahead.pieceCalls.size() / calls));
        ahead.pieceLines[piece] += lines;
    }
    LinesAhead Take() && { return std::move(ahead); }

    /// Stretches a run is cut into, of about as many calls each.
    static constexpr std::uint64_t Pieces = 1024;

private:
    std::uint64_t calls;
    LinesAhead ahead;
};

/// Where a Hilbert routine's curve ends and the box it covers, in steps from its start, by
/// routine and order.
struct CurveShape {
    std::int64_t endX = 0, endY = 0;
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};

class CurveShapes {
public:
    CurveShapes()
    {
        for (unsigned order = 1; order < Orders; ++order) {
            for (const engine::HilbertRoutine routine :
                 {engine::HilbertA, engine::HilbertB, engine::HilbertC, engine::HilbertD}) {
                const engine::HilbertSequence &sequence = engine::HilbertSequences[routine];
                CurveShape &shape = shapes[order][routine];
                std::int64_t x = 0, y = 0;
                for (int k = 0; k < 4; ++k) {
                    const CurveShape &sub = shapes[order - 1][sequence.Sub(k)];
                    shape.left = std::min(shape.left, x + sub.left);
                    shape.top = std::min(shape.top, y + sub.top);
                    shape.right = std::max(shape.right, x + sub.right);
                    shape.bottom = std::max(shape.bottom, y + sub.bottom);
                    x += sub.endX;
                    y += sub.endY;
                    if (k < 3) {
                        x += engine::MoveX(sequence.MoveAfter(k));
                        y += engine::MoveY(sequence.MoveAfter(k));
                    }
                }
                shape.endX = x;
                shape.endY = y;
            }
        }
    }
    const CurveShape &Of(engine::HilbertRoutine routine, unsigned order) const { return shapes[order][routine]; }

    static constexpr unsigned Orders = 21;

private:
    CurveShape shapes[Orders][4] = {};
};

/// How much of each of the 4^depth parts of an order's curve, in the order drawn, the view
/// shows, from the boxes of the parts.
std::vector<double> CurvePartsShown(const CurveShapes &shapes, unsigned order, unsigned depth, double x0, double y0,
                                    double step, const Area &shown)
{
    std::vector<double> parts;
    const auto walk = [&](auto &self, engine::HilbertRoutine routine, unsigned levelsLeft, double x, double y) -> void {
        const unsigned at = order - (depth - levelsLeft);
        if (levelsLeft == 0) {
            const CurveShape &shape = shapes.Of(routine, at);
            const Area box{x + double(shape.left) * step - 0.5, y + double(shape.top) * step - 0.5,
                           x + double(shape.right) * step + 0.5, y + double(shape.bottom) * step + 0.5};
            const Area both{std::max(box.left, shown.left), std::max(box.top, shown.top),
                            std::min(box.right, shown.right), std::min(box.bottom, shown.bottom)};
            parts.push_back(box.Size() > 0 ? both.Size() / box.Size() : 0.0);
            return;
        }
        const engine::HilbertSequence &sequence = engine::HilbertSequences[routine];
        for (int k = 0; k < 4; ++k) {
            const CurveShape &sub = shapes.Of(sequence.Sub(k), at - 1);
            self(self, sequence.Sub(k), levelsLeft - 1, x, y);
            x += double(sub.endX) * step;
            y += double(sub.endY) * step;
            if (k < 3) {
                x += engine::MoveX(sequence.MoveAfter(k)) * step;
                y += engine::MoveY(sequence.MoveAfter(k)) * step;
            }
        }
    };
    walk(walk, engine::HilbertA, depth, x0, y0);
    return parts;
}

std::vector<double> HilbertLines(const Settings &settings, unsigned levels, const View &view, int width, int height)
{
    const double side = double(height - 1) * view.Scale;
    const double share = ShareInView({0, 0, side, side}, view, width, height);
    // The pixels of the square that the view shows, and the share of them set in one colour.
    const double pixels = std::max(1.0, side * side * share);
    double set = 0;
    std::vector<double> lines;
    for (unsigned order = 1; order <= levels; ++order) {
        const double step = side / std::ldexp(1.0, int(order));
        const double drawn = (std::ldexp(1.0, 2 * int(order)) - 1) * share;
        if (step >= 1) {
            // Every line is a pixel long or more and crosses new pixels, unless one colour
            // has already set them.
            if (settings.Colors != ColorMode::One) {
                lines.push_back(drawn);
                continue;
            }
            // The orders' pixels lie between each other's more than at random.
            const double covered = drawn * step / pixels;
            lines.push_back(drawn * (1 - std::pow(set, 4 * step)));
            set += (1 - set) * (1 - std::exp(-2 * covered));
            continue;
        }
        // Below a pixel only the lines that leave their pixel paint it: about step of
        // every line. Where each call draws its own colour each of them changes its pixel;
        // one colour per order changes each pixel once.
        const double crossings = drawn * step;
        const double reached = std::min(pixels, crossings);
        if (settings.Colors == ColorMode::More)
            lines.push_back(crossings);
        else if (settings.Colors == ColorMode::Level)
            lines.push_back(reached);
        else {
            lines.push_back(reached * (1 - set));
            set += (1 - set) * reached / pixels;
        }
    }
    return lines;
}

LinesAhead HilbertAhead(const Settings &settings, unsigned levels, const View &view, int width, int height)
{
    LinesAhead ahead{HilbertLines(settings, levels, view, width, height), {}, {}};
    static const CurveShapes shapes;
    const double side = double(height - 1) * view.Scale;
    Area shown{double(view.Left), double(view.Top), double(view.Left) + double(view.WidthIn(width)),
               double(view.Top) + double(view.HeightIn(height))};
    double step = side, x0 = side / 2, y0 = side / 2;
    for (unsigned order = 1; order <= levels; ++order) {
        // The start as the start routine works it out; the parts of the order share its
        // lines as the view shows their boxes.
        step /= 2;
        x0 += step / 2;
        y0 += step / 2;
        const unsigned depth = std::min(order - 1, 6u);
        const std::vector<double> parts = CurvePartsShown(shapes, order, depth, x0, y0, step, shown);
        const double sum = std::accumulate(parts.begin(), parts.end(), 0.0);
        const std::uint64_t calls = (std::ldexp(1.0, 2 * int(order) + 2) - 1) / 3;
        for (std::size_t part = 0; part < parts.size(); ++part) {
            ahead.pieceCalls.push_back(calls * (part + 1) / parts.size() - calls * part / parts.size());
            ahead.pieceLines.push_back(sum > 0 ? ahead.byLevel[order - 1] * parts[part] / sum : 0.0);
        }
    }
    return ahead;
}

/// A small generator of the model's own, for the paths it follows down a figure.
class Draws {
public:
    double Next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) / double(std::uint64_t{1} << 53);
    }
    unsigned Below(unsigned count) { return std::min(count - 1, unsigned(Next() * count)); }

private:
    std::uint64_t state = 1;
};

/// Paths followed down a figure whose calls make `count` calls each: every way down the top
/// levels once, and below them one of the calls at random. The share of the paths that meet
/// the view at a level is the share of that level's calls that do.
class Paths {
public:
    explicit Paths(unsigned count) : count(count)
    {
        while (total < MinPaths) {
            total *= count;
            ++strata;
        }
    }
    std::uint64_t Count() const { return total; }
    /// The next path from the top.
    void Begin(std::uint64_t path)
    {
        stratum = path;
        chosen = 0;
    }
    /// The call the path takes one level further down.
    unsigned Choose()
    {
        if (chosen++ >= strata)
            return draws.Below(count);
        const auto sub = unsigned(stratum % count);
        stratum /= count;
        return sub;
    }

private:
    static constexpr std::uint64_t MinPaths = 16384;

    unsigned count;
    std::uint64_t total = 1;
    unsigned strata = 0;
    std::uint64_t stratum = 0;
    unsigned chosen = 0;
    Draws draws;
};

/// The view in the magnified picture's pixels, widened by a pixel.
Area ViewArea(const View &view, int width, int height)
{
    return {double(view.Left) - 1, double(view.Top) - 1, double(view.Left) + double(view.WidthIn(width)) + 1,
            double(view.Top) + double(view.HeightIn(height)) + 1};
}

bool Meets(const Area &shown, double x1, double y1, double x2, double y2)
{
    return std::max(x1, x2) >= shown.left && std::min(x1, x2) <= shown.right && std::max(y1, y2) >= shown.top &&
           std::min(y1, y2) <= shown.bottom;
}

LinesAhead KochAhead(unsigned levels, const View &view, int width, int height)
{
    // The segments are drawn at the run's deepest level, or where their length (a third of
    // the one above, in whole pixels) comes to a pixel: there a subtree draws one line.
    const std::int64_t side = view.Magnified(4 * (width / 6));
    std::int64_t length = side;
    unsigned deepest = 1;
    while (deepest < levels && length > 1) {
        length /= 3;
        ++deepest;
    }
    const double x0 = double(view.Magnified(width / 8)), y0 = double(view.Magnified(height - 100));
    const double s = double(side), t = s * std::sqrt(3.0) / 2;
    const double corners[4][2] = {{x0, y0}, {x0 + s, y0}, {x0 + s / 2, y0 - t}, {x0, y0}};
    const Area shown = ViewArea(view, width, height);
    Paths paths(4);
    Profile profile(CallCount(Figure::Koch, levels), levels);
    const double each = std::ldexp(1.0, 2 * int(deepest - 1)) / double(paths.Count());
    for (std::uint64_t path = 0; path < 3 * paths.Count(); ++path) {
        const auto first = unsigned(path % 3);
        paths.Begin(path / 3);
        std::uint64_t call = first * SubtreeCalls(4, levels);
        double x1 = corners[first][0], y1 = corners[first][1];
        double x2 = corners[first + 1][0], y2 = corners[first + 1][1];
        for (unsigned level = 1; level < deepest; ++level) {
            // The four parts of the segment, the spike turned outwards.
            const double dx = (x2 - x1) / 3, dy = (y2 - y1) / 3;
            const double ax = x1 + dx, ay = y1 + dy;
            const double bx = ax + dx / 2 - dy * std::sqrt(3.0) / 2, by = ay + dy / 2 + dx * std::sqrt(3.0) / 2;
            const double cx = x2 - dx, cy = y2 - dy;
            const double points[5][2] = {{x1, y1}, {ax, ay}, {bx, by}, {cx, cy}, {x2, y2}};
            const unsigned part = paths.Choose();
            call += 1 + part * SubtreeCalls(4, levels - level);
            x1 = points[part][0], y1 = points[part][1];
            x2 = points[part + 1][0], y2 = points[part + 1][1];
        }
        if (Meets(shown, x1, y1, x2, y2))
            profile.Add(deepest, call, each);
    }
    return std::move(profile).Take();
}

/// The share of a triangle's own edges that change pixels, by how many pixels it is
/// across, as far as runs drawn for it showed: below a pixel most edges are no longer than
/// their start pixel, and where a level has one colour, that pixel was mostly set at the
/// same level before.
double TriangleEdgesShown(ColorMode colors, double across)
{
    struct Point {
        double across;
        double shown[3];
    };
    // By colour mode: one colour (of the one new edge), one per level, every call its own.
    static constexpr Point table[] = {
        {0.25, {0, 0, 0.01}}, {0.5, {0.045, 0.045, 0.2}}, {1, {0.025, 0.6, 0.95}}, {1.5, {0.95, 1, 1}}};
    const auto mode = std::size_t(colors);
    if (across <= table[0].across)
        return 0;
    for (std::size_t index = 1; index < std::size(table); ++index) {
        if (across < table[index].across) {
            const Point &low = table[index - 1], &high = table[index];
            const double part = std::log2(across / low.across) / std::log2(high.across / low.across);
            return low.shown[mode] + part * (high.shown[mode] - low.shown[mode]);
        }
    }
    return table[std::size(table) - 1].shown[mode];
}

LinesAhead SierpinskiAhead(const Settings &settings, unsigned levels, const View &view, int width, int height)
{
    const double x1 = double(view.Magnified((width - 10) / 2)), y1 = double(view.Magnified(10));
    const double base = double(view.Magnified(width - 20));
    const double yb = double(view.Magnified(int(std::lround(std::sqrt(3.0) / 2 * width))));
    const Area shown = ViewArea(view, width, height);
    // One colour: two edges of a triangle lie on its parent's, only the third is new.
    const double ownEdges = settings.Colors == ColorMode::One ? 1 : 3;
    Paths paths(3);
    std::vector<double> each;
    for (unsigned level = 1; level <= levels; ++level) {
        const double across = base / std::ldexp(1.0, int(level - 1));
        each.push_back(std::pow(3.0, double(level - 1)) / double(paths.Count()) * (level == 1 ? 3 : ownEdges) *
                       TriangleEdgesShown(settings.Colors, across));
    }
    Profile profile(CallCount(Figure::Sierpinski, levels), levels);
    for (std::uint64_t path = 0; path < paths.Count(); ++path) {
        paths.Begin(path);
        double ax = x1, ay = y1, bx = double(view.Magnified(10)), by = yb, cx = bx + base, cy = yb;
        std::uint64_t call = 0;
        for (unsigned level = 1; level <= levels && each[level - 1] > 0; ++level) {
            if (!Meets(shown, std::min({ax, bx, cx}), std::min({ay, by, cy}), std::max({ax, bx, cx}),
                       std::max({ay, by, cy})))
                break;
            profile.Add(level, call, each[level - 1]);
            const double abx = (ax + bx) / 2, aby = (ay + by) / 2, acx = (ax + cx) / 2, acy = (ay + cy) / 2;
            // The top one, the lower left and the lower right, which share the point of the
            // base straight below the apex.
            const double belowX = ax, belowY = by;
            const unsigned sub = paths.Choose();
            call += 1 + sub * SubtreeCalls(3, levels + 1 - level);
            switch (sub) {
            case 0: bx = abx, by = aby, cx = acx, cy = acy; break;
            case 1: ax = abx, ay = aby, cx = belowX, cy = belowY; break;
            default: ax = acx, ay = acy, bx = belowX, by = belowY; break;
            }
        }
    }
    return std::move(profile).Take();
}

/// The tree branch by branch, with the run's own random draws: a thin pen in one colour
/// draws into a bitmap of the view's pixels, where the branches fold onto each other's
/// pixels and a branch that sets none of its own is not waited for; a colour of its own
/// makes every branch a pixel long or more count, and a wide pen every branch, however
/// short, where it reaches the view.
class TreeWalk {
public:
    TreeWalk(const Settings &settings, unsigned levels, const View &view, int width, int height,
             std::uint32_t randomState)
        : levels(levels), angle(FieldValueFromText(settings.AngleText)), factor(settings.ScalePosition / 100.0),
          randomScaling(settings.RandomScaling), ownColours(settings.Colors == ColorMode::Level),
          wide(settings.TreeLook && !ownColours), left(view.Left), top(view.Top), columns(int(view.WidthIn(width))),
          rows(int(view.HeightIn(height))), shown(ViewArea(view, width, height)),
          profile(CallCount(Figure::Tree, levels), levels),
          generator(RandomGenerator::Advance(randomState, 3 * std::uint64_t{levels}))
    {
        // The generator starts past the levels' colours, which the start draws first.
        // Each branch's draws: its colour, then a shortening and a turn for each sub-branch.
        drawsPerBranch = (ownColours ? 3 : 0) + (randomScaling ? 2 : 0) + (angle < 1 ? 2 : 0);
        if (!ownColours && !wide)
            set.resize(std::size_t(columns) * std::size_t(rows));
        const std::int64_t length = view.Magnified(FieldValueFromText(settings.LengthText));
        Branch(view.Magnified(width / 2), view.Magnified(height - 10), double(length), 90, 1, 0);
    }
    LinesAhead Take() && { return std::move(profile).Take(); }

private:
    void Branch(std::int64_t x, std::int64_t y, double length, std::int64_t direction, unsigned level,
                std::uint64_t call)
    {
        if (level > levels)
            return;
        const std::uint64_t branches = SubtreeCalls(2, levels + 1 - level);
        if ((length < 1 && !wide) || work > MaxWork) {
            // Nothing below it draws: only its draws go by.
            generator.SetState(RandomGenerator::Advance(generator.State(), drawsPerBranch * branches));
            return;
        }
        if (ownColours)
            generator.SetState(RandomGenerator::Advance(generator.State(), 3));
        const double radians = double(direction) * std::acos(-1.0) / 180;
        const auto x2 = std::int64_t(std::nearbyint(double(x) - std::cos(radians) * length));
        const auto y2 = std::int64_t(std::nearbyint(double(y) - std::sin(radians) * length));
        const bool reaches = Meets(shown, double(std::min(x, x2) - 5), double(std::min(y, y2) - 5),
                                   double(std::max(x, x2) + 5), double(std::max(y, y2) + 5));
        if (length < 1) {
            // A wide pen's dot at every branch of the subtree.
            if (reaches) {
                for (unsigned below = level; below <= levels; ++below)
                    profile.Add(below, call, std::ldexp(1.0, int(below - level)));
            }
            generator.SetState(RandomGenerator::Advance(generator.State(), drawsPerBranch * branches));
            return;
        }
        if (set.empty() ? reaches : Draw(x, y, x2, y2))
            profile.Add(level, call, 1);
        for (std::uint64_t side = 0; side < 2; ++side) {
            const double next = std::nearbyint(
                length * (randomScaling ? double(ToExtended(generator.Random()).ToLongDouble()) : factor));
            const std::int64_t turn = angle < 1 ? std::int64_t(generator.Random(90)) + 1 : angle;
            Branch(x2, y2, next, side == 0 ? direction - turn : direction + turn, level + 1,
                   call + 1 + side * SubtreeCalls(2, levels + 1 - level));
        }
    }
    /// Sets the line's pixels, its end left out; true if any of them was not set.
    bool Draw(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
    {
        const std::int64_t steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        bool changed = false;
        for (std::int64_t step = 0; step < steps; ++step, ++work) {
            const std::int64_t column = x1 + (x2 - x1) * step / steps - left;
            const std::int64_t row = y1 + (y2 - y1) * step / steps - top;
            if (column < 0 || row < 0 || column >= columns || row >= rows)
                continue;
            std::uint8_t &pixel = set[std::size_t(row * columns + column)];
            changed |= pixel == 0;
            pixel = 1;
        }
        return changed;
    }

    /// Pixel steps after which the rest of the tree is left out, so that the guess takes
    /// some tenths of a second at most; only trees that barely shorten their branches draw more,
    /// mostly onto pixels already set, and the lines drawn correct the guess as they come.
    static constexpr std::uint64_t MaxWork = std::uint64_t{1} << 25;

    unsigned levels;
    int angle;
    double factor;
    bool randomScaling;
    bool ownColours;
    bool wide;
    std::int64_t left, top;
    int columns, rows;
    Area shown;
    std::vector<std::uint8_t> set;
    Profile profile;
    RandomGenerator generator;
    std::uint64_t drawsPerBranch = 0;
    std::uint64_t work = 0;
};

} // namespace

LinesAhead VisibleLinesAhead(const Settings &settings, const View &view, int width, int height,
                             std::uint32_t randomState)
{
    const unsigned levels = LevelFromText(settings.LevelText);
    if (!settings.SelectedFigure)
        return {};
    switch (*settings.SelectedFigure) {
    case Figure::Tree: return TreeWalk(settings, levels, view, width, height, randomState).Take();
    case Figure::Sierpinski: return SierpinskiAhead(settings, levels, view, width, height);
    case Figure::Hilbert: return HilbertAhead(settings, levels, view, width, height);
    case Figure::Koch: return KochAhead(levels, view, width, height);
    }
    return {};
}

} // namespace Tessarin
