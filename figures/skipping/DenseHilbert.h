#pragma once

#include "figures/Arithmetic.h"
#include "figures/CallCounts.h"
#include "figures/run/Run.h"
#include "figures/skipping/DenseCurves.h"
#include "figures/skipping/HilbertAnalysis.h"
#include "figures/skipping/ViewCulling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace Tessarin::engine {

/// How far the call that the routines go on from has come: not yet made, its preamble made and
/// the run going on, or its preamble made and the run cancelled, so that it returns at once.
enum class CallMade { Not, Going, Stopped };

/// Where drawing the dense orders pixel by pixel leaves a Hilbert run.
struct DenseHilbertEnd {
    /// Every order of the run is drawn.
    bool finished = false;
    /// Otherwise the order under way, with the start values StartHilbert works out for it: its
    /// level colour is drawn and its start moved to.
    unsigned order = 0;
    Real x0 = 0, y0 = 0, step = 0;
    /// The calls of its tree accounted for, in call order: the routines go on with the next
    /// one, which has come as far as `made` says.
    std::uint64_t calls = 0;
    CallMade made = CallMade::Not;
    /// The shared position, at the point where that call begins.
    Real x = 0, y = 0;
};

namespace dense {

/// One order as the pixels see it.
struct Order {
    unsigned order = 0;
    Real x0 = 0, y0 = 0, step = 0;
    /// The cell of the curve's start, and the box of the pixels of its points.
    Cell start{};
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    /// The lines drawn run from point 0 to point `end`, in the cell `endCell`.
    std::uint64_t end = 0;
    Cell endCell{};
    /// For an order cut short, its points so far as whole sub-curves.
    std::optional<CurvePrefix> prefix{};
    /// Lines before this one were drawn before: an order taken up after a call the pump made.
    std::uint64_t firstLine = 0;
    /// Calls of order 1 or more begun, each drawing a colour in "Komplett bunt", and how many of
    /// them began before.
    std::uint64_t curvesBegun = 0, curvesBefore = 0;
    /// The generator as the order's own call begins; the pen while it draws in the other modes.
    std::uint32_t generator = 0;
    Color color = 0;
    /// For every pixel column (row) from the painted box's left (top) and one past its right
    /// (bottom), the first cell column (row) on it or further.
    std::vector<std::int64_t> columns{}, rows{};

    /// The index of the curve's last point.
    std::uint64_t Last() const { return (std::uint64_t{1} << 2 * order) - 1; }
    /// Whether the lines drawn reach the curve's end.
    bool Whole() const { return end == Last(); }

    /// The coordinate, along one axis, of the points in cell `cell`: start + (cell - startCell) *
    /// step, which the exactness of every point makes the value the routines reach step by step.
    Real Coordinate(Real start, std::int64_t cell, std::int64_t startCell) const
    {
        return start + Real(cell - startCell) * step;
    }

    /// The first cell, along one axis, whose point lies on pixel `pixel` or beyond (one past
    /// the last cell if none does). The points' pixels grow with their cells, so from any cell
    /// a walk finds it; the walk begins at the cell that division guesses, which lies a cell
    /// or two away at most.
    std::int64_t FirstCellFrom(Real start, std::int64_t startCell, std::int64_t pixel) const
    {
        const std::int64_t cells = std::int64_t{1} << order;
        // Round gives INT64_MIN for a quotient out of its range; the walk starts at an end then.
        const std::int64_t offset = Round((Real(pixel) - Real(0.5) - start) / step);
        std::int64_t cell = offset <= -cells  ? 0
                            : offset >= cells ? cells
                                              : std::clamp<std::int64_t>(offset + startCell, 0, cells);
        const auto reaches = [&](std::int64_t c) { return Round(Coordinate(start, c, startCell)) >= pixel; };
        while (cell > 0 && reaches(cell - 1))
            --cell;
        while (cell < cells && !reaches(cell))
            ++cell;
        return cell;
    }
};

/// Where a run taken up again stands: the call of order `from`'s tree at which the pump acted,
/// whose preamble is made, and the shared position, at the point where that call begins.
struct Resume {
    std::uint64_t call = 0;
    Real x = 0, y = 0;
};

/// The orders of the run that are drawn pixel by pixel, and where the routines take over.
struct Plan {
    std::vector<Order> orders;
    /// Orders begun, from the first: complete ones, then the one the pump acts in, if listed.
    std::size_t begun = 0;
    /// Where the routines go on; finished if they need not.
    DenseHilbertEnd end{.finished = true};
    /// The order the routines go on with is not listed: its points are not all exact.
    bool Unlisted() const { return !end.finished && (begun == 0 || orders[begun - 1].order != end.order); }
};

/// A box of pixels, both ends included.
struct PixelBox {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left > right || top > bottom; }
};

/// The orders from `from` on whose points are all exact and within 32 bits, with the start
/// values StartHilbert works out for them from those of `from`. The first other one, if any,
/// is begun and drawn by the routines: `plan.end` says where it starts.
inline Plan ListExactOrders(unsigned from, unsigned orders, Real x0, Real y0, Real h)
{
    Plan plan;
    Real step = h, x = x0, y = y0;
    for (unsigned k = from; k <= orders; ++k) {
        if (k > from) {
            step = step / 2;
            x = x + step / 2;
            y = y + step / 2;
        }
        const std::optional<CurveOutline> outline = OutlineOfCurve(HilbertA, k, x, y, step);
        if (!outline || !WithinCoordinates(outline->left, outline->top, outline->right, outline->bottom)) {
            plan.end = {.finished = false, .order = k, .x0 = x, .y0 = y, .step = step, .calls = 0, .x = x, .y = y};
            break;
        }
        plan.orders.push_back({.order = k,
                               .x0 = x,
                               .y0 = y,
                               .step = step,
                               .start = CellOf(k, 0),
                               .left = outline->left,
                               .top = outline->top,
                               .right = outline->right,
                               .bottom = outline->bottom});
    }
    return plan;
}

/// The most pixels of a view whose dense orders in "Komplett bunt" go at once, whatever piece
/// the pump would rather have: a window's paint box.
constexpr std::int64_t OneGoPixels = 512 * 512;

/// How many calls, from the first not yet made, the pump lets go at once; 0 if none.
template <typename SurfaceType, typename PumpType>
std::uint64_t CallsLetGo(Run<SurfaceType, PumpType> &run, const std::vector<Order> &orders, std::uint64_t made)
{
    std::uint64_t total = 0;
    for (const Order &order : orders)
        total += SubtreeCalls(4, order.order + 1);
    total -= made;
    std::uint64_t allowed = run.pump.SkippableCalls(total);
    // A pump that would rather look at its events soon gets a piece of the deepest order, in
    // "Komplett bunt", where every pixel pays for the line that paints it anyway: stopped in
    // an order above it, the pixels would cost a pass over the view for each order; in the
    // deepest, one pass more in all. In the other colours a whole order is a quick pass that
    // needs no lines, and a piece would make every later pixel look its line up.
    //
    // A view of a window's size is better drawn at once: that is one pass over it, on two
    // threads, where a piece would make it two and more, and a pump that looks at its events
    // every few milliseconds waits that long only once.
    const std::uint64_t above = orders.size() > 1 ? total - SubtreeCalls(4, orders.back().order + 1) : 0;
    const Frame &frame = run.frame;
    const bool oneGo = (frame.right - frame.left) * (frame.bottom - frame.top) <= OneGoPixels;
    if (run.settings.Colors == ColorMode::More && allowed > above && !oneGo)
        allowed = above + run.pump.PreferredCalls(allowed - above);
    if (allowed == 0 || !run.pump.SkipCalls(allowed))
        return 0;
    return allowed;
}

/// Begins the orders that `calls` calls, counted from the first order's own, reach: the complete
/// ones, then the one where the pump must act, if it is listed; sets the end there.
inline void BeginOrders(Plan &plan, std::uint64_t calls)
{
    for (; plan.begun < plan.orders.size(); ++plan.begun) {
        Order &order = plan.orders[plan.begun];
        const std::uint64_t subtree = SubtreeCalls(4, order.order + 1);
        if (calls >= subtree) {
            calls -= subtree;
            order.end = order.Last();
            order.curvesBegun = SubtreeCalls(4, order.order);
            continue;
        }
        const CallPlace place = PlaceOfCall(order.order, calls);
        order.end = place.firstPoint;
        order.curvesBegun = place.curvesBegun;
        plan.end = {.finished = false,
                    .order = order.order,
                    .x0 = order.x0,
                    .y0 = order.y0,
                    .step = order.step,
                    .calls = calls};
        ++plan.begun;
        return;
    }
}

/// Steps the generator and the pen along the orders begun, as their calls would, and keeps
/// with each order the generator and pen it begins with. The pen the last one leaves.
template <typename SurfaceType, typename PumpType>
Color DrawColors(Run<SurfaceType, PumpType> &run, Plan &plan, unsigned from)
{
    const ColorMode colors = run.settings.Colors;
    Color pen = run.canvas.PenColor();
    const auto beginOrder = [&](unsigned k) {
        if (colors == ColorMode::Level && k > from)
            pen = run.RandomColor();
    };
    for (std::size_t q = 0; q < plan.begun; ++q) {
        Order &order = plan.orders[q];
        beginOrder(order.order);
        order.color = pen;
        order.generator = run.generator.State();
        const std::uint64_t draws = order.curvesBegun - order.curvesBefore;
        if (colors == ColorMode::More && draws > 0) {
            pen = NthRandomColor(order.generator, draws);
            run.generator.SetState(RandomGenerator::Advance(order.generator, 3 * draws));
        }
    }
    if (plan.Unlisted())
        beginOrder(plan.end.order);
    return pen;
}

/// The pixels of `frame` on the points of the lines drawn now: a run the pump lets go a piece at
/// a time pays for each piece, not for the whole orders again.
inline PixelBox ReachedPixels(const Frame &frame, const Plan &plan)
{
    PixelBox reached{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    for (std::size_t q = 0; q < plan.begun; ++q) {
        const Order &order = plan.orders[q];
        if (order.end <= order.firstLine)
            continue;
        const CellBox cells = CellsOfPoints(order.order, order.firstLine, order.end);
        const auto column = [&](std::int64_t cell) {
            return Round(order.Coordinate(order.x0, cell, order.start.column));
        };
        const auto row = [&](std::int64_t cell) { return Round(order.Coordinate(order.y0, cell, order.start.row)); };
        reached.left = std::min(reached.left, std::max(order.left, column(cells.left)));
        reached.right = std::max(reached.right, std::min(order.right, column(cells.right)));
        reached.top = std::min(reached.top, std::max(order.top, row(cells.top)));
        reached.bottom = std::max(reached.bottom, std::min(order.bottom, row(cells.bottom)));
    }
    return {std::max(frame.left, reached.left), std::max(frame.top, reached.top),
            std::min(frame.right - 1, reached.right), std::min(frame.bottom - 1, reached.bottom)};
}

/// Works out, for the pixels of `box`, the cells each order has on them, and the pieces of an
/// order cut short.
inline void FindCells(Order &order, const PixelBox &box)
{
    order.endCell = CellOf(order.order, order.end);
    if (!order.Whole())
        order.prefix.emplace(order.order, order.end);
    for (std::int64_t p = box.left; p <= box.right + 1; ++p)
        order.columns.push_back(order.FirstCellFrom(order.x0, order.start.column, p));
    for (std::int64_t p = box.top; p <= box.bottom + 1; ++p)
        order.rows.push_back(order.FirstCellFrom(order.y0, order.start.row, p));
}

/// What painting a row needs besides the orders, kept from row to row.
struct RowWork {
    /// Columns (from the box's left) still to paint, and those an order leaves to the one above.
    std::vector<std::size_t> pending, unpainted;
    /// Columns whose line the order looks up, with the cells of each.
    std::vector<std::size_t> asked;
    std::vector<CellBox> boxes;
    std::vector<std::int64_t> largest;
};

/// For each box asked about, the line of `order` that paints it: the largest index among its
/// points so far, -1 for none; the caller resolves the end's own pixel.
inline void FindLines(const Order &order, bool lines, RowWork &work)
{
    work.largest.resize(work.boxes.size());
    if (!order.Whole()) {
        // The lines so far run over whole sub-curves: the latest that meets the pixel holds its
        // last point so far.
        for (std::size_t k = 0; k < work.boxes.size(); ++k) {
            const CurvePrefix::Piece *piece = order.prefix->LatestPieceIn(work.boxes[k]);
            work.largest[k] = !piece                       ? -1
                              : lines || piece->order == 0 ? CurvePrefix::LargestIndexIn(*piece, work.boxes[k])
                                                           : piece->first;
        }
    } else if (lines) {
        LargestIndicesIn(order.order, work.boxes.data(), work.boxes.size(), work.largest.data());
    } else {
        // Only the pixel of the end is left.
        std::fill(work.largest.begin(), work.largest.end(), std::int64_t(order.end));
    }
}

/// Paints the pending pixels of row `py` that `order` reaches, through `paint(column, colour)`,
/// and leaves the others pending for the order above.
template <typename Paint>
void PaintOrderRow(const Order &order, ColorMode colors, const PixelBox &box, std::int64_t py, RowWork &work,
                   Paint &&paint)
{
    const auto row = std::size_t(py - box.top);
    work.unpainted.clear();
    work.asked.clear();
    work.boxes.clear();
    // A whole order leaves every pixel it reaches but the one of its end, which is all one
    // colour needs to know; the colour of each call needs the line, and so does an order taken
    // up in the middle.
    const bool lines = colors == ColorMode::More || order.firstLine > 0;
    for (const std::size_t column : work.pending) {
        const CellBox cells{order.columns[column], order.columns[column + 1] - 1, order.rows[row],
                            order.rows[row + 1] - 1};
        if (cells.Empty())
            work.unpainted.push_back(column);
        else if (order.Whole() && !lines && !cells.Holds(order.endCell))
            paint(column, order.color);
        else {
            work.asked.push_back(column);
            work.boxes.push_back(cells);
        }
    }
    FindLines(order, lines, work);
    for (std::size_t k = 0; k < work.boxes.size(); ++k) {
        std::int64_t line = work.largest[k];
        // The pixel of the end point: the slow way.
        if (line == std::int64_t(order.end))
            line = LastLineLeaving(order.order, work.boxes[k], order.end);
        if (line < 0) {
            work.unpainted.push_back(work.asked[k]);
            continue;
        }
        // Lines before the start were drawn before; the pixel keeps what they gave.
        if (line < std::int64_t(order.firstLine))
            continue;
        // In "Komplett bunt" the colour of the latest call begun; an order taken up after a
        // call of order 0 keeps its pen until the next one begins.
        const std::uint64_t draw =
            colors == ColorMode::More ? ColorDrawOfLine(order.order, std::uint64_t(line)) - order.curvesBefore : 0;
        paint(work.asked[k], draw > 0 ? NthRandomColor(order.generator, draw) : order.color);
    }
    work.pending.swap(work.unpainted);
}

/// Paints rows `first` .. `last` of `box` as the orders begun leave them, through
/// `paint(column, row, colour)`: a row at a time, the deepest order first; a pixel that it
/// leaves alone keeps what the order above gave it. Reads the orders only.
template <typename Paint>
void PaintRows(const Plan &plan, ColorMode colors, const PixelBox &box, std::int64_t first, std::int64_t last,
               Paint &&paint)
{
    const auto width = std::size_t(box.right - box.left + 1);
    RowWork work;
    for (std::int64_t py = first; py <= last; ++py) {
        work.pending.resize(width);
        for (std::size_t column = 0; column < width; ++column)
            work.pending[column] = column;
        const auto paintRow = [&](std::size_t column, Color color) { paint(column, py, color); };
        for (std::size_t q = plan.begun; q-- > 0 && !work.pending.empty();)
            if (plan.orders[q].end > 0)
                PaintOrderRow(plan.orders[q], colors, box, py, work, paintRow);
    }
}

/// Boxes of at least so many pixels are worked out in two halves, on two threads: about a
/// millisecond of look-ups, far more than starting a thread costs.
inline constexpr std::size_t PixelsForTwoThreads = 16384;

/// Paints the pixels of `box` as the orders begun leave them. Each pixel's line and colour
/// follow from the orders alone, so a large box has its lower half worked out on a second
/// thread, into colours that the surface takes once both halves are done.
template <typename SurfaceType>
void PaintPixels(SurfaceType &surface, Plan &plan, ColorMode colors, const PixelBox &box)
{
    for (std::size_t q = 0; q < plan.begun; ++q)
        FindCells(plan.orders[q], box);
    const auto paint = [&](std::size_t column, std::int64_t py, Color color) {
        surface.PaintPixel(box.left + std::int64_t(column), py, color);
    };
    const auto width = std::size_t(box.right - box.left + 1);
    const auto height = std::size_t(box.bottom - box.top + 1);
    if (width * height < PixelsForTwoThreads) {
        PaintRows(plan, colors, box, box.top, box.bottom, paint);
        surface.PixelsPainted(box.left, box.top, box.right, box.bottom);
        return;
    }
    // Not a colour: 0x00BBGGRR leaves the top byte clear.
    constexpr Color Kept = 0xFF000000;
    const std::int64_t middle = box.top + std::int64_t(height / 2);
    std::vector<Color> lower(width * std::size_t(box.bottom - middle + 1), Kept);
    const auto keep = [&](std::size_t column, std::int64_t py, Color color) {
        lower[std::size_t(py - middle) * width + column] = color;
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A web page's worker has no threads of its own.
    PaintRows(plan, colors, box, middle, box.bottom, keep);
#else
    std::optional<std::jthread> helper;
    try {
        helper.emplace([&] { PaintRows(plan, colors, box, middle, box.bottom, keep); });
    } catch (const std::system_error &) {
        PaintRows(plan, colors, box, middle, box.bottom, keep);
    }
#endif
    PaintRows(plan, colors, box, box.top, middle - 1, paint);
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    helper.reset();
#endif
    for (std::size_t at = 0; at < lower.size(); ++at)
        if (lower[at] != Kept)
            paint(at % width, middle + std::int64_t(at / width), lower[at]);
    surface.PixelsPainted(box.left, box.top, box.right, box.bottom);
}

/// Leaves the pen and the position as the calls would: the end of the lines drawn, or the
/// start of the order begun last.
template <typename SurfaceType>
void LeaveCanvas(Canvas<SurfaceType> &canvas, Color pen, Plan &plan)
{
    if (pen != canvas.PenColor())
        canvas.SetPenColor(pen);
    if (plan.Unlisted()) {
        canvas.MoveTo(Round32(plan.end.x), Round32(plan.end.y));
        return;
    }
    const Order &last = plan.orders[plan.begun - 1];
    const Cell cell = CellOf(last.order, last.end);
    plan.end.x = last.Coordinate(last.x0, cell.column, last.start.column);
    plan.end.y = last.Coordinate(last.y0, cell.row, last.start.row);
    canvas.MoveTo(Round32(plan.end.x), Round32(plan.end.y));
}

/// Draws the Hilbert run's orders from `from` on pixel by pixel, as far as the pump lets their
/// calls go without a dispatch (see DrawDenseHilbert). With `resume`, order `from` is under way
/// and goes on after the call the pump acted at. Nothing if no call could be accounted for so.
template <typename SurfaceType, typename PumpType>
std::optional<DenseHilbertEnd> DrawDenseOrders(Run<SurfaceType, PumpType> &run, unsigned from, unsigned orders, Real x0,
                                               Real y0, Real h, std::optional<Resume> resume)
{
    Canvas<SurfaceType> &canvas = run.canvas;
    SurfaceType &surface = canvas.Pixels();
    if (run.fullRecursion || !run.state.Running || !canvas.ThinPen() || !surface.PaintsPixels() || !(h > 0 && h < 1) ||
        orders > MaxAnalysedOrder)
        return std::nullopt;
    // The next line starts where the surface stands, which must be the pixel of its start.
    if (resume && !canvas.PositionIs(Round32(resume->x), Round32(resume->y)))
        return std::nullopt;

    Plan plan = ListExactOrders(from, orders, x0, y0, h);
    if (plan.orders.empty())
        return std::nullopt;
    // The calls of the first order already made.
    const std::uint64_t made = resume ? resume->call + 1 : 0;
    if (resume) {
        const CallPlace place = PlaceOfCall(from, resume->call);
        plan.orders.front().firstLine = place.firstPoint;
        plan.orders.front().curvesBefore = place.curvesBegun;
    }
    const std::uint64_t allowed = CallsLetGo(run, plan.orders, made);
    if (allowed == 0)
        return std::nullopt;

    BeginOrders(plan, allowed + made);
    const Color pen = DrawColors(run, plan, from);
    const PixelBox box = ReachedPixels(run.frame, plan);
    if (!box.Empty())
        PaintPixels(surface, plan, run.settings.Colors, box);
    LeaveCanvas(canvas, pen, plan);
    return plan.end;
}

} // namespace dense

/// Draws the Hilbert run's orders from `from` on, whose steps are below a pixel, pixel by pixel
/// instead of line by line, as far as the pump lets their calls go without a dispatch. `x0`,
/// `y0` and `h` are StartHilbert's values for order `from`, whose level colour is drawn and
/// whose start is moved to. With such a step every line is of no length or one step to the
/// next pixel, and paints exactly its start pixel then. So a pixel ends in the colour of the
/// last line, of the deepest order that has one, that leaves it for another pixel; the
/// generator, the pen and the position end as the calls leave them, worked out in closed
/// form. Nothing if no call could be accounted for so, or the surface takes no pixels.
///
/// Where the pump must act at a call, that call's preamble is made here, and the pixels go on
/// after it as long as they can; where they cannot, the end says from which call, and how far
/// it has come, the routines go on.
template <typename SurfaceType, typename PumpType>
std::optional<DenseHilbertEnd> DrawDenseHilbert(Run<SurfaceType, PumpType> &run, unsigned from, unsigned orders,
                                                Real x0, Real y0, Real h)
{
    std::optional<DenseHilbertEnd> end = dense::DrawDenseOrders(run, from, orders, x0, y0, h, std::nullopt);
    if (!end)
        return std::nullopt;
    while (!end->finished) {
        if (!run.Preamble()) {
            end->made = CallMade::Stopped;
            break;
        }
        std::optional<DenseHilbertEnd> next = dense::DrawDenseOrders(
            run, end->order, orders, end->x0, end->y0, end->step, dense::Resume{end->calls, end->x, end->y});
        if (!next) {
            end->made = CallMade::Going;
            break;
        }
        end = next;
    }
    return end;
}

} // namespace Tessarin::engine
