#include "figures/skipping/DenseCurves.h"

#include "figures/CallCounts.h"
#include "figures/RandomGenerator.h"
#include "figures/run/HilbertSequences.h"
#include "figures/run/Run.h"

#include <algorithm>
#include <array>
#include <bit>

namespace Tessarin::engine {

namespace {

constexpr HilbertRoutine Routines[] = {HilbertA, HilbertB, HilbertC, HilbertD};

/// How the four sub-curves of each routine lie in its box, from the same sequences the routines
/// run: sub-curve k of a routine fills quadrant (column, row), in the routine sub.
struct Layout {
    int column[4][4]{}, row[4][4]{};
    HilbertRoutine sub[4][4]{};
    /// For a routine and a mask of quadrants (bit column + 2 row), the last sub-curve in one
    /// of them.
    int one[4][16]{};
    /// Two levels in one look-up: for a routine, the columns a .. b and rows c .. d (0 to 3) of
    /// the 4 x 4 grandchild cells that a box meets, the last grandchild among them, packed as
    /// its number (4 bits), column (2), row (2) and routine (2).
    std::uint16_t two[4][16][16]{};

    Layout()
    {
        for (const HilbertRoutine routine : Routines) {
            const HilbertSequence &sequence = HilbertSequences[routine];
            // The points of the first order are the quadrants' order.
            int x[4] = {}, y[4] = {};
            for (int k = 1; k < 4; ++k) {
                x[k] = x[k - 1] + MoveX(sequence.MoveAfter(k - 1));
                y[k] = y[k - 1] + MoveY(sequence.MoveAfter(k - 1));
            }
            const int left = *std::min_element(x, x + 4), top = *std::min_element(y, y + 4);
            for (int k = 0; k < 4; ++k) {
                column[routine][k] = x[k] - left;
                row[routine][k] = y[k] - top;
                sub[routine][k] = sequence.Sub(k);
            }
        }
        for (const HilbertRoutine routine : Routines) {
            for (int mask = 0; mask < 16; ++mask) {
                one[routine][mask] = -1;
                for (int k = 0; k < 4; ++k)
                    if (mask >> (column[routine][k] + 2 * row[routine][k]) & 1)
                        one[routine][mask] = k;
            }
            for (int a = 0; a < 4; ++a)
                for (int b = a; b < 4; ++b)
                    for (int c = 0; c < 4; ++c)
                        for (int d = c; d < 4; ++d)
                            two[routine][a * 4 + b][c * 4 + d] = LastGrandchild(routine, a, b, c, d);
        }
    }

    std::uint16_t LastGrandchild(HilbertRoutine routine, int a, int b, int c, int d) const
    {
        std::uint16_t found = 0;
        for (int k = 0; k < 4; ++k) {
            const HilbertRoutine s = sub[routine][k];
            for (int g = 0; g < 4; ++g) {
                const int x = 2 * column[routine][k] + column[s][g], y = 2 * row[routine][k] + row[s][g];
                if (x >= a && x <= b && y >= c && y <= d)
                    found = std::uint16_t((4 * k + g) | x << 4 | y << 6 | sub[s][g] << 8);
            }
        }
        return found;
    }
};

const Layout &TheLayout()
{
    static const Layout layout;
    return layout;
}

constexpr std::int64_t Side(int order)
{
    return std::int64_t{1} << order;
}

/// The square of cells `side` a side with its corner at (x, y).
constexpr CellBox Square(std::int64_t x, std::int64_t y, std::int64_t side)
{
    return {x, x + side - 1, y, y + side - 1};
}

bool Covers(const CellBox &box, std::int64_t x, std::int64_t y, std::int64_t side)
{
    return box.left <= x && box.right >= x + side - 1 && box.top <= y && box.bottom >= y + side - 1;
}

CellBox Clipped(const CellBox &box, unsigned order)
{
    const std::int64_t last = Side(int(order)) - 1;
    return {std::max<std::int64_t>(box.left, 0), std::min(box.right, last), std::max<std::int64_t>(box.top, 0),
            std::min(box.bottom, last)};
}

/// The last levels in one look-up. A box a good deal larger than a sub-curve of order Bottom
/// cuts it along at most one side per axis: for the routine, which sides (bit 0: columns up to
/// a rather than from a on; bit 1: rows up to c) and the cut column a and row c, the last index
/// of the sub-curve's part in the box.
constexpr int Bottom = 6;
constexpr int BottomSide = 1 << Bottom;

class Corners {
public:
    explicit Corners(const Layout &layout)
    {
        for (const HilbertRoutine routine : Routines) {
            // The index of every cell of the routine's curve of order Bottom.
            std::array<std::array<std::uint16_t, BottomSide>, BottomSide> index{};
            for (int t = 0; t < BottomSide * BottomSide; ++t) {
                int column = 0, row = 0;
                HilbertRoutine sub = routine;
                for (int j = Bottom; j > 0; --j) {
                    const int k = t >> (2 * (j - 1)) & 3;
                    column += layout.column[sub][k] << (j - 1);
                    row += layout.row[sub][k] << (j - 1);
                    sub = layout.sub[sub][k];
                }
                index[std::size_t(column)][std::size_t(row)] = std::uint16_t(t);
            }
            for (int sides = 0; sides < 4; ++sides) {
                auto &table = at[routine][sides];
                const bool upToColumn = sides & 1, upToRow = sides & 2;
                // Each entry from the cell at the cut and the entries one further in.
                for (int i = 0; i < BottomSide; ++i) {
                    const int a = upToColumn ? i : BottomSide - 1 - i;
                    for (int m = 0; m < BottomSide; ++m) {
                        const int c = upToRow ? m : BottomSide - 1 - m;
                        std::uint16_t best = index[std::size_t(a)][std::size_t(c)];
                        if (i > 0)
                            best = std::max(best, table[std::size_t(upToColumn ? a - 1 : a + 1)][std::size_t(c)]);
                        if (m > 0)
                            best = std::max(best, table[std::size_t(a)][std::size_t(upToRow ? c - 1 : c + 1)]);
                        table[std::size_t(a)][std::size_t(c)] = best;
                    }
                }
            }
        }
    }

    std::uint16_t at[4][4][BottomSide][BottomSide]{};
};

const Corners &TheCorners()
{
    static const Corners corners(TheLayout());
    return corners;
}

/// A sub-curve on a way down the curve's tree: its routine, the corner of its box and the
/// index of its first point.
struct Node {
    HilbertRoutine routine;
    std::int64_t x, y, first;
};

/// The two-levels-a-look-up part of a descent: the largest index in the part of `box` within
/// the sub-curve of `routine` and even order j whose box has its corner at (x, y) and whose
/// first point has the index `index`; the box must meet it. `visit(j, node)` sees every
/// sub-curve the descent enters, the last one where it ends.
template <typename Visit>
[[gnu::always_inline]] inline std::int64_t DescendFrom(HilbertRoutine routine, int j, std::int64_t x, std::int64_t y,
                                                       std::int64_t index, const CellBox &box, Visit &&visit)
{
    const Layout &layout = TheLayout();
    for (; j >= 2; j -= 2) {
        visit(j, Node{routine, x, y, index});
        if (Covers(box, x, y, Side(j)))
            return index | (Side(2 * j) - 1);
        if (j == Bottom) {
            const std::int64_t left = std::max<std::int64_t>(box.left - x, 0);
            const std::int64_t right = std::min<std::int64_t>(box.right - x, BottomSide - 1);
            const std::int64_t top = std::max<std::int64_t>(box.top - y, 0);
            const std::int64_t bottom = std::min<std::int64_t>(box.bottom - y, BottomSide - 1);
            if ((left == 0 || right == BottomSide - 1) && (top == 0 || bottom == BottomSide - 1)) {
                const bool upToColumn = left == 0 && right < BottomSide - 1;
                const bool upToRow = top == 0 && bottom < BottomSide - 1;
                return index | TheCorners().at[routine][int(upToColumn) | int(upToRow) << 1][upToColumn ? right : left]
                                              [upToRow ? bottom : top];
            }
        }
        const int shift = j - 2;
        const auto quarter = [&](std::int64_t at, std::int64_t corner) {
            return int(std::clamp<std::int64_t>((at - corner) >> shift, 0, 3));
        };
        const unsigned found = layout.two[routine][quarter(box.left, x) * 4 + quarter(box.right, x)]
                                         [quarter(box.top, y) * 4 + quarter(box.bottom, y)];
        index |= std::int64_t(found & 15) << 2 * shift;
        x += std::int64_t((found >> 4) & 3) << shift;
        y += std::int64_t((found >> 6) & 3) << shift;
        routine = HilbertRoutine(found >> 8);
    }
    visit(j, Node{routine, x, y, index});
    return index;
}

/// The largest index, counted from the sub-curve's first point, in the part of `box` within
/// the sub-curve of `routine` and order j whose box has its corner at (x, y); the box must meet
/// it. The last sub-curve the box meets holds that point, so it is one way down the curve's
/// tree: two levels a look-up, the last ones in one where they can be. An odd order takes one
/// level first; `visit` sees the sub-curves of even order the way enters (see DescendFrom).
template <typename Visit>
[[gnu::always_inline]] inline std::int64_t LargestFrom(HilbertRoutine routine, int j, std::int64_t x, std::int64_t y,
                                                       const CellBox &box, Visit &&visit)
{
    const Layout &layout = TheLayout();
    std::int64_t index = 0;
    if (j % 2 == 1) {
        if (Covers(box, x, y, Side(j)))
            return Side(2 * j) - 1;
        const std::int64_t half = Side(j - 1);
        const bool left = box.left < x + half, right = box.right >= x + half;
        const bool top = box.top < y + half, bottom = box.bottom >= y + half;
        const int mask = (left && top) | (right && top) << 1 | (left && bottom) << 2 | (right && bottom) << 3;
        const int k = layout.one[routine][mask];
        index = std::int64_t{k} << 2 * (j - 1);
        x += layout.column[routine][k] * half;
        y += layout.row[routine][k] * half;
        routine = layout.sub[routine][k];
        --j;
    }
    return DescendFrom(routine, j, x, y, index, box, visit);
}

[[gnu::always_inline]] inline std::int64_t LargestFrom(HilbertRoutine routine, int j, std::int64_t x, std::int64_t y,
                                                       const CellBox &box)
{
    return LargestFrom(routine, j, x, y, box, [](int, const Node &) {});
}

/// The largest index at most `bound` in `box` within the sub-curve of `routine` and order j
/// whose first point has the index `first`; -1 if none.
std::int64_t LargestUpTo(HilbertRoutine routine, int j, std::int64_t x, std::int64_t y, std::int64_t first,
                         const CellBox &box, std::int64_t bound)
{
    if (first > bound || !box.Meets(Square(x, y, Side(j))))
        return -1;
    const std::int64_t cells = Side(2 * j);
    if (first + cells - 1 <= bound)
        return first + LargestFrom(routine, j, x, y, box);
    const Layout &layout = TheLayout();
    const std::int64_t half = Side(j - 1);
    for (int k = 3; k >= 0; --k) {
        const std::int64_t found = LargestUpTo(layout.sub[routine][k], j - 1, x + layout.column[routine][k] * half,
                                               y + layout.row[routine][k] * half, first + k * (cells / 4), box, bound);
        if (found >= 0)
            return found;
    }
    return -1;
}

} // namespace

Cell CellOf(unsigned order, std::uint64_t index)
{
    const Layout &layout = TheLayout();
    Cell cell{0, 0};
    HilbertRoutine routine = HilbertA;
    for (int j = int(order); j > 0; --j) {
        const int k = int(index >> (2 * (j - 1)) & 3);
        cell.column += std::int64_t{layout.column[routine][k]} << (j - 1);
        cell.row += std::int64_t{layout.row[routine][k]} << (j - 1);
        routine = layout.sub[routine][k];
    }
    return cell;
}

CellBox CellsOfPoints(unsigned order, std::uint64_t first, std::uint64_t last)
{
    CellBox box{INT64_MAX, INT64_MIN, INT64_MAX, INT64_MIN};
    // As whole sub-curves, each the widest that starts at its first point and ends by `last`:
    // a sub-curve of 4^j points fills an aligned square of cells 2^j a side.
    for (std::uint64_t index = first; index <= last;) {
        unsigned j = 0;
        while (j < order && index % (std::uint64_t{4} << 2 * j) == 0 && last - index >= (std::uint64_t{4} << 2 * j) - 1)
            ++j;
        const std::int64_t side = std::int64_t{1} << j;
        const Cell cell = CellOf(order, index);
        const std::int64_t column = cell.column & ~(side - 1), row = cell.row & ~(side - 1);
        box.left = std::min(box.left, column);
        box.right = std::max(box.right, column + side - 1);
        box.top = std::min(box.top, row);
        box.bottom = std::max(box.bottom, row + side - 1);
        const std::uint64_t points = std::uint64_t{1} << 2 * j;
        if (last - index < points)
            break;
        index += points;
    }
    return box;
}

std::int64_t LargestIndexIn(unsigned order, const CellBox &box)
{
    const CellBox within = Clipped(box, order);
    return within.Empty() ? -1 : LargestFrom(HilbertA, int(order), 0, 0, within);
}

void LargestIndicesIn(unsigned order, const CellBox *boxes, std::size_t count, std::int64_t *out)
{
    // Neighbouring boxes (the pixels of a row) mostly lie in the same sub-curves down to about
    // their own size, and the descent for a box that lies inside a sub-curve passes through it:
    // only that sub-curve meets the box at every level above. So each descent keeps its way
    // down, by even order, and the next box begins at the smallest sub-curve on it that holds
    // the box. The sub-curves on the way are nested and aligned, so the one of order j holds a
    // box if the box's ends agree with the corner of the deepest one in every bit from j up.
    // (Orders up to 31: the indices of a curve's 4^order points fit 64 bits.)
    std::array<Node, 32> way;
    // The way's even orders: from `high` (none yet) down to `low`, where the last descent ended.
    int high = -1, low = 0;
    const auto keep = [&](int j, const Node &node) {
        way[std::size_t(j)] = node;
        low = j;
    };
    const int top = int(order) - int(order % 2);
    for (std::size_t k = 0; k < count; ++k) {
        const CellBox within = Clipped(boxes[k], order);
        if (within.Empty()) {
            out[k] = -1;
            continue;
        }
        // The lowest even order whose sub-curve on the way holds the box, if any.
        int j = high + 1;
        if (high >= 0) {
            const Node &deepest = way[std::size_t(low)];
            const std::uint64_t differ = std::uint64_t((within.left ^ deepest.x) | (within.right ^ deepest.x) |
                                                       (within.top ^ deepest.y) | (within.bottom ^ deepest.y));
            j = int(std::bit_width(differ));
            j += j % 2;
        }
        if (j > high) {
            // Not within the way, or no way yet: from the top. A box over the whole curve of an
            // odd order ends before the way's first sub-curve, and leaves the way as it was.
            const int before = low;
            low = -1;
            out[k] = LargestFrom(HilbertA, int(order), 0, 0, within, keep);
            if (low < 0)
                low = before;
            else
                high = top;
            continue;
        }
        j = std::max(j, low);
        const Node &start = way[std::size_t(j)];
        out[k] = DescendFrom(start.routine, j, start.x, start.y, start.first, within, keep);
    }
}

std::int64_t LargestIndexIn(unsigned order, const CellBox &box, std::int64_t bound)
{
    const CellBox within = Clipped(box, order);
    return within.Empty() ? -1 : LargestUpTo(HilbertA, int(order), 0, 0, 0, within, bound);
}

CurvePrefix::CurvePrefix(unsigned order, std::uint64_t end) : way(order + 1), firstBeside(order + 1)
{
    const Layout &layout = TheLayout();
    // Found from the top down, kept from the bottom up.
    std::vector<std::vector<Piece>> beside(order + 1);
    std::int64_t x = 0, y = 0, first = 0;
    HilbertRoutine routine = HilbertA;
    for (int j = int(order); j > 0; --j) {
        way[std::size_t(j)] = Square(x, y, Side(j));
        const int k = int(end >> 2 * (j - 1) & 3);
        const std::int64_t half = Side(j - 1);
        for (int before = k; before-- > 0;) {
            beside[std::size_t(j)].push_back({.cells = Square(x + layout.column[routine][before] * half,
                                                              y + layout.row[routine][before] * half, half),
                                              .routine = layout.sub[routine][before],
                                              .order = j - 1,
                                              .first = first + before * Side(2 * (j - 1))});
        }
        first += k * Side(2 * (j - 1));
        x += layout.column[routine][k] * half;
        y += layout.row[routine][k] * half;
        routine = layout.sub[routine][k];
    }
    way[0] = Square(x, y, 1);
    beside[0].push_back({.cells = way[0], .routine = routine, .order = 0, .first = first});
    for (std::size_t j = 0; j <= order; ++j) {
        firstBeside[j] = pieces.size();
        pieces.insert(pieces.end(), beside[j].begin(), beside[j].end());
    }
}

const CurvePrefix::Piece *CurvePrefix::LatestPieceIn(const CellBox &box) const
{
    // The pieces of the orders below the deepest sub-curve on the way that the box meets lie
    // inside the next one down, which it does not meet.
    std::size_t j = way.size() - 1;
    while (j > 0 && box.Meets(way[j - 1]))
        --j;
    for (std::size_t k = firstBeside[j]; k < pieces.size(); ++k)
        if (box.Meets(pieces[k].cells))
            return &pieces[k];
    return nullptr;
}

std::int64_t CurvePrefix::LargestIndexIn(const Piece &piece, const CellBox &box)
{
    return piece.first + LargestFrom(piece.routine, piece.order, piece.cells.left, piece.cells.top, box);
}

std::int64_t LastLineLeaving(unsigned order, const CellBox &box, std::uint64_t end)
{
    const CellBox within = Clipped(box, order);
    if (within.Empty())
        return -1;
    const auto last = std::int64_t(end);
    const bool whole = last == Side(2 * int(order)) - 1;
    const std::int64_t largest = whole ? LargestIndexIn(order, within) : LargestIndexIn(order, within, last);
    // Any point but the end is followed by one outside: the next is larger.
    if (largest < last)
        return largest;
    // The pixel holds the end: the last line out of it comes before the curve's final stay in
    // it, whose start follows the last point outside.
    const std::int64_t n = Side(int(order)) - 1;
    const CellBox outside[4] = {{0, within.left - 1, 0, n},
                                {within.right + 1, n, 0, n},
                                {within.left, within.right, 0, within.top - 1},
                                {within.left, within.right, within.bottom + 1, n}};
    std::int64_t away = -1;
    for (const CellBox &part : outside)
        if (!part.Empty())
            away = std::max(away, LargestIndexIn(order, part, last));
    return away < 0 ? -1 : LargestIndexIn(order, within, away);
}

Color NthRandomColor(std::uint32_t from, std::uint64_t draw)
{
    RandomGenerator generator(RandomGenerator::Advance(from, 3 * (draw - 1)));
    return RandomColor(generator);
}

CallPlace PlaceOfCall(unsigned order, std::uint64_t calls)
{
    CallPlace place{0, 0};
    for (unsigned j = order; calls > 0; --j) {
        // The call of order j begins a curve and comes first; its four sub-trees follow.
        ++place.curvesBegun;
        --calls;
        const std::uint64_t subCalls = SubtreeCalls(4, j);
        const std::uint64_t before = calls / subCalls;
        calls %= subCalls;
        place.firstPoint += before << (2 * (j - 1));
        place.curvesBegun += before * SubtreeCalls(4, j - 1);
    }
    return place;
}

} // namespace Tessarin::engine
