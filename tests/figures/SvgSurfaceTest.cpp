#include "figures/SvgSurface.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace Tessarin {
namespace {

std::string Document(const SvgSurface &surface)
{
    std::ostringstream out;
    surface.Write(out);
    return out.str();
}

/// The path elements of the document, in order.
std::vector<std::string> Paths(const SvgSurface &surface)
{
    const std::string document = Document(surface);
    std::vector<std::string> paths;
    for (auto start = document.find("<path "); start != std::string::npos; start = document.find("<path ", start + 1)) {
        const auto end = document.find("/>", start);
        paths.push_back(document.substr(start, end + 2 - start));
    }
    return paths;
}

TEST(SvgSurfaceTest, DocumentHasSizeAndBackground)
{
    const SvgSurface surface(320, 200);
    const std::string document = Document(surface);
    EXPECT_NE(document.find(R"(width="320" height="200" viewBox="0 0 320 200")"), std::string::npos);
    EXPECT_NE(document.find(R"(<rect width="320" height="200" fill="#f0f0f0"/>)"), std::string::npos);
    EXPECT_TRUE(Paths(surface).empty());
    EXPECT_EQ(document.substr(document.size() - 7), "</svg>\n");
}

TEST(SvgSurfaceTest, LinesOfOnePenShareAPath)
{
    SvgSurface surface(505, 505);
    surface.MoveTo(10, 10);
    surface.LineTo(20, 10);
    surface.LineTo(20, 30); // goes on from the end of the last line
    surface.MoveTo(40, 40);
    surface.LineTo(50, 50);
    surface.SetPenColor(RGBColor(0x12, 0x34, 0x56));
    surface.SetPenWidth(3);
    surface.LineTo(60, 50);

    const auto paths = Paths(surface);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], R"(<path stroke="#000000" stroke-width="1" stroke-linecap="butt" )"
                        R"(d="M10 10L20 10L20 30M40 40L50 50"/>)");
    EXPECT_EQ(paths[1], R"(<path stroke="#123456" stroke-width="3" stroke-linecap="round" d="M50 50L60 50"/>)");
}

TEST(SvgSurfaceTest, RefreshDropsEverythingBefore)
{
    SvgSurface surface(505, 505);
    surface.MoveTo(1, 1);
    surface.LineTo(100, 100);
    surface.SetPenColor(RGBColor(255, 0, 0));
    surface.LineTo(200, 100);
    surface.Refresh();
    surface.LineTo(200, 200);

    const auto paths = Paths(surface);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_NE(paths[0].find(R"(stroke="#ff0000")"), std::string::npos);
    EXPECT_NE(paths[0].find(R"(d="M200 100L200 200")"), std::string::npos);
}

TEST(SvgSurfaceTest, LinesThatLeaveNoMarkAreLeftOut)
{
    SvgSurface surface(505, 505);
    surface.MoveTo(30, 30);
    surface.LineTo(30, 30); // a thin line of no length
    surface.MoveTo(-100, 600);
    surface.LineTo(-10, 900); // wholly off the surface
    surface.MoveTo(600, -5);
    surface.LineTo(700, 10);
    EXPECT_TRUE(Paths(surface).empty());

    surface.SetPenWidth(5);
    surface.LineTo(700, 10); // a wide pen leaves a dot, but off the surface none
    surface.MoveTo(30, 30);
    surface.LineTo(30, 30);
    const auto paths = Paths(surface);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_NE(paths[0].find(R"(d="M30 30L30 30")"), std::string::npos);
}

TEST(SvgSurfaceTest, FarLinesAreCutDownKeepingTheirCourse)
{
    SvgSurface surface(505, 505);
    surface.MoveTo(252, 495);
    surface.LineTo(252, -2000000000);
    surface.MoveTo(-2147483647 - 1, -2147483647 - 1);
    surface.LineTo(2147483647, 2147483647);

    const auto paths = Paths(surface);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_NE(paths[0].find(R"(d="M252 495L252 -65536M-65536 -65536L65536 65536")"), std::string::npos) << paths[0];
}

TEST(SvgSurfaceTest, AViewHoldsTheLinesReachingIntoIt)
{
    // A view of a picture magnified 2^20 times, far out: the document is the view's size,
    // the formulas still read the surface's own, and the lines are moved by the view's corner.
    SvgSurface surface(505, 505, View{View::MaxScale, 500'000'000, 400'000'000, 300, 200});
    EXPECT_EQ(surface.Width(), 505);
    EXPECT_EQ(surface.Height(), 505);
    surface.MoveTo(500'000'010, 400'000'020);
    surface.LineTo(500'000'110, 400'000'020);
    // Beyond the view, as far as a one-pixel pen reaches: left out.
    surface.MoveTo(500'000'000, 400'000'202);
    surface.LineTo(500'000'300, 400'000'202);
    // Across the view from far out: cut down near it, on its course.
    surface.SetPenWidth(5);
    surface.MoveTo(500'000'150, -2000000000);
    surface.LineTo(500'000'150, 2000000000);

    const std::string document = Document(surface);
    EXPECT_NE(document.find(R"(width="300" height="200" viewBox="0 0 300 200")"), std::string::npos) << document;
    const auto paths = Paths(surface);
    ASSERT_EQ(paths.size(), 2u) << document;
    EXPECT_NE(paths[0].find(R"(d="M10 20L110 20")"), std::string::npos) << paths[0];
    EXPECT_NE(paths[1].find(R"(d="M150 -65536L150 65536")"), std::string::npos) << paths[1];

    // A view reaching to the end of the picture, and the whole picture at 1x.
    EXPECT_NE(Document(SvgSurface(100, 50, View{4, 100, 20, 0, 0})).find(R"(width="300" height="180")"),
              std::string::npos);
    EXPECT_NE(Document(SvgSurface(100, 50, View{})).find(R"(width="100" height="50")"), std::string::npos);
}

} // namespace
} // namespace Tessarin
