#pragma once

// Exact references from MPFR for the extended sine and cosine: the correctly rounded values,
// and the exact ones to compare bounds with.

#include "figures/Extended.h"

#include <cstdint>

#include <gmp.h>
#include <mpfr.h>

namespace Tessarin::Testing {

class MpfrReal {
public:
    explicit MpfrReal(mpfr_prec_t precision) { mpfr_init2(value, precision); }
    ~MpfrReal() { mpfr_clear(value); }
    MpfrReal(const MpfrReal &) = delete;
    MpfrReal &operator=(const MpfrReal &) = delete;
    mpfr_ptr get() { return value; }

private:
    mpfr_t value;
};

/// a = m * 2^e exactly (a finite extended real; a must hold 64 bits).
inline void SetExtended(mpfr_ptr a, const Extended &x)
{
    const int field = x.ExponentField();
    const long exponent = (field == 0 ? 1 : field) - 16383 - 63;
    mpfr_set_ui(a, 0, MPFR_RNDN);
    const std::uint64_t m = x.Mantissa();
    // Two halves, each exact in an unsigned long of 32 bits or more.
    MpfrReal high(64);
    mpfr_set_ui(high.get(), static_cast<unsigned long>(m >> 32), MPFR_RNDN);
    mpfr_mul_2ui(high.get(), high.get(), 32, MPFR_RNDN);
    mpfr_add_ui(a, high.get(), static_cast<unsigned long>(m & 0xFFFFFFFFu), MPFR_RNDN);
    mpfr_mul_2si(a, a, exponent, MPFR_RNDN);
    if (x.Negative())
        mpfr_neg(a, a, MPFR_RNDN);
}

/// The extended real a holds, a normal number of at most 64 bits.
inline Extended GetExtended(mpfr_srcptr a)
{
    if (mpfr_zero_p(a))
        return Extended::FromFields(mpfr_signbit(a) != 0, 0, 0);
    const long exponent = mpfr_get_exp(a); // a = 0.1... * 2^exponent
    MpfrReal scaled(64);
    mpfr_abs(scaled.get(), a, MPFR_RNDN);
    mpfr_mul_2si(scaled.get(), scaled.get(), 32 - exponent, MPFR_RNDN);
    const std::uint64_t high = mpfr_get_ui(scaled.get(), MPFR_RNDZ);
    mpfr_sub_ui(scaled.get(), scaled.get(), static_cast<unsigned long>(high), MPFR_RNDN);
    mpfr_mul_2ui(scaled.get(), scaled.get(), 32, MPFR_RNDN);
    const std::uint64_t low = mpfr_get_ui(scaled.get(), MPFR_RNDN);
    return Extended::FromFields(mpfr_signbit(a) != 0, int(exponent - 1 + 16383), high << 32 | low);
}

/// The sine and cosine of x, each rounded to the nearest 64-bit real.
inline void CorrectlyRounded(const Extended &x, Extended &sine, Extended &cosine)
{
    MpfrReal argument(64), result(64);
    SetExtended(argument.get(), x);
    mpfr_sin(result.get(), argument.get(), MPFR_RNDN);
    sine = GetExtended(result.get());
    mpfr_cos(result.get(), argument.get(), MPFR_RNDN);
    cosine = GetExtended(result.get());
}

} // namespace Tessarin::Testing
