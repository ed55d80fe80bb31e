#pragma once

#include "figures/Int128.h"

#include <bit>
#include <cfloat>
#include <compare>
#include <cstdint>
#include <limits>

namespace Tessarin {

/// An 80-bit extended real computed in software, bit for bit as the x87 FPU computes with
/// 64-bit precision and rounding to nearest, ties to even: the same sums, products, quotients,
/// square roots and rounded integers on every machine.
///
/// The value is kept in the 80-bit layout: a 64-bit mantissa whose leading (integer) bit is
/// stored, and 16 bits of sign and biased exponent. Only the encodings the FPU produces occur:
/// zeros, denormals (exponent field 0), normal numbers (leading bit set), infinities and NaNs.
/// - Results are rounded once, to 64 bits; a result too small for a normal number is rounded
///   to the denormal grid of 2^-16445, one too large is an infinity.
/// - An invalid operation (inf - inf, 0 * inf, 0 / 0, inf / inf, the square root of a negative
///   number) gives the FPU's default NaN: negative, mantissa 0xC000000000000000.
/// - A NaN operand comes back quiet; of two NaNs a quiet one before a signalling one, else the
///   one with the larger mantissa, the positive one where both are equal.
/// - x - x is +0; the square root of -0 is -0; division by zero gives a signed infinity.
class Extended {
public:
    constexpr Extended() = default;

    /// Every integer of 64 bits or fewer is exact.
    template <typename Integer>
    requires std::numeric_limits<Integer>::is_integer constexpr Extended(Integer value)
    {
        if constexpr (std::numeric_limits<Integer>::is_signed) {
            const bool negative = value < 0;
            const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                                     : static_cast<std::uint64_t>(value);
            *this = FromMagnitude(negative, magnitude);
        } else {
            *this = FromMagnitude(false, static_cast<std::uint64_t>(value));
        }
    }

    /// Every double is exact.
    constexpr explicit Extended(double value)
    {
        // The builtin that std::bit_cast is made of: the web build's library lacks the latter.
        const auto bits = __builtin_bit_cast(std::uint64_t, value);
        const bool negative = bits >> 63 != 0;
        const int field = int(bits >> 52 & 0x7FF);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        if (field == 0x7FF) {
            *this = FromFields(negative, MaxField, Integer | fraction << 11);
        } else if (field == 0) {
            *this = fraction == 0 ? FromFields(negative, 0, 0) : Scaled(negative, -1074, fraction);
        } else {
            *this = FromFields(negative, field - 1023 + Bias, Integer | fraction << 11);
        }
    }

    /// The raw fields: mantissa with its leading bit, and sign and biased exponent.
    static constexpr Extended FromFields(bool negative, int exponentField, std::uint64_t mantissa)
    {
        Extended result;
        result.mantissa = mantissa;
        result.signAndExponent = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exponentField);
        return result;
    }
    constexpr std::uint64_t Mantissa() const { return mantissa; }
    constexpr int ExponentField() const { return signAndExponent & MaxField; }
    constexpr bool Negative() const { return signAndExponent >> 15 != 0; }

    /// sign * magnitude * 2^exponent, rounded once. The magnitude is a 128-bit integer whose
    /// lowest bit may stand for any further nonzero bits below it ("sticky"), as long as it lies
    /// at least two bits below the rounding point.
    static constexpr Extended Scaled(bool negative, int exponent, UInt128 magnitude);

    static constexpr Extended Infinity(bool negative = false) { return FromFields(negative, MaxField, Integer); }
    static constexpr Extended DefaultNaN() { return FromFields(true, MaxField, Integer | Quiet); }
    static constexpr Extended Largest() { return FromFields(false, MaxField - 1, ~std::uint64_t{0}); }
    static constexpr Extended SmallestNormal() { return FromFields(false, 1, Integer); }
    static constexpr Extended SmallestDenormal() { return FromFields(false, 0, 1); }

    constexpr bool IsNaN() const { return ExponentField() == MaxField && (mantissa & ~Integer) != 0; }
    constexpr bool IsInfinite() const { return ExponentField() == MaxField && (mantissa & ~Integer) == 0; }
    constexpr bool IsFinite() const { return ExponentField() != MaxField; }
    constexpr bool IsZero() const { return ExponentField() == 0 && mantissa == 0; }

    constexpr Extended operator-() const { return FromFields(!Negative(), ExponentField(), mantissa); }
    constexpr Extended Abs() const { return FromFields(false, ExponentField(), mantissa); }

    friend constexpr Extended operator+(Extended a, Extended b) { return Add(a, b, false); }
    friend constexpr Extended operator-(Extended a, Extended b) { return Add(a, b, true); }
    friend constexpr Extended operator*(Extended a, Extended b);
    friend constexpr Extended operator/(Extended a, Extended b);
    constexpr Extended &operator+=(Extended b) { return *this = *this + b; }
    constexpr Extended &operator-=(Extended b) { return *this = *this - b; }
    constexpr Extended &operator*=(Extended b) { return *this = *this * b; }
    constexpr Extended &operator/=(Extended b) { return *this = *this / b; }

    constexpr Extended Sqrt() const;

    /// To the nearest whole number, halves to the even one, as fistp stores it: NaN, the
    /// infinities and everything outside the 64-bit range give INT64_MIN.
    constexpr std::int64_t Round() const;

    /// IEEE comparisons: NaN is unordered (only != holds), -0 equals +0.
    friend constexpr std::partial_ordering operator<=>(Extended a, Extended b)
    {
        if (a.IsNaN() || b.IsNaN())
            return std::partial_ordering::unordered;
        if (a.IsZero() && b.IsZero())
            return std::partial_ordering::equivalent;
        const auto key = [](Extended v) {
            const auto magnitude = static_cast<UInt128>(v.ExponentField()) << 64 | v.mantissa;
            return v.Negative() ? -static_cast<Int128>(magnitude) : static_cast<Int128>(magnitude);
        };
        const Int128 ka = key(a), kb = key(b);
        return ka < kb   ? std::partial_ordering::less
               : ka > kb ? std::partial_ordering::greater
                         : std::partial_ordering::equivalent;
    }
    friend constexpr bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }

    /// Exact where long double holds every extended value: the x87 format itself and the
    /// 113-bit quadruple format.
    long double ToLongDouble() const;
    /// Only where long double is the x87 format.
    template <typename LongDouble = long double>
    requires(std::numeric_limits<LongDouble>::digits == 64) static Extended FromLongDouble(LongDouble value)
    {
        const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&value);
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= std::uint64_t{bytes[i]} << (8 * i);
        const int top = bytes[8] | bytes[9] << 8;
        return FromFields(top >> 15 != 0, top & MaxField, bits);
    }

private:
    static constexpr int Bias = 16383;
    static constexpr int MaxField = 0x7FFF;
    static constexpr std::uint64_t Integer = std::uint64_t{1} << 63;
    static constexpr std::uint64_t Quiet = std::uint64_t{1} << 62;
    /// The value of a mantissa unit at the exponent field 1, which denormals share.
    static constexpr int LeastExponent = 1 - Bias - 63;

    /// A finite nonzero value as mantissa * 2^exponent with the leading bit set.
    struct Unpacked {
        bool negative;
        int exponent;
        std::uint64_t mantissa;
    };
    constexpr Unpacked Unpack() const
    {
        const int field = ExponentField();
        if (field != 0)
            return {Negative(), field - Bias - 63, mantissa};
        const int shift = std::countl_zero(mantissa);
        return {Negative(), LeastExponent - shift, mantissa << shift};
    }

    static constexpr Extended FromMagnitude(bool negative, std::uint64_t magnitude)
    {
        if (magnitude == 0)
            return FromFields(negative, 0, 0);
        const int shift = std::countl_zero(magnitude);
        return FromFields(negative, Bias + 63 - shift, magnitude << shift);
    }

    static constexpr Extended Quieted(Extended nan)
    {
        return FromFields(nan.Negative(), MaxField, nan.mantissa | Quiet);
    }
    /// The NaN an operation with a NaN operand gives: a quiet one before a signalling one,
    /// else the larger mantissa; quieted.
    static constexpr Extended PropagatedNaN(Extended a, Extended b)
    {
        if (!b.IsNaN())
            return Quieted(a);
        if (!a.IsNaN())
            return Quieted(b);
        const bool quietA = (a.mantissa & Quiet) != 0, quietB = (b.mantissa & Quiet) != 0;
        if (quietA != quietB)
            return quietA ? a : b;
        if (a.mantissa == b.mantissa)
            return Quieted(a.Negative() ? b : a);
        return Quieted(b.mantissa > a.mantissa ? b : a);
    }

    static constexpr Extended Add(Extended a, Extended b, bool subtract);

    std::uint64_t mantissa = 0;
    std::uint16_t signAndExponent = 0;
};

constexpr Extended Extended::Scaled(bool negative, int exponent, UInt128 magnitude)
{
    if (magnitude == 0)
        return FromFields(negative, 0, 0);
    // Leading bit to bit 127: exact, the sticky bit moves up with the rest.
    const int lead = std::countl_zero(static_cast<std::uint64_t>(magnitude >> 64));
    const int shift = lead < 64 ? lead : 64 + std::countl_zero(static_cast<std::uint64_t>(magnitude));
    magnitude <<= shift;
    exponent -= shift;
    // The value is magnitude * 2^exponent with magnitude in [2^127, 2^128); as a normal number
    // its mantissa would be the top 64 bits, with the field below.
    const long field = long(exponent) + 127 + Bias;
    if (field >= MaxField)
        return Infinity(negative);
    // Bits dropped below the mantissa: 64 for a normal number, more on the denormal grid.
    const long dropped = field >= 1 ? 64 : 64 + (1 - field);
    if (dropped > 128)
        return FromFields(negative, 0, 0);
    std::uint64_t kept;
    bool up;
    if (dropped == 128) {
        kept = 0;
        up = magnitude > (static_cast<UInt128>(1) << 127);
    } else {
        const int d = int(dropped);
        kept = static_cast<std::uint64_t>(magnitude >> d);
        const UInt128 rest = magnitude & ((static_cast<UInt128>(1) << d) - 1);
        const UInt128 half = static_cast<UInt128>(1) << (d - 1);
        up = rest > half || (rest == half && (kept & 1) != 0);
    }
    if (field >= 1) {
        if (up && ++kept == 0) {
            // 0xFFFF...F rounded up: the next binade.
            if (field + 1 >= MaxField)
                return Infinity(negative);
            return FromFields(negative, int(field + 1), Integer);
        }
        return FromFields(negative, int(field), kept);
    }
    if (up)
        ++kept;
    // A denormal that rounds up to the leading bit is the smallest normal number.
    return FromFields(negative, (kept & Integer) != 0 ? 1 : 0, kept);
}

constexpr Extended Extended::Add(Extended a, Extended b, bool subtract)
{
    if (subtract)
        b = -b;
    // The common case first: two normal numbers near enough in size that the sum is exact in
    // 128 bits, and moves the leading bit by at most one place either way.
    if (unsigned(a.ExponentField() - 1) < unsigned(MaxField - 1) &&
        unsigned(b.ExponentField() - 1) < unsigned(MaxField - 1)) {
        const bool aLarger = a.ExponentField() > b.ExponentField() ||
                             (a.ExponentField() == b.ExponentField() && a.mantissa >= b.mantissa);
        const Extended &x = aLarger ? a : b, &y = aLarger ? b : a;
        const int distance = x.ExponentField() - y.ExponentField();
        const bool same = x.Negative() == y.Negative();
        if (distance <= 63 && (same || distance >= 2)) {
            const UInt128 large = UInt128(x.mantissa) << 63, small = (UInt128(y.mantissa) << 63) >> distance;
            UInt128 sum = same ? large + small : large - small;
            int field = x.ExponentField();
            if (sum >> 127 != 0)
                ++field;
            else if (sum >> 126 != 0)
                sum <<= 1;
            else {
                sum <<= 2;
                --field;
            }
            std::uint64_t kept = static_cast<std::uint64_t>(sum >> 64);
            const auto rest = static_cast<std::uint64_t>(sum);
            if ((rest > Integer || (rest == Integer && (kept & 1) != 0)) && ++kept == 0) {
                kept = Integer;
                ++field;
            }
            if (field >= MaxField)
                return Infinity(x.Negative());
            if (field >= 1)
                return FromFields(x.Negative(), field, kept);
        }
    }
    if (a.IsNaN() || b.IsNaN())
        return PropagatedNaN(a, subtract ? -b : b);
    if (a.IsInfinite() || b.IsInfinite()) {
        if (a.IsInfinite() && b.IsInfinite() && a.Negative() != b.Negative())
            return DefaultNaN();
        return a.IsInfinite() ? a : b;
    }
    if (a.IsZero() || b.IsZero()) {
        if (a.IsZero() && b.IsZero())
            return FromFields(a.Negative() && b.Negative(), 0, 0);
        return a.IsZero() ? b : a;
    }
    Unpacked x = a.Unpack(), y = b.Unpack();
    if (x.exponent < y.exponent || (x.exponent == y.exponent && x.mantissa < y.mantissa)) {
        const Unpacked larger = y;
        y = x;
        x = larger;
    }
    if (x.negative != y.negative && x.exponent == y.exponent && x.mantissa == y.mantissa)
        return FromFields(false, 0, 0);
    // The larger at bits 126..63, room for a carry above; the smaller shifted down to it with
    // whatever falls off kept as a sticky bit.
    const UInt128 large = UInt128(x.mantissa) << 63;
    const long distance = long(x.exponent) - y.exponent;
    UInt128 small = 1;
    if (distance < 127) {
        const UInt128 full = UInt128(y.mantissa) << 63;
        small = full >> distance;
        if ((small << distance) != full)
            small |= 1;
    }
    const UInt128 sum = x.negative == y.negative ? large + small : large - small;
    return Scaled(x.negative, x.exponent - 63, sum);
}

constexpr Extended operator*(Extended a, Extended b)
{
    const bool negative = a.Negative() != b.Negative();
    if (a.IsNaN() || b.IsNaN())
        return Extended::PropagatedNaN(a, b);
    if (a.IsInfinite() || b.IsInfinite()) {
        if (a.IsZero() || b.IsZero())
            return Extended::DefaultNaN();
        return Extended::Infinity(negative);
    }
    if (a.IsZero() || b.IsZero())
        return Extended::FromFields(negative, 0, 0);
    const Extended::Unpacked x = a.Unpack(), y = b.Unpack();
    return Extended::Scaled(negative, x.exponent + y.exponent, static_cast<UInt128>(x.mantissa) * y.mantissa);
}

constexpr Extended operator/(Extended a, Extended b)
{
    const bool negative = a.Negative() != b.Negative();
    if (a.IsNaN() || b.IsNaN())
        return Extended::PropagatedNaN(a, b);
    if (a.IsInfinite())
        return b.IsInfinite() ? Extended::DefaultNaN() : Extended::Infinity(negative);
    if (b.IsInfinite())
        return Extended::FromFields(negative, 0, 0);
    if (b.IsZero())
        return a.IsZero() ? Extended::DefaultNaN() : Extended::Infinity(negative);
    if (a.IsZero())
        return Extended::FromFields(negative, 0, 0);
    const Extended::Unpacked x = a.Unpack(), y = b.Unpack();
    // 64 quotient bits with the leading one set, then 64 more from the remainder, and a
    // sticky bit for what is left.
    const int shift = x.mantissa >= y.mantissa ? 63 : 64;
    const UInt128 dividend = UInt128(x.mantissa) << shift;
    const UInt128 high = dividend / y.mantissa;
    const UInt128 remainder = dividend % y.mantissa;
    const UInt128 next = remainder << 64;
    UInt128 low = next / y.mantissa;
    if (next % y.mantissa != 0)
        low |= 1;
    return Extended::Scaled(negative, x.exponent - y.exponent - shift - 64, high << 64 | low);
}

constexpr Extended Extended::Sqrt() const
{
    if (IsNaN())
        return Quieted(*this);
    if (IsZero())
        return *this;
    if (Negative())
        return DefaultNaN();
    if (IsInfinite())
        return *this;
    const Unpacked x = Unpack();
    // An even exponent, and the radicand in [2^126, 2^128): its root has 64 bits.
    const int shift = ((x.exponent - 64) & 1) == 0 ? 64 : 63;
    const UInt128 radicand = UInt128(x.mantissa) << shift;
    UInt128 rest = radicand;
    UInt128 root = 0;
    for (UInt128 bit = UInt128(1) << 126; bit != 0; bit >>= 2) {
        if (rest >= root + bit) {
            rest -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    // The exact root is root + f with 0 <= f < 1, never a half: f > 1/2 exactly when the
    // remainder exceeds the root.
    const UInt128 below = rest == 0 ? 0 : rest > root ? (UInt128(1) << 63) + 1 : 1;
    return Scaled(false, (x.exponent - shift) / 2 - 64, root << 64 | below);
}

constexpr std::int64_t Extended::Round() const
{
    constexpr std::int64_t indefinite = std::numeric_limits<std::int64_t>::min();
    if (!IsFinite())
        return indefinite;
    if (IsZero() || ExponentField() == 0)
        return 0;
    const Unpacked x = Unpack();
    // Every whole number with the leading bit at 2^63 or above is out of range, except -2^63,
    // which is the same INT64_MIN.
    if (x.exponent >= 0)
        return indefinite;
    const int shift = -x.exponent;
    if (shift > 64)
        return 0;
    std::uint64_t whole;
    bool up;
    if (shift == 64) {
        whole = 0;
        up = x.mantissa > Integer;
    } else {
        whole = x.mantissa >> shift;
        const std::uint64_t rest = x.mantissa & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        up = rest > half || (rest == half && (whole & 1) != 0);
    }
    whole += up ? 1 : 0;
    if (whole >= Integer)
        return indefinite;
    const auto value = static_cast<std::int64_t>(whole);
    return x.negative ? -value : value;
}

inline long double Extended::ToLongDouble() const
{
#if LDBL_MANT_DIG == 64
    long double result = 0;
    unsigned char *bytes = reinterpret_cast<unsigned char *>(&result);
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(mantissa >> (8 * i));
    bytes[8] = static_cast<unsigned char>(signAndExponent);
    bytes[9] = static_cast<unsigned char>(signAndExponent >> 8);
    return result;
#elif LDBL_MANT_DIG == 113
    // The same exponent range and bias; the 112-bit fraction drops the leading bit, and a
    // denormal's mantissa lands on the quadruple format's own denormal grid.
    static_assert(sizeof(long double) == 16 && std::endian::native == std::endian::little);
    const std::uint64_t fraction = mantissa & ~Integer;
    struct {
        std::uint64_t low, high;
    } parts{fraction << 49, std::uint64_t{signAndExponent} << 48 | fraction >> 15};
    return __builtin_bit_cast(long double, parts);
#else
#error "long double holds the extended values exactly only as the x87 or the quadruple format"
#endif
}

} // namespace Tessarin
