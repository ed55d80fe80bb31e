#include "pixels/WideLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <utility>

namespace Tessarin {

WideLine::WideLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int width)
    : ax(x1), ay(y1), bx(x2), by(y2), dx(bx - ax), dy(by - ay), lengthSquared(Int128(dx) * dx + Int128(dy) * dy),
      widthSquared(std::int64_t{width} * width), reach(width / 2),
      across(width / 2.0 * std::sqrt(double(lengthSquared))),
      small(std::max(std::abs(dx), std::abs(dy)) + reach + 2 <= SmallSide && width <= SmallSide)
{
}

bool WideLine::Covers(std::int64_t x, std::int64_t y) const
{
    if (!InBox(x, y))
        return false;
    return small ? CoversIn<std::int64_t>(x, y) : CoversIn<Int128>(x, y);
}

WideLine::Span WideLine::Row(std::int64_t y, std::int64_t left, std::int64_t right) const
{
    left = std::max(left, Left());
    right = std::min(right, Right());
    if (y < Top() || y > Bottom() || left > right)
        return {1, 0};
    return small ? RowIn<std::int64_t>(y, left, right) : RowIn<Int128>(y, left, right);
}

template <typename Integer>
bool WideLine::CoversIn(std::int64_t x, std::int64_t y) const
{
    // With E the pixel seen from the first end and D the segment: the nearest point of the
    // segment is the first end where E.D <= 0, the second where E.D >= |D|^2, and otherwise
    // the foot of the perpendicular, at a distance of |E x D| / |D|. In 64 bits every term of
    // a small line fits; in 128 bits all but the cross product's square, which is only
    // needed where the cross product is small.
    const Integer ex = x - ax, ey = y - ay;
    const Integer along = ex * dx + ey * dy;
    if (along <= 0)
        return 4 * (ex * ex + ey * ey) <= widthSquared;
    if (along >= Integer(lengthSquared)) {
        const Integer fx = ex - dx, fy = ey - dy;
        return 4 * (fx * fx + fy * fy) <= widthSquared;
    }
    const Integer cross = ex * dy - ey * dx;
    if constexpr (std::is_same_v<Integer, std::int64_t>) {
        return 4 * cross * cross <= widthSquared * std::int64_t(lengthSquared);
    } else {
        // The width's square times |D|^2 stays below 2^127 (a width below 2^31, each axis of D
        // below 2^32); a cross product of 2^63 or more is thus too far across.
        const UInt128 size = cross < 0 ? UInt128(-cross) : UInt128(cross);
        if (size >= UInt128(1) << 63)
            return false;
        return 4 * size * size <= UInt128(widthSquared) * UInt128(lengthSquared);
    }
}

template <typename Integer>
WideLine::Span WideLine::RowIn(std::int64_t y, std::int64_t left, std::int64_t right) const
{
    // Where the row crosses the outline, estimated as the hull of where it crosses the two
    // round ends and the band between them. Each term that can grow beyond 53 bits is worked
    // out exactly and rounded only once, so the estimate misses by far less than a pixel.
    double low = std::numeric_limits<double>::infinity(), high = -low;
    const auto take = [&](double from, double to) {
        low = std::min(low, from);
        high = std::max(high, to);
    };
    for (const auto &[cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
        const std::int64_t up = y - cy;
        if (std::abs(up) <= reach) {
            const double half = std::sqrt(double(widthSquared) / 4 - double(up * up));
            take(double(cx) - half, double(cx) + half);
        }
    }
    const std::int64_t ey = y - ay;
    if (dy == 0) {
        // Along a row: the band covers the rows within half the width.
        if (std::abs(ey) <= reach)
            take(double(std::min(ax, bx)), double(std::max(ax, bx)));
    } else {
        // |E x D| <= across, that is |ex dy - ey dx| <= across, and 0 <= E.D <= |D|^2.
        const double shift = double(Integer(ey) * dx);
        double from = (shift - across) / double(dy), to = (shift + across) / double(dy);
        if (from > to)
            std::swap(from, to);
        const Integer along = Integer(ey) * dy;
        bool between = true;
        if (dx == 0) {
            between = along >= 0 && along <= Integer(lengthSquared);
        } else {
            double start = double(-along) / double(dx), end = double(Integer(lengthSquared) - along) / double(dx);
            if (start > end)
                std::swap(start, end);
            from = std::max(from, start);
            to = std::min(to, end);
        }
        if (between && from <= to)
            take(double(ax) + from, double(ax) + to);
    }
    // A row the estimate barely misses may still touch a pixel: half a pixel of slack.
    if (!(low <= high + 0.5))
        return {1, 0};

    const auto covers = [&](std::int64_t x) { return CoversIn<Integer>(x, y); };
    const auto column = [&](double x) { return std::int64_t(std::clamp(x, double(left), double(right))); };
    std::int64_t first = column(std::ceil(low));
    if (!covers(first)) {
        if (first > left && covers(first - 1)) {
            --first;
        } else {
            // The estimate reaches too far: step in, up to one pixel past its other end.
            const std::int64_t stop = std::min(right, std::max(first, column(std::floor(high))) + 1);
            do
                ++first;
            while (first <= stop && !covers(first));
            if (first > stop)
                return {1, 0};
        }
    }
    while (first > left && covers(first - 1))
        --first;
    std::int64_t last = std::max(first, column(std::floor(high)));
    if (covers(last)) {
        while (last < right && covers(last + 1))
            ++last;
    } else {
        // The first pixel is covered, so this ends there at the latest.
        do
            --last;
        while (!covers(last));
    }
    return {first, last};
}

} // namespace Tessarin
