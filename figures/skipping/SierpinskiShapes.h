#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace Tessarin::engine {

// A small triangle's whole subtree stays within its box: every sub-triangle has its corners
// among the points of its parent's box. Such subtrees repeat in a few shapes all over a deep
// figure, and what one draws depends only on its shape and depth, not on where it stands, as
// long as no sum wraps: with the apex at X, (X + a + X + b) >> 1 is X + floor((a + b) / 2).

/// Boxes up to this many pixels across count as small.
inline constexpr int SmallTriangleSide = 4;
/// Effects with more distinct lines than this are not kept; such subtrees are recursed.
inline constexpr std::size_t MaxEffectLines = 64;

/// A triangle relative to its apex: the second and third corners.
struct TriangleShape {
    std::int32_t x2, y2, x3, y3;
};

/// One distinct line of a subtree, relative to its apex, and the last triangle to draw it:
/// its number in call order (the subtree's own triangle is 0) and its depth below the top.
struct TriangleLine {
    std::int8_t x1, y1, x2, y2;
    std::uint8_t depth;
    std::uint32_t triangle;
};

/// What a small triangle's subtree leaves behind. Lines of no length leave no mark with a thin
/// pen and are dropped; of a line drawn more than once only the last drawing is kept, and the
/// lines are in the order of those last drawings. Replayed in that order, each in the colour
/// of its last drawing, they set every pixel as the whole subtree would: the last line over a
/// pixel is the same, with the same colour.
struct SierpinskiEffect {
    bool fits = true;
    std::size_t count = 0;
    std::array<TriangleLine, MaxEffectLines> lines;
    /// The apex of the last triangle, where the subtree leaves the position.
    std::int32_t endX = 0, endY = 0;

    void Add(TriangleLine line)
    {
        // A later drawing replaces an earlier one, which moves it to the end.
        const auto same = [&](const TriangleLine &l) {
            return l.x1 == line.x1 && l.y1 == line.y1 && l.x2 == line.x2 && l.y2 == line.y2;
        };
        TriangleLine *end = lines.data() + count;
        TriangleLine *kept = std::remove_if(lines.data(), end, same);
        count = std::size_t(kept - lines.data());
        if (count == MaxEffectLines) {
            fits = false;
            return;
        }
        lines[count++] = line;
    }
};

/// The effect of the subtree `depth` levels deep below the triangle of `shape` (with no depth,
/// the triangle alone), from a fixed-size cache. The shape's corners must lie within
/// SmallTriangleSide of its apex; `fits` is false if the subtree draws too many distinct lines.
SierpinskiEffect SmallTriangleEffect(TriangleShape shape, unsigned depth);

} // namespace Tessarin::engine
