#include "figures/DegreeSine.h"
#include "figures/Arithmetic.h"

#include "tests/figures/ExtendedOperands.h"
#include "tests/figures/Mpfr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace Tessarin {
namespace {

using Testing::MpfrReal;
using Testing::SameBits;

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

/// The angles where rounding is hardest: the simple ones whose sines are rational or nearly
/// so, the ends of the range, and multiples of 90 degrees, whose radians lie within a few
/// units of the last place of a multiple of pi/2, so that one result is tiny.
std::vector<std::int32_t> TableAngles()
{
    std::vector<std::int32_t> angles = {0,  30,   -30, 45,  -45, 60,  -60,      90,       -90,          1,           -1,
                                        84, -179, 120, 240, 150, 330, Int32Min, Int32Max, Int32Min + 1, Int32Max - 1};
    for (const std::int32_t k : {1, 2, 3, 4, 5, 7, 100, 1001, 65536, 1193046, 11930464}) {
        angles.push_back(180 * k);
        angles.push_back(-180 * k);
        angles.push_back(90 * (2 * k - 1));
        angles.push_back(-90 * (2 * k - 1));
    }
    angles.push_back(2147483610); // the largest multiple of 90
    angles.push_back(-2147483610);
    return angles;
}

std::vector<std::int32_t> SampleAngles()
{
    std::vector<std::int32_t> angles = TableAngles();
    Testing::RandomBits bits(42);
    for (int i = 0; i < 40000; ++i) {
        const std::uint64_t r = bits.Next();
        // Mostly anywhere in the 32-bit range, some near the multiples of 90 degrees.
        const auto anywhere = static_cast<std::int32_t>(static_cast<std::uint32_t>(r));
        angles.push_back(i % 4 == 0 ? WrapAdd(90 * static_cast<std::int32_t>(r % 23860929), int(r >> 40) % 3 - 1)
                                    : anywhere);
    }
    return angles;
}

TEST(DegreeSineTest, RadiansAreRoundedOnceFromPiRoundedOnce)
{
    MpfrReal pi(64), step(64), radians(64);
    mpfr_const_pi(pi.get(), MPFR_RNDN);
    mpfr_div_ui(step.get(), pi.get(), 180, MPFR_RNDN);
    EXPECT_TRUE(SameBits(DegreeInRadians, Testing::GetExtended(step.get())));
    for (const std::int32_t degrees : TableAngles()) {
        mpfr_mul_si(radians.get(), step.get(), degrees, MPFR_RNDN);
        EXPECT_TRUE(SameBits(DegreesToRadians(degrees), Testing::GetExtended(radians.get()))) << degrees;
    }
}

TEST(DegreeSineTest, SineAndCosineAreCorrectlyRounded)
{
    int failures = 0;
    for (const std::int32_t degrees : SampleAngles()) {
        Extended sine, cosine;
        Testing::CorrectlyRounded(DegreesToRadians(degrees), sine, cosine);
        const ExtendedSinCos result = DegreeSinCosExtended(degrees);
        if ((!SameBits(result.sin, sine) || !SameBits(result.cos, cosine)) && ++failures <= 10)
            ADD_FAILURE() << degrees << " degrees";
        // The cached values the figures read are the same.
        const SinCos cached = DegreeSinCos(degrees);
        if (!SameBits(ToExtended(cached.sin), sine) || !SameBits(ToExtended(cached.cos), cosine))
            ++failures;
    }
    EXPECT_EQ(failures, 0);
}

TEST(DegreeSineTest, BothEvaluationsAreRightWhenTheyAreSure)
{
    // The longer evaluation decides every angle alone; the fast one must be right wherever it
    // claims to be, and is nearly everywhere.
    int failures = 0, fastUnsure = 0;
    for (const std::int32_t degrees : SampleAngles()) {
        const Extended radians = DegreesToRadians(degrees);
        Extended sine, cosine;
        Testing::CorrectlyRounded(radians, sine, cosine);
        for (const int limbs : {2, 4}) {
            const sine::Evaluation e = sine::Evaluate(radians, limbs);
            if (!e.certain) {
                failures += limbs == 4;
                fastUnsure += limbs == 2;
            } else if (!SameBits(e.sin, sine) || !SameBits(e.cos, cosine)) {
                ADD_FAILURE() << degrees << " degrees with " << limbs << " limbs";
                ++failures;
            }
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_LT(fastUnsure, 10);
}

/// Whether |exact| lies in [low, high] * 2^exponent.
bool Encloses(const sine::Enclosure &enclosure, mpfr_srcptr exact)
{
    MpfrReal bound(128), magnitude(400);
    mpfr_abs(magnitude.get(), exact, MPFR_RNDN);
    const auto set = [&](UInt128 value) {
        mpfr_set_ui(bound.get(), 0, MPFR_RNDN);
        for (int shift = 96; shift >= 0; shift -= 32) {
            mpfr_mul_2ui(bound.get(), bound.get(), 32, MPFR_RNDN);
            mpfr_add_ui(bound.get(), bound.get(), static_cast<unsigned long>(value >> shift & 0xFFFFFFFFu), MPFR_RNDN);
        }
        mpfr_mul_2si(bound.get(), bound.get(), enclosure.exponent, MPFR_RNDN);
    };
    set(enclosure.low);
    const bool above = mpfr_cmp(magnitude.get(), bound.get()) >= 0;
    set(enclosure.high);
    return above && mpfr_cmp(magnitude.get(), bound.get()) <= 0 && enclosure.negative == (mpfr_sgn(exact) < 0);
}

TEST(DegreeSineTest, FastEvaluationEnclosesTheExactValues)
{
    // The proof rests on the error bound: the exact values must lie within it.
    MpfrReal radians(64), exact(400);
    int failures = 0;
    for (const std::int32_t degrees : SampleAngles()) {
        if (degrees == 0)
            continue;
        const Extended x = DegreesToRadians(degrees);
        Testing::SetExtended(radians.get(), x);
        const sine::Enclosures enclosures = sine::Enclose(x);
        mpfr_sin(exact.get(), radians.get(), MPFR_RNDN);
        failures += !Encloses(enclosures.sin, exact.get());
        mpfr_cos(exact.get(), radians.get(), MPFR_RNDN);
        failures += !Encloses(enclosures.cos, exact.get());
    }
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace Tessarin
