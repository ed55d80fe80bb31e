#pragma once

#include <cstdint>

namespace Tessarin {

/// The part of a magnified picture that a surface shows. At Scale S the figures draw on a
/// grid S times finer: every start routine works out its start values as at scale 1 and
/// multiplies them by S, and from there runs its usual arithmetic. A surface that shows a
/// view has its pixel (0, 0) at the picture's pixel (Left, Top) and is Width x Height
/// pixels large; the figures' formulas still read the surface's own Width() and Height().
/// Everything that resolves a view against a picture (the engine's frame, the surfaces,
/// the paint box, the export tool) asks the view, so that they agree on every pixel.
struct View {
    /// The largest magnification, as a power of two: coordinates still fit 32 bits at the
    /// default settings.
    static constexpr int MaxScaleExponent = 20;
    static constexpr std::uint32_t MaxScale = std::uint32_t{1} << MaxScaleExponent;
    /// The largest side of a surface, of a whole picture or of a view that the export tool
    /// draws at once.
    static constexpr int MaxToolSide = 16384;

    /// A power of two from 1 to MaxScale.
    std::uint32_t Scale = 1;
    /// The view's top-left corner, in the magnified picture's pixels.
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    /// The view's size in pixels; 0 means to the right or bottom end of the whole magnified
    /// picture, which is Scale times the surface's Width() x Height().
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    /// A side of the magnified picture whose side at scale 1 is `side`.
    constexpr std::int64_t Magnified(int side) const { return std::int64_t{side} * Scale; }
    /// The view's width and height in the magnified picture of a `width` x `height`
    /// surface: its own, or for 0 the rest of the picture from the corner on, and at least
    /// one pixel.
    constexpr std::int64_t WidthIn(int width) const { return Side(Width, width, Left); }
    constexpr std::int64_t HeightIn(int height) const { return Side(Height, height, Top); }

    friend bool operator==(const View &, const View &) = default;

private:
    constexpr std::int64_t Side(std::int32_t own, int side, std::int32_t corner) const
    {
        if (own > 0)
            return own;
        const std::int64_t rest = Magnified(side) - corner;
        return rest > 1 ? rest : 1;
    }
};

} // namespace Tessarin
