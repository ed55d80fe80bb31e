/*
 * Pins the random generator to exact states and values, since the colours of a run depend on its
 * sequence. A draw first steps the 32-bit state to state * 134775813 + 1 and then scales the new
 * state, to range * state / 2^32 for a whole number or state / 2^32 for a real. The last test
 * follows the same sequence through a drawing to the colour of a line.
 */
#include "figures/RandomGenerator.h"
#include "tests/figures/Fakes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace Tessarin {
namespace {

using Testing::Rig;

TEST(RandomTest, DrawsFollowTheLinearCongruentialSequence)
{
    // From state 0 by hand: 0*134775813+1 = 1, 1*134775813+1 = 134775814, ...
    struct Draw {
        std::optional<std::uint32_t> range; // nothing: the real draw
        std::uint32_t state;
        std::uint32_t value;
    };
    // Fractions are dropped: 134775814 * 256 / 2^32 = 8.03 gives 8, and 3698175007 * 90 / 2^32 =
    // 77.49 gives 77. Range 0xFFFFFFFF gives the state less one; range 1 can only give 0 but still
    // steps the state.
    const Draw draws[] = {
        {256, 1, 0},
        {256, 134775814, 8},
        {90, 3698175007u, 77},
        {std::nullopt, 870078620, 0},
        {0xFFFFFFFFu, 1172187917, 1172187916},
        {1, 2884733762u, 0},
        {1000, 1368768587, 318},
    };
    RandomGenerator generator(0);
    for (const Draw &draw : draws) {
        SCOPED_TRACE(draw.state);
        if (draw.range) {
            EXPECT_EQ(generator.Random(*draw.range), draw.value);
        } else {
            // The value column is not used here; the expected real comes from the state.
            EXPECT_EQ(generator.Random(), Real(draw.state) / Real(4294967296.0));
        }
        EXPECT_EQ(generator.State(), draw.state);
    }
}

TEST(RandomTest, StateWrapsModulo2To32)
{
    // 0xFFFFFFFF acts as -1, so the step gives 1 - 134775813, which is 4160191484 modulo 2^32.
    RandomGenerator generator(0xFFFFFFFFu);
    EXPECT_EQ(generator.Random(256), 247u);
    EXPECT_EQ(generator.State(), 4160191484u);
}

TEST(RandomTest, RealStaysBelowOne)
{
    // 0x4D60AE66 steps to 0xFFFFFFFF, the largest state there is.
    RandomGenerator generator(0x4D60AE66u);
    const Real value = generator.Random();
    ASSERT_EQ(generator.State(), 0xFFFFFFFFu);
    EXPECT_LT(value, Real(1));
    // The quotient needs 32 significant bits; a narrower format would round it up to 1.
    EXPECT_EQ(value, Real(4294967295.0) / Real(4294967296.0));
}

TEST(RandomTest, AdvanceMatchesSteppingOneDrawAtATime)
{
    for (const std::uint32_t from : {0u, 1u, 0x12345678u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(from);
        Testing::ReferenceRandom reference{from};
        EXPECT_EQ(RandomGenerator::Advance(from, 0), from);
        for (std::uint64_t draws = 1; draws <= 1000; ++draws)
            ASSERT_EQ(RandomGenerator::Advance(from, draws), reference.Next()) << draws << " draws";
        // The generator has the full period 2^32.
        EXPECT_EQ(RandomGenerator::Advance(from, std::uint64_t{1} << 32), from);
        // Whole periods drop out of the count, so 2^32 + 5 draws end where 5 do.
        EXPECT_EQ(RandomGenerator::Advance(from, (std::uint64_t{1} << 32) + 5), RandomGenerator::Advance(from, 5));
    }
}

TEST(RandomTest, RandomizeSeedsWithTheMillisecondOfTheDay)
{
    // The first state lies above the limit of 24 * 60 * 60 * 1000, so a Randomize that left it
    // alone would fail.
    RandomGenerator generator(0xFFFFFFFFu);
    generator.Randomize();
    EXPECT_LT(generator.State(), 86400000u);
}

TEST(RandomTest, RandomColorDrawsBlueThenGreenThenRed)
{
    // A level-1 triangle in the colour of its level: the first colour the run draws.
    Rig rig(Figure::Sierpinski, "1");
    rig.settings.Colors = ColorMode::Level;
    rig.drawing.SetRandomState(0);
    rig.drawing.Start();
    // Draws 0, 8, 220 from state 0: blue 0, green 8, red 220.
    ASSERT_EQ(rig.surface.Segments.size(), 3u);
    // Red is the low byte: 220 is 0xDC and 8 is 0x08.
    EXPECT_EQ(rig.surface.Segments[0].color, 0x000008DCu);
    // The state after exactly three draws: the triangle uses the colour drawn at the start and
    // draws none of its own.
    EXPECT_EQ(rig.drawing.RandomState(), 3698175007u);
}

} // namespace
} // namespace Tessarin
