#pragma once

#include "figures/Arithmetic.h"
#include "figures/run/Run.h"

#include <cstdint>
#include <utility>

namespace Tessarin::engine {

/// The end of a branch. Coordinates travel as unsigned values; only the low 32 bits of the
/// rounded end point are kept, so a point that went negative comes out as signed arithmetic
/// would give it. A branch of no length ends exactly where it starts (x - cos * 0 is x), which
/// spares the trigonometry for the many zero-length twigs of a deep tree.
inline std::pair<std::int32_t, std::int32_t> BranchEnd(std::uint32_t x, std::uint32_t y, std::uint32_t length,
                                                       std::int32_t angle)
{
    if (length == 0)
        return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    const SinCos direction = DegreeSinCos(angle);
    const Real realLength = length;
    return {Round32(Real(x) - direction.cos * realLength), Round32(Real(y) - direction.sin * realLength)};
}

/// The pen of a branch at `level`, from the settings as they are now.
template <typename SurfaceType, typename PumpType>
void SetBranchPen(Run<SurfaceType, PumpType> &run, std::uint16_t level)
{
    const Settings &settings = run.settings;
    Canvas<SurfaceType> &canvas = run.canvas;
    // "Eine Farbe pro Level" gives the tree, unlike the other figures, a new random colour
    // for every branch rather than its level's colour from the run state, and keeps the pen
    // width; "Komplett bunt" draws the tree as a single colour does.
    if (settings.Colors == ColorMode::Level) {
        canvas.SetPenColor(run.RandomColor());
    } else if (settings.TreeLook) {
        // The top fifth of the levels is the crown; a level exactly at four fifths belongs to it.
        if (level >= run.state.MaxLevel - run.state.MaxLevel * OneFifth) {
            canvas.SetPenWidth(3);
            canvas.SetPenColor(clGreen);
        } else {
            canvas.SetPenWidth(level < 8 ? 10 - level : 3);
            canvas.SetPenColor(clMaroon);
        }
    } else {
        canvas.SetPenWidth(1);
        canvas.SetPenColor(settings.LineColor);
    }
}

/// The length of a sub-branch of a branch `length` long, with random shortening a draw of its
/// own that becomes the run's scale factor.
template <typename SurfaceType, typename PumpType>
std::uint32_t NextBranchLength(Run<SurfaceType, PumpType> &run, std::uint32_t length)
{
    if (run.settings.RandomScaling)
        run.state.ScaleFactor = run.generator.Random();
    return length == 0 ? 0u : static_cast<std::uint32_t>(Round(length * run.state.ScaleFactor));
}

} // namespace Tessarin::engine
