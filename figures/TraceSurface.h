#pragma once

#include "figures/Surface.h"

#include <ostream>

namespace Tessarin {

/// A surface that writes every operation it receives as one line of text:
/// "refresh", "color #rrggbb", "width N", "move X Y", "line X Y".
class TraceSurface final : public Surface {
public:
    TraceSurface(std::ostream &out, int width, int height) : out(out), width(width), height(height) {}

    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void SetPenColor(Color color) override;
    void SetPenWidth(int penWidth) override;
    void Refresh() override;
    int Width() const override { return width; }
    int Height() const override { return height; }

private:
    std::ostream &out;
    int width;
    int height;
};

} // namespace Tessarin
