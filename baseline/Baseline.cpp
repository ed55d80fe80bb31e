/*
 * Draws the selected figure by plain recursion, sending pen changes and lines to a Checksum
 * instead of a surface, and returns the checksum's value. Run sets the first pen, draws the level
 * colours and calls one Start function, which works out the figure's outer geometry and enters the
 * recursion. A Context passed by reference carries the settings, generator and checksum through
 * all calls. Because the generator is shared, the number and order of random draws are part of the
 * result: moving one changes what follows it.
 */
#include "baseline/Baseline.h"

#include "figures/Arithmetic.h"
#include "figures/FieldText.h"

#include <array>
#include <cmath>
#include <vector>

namespace Tessarin::Baseline {

namespace {

// Run supplies the first five members; the others are derived from them in declaration order, so
// `level` has to stand before `levelColors`.
struct Context {
    const Settings &settings;
    RandomGenerator &generator;
    Checksum &sum;
    int width;
    int height;
    unsigned level = LevelFromText(settings.LevelText);
    std::int32_t angle = FieldValueFromText(settings.AngleText);
    // Levels count from 1, hence one entry more than there are levels; entry 0 is not used.
    std::vector<Color> levelColors = std::vector<Color>(level + 1);
    Real scaleFactor = 0;
};

Color RandomColor(RandomGenerator &generator)
{
    // Separate statements fix the order blue, green, red; as arguments of one call the draws could
    // happen in any order.
    const auto blue = static_cast<std::uint8_t>(generator.Random(256));
    const auto green = static_cast<std::uint8_t>(generator.Random(256));
    const auto red = static_cast<std::uint8_t>(generator.Random(256));
    return RGBColor(red, green, blue);
}

void DrawLine(Checksum &sum, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    sum.MoveTo(x1, y1);
    sum.LineTo(x2, y2);
}

void DrawTree(Context &c, std::uint32_t x, std::uint32_t y, std::uint32_t length, std::int32_t angle,
              std::uint16_t level)
{
    const unsigned maxLevel = c.level;
    if (level > maxLevel)
        return;

    std::int32_t x2 = static_cast<std::int32_t>(x);
    std::int32_t y2 = static_cast<std::int32_t>(y);
    // A branch of length 0 still sends a line, from its start to the same point.
    if (length != 0) {
        const SinCos direction = DegreeSinCos(angle);
        const Real realLength = length;
        x2 = Round32(Real(x) - direction.cos * realLength);
        y2 = Round32(Real(y) - direction.sin * realLength);
    }

    // Here each branch draws a fresh colour; the tree does not read `levelColors`.
    if (c.settings.Colors == ColorMode::Level) {
        c.sum.PenColor(RandomColor(c.generator));
    } else if (c.settings.TreeLook) {
        // The deepest fifth of the levels is green: with 12 levels the limit is 9.6, so levels 10
        // to 12.
        if (level >= maxLevel - maxLevel * OneFifth) {
            c.sum.PenWidth(3);
            c.sum.PenColor(clGreen);
        } else {
            // Width falls from 9 at level 1 to 3 at level 7 and stays there.
            c.sum.PenWidth(level < 8 ? 10 - level : 3);
            c.sum.PenColor(clMaroon);
        }
    } else {
        c.sum.PenWidth(1);
        c.sum.PenColor(c.settings.LineColor);
    }
    DrawLine(c.sum, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), x2, y2);

    const auto ux2 = static_cast<std::uint32_t>(x2);
    const auto uy2 = static_cast<std::uint32_t>(y2);
    const auto next = static_cast<std::uint16_t>(level + 1);
    const auto branchLength = [&] {
        // The factor is drawn even for length 0, so the random sequence does not depend on the
        // length. Without random scaling the value set by StartTree stays in force.
        if (c.settings.RandomScaling)
            c.scaleFactor = c.generator.Random();
        return length == 0 ? 0u : static_cast<std::uint32_t>(Round(length * c.scaleFactor));
    };
    const bool randomAngle = c.angle < 1;
    // The order is left length, left turn, the whole left subtree, then right length and right
    // turn. The draws are made even when the calls return at once below the deepest level.
    const std::uint32_t leftLength = branchLength();
    const auto leftTurn = randomAngle ? static_cast<std::int32_t>(c.generator.Random(90) + 1) : c.angle;
    DrawTree(c, ux2, uy2, leftLength, WrapSub(angle, leftTurn), next);
    const std::uint32_t rightLength = branchLength();
    const auto rightTurn = randomAngle ? static_cast<std::int32_t>(c.generator.Random(90) + 1) : c.angle;
    DrawTree(c, ux2, uy2, rightLength, WrapAdd(angle, rightTurn), next);
}

void StartTree(Context &c)
{
    c.scaleFactor = Real(c.settings.ScalePosition) / 100;
    // The trunk starts at the middle, 10 pixels above the bottom, and 90 degrees points up because
    // y is subtracted.
    DrawTree(c, static_cast<std::uint32_t>(c.width / 2), static_cast<std::uint32_t>(c.height - 10),
             static_cast<std::uint32_t>(FieldValueFromText(c.settings.LengthText)), 90, 1);
}

void DrawSierpinski(Context &c, std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2,
                    std::uint32_t x3, std::uint32_t y3, std::uint32_t level)
{
    if (level > c.level)
        return;

    // The colour is set again in each call, as the subtriangles drawn before it leave their own in
    // the pen.
    if (c.settings.Colors == ColorMode::More)
        c.sum.PenColor(RandomColor(c.generator));
    else if (c.settings.Colors == ColorMode::Level)
        c.sum.PenColor(c.levelColors[level]);

    const auto s = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
    DrawLine(c.sum, s(x1), s(y1), s(x2), s(y2));
    DrawLine(c.sum, s(x2), s(y2), s(x3), s(y3));
    DrawLine(c.sum, s(x3), s(y3), s(x1), s(y1));

    const std::uint32_t mx12 = (x1 + x2) >> 1, my12 = (y1 + y2) >> 1;
    const std::uint32_t mx13 = (x1 + x3) >> 1, my13 = (y1 + y3) >> 1;
    DrawSierpinski(c, x1, y1, mx12, my12, mx13, my13, level + 1);
    // The base is split below the apex, at x1, rather than at its computed middle: for width 500
    // that is 245, not 250. Using y2 for the split point relies on the base being horizontal,
    // which all three calls preserve.
    DrawSierpinski(c, mx12, my12, x2, y2, x1, y2, level + 1);
    DrawSierpinski(c, mx13, my13, x1, y2, x3, y3, level + 1);
}

void StartSierpinski(Context &c)
{
    const std::int32_t width = c.width;
    const std::int32_t x1 = (width - 10) / 2;
    const std::int32_t y1 = 10;
    // The height of an equilateral triangle with side `width`; for 500 this gives 433.
    const std::int32_t yb = Round32(Sqrt(Real(3)) / 2 * width + y1 - 10);
    DrawSierpinski(c, static_cast<std::uint32_t>(x1), y1, 10, static_cast<std::uint32_t>(yb),
                   static_cast<std::uint32_t>(width - 10), static_cast<std::uint32_t>(yb), 1);
}

// The four orientations of the Hilbert curve as one template, so each instance compiles to
// the same straight sequence that a hand-written routine would be.
enum Orientation { A, B, C, D };

// Forward means a growing coordinate, so Down is forward along y.
struct Move {
    bool alongX;
    bool forward;
};

struct Sequence {
    std::array<Orientation, 4> parts;
    std::array<Move, 3> moves;
};

constexpr Move Left{true, false}, Right{true, true}, Up{false, false}, Down{false, true};

// Indexed by Orientation, so the rows must stay in the order A, B, C, D. Row A reads: part D,
// left, part A, up, part A, right, part B.
constexpr std::array<Sequence, 4> HilbertSequences{{
    {{D, A, A, B}, {Left, Up, Right}},
    {{C, B, B, A}, {Down, Right, Up}},
    {{B, C, C, D}, {Right, Down, Left}},
    {{A, D, D, C}, {Up, Left, Down}},
}};

template <Move M>
void Step(Checksum &sum, Real &x, Real &y, Real h)
{
    // The position stays a Real and is rounded only for the line, so rounding errors do not add up
    // over the steps.
    if constexpr (M.alongX)
        x = M.forward ? x + h : x - h;
    else
        y = M.forward ? y + h : y - h;
    sum.LineTo(Round32(x), Round32(y));
}

// Order i makes four curves of order i - 1 joined by three steps: 3 lines for order 1, 15 for
// order 2. x and y are references, so each part continues where the last one ended.
template <Orientation O>
void Hilbert(Context &c, std::uint8_t i, Real &x, Real &y, Real &h)
{
    if (i == 0)
        return;
    if (c.settings.Colors == ColorMode::More)
        c.sum.PenColor(RandomColor(c.generator));
    constexpr Sequence sequence = HilbertSequences[O];
    const auto sub = static_cast<std::uint8_t>(i - 1);
    Hilbert<sequence.parts[0]>(c, sub, x, y, h);
    Step<sequence.moves[0]>(c.sum, x, y, h);
    Hilbert<sequence.parts[1]>(c, sub, x, y, h);
    Step<sequence.moves[1]>(c.sum, x, y, h);
    Hilbert<sequence.parts[2]>(c, sub, x, y, h);
    Step<sequence.moves[2]>(c.sum, x, y, h);
    Hilbert<sequence.parts[3]>(c, sub, x, y, h);
}

void StartHilbert(Context &c)
{
    Real h = c.height - 1;
    Real x0 = h / 2;
    Real y0 = h / 2;
    for (unsigned i = 1; i <= c.level; ++i) {
        // Halving the step and shifting the start by half of it keeps each order centred. For
        // height 513, order 1 has step 256 and starts at 384, order 2 has step 128 and starts at
        // 448.
        h = h / 2;
        x0 = x0 + h / 2;
        y0 = y0 + h / 2;
        // Copies, because Hilbert moves x and y while the next order still needs this start.
        Real x = x0;
        Real y = y0;
        if (c.settings.Colors == ColorMode::Level)
            c.sum.PenColor(RandomColor(c.generator));
        c.sum.MoveTo(Round32(x), Round32(y));
        Hilbert<A>(c, static_cast<std::uint8_t>(i), x, y, h);
    }
}

void DrawKoch(Context &c, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t angle,
              std::int32_t length, std::int32_t level)
{
    // The deepest segments set no colour and take that of the call above them. Level 0 ends here
    // too, leaving the three plain sides.
    if (level >= static_cast<std::int32_t>(c.level)) {
        DrawLine(c.sum, x1, y1, x2, y2);
        return;
    }

    if (c.settings.Colors == ColorMode::More)
        c.sum.PenColor(RandomColor(c.generator));
    else if (c.settings.Colors == ColorMode::Level)
        c.sum.PenColor(c.levelColors[static_cast<std::size_t>(level)]);

    const std::int32_t part = length / 3;
    const std::int32_t next = level + 1;
    // Too short to split further, but all four calls are still made, which keeps the number of
    // calls and colour draws independent of the length. Only the third carries the line; the
    // others are points.
    if (length >= -1 && length <= 1) {
        DrawKoch(c, x1, y1, x1, y1, angle, part, next);
        DrawKoch(c, x1, y1, x1, y1, WrapSub(angle, 60), part, next);
        DrawKoch(c, x1, y1, x2, y2, WrapAdd(angle, 60), part, next);
        DrawKoch(c, x2, y2, x2, y2, angle, part, next);
        return;
    }

    const Real realLength = length;
    const SinCos along = DegreeSinCos(angle);

    const std::int32_t xa = WrapAdd(x1, Round32(along.cos * realLength / 3));
    const std::int32_t ya = WrapSub(y1, Round32(along.sin * realLength / 3));
    DrawKoch(c, x1, y1, xa, ya, angle, part, next);

    // The sine and cosine of angle + 30 give the direction angle - 60 with y growing downwards. At
    // angle 0 and length 300 the tip lies 50 right of and 87 below (xa, ya).
    const SinCos spike = DegreeSinCos(WrapAdd(angle, 30));
    const std::int32_t xb = WrapAdd(xa, Round32(spike.sin * realLength / 3));
    const std::int32_t yb = WrapAdd(ya, Round32(spike.cos * realLength / 3));
    DrawKoch(c, xa, ya, xb, yb, WrapSub(angle, 60), part, next);

    // Measured back from the end point, so the last piece meets it and rounding is absorbed
    // between the thirds.
    const std::int32_t xc = WrapSub(x2, Round32(along.cos * realLength / 3));
    const std::int32_t yc = WrapAdd(y2, Round32(along.sin * realLength / 3));
    DrawKoch(c, xb, yb, xc, yc, WrapAdd(angle, 60), part, next);
    DrawKoch(c, xc, yc, x2, y2, angle, part, next);
}

void StartKoch(Context &c)
{
    const std::int32_t width = c.width;
    // A multiple of 4, so s / 2 below is exact; width 600 gives 400.
    const std::int32_t s = 4 * (width / 6);
    const std::int32_t x0 = width / 8;
    const std::int32_t y0 = c.height - 100;
    const std::int32_t t = Round32(s * Sqrt(Real(3)) / 2);
    DrawKoch(c, x0, y0, x0 + s, y0, 0, s, 1);
    DrawKoch(c, x0 + s, y0, x0 + s / 2, y0 - t, 120, s, 1);
    DrawKoch(c, x0 + s / 2, y0 - t, x0, y0, 240, s, 1);
}

} // namespace

std::uint64_t Run(const Settings &settings, RandomGenerator &generator, int width, int height)
{
    Checksum sum;
    Context c{settings, generator, sum, width, height};
    sum.PenColor(settings.LineColor);
    sum.PenWidth(1);
    // Drawn in every colour mode and even without a figure, so the generator always advances by
    // three numbers a level before the figure starts.
    for (unsigned i = 1; i <= c.level; ++i)
        c.levelColors[i] = RandomColor(generator);

    if (!settings.SelectedFigure)
        return sum.Value();
    switch (*settings.SelectedFigure) {
    case Figure::Tree: StartTree(c); break;
    case Figure::Sierpinski: StartSierpinski(c); break;
    case Figure::Hilbert: StartHilbert(c); break;
    case Figure::Koch: StartKoch(c); break;
    }
    return sum.Value();
}

} // namespace Tessarin::Baseline
