#pragma once

#include "figures/Color.h"
#include "figures/run/HilbertSequences.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tessarin::engine {

// The Hilbert curve of one order (routine A) as a grid of cells, 2^order a side, numbered
// along the curve from 0 at its start: what drawing the dense orders pixel by pixel needs.
// Cells are counted from the top left corner of the curve's box, x to the right, y down.

struct Cell {
    std::int64_t column, row;
};

/// A rectangle of cells, both ends included on each axis; empty if an end lies before its
/// start.
struct CellBox {
    std::int64_t left, right, top, bottom;
    bool Empty() const { return left > right || top > bottom; }
    /// Whether the two boxes share a cell.
    bool Meets(const CellBox &other) const
    {
        return left <= other.right && right >= other.left && top <= other.bottom && bottom >= other.top;
    }
    bool Holds(const Cell &cell) const
    {
        return cell.column >= left && cell.column <= right && cell.row >= top && cell.row <= bottom;
    }
};

/// The cell of point `index` of the curve of `order`.
Cell CellOf(unsigned order, std::uint64_t index);

/// The cells of the points `first` .. `last` of the curve of `order`, as the box around them.
CellBox CellsOfPoints(unsigned order, std::uint64_t first, std::uint64_t last);

/// The largest index among the points of the curve of `order` that lie in `box`, a box within
/// the curve's grid; -1 if it is empty.
std::int64_t LargestIndexIn(unsigned order, const CellBox &box);

/// LargestIndexIn for each of `count` boxes, into `out`.
void LargestIndicesIn(unsigned order, const CellBox *boxes, std::size_t count, std::int64_t *out);

/// The largest index at most `bound` among the points in `box`; -1 if there is none.
std::int64_t LargestIndexIn(unsigned order, const CellBox &box, std::int64_t bound);

/// The points 0 .. end of the curve of `order` as whole sub-curves: on the way down the curve's
/// tree to point `end`, the sub-curves before each one taken, and that point.
class CurvePrefix {
public:
    struct Piece {
        CellBox cells;
        HilbertRoutine routine;
        int order;
        std::int64_t first;
    };

    CurvePrefix(unsigned order, std::uint64_t end);

    /// The piece that holds the largest index in `box` among the points so far, or nothing.
    const Piece *LatestPieceIn(const CellBox &box) const;
    /// The largest index in `box` within `piece`, which it must meet.
    static std::int64_t LargestIndexIn(const Piece &piece, const CellBox &box);

private:
    /// The latest first: the end point, then the pieces beside the way down at each order up.
    std::vector<Piece> pieces;
    /// For each order j, the sub-curve of that order on the way down, and where the pieces
    /// beside it start.
    std::vector<CellBox> way;
    std::vector<std::size_t> firstBeside;
};

/// The last of the lines 0 .. end - 1 (line t runs from point t to point t + 1) that leaves the
/// pixel whose points are the cells of `box`: the largest t with point t inside and point t + 1
/// outside; -1 if none does. `end` is at most the curve's last index.
std::int64_t LastLineLeaving(unsigned order, const CellBox &box, std::uint64_t end);

/// In "Komplett bunt" every routine call of order 1 or more draws a colour as it begins. Line
/// t of the curve of `order` is drawn in the colour of this draw, counted from the order's own
/// call as 1: the calls that begin before it are those whose first point is at most t.
constexpr std::uint64_t ColorDrawOfLine(unsigned order, std::uint64_t line)
{
    // Calls of order j begin at every multiple of 4^j: the sum of t / 4^j over j is
    // (t - the sum of t's base-4 digits) / 3. The digits summed side by side: in pairs within
    // each nibble (up to 6), then within each byte (up to 12), then all eight bytes at once in
    // the top byte of a product (up to 96).
    std::uint64_t digits = (line & 0x3333333333333333u) + (line >> 2 & 0x3333333333333333u);
    digits = (digits + (digits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    digits = digits * 0x0101010101010101u >> 56;
    return order + (line - digits) / 3;
}

/// The colour of random colour number `draw` (from 1) after the generator state `from`, as
/// RandomColor draws it; in a few table steps however far it lies.
Color NthRandomColor(std::uint32_t from, std::uint64_t draw);

/// Where a call of a complete curve of `order` lies: `calls` calls of its tree come before it in
/// call order. How many of those begin a curve of order 1 or more (each draws a colour in
/// "Komplett bunt"), and the index of the curve's point where it begins.
struct CallPlace {
    std::uint64_t curvesBegun;
    std::uint64_t firstPoint;
};
CallPlace PlaceOfCall(unsigned order, std::uint64_t calls);

} // namespace Tessarin::engine
