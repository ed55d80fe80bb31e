#pragma once

#include "Arithmetic.h"
#include "Drawing.h"

namespace Tessarin {

template <typename SurfaceType, typename PumpType>
void BasicDrawing<SurfaceType, PumpType>::StartTree()
{
    const auto length = static_cast<std::uint32_t>(FieldValueFromText(settings.LengthText));
    BranchAngle = FieldValueFromText(settings.AngleText);
    ScaleFactor = static_cast<long double>(settings.ScalePosition) / 100;
    DrawTree(static_cast<std::uint32_t>(surface.Width() / 2),
             static_cast<std::uint32_t>(surface.Height() - 10), length, 90, 1);
}

template <typename SurfaceType, typename PumpType>
void BasicDrawing<SurfaceType, PumpType>::DrawTree(std::uint32_t x, std::uint32_t y, std::uint32_t length, std::int32_t angle,
                       std::uint16_t level)
{
    if (!Preamble())
        return;
    if (level > MaxLevel)
        return;

    // Coordinates travel as unsigned values; only the low 32 bits of the rounded end point
    // are kept, so a point that went negative comes out as signed arithmetic would give it.
    // A branch of no length ends exactly where it starts (x - cos * 0 is x), which spares
    // the trigonometry for the many zero-length twigs of a deep tree.
    std::int32_t x2 = static_cast<std::int32_t>(x);
    std::int32_t y2 = static_cast<std::int32_t>(y);
    if (length != 0) {
        const SinCos direction = DegreeSinCos(angle);
        const long double realLength = length;
        x2 = Round32(static_cast<long double>(x) - direction.cos * realLength);
        y2 = Round32(static_cast<long double>(y) - direction.sin * realLength);
    }

    if (settings.Colors == ColorMode::Level) {
        surface.SetPenColor(RandomColor());
    } else if (settings.TreeLook) {
        // The top fifth of the levels is the crown; a level exactly at four fifths belongs to it.
        if (level >= MaxLevel - MaxLevel * 0.2L) {
            SetPenWidth(3);
            surface.SetPenColor(clGreen);
        } else {
            SetPenWidth(level < 8 ? 10 - level : 3);
            surface.SetPenColor(clMaroon);
        }
    } else {
        SetPenWidth(1);
        surface.SetPenColor(settings.LineColor);
    }

    DrawLine(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), x2, y2);

    // Each branch works out its length before it draws its turn. The branch angle and the
    // scale factor are read again at every use: a nested run may have replaced them.
    const auto ux2 = static_cast<std::uint32_t>(x2);
    const auto uy2 = static_cast<std::uint32_t>(y2);
    const auto next = static_cast<std::uint16_t>(level + 1);
    const auto branchLength = [&] {
        if (settings.RandomScaling)
            ScaleFactor = generator.Random();
        return length == 0 ? 0u : static_cast<std::uint32_t>(Round(length * ScaleFactor));
    };
    if (BranchAngle < 1) {
        const std::uint32_t leftLength = branchLength();
        const auto leftTurn = static_cast<std::int32_t>(generator.Random(90) + 1);
        DrawTree(ux2, uy2, leftLength, WrapSub(angle, leftTurn), next);
        const std::uint32_t rightLength = branchLength();
        const auto rightTurn = static_cast<std::int32_t>(generator.Random(90) + 1);
        DrawTree(ux2, uy2, rightLength, WrapAdd(angle, rightTurn), next);
    } else {
        const std::uint32_t leftLength = branchLength();
        DrawTree(ux2, uy2, leftLength, WrapSub(angle, BranchAngle), next);
        const std::uint32_t rightLength = branchLength();
        DrawTree(ux2, uy2, rightLength, WrapAdd(angle, BranchAngle), next);
    }
}

} // namespace Tessarin
