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
#include <vector>

namespace Tessarin::engine {

/// Where drawing the dense orders pixel by pixel leaves a Hilbert run.
struct DenseHilbertEnd {
    /// Every order of the run is drawn.
    bool finished = false;
    /// Otherwise the order under way, with the start values StartHilbert works out for it: its
    /// level colour is drawn and its start moved to.
    unsigned order = 0;
    Real x0 = 0, y0 = 0, step = 0;
    /// The calls of its tree accounted for, in call order: the next one must be made.
    std::uint64_t calls = 0;
    /// The shared position, at the point where that call begins.
    Real x = 0, y = 0;
};

/// Where a run goes on pixel by pixel after the call at which the pump acted: that call of
/// the order's tree, whose preamble is made, and the shared position, at the point where the
/// call begins.
struct DenseResume {
    std::uint64_t made = 0;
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
    std::optional<CurvePrefix> prefix;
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
    std::vector<std::int64_t> columns, rows;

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
/// With `resume`, order `from` is under way: the calls up to the one the pump acted at are
/// made, and the rest of the order follows it.
template <typename SurfaceType, typename PumpType>
std::optional<DenseHilbertEnd> DrawDenseHilbertOrders(Run<SurfaceType, PumpType> &run, unsigned from, unsigned orders,
                                                      Real x0, Real y0, Real h,
                                                      std::optional<DenseResume> resume = std::nullopt)
{
    Canvas<SurfaceType> &canvas = run.canvas;
    SurfaceType &surface = canvas.Pixels();
    if (run.fullRecursion || !run.state.Running || !canvas.ThinPen() || !surface.PaintsPixels() || !(h > 0 && h < 1) ||
        orders > MaxAnalysedOrder)
        return std::nullopt;
    // The next line starts where the surface stands, which must be the pixel of its start.
    if (resume && !canvas.PositionIs(Round32(resume->x), Round32(resume->y)))
        return std::nullopt;

    // The orders whose points are all exact and within 32 bits; the first other one, if any,
    // is begun and drawn by the routines.
    std::vector<dense::Order> list;
    DenseHilbertEnd end;
    end.finished = true;
    {
        Real step = h, x = x0, y = y0;
        for (unsigned k = from; k <= orders; ++k) {
            if (k > from) {
                step = step / 2;
                x = x + step / 2;
                y = y + step / 2;
            }
            const std::optional<CurveOutline> outline = OutlineOfCurve(HilbertA, k, x, y, step);
            if (!outline || !WithinCoordinates(outline->left, outline->top, outline->right, outline->bottom)) {
                end = {false, k, x, y, step, 0, x, y};
                break;
            }
            dense::Order order;
            order.order = k;
            order.x0 = x;
            order.y0 = y;
            order.step = step;
            order.start = CellOf(k, 0);
            order.left = outline->left;
            order.top = outline->top;
            order.right = outline->right;
            order.bottom = outline->bottom;
            list.push_back(std::move(order));
        }
    }
    if (list.empty())
        return std::nullopt;
    // The calls of the first order already made.
    const std::uint64_t made = resume ? resume->made + 1 : 0;
    if (resume) {
        const CallPlace place = PlaceOfCall(from, resume->made);
        list.front().firstLine = place.firstPoint;
        list.front().curvesBefore = place.curvesBegun;
    }
    std::uint64_t total = 0;
    for (const dense::Order &order : list)
        total += SubtreeCalls(4, order.order + 1);
    total -= made;
    std::uint64_t allowed = run.pump.SkippableCalls(total);
    // A pump that would rather look at its events soon gets a piece of the deepest order, in
    // "Komplett bunt", where every pixel pays for the line that paints it anyway: stopped in
    // an order above it, the pixels would cost a pass over the view for each order; in the
    // deepest, one pass more in all. In the other colours a whole order is a quick pass that
    // needs no lines, and a piece would make every later pixel look its line up.
    const std::uint64_t above = list.size() > 1 ? total - SubtreeCalls(4, list.back().order + 1) : 0;
    if (run.settings.Colors == ColorMode::More && allowed > above)
        allowed = above + run.pump.PreferredCalls(allowed - above);
    if (allowed == 0 || !run.pump.SkipCalls(allowed))
        return std::nullopt;

    // The orders begun: complete ones, then the one where the pump must act, if it is listed.
    std::size_t begun = 0;
    for (std::uint64_t rest = allowed + made; begun < list.size(); ++begun) {
        dense::Order &order = list[begun];
        const std::uint64_t calls = SubtreeCalls(4, order.order + 1);
        if (rest >= calls) {
            rest -= calls;
            order.end = (std::uint64_t{1} << 2 * order.order) - 1;
            order.curvesBegun = SubtreeCalls(4, order.order);
            continue;
        }
        const CallPlace place = PlaceOfCall(order.order, rest);
        order.end = place.firstPoint;
        order.curvesBegun = place.curvesBegun;
        end = {false, order.order, order.x0, order.y0, order.step, rest, 0, 0};
        ++begun;
        break;
    }

    // The generator and the pen along the orders begun.
    const ColorMode colors = run.settings.Colors;
    Color pen = canvas.PenColor();
    const auto beginOrder = [&](unsigned k) {
        if (colors == ColorMode::Level && k > from)
            pen = run.RandomColor();
    };
    for (std::size_t q = 0; q < begun; ++q) {
        dense::Order &order = list[q];
        beginOrder(order.order);
        order.color = pen;
        order.generator = run.generator.State();
        const std::uint64_t draws = order.curvesBegun - order.curvesBefore;
        if (colors == ColorMode::More && draws > 0) {
            pen = NthRandomColor(order.generator, draws);
            run.generator.SetState(RandomGenerator::Advance(order.generator, 3 * draws));
        }
    }
    const bool unlisted = !end.finished && (begun == 0 || list[begun - 1].order != end.order);
    if (unlisted)
        beginOrder(end.order);

    // The pixels, in the view and on the points of the lines drawn now: a run the pump lets go
    // a piece at a time pays for each piece, not for the whole orders again.
    const Frame &frame = run.frame;
    std::int64_t left = frame.left, top = frame.top, right = frame.right - 1, bottom = frame.bottom - 1;
    {
        std::int64_t reachLeft = INT64_MAX, reachTop = INT64_MAX, reachRight = INT64_MIN, reachBottom = INT64_MIN;
        for (std::size_t q = 0; q < begun; ++q) {
            const dense::Order &order = list[q];
            if (order.end <= order.firstLine)
                continue;
            const CellBox cells = CellsOfPoints(order.order, order.firstLine, order.end);
            const auto column = [&](std::int64_t cell) { return Round(order.Coordinate(order.x0, cell, order.start.column)); };
            const auto row = [&](std::int64_t cell) { return Round(order.Coordinate(order.y0, cell, order.start.row)); };
            reachLeft = std::min(reachLeft, std::max(order.left, column(cells.left)));
            reachRight = std::max(reachRight, std::min(order.right, column(cells.right)));
            reachTop = std::min(reachTop, std::max(order.top, row(cells.top)));
            reachBottom = std::max(reachBottom, std::min(order.bottom, row(cells.bottom)));
        }
        left = std::max(left, reachLeft);
        top = std::max(top, reachTop);
        right = std::min(right, reachRight);
        bottom = std::min(bottom, reachBottom);
    }
    if (left <= right && top <= bottom) {
        for (std::size_t q = 0; q < begun; ++q) {
            dense::Order &order = list[q];
            order.endCell = CellOf(order.order, order.end);
            if (order.end != (std::uint64_t{1} << 2 * order.order) - 1)
                order.prefix.emplace(order.order, order.end);
            for (std::int64_t p = left; p <= right + 1; ++p)
                order.columns.push_back(order.FirstCellFrom(order.x0, order.start.column, p));
            for (std::int64_t p = top; p <= bottom + 1; ++p)
                order.rows.push_back(order.FirstCellFrom(order.y0, order.start.row, p));
        }
        // A row at a time, the deepest order first; a pixel that it leaves alone keeps what the
        // order above gave it.
        const auto width = std::size_t(right - left + 1);
        std::vector<std::size_t> pending, unpainted, asked;
        std::vector<CellBox> boxes;
        std::vector<std::int64_t> largest;
        for (std::int64_t py = top; py <= bottom; ++py) {
            const auto row = std::size_t(py - top);
            pending.resize(width);
            for (std::size_t column = 0; column < width; ++column)
                pending[column] = column;
            for (std::size_t q = begun; q-- > 0 && !pending.empty();) {
                const dense::Order &order = list[q];
                if (order.end == 0)
                    continue;
                unpainted.clear();
                asked.clear();
                boxes.clear();
                // Cut short by the pump, the order may have no lines yet over a pixel.
                const bool whole = order.end == (std::uint64_t{1} << 2 * order.order) - 1;
                // A whole order leaves every pixel it reaches but the one of its end, which is
                // all one colour needs to know; the colour of each call needs the line, and so
                // does an order taken up in the middle.
                const bool lines = colors == ColorMode::More || order.firstLine > 0;
                for (const std::size_t column : pending) {
                    const CellBox cells{order.columns[column], order.columns[column + 1] - 1, order.rows[row],
                                        order.rows[row + 1] - 1};
                    if (cells.Empty()) {
                        unpainted.push_back(column);
                    } else if (whole && !lines && !cells.Holds(order.endCell)) {
                        surface.PaintPixel(left + std::int64_t(column), py, order.color);
                    } else {
                        asked.push_back(column);
                        boxes.push_back(cells);
                    }
                }
                largest.resize(boxes.size());
                if (!whole) {
                    // The lines so far run over whole sub-curves: the latest that meets the
                    // pixel holds its last point so far.
                    for (std::size_t k = 0; k < boxes.size(); ++k) {
                        const CurvePrefix::Piece *piece = order.prefix->LatestPieceIn(boxes[k]);
                        largest[k] = !piece ? -1
                                     : lines || piece->order == 0
                                         ? CurvePrefix::LargestIndexIn(*piece, boxes[k])
                                         : piece->first;
                    }
                } else if (lines) {
                    LargestIndicesIn(order.order, boxes.data(), boxes.size(), largest.data());
                } else {
                    // Only the pixel of the end is left.
                    for (std::size_t k = 0; k < boxes.size(); ++k)
                        largest[k] = std::int64_t(order.end);
                }
                for (std::size_t k = 0; k < boxes.size(); ++k) {
                    std::int64_t line = largest[k];
                    // The pixel of the end point: the slow way.
                    if (line == std::int64_t(order.end))
                        line = LastLineLeaving(order.order, boxes[k], order.end);
                    if (line < 0) {
                        unpainted.push_back(asked[k]);
                        continue;
                    }
                    // Lines before the start were drawn before; the pixel keeps what they gave.
                    if (line < std::int64_t(order.firstLine))
                        continue;
                    // In "Komplett bunt" the colour of the latest call begun; an order taken
                    // up after a call of order 0 keeps its pen until the next one begins.
                    const std::uint64_t draw =
                        colors == ColorMode::More
                            ? ColorDrawOfLine(order.order, std::uint64_t(line)) - order.curvesBefore
                            : 0;
                    surface.PaintPixel(left + std::int64_t(asked[k]), py,
                                       draw > 0 ? NthRandomColor(order.generator, draw) : order.color);
                }
                pending.swap(unpainted);
            }
        }
        surface.PixelsPainted(left, top, right, bottom);
    }

    if (pen != canvas.PenColor())
        canvas.SetPenColor(pen);
    // The position: the end of the lines drawn, or the start of the order begun last.
    if (unlisted) {
        canvas.MoveTo(Round32(end.x), Round32(end.y));
    } else {
        const dense::Order &last = list[begun - 1];
        const Cell cell = CellOf(last.order, last.end);
        const Real x = last.Coordinate(last.x0, cell.column, last.start.column);
        const Real y = last.Coordinate(last.y0, cell.row, last.start.row);
        canvas.MoveTo(Round32(x), Round32(y));
        end.x = x;
        end.y = y;
    }
    return end;
}

} // namespace Tessarin::engine
