#pragma once

#include <cstdint>

namespace Tessarin {

/// The part of a magnified picture that a surface shows. At Scale S the figures draw on a
/// grid S times finer: every start routine works out its start values as at scale 1 and
/// multiplies them by S, and from there runs its usual arithmetic. A surface that shows a
/// view has its pixel (0, 0) at the picture's pixel (Left, Top) and is Width x Height
/// pixels large; the figures' formulas still read the surface's own Width() and Height().
struct View {
    /// The largest magnification: coordinates still fit 32 bits at the default settings.
    static constexpr std::uint32_t MaxScale = std::uint32_t{1} << 20;

    /// A power of two from 1 to MaxScale.
    std::uint32_t Scale = 1;
    /// The view's top-left corner, in the magnified picture's pixels.
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    /// The view's size in pixels; 0 means to the right or bottom end of the whole magnified
    /// picture, which is Scale times the surface's Width() x Height().
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    friend bool operator==(const View &, const View &) = default;
};

} // namespace Tessarin
