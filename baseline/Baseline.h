#pragma once

#include "figures/Color.h"
#include "figures/RandomGenerator.h"
#include "figures/Settings.h"
#include "figures/Surface.h"

#include <cstdint>

// The four figures as plain recursive functions: the same recursion, the same extended
// arithmetic, rounding, sines and cosines and the same random draws as the engine, but no
// settings source, surface or message pump. What the engine costs beyond this is the
// price of its interfaces.
namespace Tessarin::Baseline {

/// A running hash of every pen setting and every point moved or drawn to, in order.
class Checksum {
public:
    void MoveTo(std::int32_t x, std::int32_t y) { Mix(Point(x, y), 1); }
    void LineTo(std::int32_t x, std::int32_t y) { Mix(Point(x, y), 2); }
    void PenColor(Color color) { Mix(color, 3); }
    void PenWidth(int width) { Mix(static_cast<std::uint32_t>(width), 4); }

    std::uint64_t Value() const { return value; }

private:
    static std::uint64_t Point(std::int32_t x, std::int32_t y)
    {
        return std::uint64_t(std::uint32_t(x)) << 32 | std::uint32_t(y);
    }
    void Mix(std::uint64_t word, std::uint64_t kind) { value = (value ^ word) * 0x100000001b3u + kind; }

    std::uint64_t value = 0xcbf29ce484222325u;
};

/// A surface that only adds what it is given to a checksum, in the same way as the baseline.
class ChecksumSurface final : public Surface {
public:
    explicit ChecksumSurface(int width = 505, int height = 505) : width(width), height(height) {}

    void MoveTo(std::int32_t x, std::int32_t y) override { sum.MoveTo(x, y); }
    void LineTo(std::int32_t x, std::int32_t y) override { sum.LineTo(x, y); }
    void SetPenColor(Color color) override { sum.PenColor(color); }
    void SetPenWidth(int penWidth) override { sum.PenWidth(penWidth); }
    void Refresh() override {}
    int Width() const override { return width; }
    int Height() const override { return height; }

    Checksum sum;

private:
    int width;
    int height;
};

/// One complete run as Start makes it on a width x height surface, with settings that stay
/// fixed for its whole length: the start pen, the level colours, then the figure. Returns
/// the checksum of everything drawn.
std::uint64_t Run(const Settings &settings, RandomGenerator &generator, int width = 505, int height = 505);

} // namespace Tessarin::Baseline
