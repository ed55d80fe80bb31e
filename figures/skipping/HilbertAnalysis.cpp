#include "figures/skipping/HilbertAnalysis.h"

#include "figures/Arithmetic.h"
#include "figures/CallCounts.h"
#include "figures/Int128.h"
#include "figures/skipping/DirectCache.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>

namespace Tessarin::engine {

namespace {

/// Where a curve of one routine and order goes, in steps from its start: the box its
/// points span and the point where it ends.
struct CurveExtent {
    std::int64_t left = 0, right = 0, top = 0, bottom = 0;
    std::int64_t endX = 0, endY = 0;
};

// Orders beyond this are never skipped; no run draws them.
constexpr int MaxTabledOrder = int(MaxAnalysedOrder);

using ExtentTable = std::array<std::array<CurveExtent, MaxTabledOrder + 1>, 4>;

/// The extents of every routine and order, from the same sequences the routines run.
const ExtentTable &Extents()
{
    static const ExtentTable table = [] {
        ExtentTable extents{};
        for (int order = 1; order <= MaxTabledOrder; ++order) {
            for (int routine = 0; routine < 4; ++routine) {
                CurveExtent whole;
                std::int64_t x = 0, y = 0;
                const HilbertSequence &sequence = HilbertSequences[routine];
                for (int k = 0; k < 4; ++k) {
                    const CurveExtent &sub = extents[sequence.Sub(k)][order - 1];
                    whole.left = std::min(whole.left, x + sub.left);
                    whole.right = std::max(whole.right, x + sub.right);
                    whole.top = std::min(whole.top, y + sub.top);
                    whole.bottom = std::max(whole.bottom, y + sub.bottom);
                    x += sub.endX;
                    y += sub.endY;
                    if (k < 3) {
                        x += MoveX(sequence.MoveAfter(k));
                        y += MoveY(sequence.MoveAfter(k));
                    }
                }
                whole.endX = x;
                whole.endY = y;
                extents[routine][order] = whole;
            }
        }
        return extents;
    }();
    return table;
}

/// A finite value as mantissa * 2^exponent, read straight from its 80-bit layout: a 64-bit
/// mantissa with its leading bit stored, then sign and exponent.
struct Parts {
    std::uint64_t mantissa;
    int exponent;
};

Parts Decompose(Real value)
{
    const RealFields fields = FieldsOf(value);
    // Denormals share the least exponent with the smallest normal numbers.
    return {fields.mantissa, std::max(fields.exponentField, 1) - 16383 - 63};
}

/// |value| / 2^unit, a whole number as long as unit is at most the value's lowest bit; or
/// nothing if it does not fit 63 bits.
std::optional<std::uint64_t> InUnits(Parts parts, int unit)
{
    const int shift = parts.exponent - unit;
    if (shift <= 0)
        return parts.mantissa >> std::min(-shift, 63);
    if (shift >= 63 || parts.mantissa >> (63 - shift) != 0)
        return std::nullopt;
    return parts.mantissa << shift;
}

/// Whether start + k * step is exactly representable for every |k| <= reach, so that
/// adding and subtracting the step along the curve never rounds. Both must be finite.
bool ExactAlong(Real start, Real step, std::int64_t reach)
{
    // In units of the lowest bit either has, both are whole numbers; every point then is
    // one too, and exact as long as it fits the 64-bit mantissa.
    const Parts startParts = Decompose(start), stepParts = Decompose(step);
    int unit = stepParts.exponent + std::countr_zero(stepParts.mantissa);
    if (startParts.mantissa != 0)
        unit = std::min(unit, startParts.exponent + std::countr_zero(startParts.mantissa));
    const std::optional<std::uint64_t> scaledStart = InUnits(startParts, unit);
    const std::optional<std::uint64_t> scaledStep = InUnits(stepParts, unit);
    if (!scaledStart || !scaledStep)
        return false;
    const UInt128 largest = UInt128(*scaledStart) + UInt128(*scaledStep) * UInt128(reach);
    return largest < (UInt128(1) << 63);
}

/// Whether every point of the curve of `extent` that starts at (x, y) is exact, so that the
/// routines never round on their way along it.
bool ExactAlongCurve(const CurveExtent &extent, Real x, Real y, Real step)
{
    if (step == 0)
        return true;
    const std::int64_t reach = std::max({-extent.left, extent.right, -extent.top, extent.bottom});
    return ExactAlong(x, step, reach) && ExactAlong(y, step, reach);
}

/// How the points of a curve less than a pixel wide fall on the pixels: along each axis the
/// steps before the split lie on one pixel, those from the split on (if any) on the next.
struct AxisSplit {
    std::int64_t before; ///< pixel of the steps before the split
    std::int64_t after;  ///< pixel of the steps from the split on
    std::int64_t split;  ///< first step, counted from the curve's start, on the second pixel
};

/// The split of the steps low .. high along one axis, or nothing if they span a pixel or
/// more, or lie so far out that pixel numbers could wrap. Non-finite values give nothing.
std::optional<AxisSplit> SplitAxis(Real start, Real step, std::int64_t low, std::int64_t high)
{
    if (!(Abs(step) * (high - low) < 1) || !(Abs(start) < Real(0x1p30)))
        return std::nullopt;
    const auto pixel = [&](std::int64_t k) { return Round(start + k * step); };
    AxisSplit split{pixel(low), pixel(high), high + 1};
    if (split.before == split.after)
        return split;
    // Round is monotone: find the first step whose pixel differs from the first one's.
    std::int64_t same = low, other = high;
    while (other - same > 1) {
        const std::int64_t middle = same + (other - same) / 2;
        (pixel(middle) == split.before ? same : other) = middle;
    }
    split.split = other;
    return split;
}

/// The distinct lines a curve less than a pixel wide draws between the (up to) four pixels it
/// runs over: every line of it stays on one pixel, which leaves no mark, or runs to the next.
/// Pixels are numbered x side + 2 * y side, and the line from pixel p to its neighbour across
/// the x border is 2p, across the y border 2p + 1. Replayed once each, in the order of their
/// last drawings and in the colours of those, they leave every pixel as the curve would: the
/// last line over a pixel is the same, in the same colour.
struct BlockEffect {
    /// The number, in drawing order from 0, of the last line that runs it; -1 if none does.
    std::array<std::int64_t, 8> lastLine;
    /// The colour step in force at that line, counted in call order from the curve's own as 0.
    std::array<std::int64_t, 8> step;
};

constexpr BlockEffect NoMarks = {{-1, -1, -1, -1, -1, -1, -1, -1}, {}};

/// Block effects by routine, order and both splits (relative to the curve's start): the
/// same small curves recur all over a deep figure. Fixed in size, so that a run of any length
/// leaves memory flat; the effects depend on nothing else, so every run may share them.
class BlockCache {
public:
    BlockEffect Effect(int routine, int order, std::int64_t splitX, std::int64_t splitY)
    {
        const CurveExtent &extent = Extents()[routine][order];
        splitX = std::clamp(splitX, extent.left, extent.right + 1);
        splitY = std::clamp(splitY, extent.top, extent.bottom + 1);
        // A curve on one pixel draws nothing, and neither does a single point.
        const bool oneColumn = splitX == extent.left || splitX == extent.right + 1;
        const bool oneRow = splitY == extent.top || splitY == extent.bottom + 1;
        if (order == 0 || (oneColumn && oneRow))
            return NoMarks;

        const std::uint64_t key = std::uint64_t(routine) | std::uint64_t(order) << 2 |
                                  std::uint64_t(splitX + Offset) << 7 | std::uint64_t(splitY + Offset) << 30;
        return cache.Get(key, [&] { return Compute(routine, order, splitX, splitY); });
    }

private:
    // Splits lie within 2^20 + 1 steps of the start for every tabled order.
    static constexpr std::int64_t Offset = std::int64_t(1) << 22;

    /// Put together from the four sub-curves and the three moves between them.
    BlockEffect Compute(int routine, int order, std::int64_t splitX, std::int64_t splitY)
    {
        const auto side = [&](std::int64_t x, std::int64_t y) { return int(x >= splitX) + 2 * int(y >= splitY); };
        const auto subSteps = static_cast<std::int64_t>(SubtreeCalls(4, unsigned(order - 1)));
        const std::int64_t subLines = 3 * subSteps; // 4^(order - 1) - 1
        BlockEffect effect = NoMarks;
        std::int64_t x = 0, y = 0;
        std::int64_t firstStep = 1; // the curve's own colour step is step 0
        std::int64_t penStep = 0;
        std::int64_t firstLine = 0;
        const HilbertSequence &sequence = HilbertSequences[routine];
        for (int k = 0; k < 4; ++k) {
            // A sub-curve's lines come after every line drawn before it, so a line it draws is
            // the latest of its kind so far.
            const HilbertRoutine subRoutine = sequence.Sub(k);
            const BlockEffect sub = Effect(subRoutine, order - 1, splitX - x, splitY - y);
            for (std::size_t line = 0; line < sub.lastLine.size(); ++line) {
                if (sub.lastLine[line] >= 0) {
                    effect.lastLine[line] = firstLine + sub.lastLine[line];
                    effect.step[line] = firstStep + sub.step[line];
                }
            }
            if (subSteps > 0)
                penStep = firstStep + subSteps - 1;
            firstStep += subSteps;
            firstLine += subLines;
            const CurveExtent &subExtent = Extents()[subRoutine][order - 1];
            x += subExtent.endX;
            y += subExtent.endY;
            if (k == 3)
                break;
            const int dx = MoveX(sequence.MoveAfter(k)), dy = MoveY(sequence.MoveAfter(k));
            const int from = side(x, y);
            x += dx;
            y += dy;
            // A move changes one coordinate, so it crosses at most one border.
            if (side(x, y) != from) {
                const std::size_t line = 2 * std::size_t(from) + (dx == 0 ? 1 : 0);
                effect.lastLine[line] = firstLine;
                effect.step[line] = penStep;
            }
            ++firstLine;
        }
        return effect;
    }

    DirectCache<BlockEffect, 16> cache;
};

BlockCache &Blocks()
{
    // One per thread: a growth animation draws on a thread of its own beside the window's run.
    // Only the pointer lives in the thread's static storage, which is taken from the stack of
    // every thread of the program.
    thread_local std::unique_ptr<BlockCache> cache;
    if (!cache)
        cache = std::make_unique<BlockCache>();
    return *cache;
}

} // namespace

std::optional<SubPixelCurve> AnalyseSubPixelCurve(HilbertRoutine routine, unsigned order, Real x, Real y, Real step)
{
    if (order > MaxAnalysedOrder)
        return std::nullopt;
    const CurveExtent &extent = Extents()[routine][order];
    // The cheap tests first: most curves that get here are wider. The rounded points are
    // only trusted once exactness is shown.
    const std::optional<AxisSplit> columns = SplitAxis(x, step, extent.left, extent.right);
    if (!columns)
        return std::nullopt;
    const std::optional<AxisSplit> rows = SplitAxis(y, step, extent.top, extent.bottom);
    if (!rows)
        return std::nullopt;
    if (!ExactAlongCurve(extent, x, y, step))
        return std::nullopt;

    SubPixelCurve curve;
    const auto column = [&](std::int64_t k) {
        return std::int32_t(k >= columns->split ? columns->after : columns->before);
    };
    const auto row = [&](std::int64_t k) { return std::int32_t(k >= rows->split ? rows->after : rows->before); };
    curve.startX = column(0);
    curve.startY = row(0);
    curve.endX = column(extent.endX);
    curve.endY = row(extent.endY);
    curve.moveX = extent.endX;
    curve.moveY = extent.endY;

    const BlockEffect effect = Blocks().Effect(routine, int(order), columns->split, rows->split);
    const auto pixelX = [&](int pixel) { return std::int32_t(pixel & 1 ? columns->after : columns->before); };
    const auto pixelY = [&](int pixel) { return std::int32_t(pixel & 2 ? rows->after : rows->before); };
    // In the order of their last drawings; at most eight, sorted by insertion.
    std::array<std::size_t, 8> sorted{};
    for (std::size_t line = 0; line < sorted.size(); ++line) {
        if (effect.lastLine[line] < 0)
            continue;
        std::size_t at = curve.lineCount++;
        for (; at > 0 && effect.lastLine[sorted[at - 1]] > effect.lastLine[line]; --at)
            sorted[at] = sorted[at - 1];
        sorted[at] = line;
    }
    for (std::size_t k = 0; k < curve.lineCount; ++k) {
        const std::size_t line = sorted[k];
        const int from = int(line / 2), to = from ^ (line % 2 ? 2 : 1);
        curve.lines[k] = {pixelX(from), pixelY(from), pixelX(to), pixelY(to), std::uint64_t(effect.step[line])};
    }
    return curve;
}

std::optional<CurveOutline> OutlineOfCurve(HilbertRoutine routine, unsigned order, Real x, Real y, Real step)
{
    if (order > MaxAnalysedOrder || !IsFinite(x) || !IsFinite(y) || !IsFinite(step))
        return std::nullopt;
    const CurveExtent &extent = Extents()[routine][order];
    if (!ExactAlongCurve(extent, x, y, step))
        return std::nullopt;
    // Exact points are monotone in k: the extreme steps give the extreme pixels.
    const auto pixels = [&](Real start, std::int64_t low, std::int64_t high) {
        const Real a = start + low * step, b = start + high * step;
        return std::pair{std::min(a, b), std::max(a, b)};
    };
    const auto [left, right] = pixels(x, extent.left, extent.right);
    const auto [top, bottom] = pixels(y, extent.top, extent.bottom);
    const Real least = std::numeric_limits<std::int32_t>::min();
    const Real most = std::numeric_limits<std::int32_t>::max();
    if (!(left >= least && top >= least && right <= most && bottom <= most))
        return std::nullopt;

    CurveOutline outline;
    outline.left = Round(left);
    outline.right = Round(right);
    outline.top = Round(top);
    outline.bottom = Round(bottom);
    outline.moveX = extent.endX;
    outline.moveY = extent.endY;
    outline.endX = Round32(x + extent.endX * step);
    outline.endY = Round32(y + extent.endY * step);
    return outline;
}

} // namespace Tessarin::engine
