/*
 * Checks the exact lines the Sierpinski figure draws, and their order, at levels 1 to 3 and on a
 * paint box that is not square. Expected pictures are written as corner triples, which Triangles
 * flattens into one list of lines to compare with what a Rig's run returns.
 */
#include "tests/figures/Fakes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Tessarin {
namespace {

using namespace Testing;

constexpr Figure SierpinskiFigure = Figure::Sierpinski;

using Corners = std::array<Point, 3>;

std::vector<Line> Triangles(const std::vector<Corners> &triangles)
{
    std::vector<Line> lines;
    for (const Corners &t : triangles)
        Append(lines, Triangle(t[0], t[1], t[2]));
    return lines;
}

TEST(SierpinskiTest, TrianglesInDrawingOrder)
{
    const Corners first{{{247, 10}, {10, 437}, {495, 437}}};
    // Corners are midpoints of the first triangle's sides with halves dropped: (247 + 10) / 2 =
    // 128.5 gives 128, and (10 + 437) / 2 = 223.5 gives 223.
    const Corners top{{{247, 10}, {128, 223}, {371, 223}}};
    const Corners left{{{128, 223}, {10, 437}, {247, 437}}};
    const Corners right{{{371, 223}, {247, 437}, {495, 437}}};
    struct Case {
        const char *level;
        std::vector<Corners> triangles;
    };
    // Depth first: a corner triangle is followed by its own three before the next begins, making
    // 1, 4 and 13 triangles.
    const Case cases[] = {
        {"1", {first}},
        // The lower corner triangles share the point below the apex, not the base's midpoint.
        {"2", {first, top, left, right}},
        {"3",
         {first,
          top,
          {{{247, 10}, {187, 116}, {309, 116}}},
          {{{187, 116}, {128, 223}, {247, 223}}},
          {{{309, 116}, {247, 223}, {371, 223}}},
          left,
          {{{128, 223}, {69, 330}, {187, 330}}},
          {{{69, 330}, {10, 437}, {128, 437}}},
          {{{187, 330}, {128, 437}, {247, 437}}},
          right,
          {{{371, 223}, {309, 330}, {433, 330}}},
          {{{309, 330}, {247, 437}, {371, 437}}},
          {{{433, 330}, {371, 437}, {495, 437}}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        // A rig's lines pile up over its runs, so each level needs a new one.
        Rig rig(SierpinskiFigure, c.level);
        EXPECT_EQ(rig.Run(), Triangles(c.triangles));
    }
}

TEST(SierpinskiTest, PaintBoxOfAnotherSize)
{
    // 300 x 200: the first triangle follows the width alone, its base line at
    // Round(sqrt(3) / 2 * 300) = 260 below the 200-pixel height.
    const Corners first{{{145, 10}, {10, 260}, {290, 260}}};
    // Halves drop here too: (145 + 290) / 2 = 217.5 gives 217.
    const Corners top{{{145, 10}, {77, 135}, {217, 135}}};
    const Corners left{{{77, 135}, {10, 260}, {145, 260}}};
    const Corners right{{{217, 135}, {145, 260}, {290, 260}}};
    Rig rig(SierpinskiFigure, "2", true, 300, 200);
    EXPECT_EQ(rig.Run(), Triangles({first, top, left, right}));
}

} // namespace
} // namespace Tessarin
