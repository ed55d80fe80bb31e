#pragma once

#include "figures/Int128.h"

#include <cstdint>

namespace Tessarin {

/// The pixels of a line drawn with a pen wider than one pixel: every pixel (x, y) whose point
/// (x, y) lies at a distance of at most half the pen's width from the closed segment between
/// the line's ends. The line has round ends, both of them drawn, and runs centred where a thin
/// line between the same ends runs; along an axis, a line of an even width w covers w + 1 rows
/// or columns, as the pixels exactly w / 2 away belong to it. Decided exactly, in integers, for
/// ends anywhere in 32 bits.
class WideLine {
public:
    /// The pixels of one row that the line covers, First to Last; none where First > Last.
    struct Span {
        std::int64_t First;
        std::int64_t Last;
        bool IsEmpty() const { return First > Last; }
    };

    /// The line from (x1, y1) to (x2, y2) with a pen `width` pixels wide, at least 2.
    WideLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int width);

    /// Whether the pixel (x, y) belongs to the line.
    bool Covers(std::int64_t x, std::int64_t y) const;
    /// The line's pixels on row y between the columns left and right, both included. Found
    /// from an estimate of where the row crosses the line's outline, which the exact rule
    /// corrects: only the pixels next to the span's ends are looked at.
    Span Row(std::int64_t y, std::int64_t left, std::int64_t right) const;

    /// The box that holds every pixel of the line, all four sides included.
    std::int64_t Left() const { return (ax < bx ? ax : bx) - reach; }
    std::int64_t Top() const { return (ay < by ? ay : by) - reach; }
    std::int64_t Right() const { return (ax < bx ? bx : ax) + reach; }
    std::int64_t Bottom() const { return (ay < by ? by : ay) + reach; }

private:
    /// Lines whose box, seen from the first end, stays within this many pixels on each axis
    /// are decided in 64 bits; all others in 128.
    static constexpr std::int64_t SmallSide = std::int64_t{1} << 14;

    bool InBox(std::int64_t x, std::int64_t y) const
    {
        return x >= Left() && x <= Right() && y >= Top() && y <= Bottom();
    }
    /// Covers for a pixel inside the box.
    template <typename Integer>
    bool CoversIn(std::int64_t x, std::int64_t y) const;
    template <typename Integer>
    Span RowIn(std::int64_t y, std::int64_t left, std::int64_t right) const;

    std::int64_t ax, ay, bx, by;
    /// The segment from the first end to the second, and its length squared.
    std::int64_t dx, dy;
    Int128 lengthSquared;
    std::int64_t widthSquared;
    /// How far the pixels reach beyond the ends on each axis: half the width, rounded down.
    std::int64_t reach;
    /// Half the width times the length: how far a pixel on the band between the round ends
    /// may lie across the segment, in units of the cross product.
    double across;
    bool small;
};

} // namespace Tessarin
