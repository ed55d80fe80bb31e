#include "figures/skipping/SierpinskiShapes.h"

#include "figures/CallCounts.h"
#include "figures/FieldText.h"
#include "figures/skipping/DirectCache.h"

#include <memory>

namespace Tessarin::engine {

namespace {

std::int32_t Half(std::int32_t sum)
{
    return sum >> 1; // arithmetic: halves round down, as for the unsigned sums of the routine
}

/// Effects by shape and depth, in a fixed-size cache so that memory stays flat; they depend
/// on nothing else, so every run may share them.
class SierpinskiCache {
public:
    SierpinskiEffect Effect(TriangleShape shape, unsigned depth)
    {
        // The shape's four coordinates, each within SmallTriangleSide of 0, and the depth in
        // the low five bits: depths reach at most the level field's largest value, 20, so
        // they never run into the shape.
        static_assert(LevelBounds.Max < 32, "the depth fits the key's five bits");
        const auto key = std::uint64_t(
            (((((shape.x2 + Bias) * Span + shape.y2 + Bias) * Span + shape.x3 + Bias) * Span + shape.y3 + Bias) << 5) |
            depth);
        return cache.Get(key, [&] { return Compute(shape, depth); });
    }

private:
    static constexpr std::int32_t Bias = SmallTriangleSide;
    static constexpr std::int32_t Span = 2 * SmallTriangleSide + 1;

    SierpinskiEffect Compute(TriangleShape s, unsigned depth)
    {
        SierpinskiEffect effect;
        const auto add = [&](std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by, unsigned lineDepth,
                             std::uint32_t triangle) {
            if (ax != bx || ay != by)
                effect.Add({std::int8_t(ax), std::int8_t(ay), std::int8_t(bx), std::int8_t(by), std::uint8_t(lineDepth),
                            triangle});
        };
        add(0, 0, s.x2, s.y2, 0, 0);
        add(s.x2, s.y2, s.x3, s.y3, 0, 0);
        add(s.x3, s.y3, 0, 0, 0, 0);
        if (depth == 0)
            return effect;

        const std::int32_t mx12 = Half(s.x2), my12 = Half(s.y2), mx13 = Half(s.x3), my13 = Half(s.y3);
        struct Child {
            std::int32_t x1, y1, x2, y2, x3, y3;
        };
        const Child children[3] = {
            {0, 0, mx12, my12, mx13, my13},
            {mx12, my12, s.x2, s.y2, 0, s.y2},
            {mx13, my13, 0, s.y2, s.x3, s.y3},
        };
        const auto perChild = static_cast<std::uint32_t>(SubtreeCalls(3, depth));
        std::uint32_t first = 1;
        for (const Child &c : children) {
            const SierpinskiEffect sub = Effect({c.x2 - c.x1, c.y2 - c.y1, c.x3 - c.x1, c.y3 - c.y1}, depth - 1);
            if (!sub.fits) {
                effect.fits = false;
                return effect;
            }
            for (std::size_t i = 0; i < sub.count; ++i) {
                const TriangleLine &l = sub.lines[i];
                add(c.x1 + l.x1, c.y1 + l.y1, c.x1 + l.x2, c.y1 + l.y2, l.depth + 1u, first + l.triangle);
            }
            effect.endX = c.x1 + sub.endX;
            effect.endY = c.y1 + sub.endY;
            first += perChild;
        }
        return effect;
    }

    DirectCache<SierpinskiEffect, 10> cache;
};

SierpinskiCache &SmallTriangles()
{
    // One per thread: a growth animation draws on a thread of its own beside the window's run.
    // Only the pointer lives in the thread's static storage, which is taken from the stack of
    // every thread of the program.
    thread_local std::unique_ptr<SierpinskiCache> cache;
    if (!cache)
        cache = std::make_unique<SierpinskiCache>();
    return *cache;
}

} // namespace

SierpinskiEffect SmallTriangleEffect(TriangleShape shape, unsigned depth)
{
    return SmallTriangles().Effect(shape, depth);
}

} // namespace Tessarin::engine
