#pragma once

namespace Tessarin::engine {

/// The four routines, one per orientation of the curve.
enum HilbertRoutine { HilbertA, HilbertB, HilbertC, HilbertD };

/// A move of the pen position by the step h. y grows downwards, so Up subtracts h from y.
enum class HilbertMove { Left, Up, Right, Down };

/// What a routine runs: four sub-curves, each one order lower, with a move after each of the
/// first three, every move followed at once by a line to the new position.
struct HilbertSequence {
    HilbertRoutine first;
    HilbertMove afterFirst;
    HilbertRoutine second;
    HilbertMove afterSecond;
    HilbertRoutine third;
    HilbertMove afterThird;
    HilbertRoutine fourth;

    constexpr HilbertRoutine Sub(int k) const { return k == 0 ? first : k == 1 ? second : k == 2 ? third : fourth; }
    constexpr HilbertMove MoveAfter(int k) const { return k == 0 ? afterFirst : k == 1 ? afterSecond : afterThird; }
};

using enum HilbertMove;

/// The sequences of HilbertA to HilbertD. The routines run them, and the analysis of curves
/// less than a pixel wide reads them.
inline constexpr HilbertSequence HilbertSequences[4] = {
    /* HilbertA */ {HilbertD, Left, HilbertA, Up, HilbertA, Right, HilbertB},
    /* HilbertB */ {HilbertC, Down, HilbertB, Right, HilbertB, Up, HilbertA},
    /* HilbertC */ {HilbertB, Right, HilbertC, Down, HilbertC, Left, HilbertD},
    /* HilbertD */ {HilbertA, Up, HilbertD, Left, HilbertD, Down, HilbertC},
};

/// The move in steps along x and y.
constexpr int MoveX(HilbertMove move)
{
    return move == Left ? -1 : move == Right ? 1 : 0;
}
constexpr int MoveY(HilbertMove move)
{
    return move == Up ? -1 : move == Down ? 1 : 0;
}

} // namespace Tessarin::engine
