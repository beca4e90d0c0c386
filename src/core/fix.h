#pragma once
// Fix: the number type of the deterministic simulation. A signed 32-bit raw
// value with 16 fraction bits (raw 0x10000 is 1.0). Every operation is integer
// arithmetic on raw values with a fixed rounding, so all machines and all
// builds compute bit-identical results; overflow wraps in 32 bits (done in
// unsigned arithmetic, never undefined).
//
// Integers and Fix, read this before writing a literal:
//   Fix x = 3;          3.0   (implicit conversion from int32_t, shifted by 16)
//   f(3), a * 2, a == 1 3.0, 2.0, 1.0 (the same implicit conversion)
//   Fix::from_int(3)    3.0   (the same, spelled out)
//   Fix(3), Fix{3}, static_cast<Fix>(3), (Fix)3
//                       raw 3 = 0.0000457763671875 (the raw constructor)
// Only int32_t converts implicitly; other integer types must choose one of the
// two spellings. Floats convert only through Fix::from_float.
//
// Cost: arithmetic, comparisons, rounding and conversions are inline integer
// operations that allocate nothing. ToString allocates the returned string
// only; it formats in one reusable buffer per thread.
// Errors: division and remainder by zero raise DivideByZeroException; the
// remainder of MinValue by raw -1 raises OverflowException; parse and the
// decimal constructor raise the exceptions documented at their declaration.
// Thread-safety: plain values; every operation is a pure function apart from
// add_with_overflow_check and yaml_deserialize, which change their receiver.

#include "core/exceptions.h"
#include "core/record.h"

#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

class Fix {
public:
    // High-precision constant with 32 fraction bits (defined below Fix).
    struct FixConst;

    static constexpr int32_t FRACTIONAL_BITS = 16;
    static constexpr int32_t INTEGER_BITS = 16;
    static constexpr int32_t FRACTION_MASK = 0xFFFF;
    static constexpr int32_t INTEGER_MASK = -65536;
    static constexpr int32_t FRACTION_RANGE = 65536;
    static constexpr int32_t MIN_INTEGER = -32768;
    static constexpr int32_t MAX_INTEGER = 32767;

    static const Fix Zero;
    static const Fix One;
    static const Fix MinValue;
    static const Fix MaxValue;
    static const Fix Epsilon;
    static const Fix cos45;
    static const Fix sin45;
    static const Fix pi;
    static const Fix e;
    // pi * 2^32 and e * 2^32, each rounded to the nearest integer; pi and e
    // are these rounded to 16 fraction bits.
    static const FixConst _piConst;
    static const FixConst _eConst;

    int32_t raw = 0;

    constexpr Fix() = default;
    // Takes a RAW value: Fix(1) is 1/65536, not 1.0.
    constexpr explicit Fix(int32_t raw) : raw(raw) {}
    // The implicit conversion from an integer: value i becomes raw i << 16;
    // integers outside -32768..32767 wrap.
    template <std::same_as<int32_t> I>
    constexpr Fix(I integer) : raw(static_cast<int32_t>(static_cast<uint32_t>(integer) << 16)) {}
    // The quotient a / b of two plain integers, rounded like the division.
    // b = 0 raises DivideByZeroException.
    constexpr Fix(int32_t a, int32_t b) : raw(divide_scaled(a, b)) {}
    // integer + numerator / denominator, the fraction truncated toward zero to
    // 16 bits (13.036753 is Fix(13, 36753, 1000000)). Raises ArgumentException
    // "Denominator must be positive." and "If numerator is negative, integer
    // should be negative.", OverflowException for integer = INT32_MIN or
    // numerator = INT64_MIN, DivideByZeroException for denominator 0.
    Fix(int32_t integer, int64_t numerator, int64_t denominator);

    static constexpr Fix from_int(int32_t integer) { return Fix(static_cast<int32_t>(static_cast<uint32_t>(integer) << 16)); }
    // raw = x * 65536 (single precision) truncated toward zero; NaN and values
    // outside [-32768, 32768) give raw 0x80000000.
    static constexpr Fix from_float(float x)
    {
        const float p = x * 65536.0f;
        if (!(p >= -2147483648.0f && p < 2147483648.0f)) return Fix(INT32_MIN);
        return Fix(static_cast<int32_t>(p));
    }

    constexpr int32_t Raw() const { return raw; }
    // Toward zero.
    constexpr int32_t to_int() const { return raw > 0 ? raw >> 16 : (raw + 0xFFFF) >> 16; }
    constexpr int32_t IntegerPart() const { return to_int(); }
    [[noreturn]] void set_IntegerPart(int32_t) { throw NotImplementedException(); }
    constexpr explicit operator int32_t() const { return to_int(); }
    // Exact.
    constexpr explicit operator double() const { return static_cast<double>(raw >> 16) + static_cast<double>(raw & 0xFFFF) / 65536.0; }
    // The exact value rounded once to float: rounding the raw integer and
    // then scaling by 2^-16 gives the same, as scaling by a power of two
    // moves every float onto another, and costs no pass through double.
    constexpr explicit operator float() const { return static_cast<float>(raw) * (1.0f / 65536.0f); }
    constexpr float obsolete_float() const { return static_cast<float>(*this); }

    constexpr bool operator==(const Fix&) const = default;
    constexpr std::strong_ordering operator<=>(const Fix&) const = default;

    constexpr Fix operator+() const { return *this; }
    constexpr Fix operator-() const { return Fix(wrap(0u - static_cast<uint32_t>(raw))); }
    friend constexpr Fix operator+(Fix a, Fix b) { return Fix(wrap(static_cast<uint32_t>(a.raw) + static_cast<uint32_t>(b.raw))); }
    friend constexpr Fix operator-(Fix a, Fix b) { return Fix(wrap(static_cast<uint32_t>(a.raw) - static_cast<uint32_t>(b.raw))); }
    // The exact product rounded to the nearest step, ties toward +infinity.
    friend constexpr Fix operator*(Fix a, Fix b)
    {
        const int64_t p = static_cast<int64_t>(a.raw) * b.raw;
        return Fix(static_cast<int32_t>((p + 0x8000) >> 16));
    }
    // Non-negative quotients round to the nearest step (ties up), negative
    // ones truncate toward zero: -2/3 is one step nearer zero than -(2/3).
    friend constexpr Fix operator/(Fix a, Fix b) { return Fix(divide_scaled(a.raw, b.raw)); }
    // Truncating remainder, sign of a.
    friend constexpr Fix operator%(Fix a, Fix b)
    {
        if (b.raw == 0) throw DivideByZeroException();
        if (b.raw == -1) {
            if (a.raw == INT32_MIN) throw OverflowException();
            return Fix(0);
        }
        return Fix(a.raw % b.raw);
    }
    // Shift counts are taken modulo 32; the right shift is arithmetic.
    friend constexpr Fix operator<<(Fix a, int32_t n) { return Fix(wrap(static_cast<uint32_t>(a.raw) << (n & 31))); }
    friend constexpr Fix operator>>(Fix a, int32_t n) { return Fix(a.raw >> (n & 31)); }

    constexpr Fix& operator+=(Fix b) { return *this = *this + b; }
    constexpr Fix& operator-=(Fix b) { return *this = *this - b; }
    constexpr Fix& operator*=(Fix b) { return *this = *this * b; }
    constexpr Fix& operator/=(Fix b) { return *this = *this / b; }
    constexpr Fix& operator%=(Fix b) { return *this = *this % b; }
    constexpr Fix& operator<<=(int32_t n) { return *this = *this << n; }
    constexpr Fix& operator>>=(int32_t n) { return *this = *this >> n; }
    constexpr Fix& operator++() { return *this += Fix(FRACTION_RANGE); }
    constexpr Fix& operator--() { return *this -= Fix(FRACTION_RANGE); }
    constexpr Fix operator++(int) { const Fix old = *this; ++*this; return old; }
    constexpr Fix operator--(int) { const Fix old = *this; --*this; return old; }

    // Adds b in place, saturating at MaxValue; only the upper bound is
    // tested, a sum below MinValue wraps.
    constexpr void add_with_overflow_check(Fix b)
    {
        const int64_t s = static_cast<int64_t>(raw) + b.raw;
        raw = s >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(s);
    }

    // Toward minus infinity.
    static constexpr Fix Floor(Fix a) { return Fix(a.raw & INTEGER_MASK); }
    // MaxValue stays MaxValue; 32767.5 wraps to -32768.0.
    static constexpr Fix Ceiling(Fix a)
    {
        if (a.raw == INT32_MAX) return a;
        return Fix(wrap((static_cast<uint32_t>(a.raw) + 0xFFFFu) & 0xFFFF0000u));
    }
    // Halves go up: 2.5 gives 3.0, -2.5 gives -2.0; 32767.5 wraps.
    static constexpr Fix Round(Fix a) { return Fix(wrap((static_cast<uint32_t>(a.raw) + 0x8000u) & 0xFFFF0000u)); }
    static constexpr Fix Min(Fix a, Fix b) { return a < b ? a : b; }
    static constexpr Fix Max(Fix a, Fix b) { return a > b ? a : b; }
    // The lower bound is tested first: with min > max, x < min gives min and
    // every other x gives max.
    static constexpr Fix Clamp(Fix x, Fix min, Fix max) { return x < min ? min : (x > max ? max : x); }

    // Functions on tables and integer arithmetic, identical on every machine
    // (fix_sqrt.cpp, fix_trig.cpp, fix_log.cpp); angles are in degrees.
    // The square root rounded to the nearest step; x < 0 raises
    // ArgumentOutOfRangeException "Value must be non-negative." for "value".
    static Fix Sqrt(Fix x);
    // Cosine of the raw angle a (degrees; raw 0x4000 is a quarter degree),
    // interpolated linearly between quarter degrees, halves up.
    static Fix CosRaw(int32_t a);
    // Table cosine at a whole number i of quarter degrees.
    static Fix CosRawLookup(int32_t i);
    static Fix cos_degrees(Fix a);
    static Fix sin_degrees(Fix a);
    // sin / cos with the Fix division: DivideByZeroException at 90, 270, ...
    static Fix tan_degrees(Fix a);
    // Angle of the vector (x, y) in (-180, 180], by 18 CORDIC steps: within
    // about 0.004 degrees for vectors of length 1.0 or more; the length times
    // 1.647 must stay below 32768.0.
    static Fix Atan2(Fix y, Fix x);
    static Fix Atan(Fix x);
    // Outside [-1, 1] these raise the error of Sqrt.
    static Fix Asin(Fix x);
    static Fix Acos(Fix x);
    // x <= 0 raises ArgumentOutOfRangeException "Value must be positive." for
    // "value". Log(x, 1.0) raises DivideByZeroException.
    static Fix Log2(Fix x);
    static Fix Log(Fix x);
    static Fix Log10(Fix x);
    static Fix Log(Fix x, Fix base);

    // True only for another Fix with the same raw value; a value of any other
    // type is never equal, even when it holds the same number.
    template <class T>
    constexpr bool Equals(const T& other) const
    {
        if constexpr (std::is_same_v<T, Fix>) return raw == other.raw;
        else return false;
    }
    constexpr int32_t GetHashCode() const { return raw; }
    // The exact decimal text: "-" for negative values (also -0.5), the integer
    // part, then "." and up to 16 fraction digits without trailing zeros.
    std::string ToString() const;
    // The text of ToString back to the same value. Empty text gives Zero.
    // Raises ArgumentException "Invalid number of . in Fix string: <text>" for
    // more than one ".", FormatException for malformed or empty digits,
    // OverflowException for a number too large for its integer type, and the
    // errors of the decimal constructor. Fraction digits beyond the 16th are
    // dropped: the fraction is truncated toward zero to 16 bits anyway, and a
    // 16-digit decimal already decides every bit of it.
    static Fix parse(std::string_view text);
    std::string yaml_serialize() const { return ToString(); }
    void yaml_deserialize(std::string_view text) { raw = parse(text).raw; }

private:
    static constexpr int32_t wrap(uint32_t bits) { return static_cast<int32_t>(bits); }
    // (a * 2^17 / b truncated, + 1) >> 1: a * 2^16 / b rounded as the division.
    static constexpr int32_t divide_scaled(int32_t a, int32_t b)
    {
        if (b == 0) throw DivideByZeroException();
        const int64_t q = (static_cast<int64_t>(a) * (int64_t{1} << 17)) / b;
        return static_cast<int32_t>((q + 1) >> 1);
    }
};

// Raw value with 32 fraction bits: the constants and tables before their
// conversion to Fix. No public operation of Fix takes or returns it.
struct Fix::FixConst {
    int64_t _raw = 0;

    constexpr FixConst() = default;
    // Both integer constructors take a RAW value (not shifted by 32).
    constexpr FixConst(int64_t raw) : _raw(raw) {}
    constexpr FixConst(int32_t raw) : _raw(raw) {}
    // floor(x) << 32 plus the fraction rounded to 32 bits. Values outside
    // [-2^31, 2^31) and NaN raise OverflowException.
    FixConst(double x);

    constexpr int64_t Raw() const { return _raw; }
    // Rounds to 16 fraction bits, halves up.
    constexpr operator Fix() const { return Fix(static_cast<int32_t>(static_cast<int64_t>(static_cast<uint64_t>(_raw) + 0x8000u) >> 16)); }
    // Toward zero.
    constexpr explicit operator int32_t() const { return static_cast<int32_t>(_raw > 0 ? _raw >> 32 : (_raw + 0xFFFFFFFF) >> 32); }
    constexpr explicit operator double() const { return static_cast<double>(_raw >> 32) + static_cast<double>(_raw & 0xFFFFFFFF) / 4294967296.0; }

    constexpr bool operator==(const FixConst&) const = default;
    constexpr std::strong_ordering operator<=>(const FixConst&) const = default;
    constexpr FixConst operator+() const { return *this; }
    constexpr FixConst operator-() const { return FixConst(static_cast<int64_t>(0u - static_cast<uint64_t>(_raw))); }

    template <class T>
    constexpr bool Equals(const T& other) const
    {
        if constexpr (std::is_same_v<T, FixConst>) return _raw == other._raw;
        else return false;
    }
    constexpr int32_t GetHashCode() const { return static_cast<int32_t>(static_cast<uint32_t>(_raw) ^ static_cast<uint32_t>(static_cast<uint64_t>(_raw) >> 32)); }
    // Diagnostic text: the shortest decimal that reads back as the nearest double.
    std::string ToString() const;
};

inline constexpr Fix Fix::Zero{0};
inline constexpr Fix Fix::One{0x10000};
inline constexpr Fix Fix::MinValue{INT32_MIN};
inline constexpr Fix Fix::MaxValue{INT32_MAX};
inline constexpr Fix Fix::Epsilon{1};
inline constexpr Fix Fix::cos45{0xB505};
inline constexpr Fix Fix::sin45{0xB505};
inline constexpr Fix::FixConst Fix::_piConst{int64_t{0x3243F6A89}};
inline constexpr Fix::FixConst Fix::_eConst{int64_t{0x2B7E15163}};
inline constexpr Fix Fix::pi = Fix::_piConst;
inline constexpr Fix Fix::e = Fix::_eConst;

// Persisted and reflected as a value record of one member: the raw value.
KEX_STRUCT(Fix,
    KEX_FIELD(1, raw))
