#pragma once

#include "figures/Real.h"
#include "figures/run/HilbertSequences.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace Tessarin::engine {

/// What a Hilbert curve less than a pixel wide draws, worked out without drawing it. Such a
/// curve runs over at most four pixels, and each of its lines stays on one pixel, which
/// leaves no mark with a thin pen, or runs to the next. Its distinct lines between pixels,
/// drawn once each in the order of their last drawings and in the colours of those, leave
/// every pixel as the curve would: the last line over a pixel is the same, in the same colour.
struct SubPixelCurve {
    struct Line {
        std::int32_t x1, y1, x2, y2;
        /// The colour step in force when the curve last draws the line, counted in call order
        /// from the curve's own step as 0.
        std::uint64_t colorStep;
    };

    /// The pixels of its start and of its end.
    std::int32_t startX = 0, startY = 0, endX = 0, endY = 0;
    /// Its end less its start, in steps.
    std::int64_t moveX = 0, moveY = 0;
    std::array<Line, 8> lines{};
    std::size_t lineCount = 0;
};

/// The highest order AnalyseSubPixelCurve knows.
inline constexpr unsigned MaxAnalysedOrder = 20;

/// What the curve of `routine` and `order` that starts at (x, y) with step `step` draws:
/// nothing if it spans a pixel or more on either axis, if any of its points start + k * step is
/// not exact in extended precision (the routines would round on their way along it), or if its
/// pixels lie so far out that their numbers wrap.
std::optional<SubPixelCurve> AnalyseSubPixelCurve(HilbertRoutine routine, unsigned order, Real x, Real y, Real step);

/// Where a curve runs, worked out without drawing it: the box of the pixels of its points and
/// the pixel and offset of its end.
struct CurveOutline {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t endX = 0, endY = 0;
    /// Its end less its start, in steps.
    std::int64_t moveX = 0, moveY = 0;
};

/// The outline of the curve of `routine` and `order` that starts at (x, y) with step `step`;
/// nothing if any of its points start + k * step is not exact in extended precision (the
/// routines would round on their way along it) or lies outside the 32-bit coordinates (its
/// pixels would wrap).
std::optional<CurveOutline> OutlineOfCurve(HilbertRoutine routine, unsigned order, Real x, Real y, Real step);

} // namespace Tessarin::engine
