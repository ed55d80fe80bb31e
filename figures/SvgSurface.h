#pragma once

#include "figures/Surface.h"

#include <ostream>
#include <string>

namespace Tessarin {

/// A surface that keeps the picture as an SVG document: the window face as a background
/// rectangle and every visible line as a stroke, consecutive lines of one pen gathered into
/// one path. Lines are centred on the pixels they would cover, as in the paint box.
class SvgSurface final : public Surface {
public:
    SvgSurface(int width, int height) : width(width), height(height) {}

    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void SetPenColor(Color color) override { penColor = color; }
    void SetPenWidth(int penWidth) override { this->penWidth = penWidth; }
    void Refresh() override;
    int Width() const override { return width; }
    int Height() const override { return height; }

    /// Writes the whole document as the picture stands now.
    void Write(std::ostream &out) const;

private:
    struct Point {
        double x;
        double y;
        bool operator==(const Point &) const = default;
    };

    void ClosePath();
    void AppendPoint(char command, Point point);
    std::string PathElement() const;

    int width;
    int height;
    std::int32_t positionX = 0;
    std::int32_t positionY = 0;
    Color penColor = 0;
    int penWidth = 1;

    /// Finished path elements, one a line.
    std::string body;
    /// The path being gathered: its pen, its data so far and where it ends.
    bool pathOpen = false;
    Color pathColor = 0;
    int pathWidth = 1;
    std::string pathData;
    Point pathEnd{};
    int pathSegments = 0;
};

} // namespace Tessarin
