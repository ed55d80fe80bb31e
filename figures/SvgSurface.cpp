#include "figures/SvgSurface.h"

#include "figures/Clipping.h"
#include "figures/Color.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace Tessarin {

namespace {

// Keeps each path element to a readable line.
constexpr int MaxPathSegments = 256;

// Viewers draw in single precision, which is off by many pixels near the 32-bit range, so a
// line reaching farther out than this is first cut down to the part near the picture.
constexpr double FarOut = 1 << 16;

/// A coordinate to a thousandth of a pixel, without trailing zeros.
void AppendNumber(std::string &out, double value)
{
    char text[48];
#if defined(__EMSCRIPTEN__)
    // The web build's library has no to_chars for doubles; its printf, in the "C" locale
    // there, rounds as exactly.
    char *end = text + std::snprintf(text, sizeof text, "%.3f", value);
#else
    char *end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3).ptr;
#endif
    while (end[-1] == '0')
        --end;
    if (end[-1] == '.')
        --end;
    const std::string_view number(text, std::size_t(end - text));
    out += number == "-0" ? "0" : number;
}

} // namespace

SvgSurface::SvgSurface(int width, int height, const View &view)
    : width(width), height(height), viewLeft(view.Left), viewTop(view.Top), viewWidth(view.WidthIn(width)),
      viewHeight(view.HeightIn(height))
{
}

void SvgSurface::MoveTo(std::int32_t x, std::int32_t y)
{
    positionX = x;
    positionY = y;
}

void SvgSurface::LineTo(std::int32_t x, std::int32_t y)
{
    // Whole numbers well within a double's precision: moving them to the view is exact.
    Point from{positionX - viewLeft, positionY - viewTop};
    Point to{x - viewLeft, y - viewTop};
    positionX = x;
    positionY = y;
    const int strokeWidth = std::max(penWidth, 1);
    // A thin line of no length leaves no mark, as its only pixel is the end pixel.
    if (from == to && strokeWidth == 1)
        return;

    const double reach = strokeWidth / 2.0 + 1.0;
    const double left = std::min(from.x, to.x), right = std::max(from.x, to.x);
    const double top = std::min(from.y, to.y), bottom = std::max(from.y, to.y);
    if (right < -reach || bottom < -reach || left > viewWidth + reach || top > viewHeight + reach)
        return;
    if (std::max({-left, -top, right, bottom}) > FarOut) {
        Segment near{from.x, from.y, to.x, to.y};
        if (!ClipSegment(near, -FarOut, -FarOut, FarOut, FarOut))
            return;
        from = {near.x1, near.y1};
        to = {near.x2, near.y2};
    }

    if (!pathOpen || pathColor != penColor || pathWidth != strokeWidth || pathSegments == MaxPathSegments) {
        ClosePath();
        pathOpen = true;
        pathColor = penColor;
        pathWidth = strokeWidth;
    }
    if (pathSegments == 0 || pathEnd != from)
        AppendPoint('M', from);
    AppendPoint('L', to);
    pathEnd = to;
    ++pathSegments;
}

void SvgSurface::Refresh()
{
    body.clear();
    pathOpen = false;
    pathData.clear();
    pathSegments = 0;
}

void SvgSurface::Write(std::ostream &out) const
{
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << viewWidth << "\" height=\"" << viewHeight
        << "\" viewBox=\"0 0 " << viewWidth << ' ' << viewHeight << "\">\n"
        << "<rect width=\"" << viewWidth << "\" height=\"" << viewHeight << "\" fill=\"" << HexText(clBtnFace)
        << "\"/>\n"
        // Moving by half a pixel puts whole-number coordinates on pixel centres.
        << "<g fill=\"none\" stroke-linejoin=\"round\" transform=\"translate(0.5 0.5)\">\n"
        << body;
    if (pathOpen)
        out << PathElement();
    out << "</g>\n</svg>\n";
}

void SvgSurface::ClosePath()
{
    if (pathOpen)
        body += PathElement();
    pathOpen = false;
    pathData.clear();
    pathSegments = 0;
}

void SvgSurface::AppendPoint(char command, Point point)
{
    pathData += command;
    AppendNumber(pathData, point.x);
    pathData += ' ';
    AppendNumber(pathData, point.y);
}

std::string SvgSurface::PathElement() const
{
    return "<path stroke=\"" + HexText(pathColor) + "\" stroke-width=\"" + std::to_string(pathWidth) +
           "\" stroke-linecap=\"" + (pathWidth > 1 ? "round" : "butt") + "\" d=\"" + pathData + "\"/>\n";
}

} // namespace Tessarin
