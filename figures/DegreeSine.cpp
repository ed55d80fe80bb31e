#include "figures/DegreeSine.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// The sine and cosine are computed in fixed point with a proven error bound, then rounded. If
// the bound leaves the rounding in doubt (the value lies too near a half-way point between
// two extended reals), the evaluation is repeated with twice the limbs. A program that checks
// every 32-bit angle shows that the fast evaluation decides all but a handful and the longer
// one all of them.
//
// Steps, for radians x = m * 2^e (m the 64-bit mantissa, |x| < 2^26):
// 1. x * 2/pi from 512 bits of 2/pi: the low two bits of its whole part are the quadrant, its
//    fraction f (to the nearest quadrant, |f| <= 1/2) gives the rest r = f * pi/2, |r| <= pi/4.
//    f is normalised, f = F * 2^-s, so that tiny rests (angles that are multiples of 90 degrees)
//    keep their full relative precision.
// 2. r below 2^-5: sin r = r * (1 - r^2/3! + ...) and cos r = 1 - r^2/2! + ... as series in r^2.
//    Otherwise r = j/32 + t with 0 <= t < 1/32, and the sine and cosine of j/32 from a table of
//    26 entries are combined with the series in t.
// 3. Every fixed-point operation truncates, by less than one unit of the last limb (an ulp);
//    the errors worked out at each step add up to at most about 30 ulps, and the bound used
//    is twice what is worked out.

namespace Tessarin::sine {

namespace {

using U64 = std::uint64_t;

// 2/pi and pi/4, each to 512 bits after the point, most significant limb first.
constexpr std::array<U64, 8> TwoOverPi = {0xa2f9836e4e441529, 0xfc2757d1f534ddc0, 0xdb6295993c439041,
                                          0xfe5163abdebbc561, 0xb7246e3a424dd2e0, 0x06492eea09d1921c,
                                          0xfe1deb1cb129a73e, 0xe88235f52ebb4484};
constexpr std::array<U64, 8> PiOverFour = {0xc90fdaa22168c234, 0xc4c6628b80dc1cd1, 0x29024e088a67cc74,
                                           0x020bbea63b139b22, 0x514a08798e3404dd, 0xef9519b3cd3a431b,
                                           0x302b0a6df25f1437, 0x4fe1356d6d51c245};

/// An unsigned fixed-point number with N limbs, least significant first, standing for
/// limbs * 2^-(64N - 1): values in [0, 2), one unit (ulp) being 2^-(64N - 1).
template <int N>
struct Fixed {
    std::array<U64, N> limb{};

    static constexpr Fixed One()
    {
        Fixed one;
        one.limb[N - 1] = U64{1} << 63;
        return one;
    }
    static constexpr Fixed Ulps(U64 count)
    {
        Fixed f;
        f.limb[0] = count;
        return f;
    }
    /// The top N limbs of a constant with 512 bits after the point, halved into this format
    /// (whose top bit stands for 1); truncated.
    static constexpr Fixed FromConstant(const std::array<U64, 8> &bits)
    {
        Fixed f;
        for (int k = 0; k < N; ++k) {
            const int from = N - 1 - k; // most significant first
            f.limb[k] = bits[std::size_t(from)] >> 1 | (from > 0 ? bits[std::size_t(from - 1)] << 63 : 0);
        }
        return f;
    }
    bool IsZero() const
    {
        for (U64 l : limb)
            if (l != 0)
                return false;
        return true;
    }
};

template <int N>
Fixed<N> operator+(const Fixed<N> &a, const Fixed<N> &b)
{
    Fixed<N> sum;
    U64 carry = 0;
    for (int k = 0; k < N; ++k) {
        const UInt128 t = UInt128(a.limb[k]) + b.limb[k] + carry;
        sum.limb[k] = U64(t);
        carry = U64(t >> 64);
    }
    return sum;
}

/// a - b, for a >= b.
template <int N>
Fixed<N> operator-(const Fixed<N> &a, const Fixed<N> &b)
{
    Fixed<N> difference;
    U64 borrow = 0;
    for (int k = 0; k < N; ++k) {
        const U64 t = a.limb[k] - b.limb[k];
        const U64 next = (a.limb[k] < b.limb[k]) | (t < borrow);
        difference.limb[k] = t - borrow;
        borrow = next;
    }
    return difference;
}

/// a * b, truncated: less than one ulp below the exact product.
template <int N>
Fixed<N> operator*(const Fixed<N> &a, const Fixed<N> &b)
{
    std::array<U64, 2 * N> product{};
    for (int i = 0; i < N; ++i) {
        U64 carry = 0;
        for (int j = 0; j < N; ++j) {
            const UInt128 t = UInt128(a.limb[i]) * b.limb[j] + product[std::size_t(i + j)] + carry;
            product[std::size_t(i + j)] = U64(t);
            carry = U64(t >> 64);
        }
        product[std::size_t(i + N)] = carry;
    }
    Fixed<N> result;
    for (int k = 0; k < N; ++k)
        result.limb[k] = product[std::size_t(N - 1 + k)] >> 63 | product[std::size_t(N + k)] << 1;
    return result;
}

// The fast evaluation's product, written out: the same exact floor.
template <>
[[gnu::always_inline]] inline Fixed<2> operator*(const Fixed<2> &a, const Fixed<2> &b)
{
    const UInt128 low = UInt128(a.limb[0]) * b.limb[0];
    const UInt128 cross1 = UInt128(a.limb[1]) * b.limb[0];
    const UInt128 cross2 = UInt128(a.limb[0]) * b.limb[1];
    const UInt128 high = UInt128(a.limb[1]) * b.limb[1];
    // Bits 64..191 of the product: the middle sum and the carries into the top.
    const UInt128 middle = (low >> 64) + U64(cross1) + U64(cross2);
    const UInt128 top = high + (cross1 >> 64) + (cross2 >> 64) + (middle >> 64);
    // The product shifted down by 127: top * 2 plus the middle's highest bit.
    const UInt128 result = top << 1 | (U64(middle) >> 63);
    Fixed<2> f;
    f.limb[0] = U64(result);
    f.limb[1] = U64(result >> 64);
    return f;
}

/// a * 2^-shift, truncated.
template <int N>
Fixed<N> ShiftedDown(const Fixed<N> &a, int shift)
{
    Fixed<N> result;
    const int limbs = shift / 64, bits = shift % 64;
    for (int k = 0; k + limbs < N; ++k) {
        const U64 low = a.limb[std::size_t(k + limbs)];
        const U64 high = k + limbs + 1 < N ? a.limb[std::size_t(k + limbs + 1)] : 0;
        result.limb[k] = bits == 0 ? low : low >> bits | high << (64 - bits);
    }
    return result;
}

/// The extended real nearest value * 2^-(64N - 1) * 2^-scale.
template <int N>
Extended Rounded(const Fixed<N> &value, bool negative, int scale)
{
    int top = N - 1;
    while (top > 0 && value.limb[top] == 0)
        --top;
    if (value.limb[top] == 0)
        return Extended::FromFields(negative, 0, 0);
    // The highest two nonzero limbs and below them a sticky bit, shifted so that the leading
    // bit is bit 127 of the window.
    const int lead = 63 - std::countl_zero(value.limb[top]);
    const int windowLow = top * 64 + lead - 127; // bit position of the window's lowest bit
    UInt128 window = 0;
    bool sticky = false;
    for (int bit = 0; bit < N * 64; bit += 64) {
        const U64 l = value.limb[std::size_t(bit / 64)];
        if (l == 0)
            continue;
        const int offset = bit - windowLow;
        if (offset >= 0) {
            window |= UInt128(l) << offset;
        } else if (offset > -64) {
            window |= UInt128(l >> -offset);
            sticky = sticky || (l << (64 + offset)) != 0;
        } else {
            sticky = true;
        }
    }
    if (sticky)
        window |= 1;
    return Extended::Scaled(negative, windowLow - (64 * N - 1) - scale, window);
}

/// Bigger than every per-evaluation ulp count that can occur, to keep the arithmetic small.
constexpr U64 DoubtfulUlps = U64{1} << 20;

/// The series' terms: the first one left out, u^(k+1) / (2k+3)! for the sine's, u^(k+1)/(2k+2)!
/// for the cosine's, is below one ulp for every u up to uMax.
constexpr int SeriesTerms(double uMax, int limbs, bool cosine)
{
    const double ulp = [&] {
        double x = 1;
        for (int k = 0; k < 64 * limbs - 1; ++k)
            x /= 2;
        return x;
    }();
    double term = 1; // u^k / (2k+1)! or u^k / (2k)!
    for (int k = 1;; ++k) {
        term = term * uMax / ((2 * k + (cosine ? 0 : 1)) * (2 * k - (cosine ? 1 : 0)));
        if (term < ulp / 2)
            return k - 1;
    }
}

template <int N>
struct Series {
    /// 1 / k! for k up to 2 * MaxTerms + 1.
    static constexpr int MaxTerms = 40;
    static_assert(SeriesTerms(0.62, N, false) <= MaxTerms && SeriesTerms(0.62, N, true) <= MaxTerms);
    std::array<Fixed<N>, 2 * MaxTerms + 2> inverseFactorial;

    Series()
    {
        inverseFactorial[0] = Fixed<N>::One();
        for (U64 k = 1; k < inverseFactorial.size(); ++k) {
            // Long division of 1/(k-1)! by k, from the top limb down: each truncates, and
            // the errors shrink with the division, so each entry is less than 2 ulps low.
            UInt128 remainder = 0;
            for (int l = N - 1; l >= 0; --l) {
                const UInt128 current = remainder << 64 | inverseFactorial[k - 1].limb[std::size_t(l)];
                inverseFactorial[k].limb[std::size_t(l)] = U64(current / k);
                remainder = current % k;
            }
        }
    }

    /// sin(t) / t = 1/1! - u (1/3! - u (1/5! - ...)) for u = t^2, up to u^terms.
    Fixed<N> SinOverT(const Fixed<N> &u, int terms) const
    {
        Fixed<N> s = inverseFactorial[std::size_t(2 * terms + 1)];
        for (int k = terms - 1; k >= 0; --k)
            s = inverseFactorial[std::size_t(2 * k + 1)] - u * s;
        return s;
    }
    /// cos(t) = 1/0! - u (1/2! - u (1/4! - ...)) for u = t^2, up to u^terms.
    Fixed<N> Cos(const Fixed<N> &u, int terms) const
    {
        Fixed<N> c = inverseFactorial[std::size_t(2 * terms)];
        for (int k = terms - 1; k >= 0; --k)
            c = inverseFactorial[std::size_t(2 * k)] - u * c;
        return c;
    }
};

template <int N>
const Series<N> &SeriesOf()
{
    static const Series<N> series;
    return series;
}

/// sin(j/32) and cos(j/32) for the steps of 1/32 up to pi/4.
template <int N>
struct Table {
    static constexpr int Size = 26;
    // (25/32)^2 < 0.62
    static constexpr int SinTerms = SeriesTerms(0.62, N, false);
    static constexpr int CosTerms = SeriesTerms(0.62, N, true);
    std::array<Fixed<N>, Size> sin;
    std::array<Fixed<N>, Size> cos;

    Table()
    {
        const Series<N> &series = SeriesOf<N>();
        for (int j = 0; j < Size; ++j) {
            Fixed<N> a;
            a.limb[N - 1] = U64(j) << 58; // j * 2^-5, exact, and so is its square
            const Fixed<N> u = a * a;
            sin[std::size_t(j)] = a * series.SinOverT(u, SinTerms);
            cos[std::size_t(j)] = series.Cos(u, CosTerms);
        }
    }
};

template <int N>
const Table<N> &TableOf()
{
    static const Table<N> table;
    return table;
}

/// One rounded result, as a fixed-point value with its bound in ulps.
template <int N>
struct Approximation {
    Fixed<N> value;
    int scale; // the value stands for value * 2^-scale
    U64 errorUlps;
};

template <int N>
struct Reduction {
    int quadrant;      // of x, modulo 4
    bool restNegative; // r < 0
    Fixed<N> rest;     // |r| * 2^scale, in [pi/4, pi/2)
    int scale;         // >= 1
    U64 restErrorUlps; // the bound on rest's error
    bool usable;
};

/// The 64-bit window of a multi-limb number starting at bit `low`; bits outside are zero.
template <std::size_t Size>
U64 Window(const std::array<U64, Size> &limbs, long low)
{
    const auto bit = [&](long position) -> U64 {
        if (position < 0 || position >= long(Size) * 64)
            return 0;
        return limbs[std::size_t(position / 64)];
    };
    const long index = low >= 0 ? low / 64 : (low - 63) / 64;
    const int offset = int(low - index * 64);
    const U64 lower = bit(index * 64), upper = bit((index + 1) * 64);
    return offset == 0 ? lower : lower >> offset | upper << (64 - offset);
}

template <int N>
Reduction<N> Reduce(const Extended &radians)
{
    // Two limbs beyond the result's keep the error of the fraction below an ulp for every
    // rest down to 2^-128.
    constexpr int K = N + 2;
    Reduction<N> reduction{};
    const int exponent = radians.ExponentField() - 16383 - 63;
    const U64 mantissa = radians.Mantissa();

    // m * 2/pi as 9 limbs, least significant first; x * 2/pi is that times 2^(e - 512).
    std::array<U64, 9> product{};
    U64 carry = 0;
    for (int k = 0; k < 8; ++k) {
        const UInt128 t = UInt128(mantissa) * TwoOverPi[std::size_t(7 - k)] + carry;
        product[std::size_t(k)] = U64(t);
        carry = U64(t >> 64);
    }
    product[8] = carry;
    const long point = 512 - long(exponent); // the bit that stands for 1
    const U64 whole = Window(product, point);
    std::array<U64, K> fraction{};
    for (int k = 0; k < K; ++k)
        fraction[std::size_t(k)] = Window(product, point - 64L * (K - k));

    reduction.quadrant = int(whole & 3);
    if (fraction[K - 1] >> 63 != 0) {
        // Nearer the next quadrant: r = (f - 1) * pi/2, negated exactly.
        ++reduction.quadrant;
        reduction.restNegative = true;
        U64 borrow = 0;
        for (int k = 0; k < K; ++k) {
            const U64 l = fraction[std::size_t(k)];
            fraction[std::size_t(k)] = U64{0} - l - borrow;
            borrow = (l != 0 || borrow != 0) ? 1 : 0;
        }
    }
    reduction.quadrant &= 3;

    int top = K - 1;
    while (top > 0 && fraction[std::size_t(top)] == 0)
        --top;
    if (fraction[std::size_t(top)] == 0)
        return reduction; // not usable: no rest left at this precision
    // f = F * 2^-s with F in [1/2, 1): its leading bit is bit 64N - 2 of the result's format.
    const long lead = long(top) * 64 + 63 - std::countl_zero(fraction[std::size_t(top)]);
    const int s = int(64 * K - lead - 1);
    Fixed<N> f;
    for (int k = 0; k < N; ++k)
        f.limb[std::size_t(k)] = Window(fraction, lead - (64 * N - 2) + 64L * k);
    // The fraction is at most 2 units of 2^-64K off (its truncation and that of 2/pi, far
    // smaller); in ulps of F that is 2^(s - 64 (K - N)), and F's own truncation adds one.
    const int excess = s - 64 * (K - N);
    if (excess > 16)
        return reduction;
    const U64 fErrorUlps = 1 + (excess > 0 ? U64{1} << excess : 1);
    // rest = F * pi/2: one truncation, and the constant (twice pi/4 truncated) less than two
    // ulps below pi/2.
    const Fixed<N> piOverTwo = Fixed<N>::FromConstant(PiOverFour) + Fixed<N>::FromConstant(PiOverFour);
    reduction.rest = f * piOverTwo;
    reduction.scale = s;
    reduction.restErrorUlps = 4 + 2 * fErrorUlps;
    reduction.usable = true;
    return reduction;
}

/// |sin r| and cos r, with their bounds.
template <int N>
bool SinCosOfRest(const Reduction<N> &reduction, Approximation<N> &sinRest, Approximation<N> &cosRest)
{
    const Series<N> &series = SeriesOf<N>();
    // The series in u = r^2 below r < 2^-5.
    constexpr int sinTerms = SeriesTerms(1.0 / 1024, N, false);
    constexpr int cosTerms = SeriesTerms(1.0 / 1024, N, true);
    const U64 e = reduction.restErrorUlps;
    const int s = reduction.scale;
    const Fixed<N> r = s < 64 * N ? ShiftedDown(reduction.rest, s) : Fixed<N>{};
    const int j = int(r.limb[N - 1] >> 58);
    if (j == 0) {
        // u = rest^2 * 2^-2s, from rest * (rest / 2) = rest^2 / 2.
        const Fixed<N> u = ShiftedDown(reduction.rest * ShiftedDown(reduction.rest, 1), 2 * s - 1);
        sinRest = {reduction.rest * series.SinOverT(u, sinTerms), s, 0};
        cosRest = {series.Cos(u, cosTerms), 0, 0};
        // rest: e; rest/2 one more; u: at most 4 (2 rest^2 errors over 2^(2s - 1) plus the
        // truncations); the nested series adds about one ulp a step, its errors in u shrink
        // by u / 6, and the first term left out is below one ulp: under 8 in all. The sine's
        // product: e + 2 * 8 + 1.
        sinRest.errorUlps = e + 17;
        cosRest.errorUlps = 8;
        return true;
    }
    const Table<N> &table = TableOf<N>();
    if (j >= Table<N>::Size)
        return false;
    // r = j/32 + t: clear the bits from 2^0 down to 2^-5.
    Fixed<N> t = r;
    t.limb[N - 1] &= (U64{1} << 58) - 1;
    const Fixed<N> u = t * t;
    const Fixed<N> sinT = t * series.SinOverT(u, sinTerms);
    const Fixed<N> cosT = series.Cos(u, cosTerms);
    const Fixed<N> &sinA = table.sin[std::size_t(j)], &cosA = table.cos[std::size_t(j)];
    sinRest = {sinA * cosT + cosA * sinT, 0, 0};
    cosRest = {cosA * cosT - sinA * sinT, 0, 0};
    // r: e + 1; u: 1 + (e + 1) / 16; sin t: (e + 1) + 1 + 8 / 32; cos t: 8; table: under 5
    // each (the series at j/32 shrinks its errors by u / 6 < 1/9 a step). Each combination:
    // two products' truncations, 5 + 5 from the table, sin t's and cos t's errors.
    const U64 combined = 2 + 5 + 5 + (e + 3) + 8;
    sinRest.errorUlps = combined;
    cosRest.errorUlps = combined;
    return true;
}

template <int N>
struct Result {
    Extended value;
    bool certain;
    Fixed<N> low, high;
    int scale;
};

template <int N>
Result<N> Decide(const Approximation<N> &a, bool negative)
{
    // The bound used is twice the one worked out above.
    const Fixed<N> margin = Fixed<N>::Ulps(2 * a.errorUlps);
    Result<N> result{};
    result.scale = a.scale;
    result.low = a.value - margin;
    result.high = a.value + margin;
    result.value = Rounded(a.value, negative, a.scale);
    const Extended low = Rounded(result.low, negative, a.scale);
    const Extended high = Rounded(result.high, negative, a.scale);
    result.certain = low.Mantissa() == high.Mantissa() && low.ExponentField() == high.ExponentField() &&
                     a.errorUlps < DoubtfulUlps;
    return result;
}

template <int N>
struct Both {
    Result<N> sin, cos;
    bool usable;
};

template <int N>
Both<N> EvaluateWith(const Extended &radians)
{
    Both<N> both{};
    const Reduction<N> reduction = Reduce<N>(radians.Abs());
    Approximation<N> sinRest{}, cosRest{};
    if (!reduction.usable || !SinCosOfRest(reduction, sinRest, cosRest))
        return both;
    // sin(q pi/2 + r) and cos(q pi/2 + r) from sin r and cos r; then sin(-x) = -sin x.
    const bool sinRestNegative = reduction.restNegative;
    const bool xNegative = radians.Negative();
    const Approximation<N> *sinFrom = &sinRest, *cosFrom = &cosRest;
    bool sinNegative = false, cosNegative = false;
    switch (reduction.quadrant) {
    case 0: sinNegative = sinRestNegative; break;
    case 1:
        sinFrom = &cosRest;
        cosFrom = &sinRest;
        cosNegative = !sinRestNegative;
        break;
    case 2:
        sinNegative = !sinRestNegative;
        cosNegative = true;
        break;
    default:
        sinFrom = &cosRest;
        cosFrom = &sinRest;
        sinNegative = true;
        cosNegative = sinRestNegative;
        break;
    }
    both.sin = Decide(*sinFrom, sinNegative != xNegative);
    both.cos = Decide(*cosFrom, cosNegative);
    both.usable = true;
    return both;
}

template <int N>
Evaluation EvaluationWith(const Extended &radians)
{
    if (radians.IsZero())
        return {Extended::FromFields(radians.Negative(), 0, 0), Extended(1), true};
    const Both<N> both = EvaluateWith<N>(radians);
    return {both.sin.value, both.cos.value, both.usable && both.sin.certain && both.cos.certain};
}

Enclosure EnclosureOf(const Result<2> &result)
{
    const auto wide = [](const Fixed<2> &f) { return UInt128(f.limb[1]) << 64 | f.limb[0]; };
    return {result.value.Negative(), -127 - result.scale, wide(result.low), wide(result.high)};
}

} // namespace

Evaluation Evaluate(Extended radians, int limbs)
{
    return limbs <= 2 ? EvaluationWith<2>(radians) : EvaluationWith<4>(radians);
}

Enclosures Enclose(Extended radians)
{
    const Both<2> both = EvaluateWith<2>(radians);
    return {EnclosureOf(both.sin), EnclosureOf(both.cos)};
}

} // namespace Tessarin::sine

namespace Tessarin {

ExtendedSinCos DegreeSinCosExtended(std::int32_t degrees)
{
    const Extended radians = DegreesToRadians(degrees);
    sine::Evaluation evaluation = sine::Evaluate(radians, 2);
    if (!evaluation.certain)
        evaluation = sine::Evaluate(radians, 4);
    return {evaluation.sin, evaluation.cos};
}

} // namespace Tessarin
