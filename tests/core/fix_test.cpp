/*
 * Pins the arithmetic of the 16.16 number type, and of its 32.32 companion for constants, to exact
 * raw results. The cases centre on what differs from floating point: wrapping at the 32-bit
 * limits, how ties and negative quotients round, and which operations throw instead of wrapping.
 * The implicit conversion from an integer means whole units, whereas direct construction from one
 * integer means raw steps, and the tests rely on that difference throughout. Tables of cases hold
 * raw expected values, while their inputs are raw or whole numbers depending on the test.
 */
#include "core/fix.h"
#include "support/fix_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>

namespace {

// Names the raw constructor, so that raw(1) cannot be mistaken for the whole number 1, which is
// raw 65536.
constexpr Fix raw(int32_t value) { return Fix(value); }

// The expected value is raw in both tests that use this type. The operands are raw in the
// multiplication test but whole numbers in the division test.
struct BinaryCase {
    int32_t a, b, expected;
};

} // namespace

static_assert(std::is_trivially_copyable_v<Fix> && sizeof(Fix) == 4);
// An int32_t converts implicitly to its value; the one-argument constructor is raw.
static_assert(Fix(3).raw == 3);
static_assert([] { Fix x = 3; return x.raw; }() == 0x30000);
// Wider integers and floating-point values need an explicit conversion, so a loss of range or
// precision is visible where it happens.
static_assert(!std::is_convertible_v<int64_t, Fix> && !std::is_convertible_v<float, Fix> && !std::is_convertible_v<double, Fix>);

TEST(Fix, ConstantsHaveTheirRawValues)
{
    EXPECT_EQ(Fix::Zero.raw, 0);
    EXPECT_EQ(Fix::One.raw, 0x10000);
    EXPECT_EQ(Fix::MinValue.raw, INT32_MIN);
    EXPECT_EQ(Fix::MaxValue.raw, INT32_MAX);
    EXPECT_EQ(Fix::Epsilon.raw, 1);
    EXPECT_EQ(Fix::cos45.raw, 46341);
    EXPECT_EQ(Fix::sin45.raw, 46341);
    EXPECT_EQ(Fix::pi.raw, 205887);
    EXPECT_EQ(Fix::e.raw, 178145);
    // The constants carry 32 fraction bits. Pi is therefore 13493037705 here and 205887 once
    // reduced to 16 bits.
    EXPECT_EQ(Fix::_piConst.Raw(), 13493037705);
    EXPECT_EQ(Fix::_eConst.Raw(), 11674931555);
    EXPECT_EQ(Fix::_piConst.Raw(), std::llround(std::numbers::pi * 4294967296.0));
    EXPECT_EQ(Fix::_eConst.Raw(), std::llround(std::numbers::e * 4294967296.0));

    EXPECT_EQ(Fix::FRACTIONAL_BITS, 16);
    EXPECT_EQ(Fix::INTEGER_BITS, 16);
    EXPECT_EQ(Fix::FRACTION_MASK, 0xFFFF);
    EXPECT_EQ(Fix::INTEGER_MASK, static_cast<int32_t>(0xFFFF0000u));
    EXPECT_EQ(Fix::FRACTION_RANGE, 65536);
    EXPECT_EQ(Fix::MIN_INTEGER, -32768);
    EXPECT_EQ(Fix::MAX_INTEGER, 32767);
}

TEST(Fix, ImplicitIntegerConversionShiftsAndWraps)
{
    EXPECT_EQ(Fix::from_int(-7).raw, -458752);
    // Only the low 32 bits survive the shift: 32768 << 16 is 2^31, which reads as the lowest
    // value, and 65537 comes out as 1.0.
    EXPECT_EQ(Fix::from_int(32768).raw, INT32_MIN);
    EXPECT_EQ(Fix::from_int(65537).raw, 0x10000);
    Fix x = -1;
    EXPECT_EQ(x, -Fix::One);
    // The integer operands convert to whole units, so 1.5 is compared with 1.0 and 2.0, not with
    // raw 1 and 2.
    EXPECT_TRUE(raw(0x18000) > 1 && raw(0x18000) < 2);
}

TEST(Fix, MultiplicationRoundsToNearestWithTiesUp)
{
    // Half a step is added to the 64-bit product before the shift by 16. For raw 3 times 0.5 that
    // is 0x18000 + 0x8000 = 0x20000, giving 2, and for -3 it is -0x10000, giving -1.
    const BinaryCase cases[] = {
        {0x18000, -0x24000, -0x36000}, {1, 0x8000, 1},      {-1, 0x8000, 0},
        {3, 0x8000, 2},                {-3, 0x8000, -1},    {0x1999A, 0x1999A, 0x28F5D},
        {0x10000, 0x10000, 0x10000},   {21845, 0x30000, 65535},
    };
    for (const auto& c : cases) EXPECT_EQ((raw(c.a) * raw(c.b)).raw, c.expected) << c.a << " * " << c.b;
    // A product outside the range wraps.
    EXPECT_EQ((Fix::from_int(200) * Fix::from_int(200)).raw, static_cast<int32_t>((40000u << 16)));
}

TEST(Fix, DivisionRoundsNonNegativeQuotientsAndTruncatesNegativeOnes)
{
    // The sign changes the rounding: 2 / 3 is 43690.67 and becomes 43691, but -2 / 3 becomes
    // -43690. Negating an operand is therefore not the same as negating the result.
    const BinaryCase cases[] = {
        {7, 3, 152917},   {-7, 3, -152917}, {7, -3, -152917}, {2, 3, 43691},
        {-2, 3, -43690},  {1, 3, 21845},    {-1, 3, -21845},  {0, -5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((Fix::from_int(c.a) / Fix::from_int(c.b)).raw, c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(Fix(c.a, c.b).raw, c.expected) << "Fix(" << c.a << ", " << c.b << ")";
    }
    EXPECT_EQ((Fix::MinValue / raw(-1)).raw, 0) << "2^47 wraps to 0 in 32 bits";
    EXPECT_THROW(Fix::One / Fix::Zero, DivideByZeroException);
    EXPECT_THROW(Fix(1, 0), DivideByZeroException);
}

TEST(Fix, AdditionSubtractionNegationAndIncrementWrap)
{
    EXPECT_EQ(Fix::MaxValue + Fix::Epsilon, Fix::MinValue);
    EXPECT_EQ(Fix::MinValue - Fix::Epsilon, Fix::MaxValue);
    EXPECT_EQ(-Fix::MinValue, Fix::MinValue);
    EXPECT_EQ(+raw(-5), raw(-5));
    Fix x = 32767;
    // Increment adds a whole unit, not a raw step, so 32767 goes to 32768 and wraps to the lowest
    // value.
    EXPECT_EQ((++x).raw, INT32_MIN);
    // The postfix form returns the value before the change. Stepping down from the lowest value
    // then wraps back to 32767.
    EXPECT_EQ((x--).raw, INT32_MIN);
    EXPECT_EQ(x, 32767);
    x += 1;
    x -= raw(1);
    EXPECT_EQ(x.raw, 0x7FFFFFFF);
}

TEST(Fix, RemainderHasTheSignOfTheDividendAndFailsWhereDivisionCannot)
{
    EXPECT_EQ(Fix::from_int(7) % 3, 1);
    EXPECT_EQ(Fix::from_int(-7) % 3, -1);
    EXPECT_EQ(raw(-0x18000) % 1, raw(-0x8000));
    // Operands share one scale, so the remainder is taken on the raw values directly, and a
    // divisor of one raw step leaves nothing over.
    EXPECT_EQ(raw(12345) % raw(-1), 0);
    EXPECT_THROW(Fix::One % Fix::Zero, DivideByZeroException);
    // The quotient 2^31 does not fit in 32 bits, and in C++ the plain remainder would be
    // undefined. The division operator wraps to 0 for the same operands instead of throwing.
    EXPECT_THROW(Fix::MinValue % raw(-1), OverflowException);
}

TEST(Fix, ShiftsTakeTheCountModulo32AndShiftRightArithmetically)
{
    EXPECT_EQ((raw(-0x30000) >> 1).raw, -0x18000);
    // 40 modulo 32 is 8, and the sign bit fills in from the left, so -1 stays -1. The reduction
    // matters because C++ leaves a shift by 32 or more on a 32-bit value undefined.
    EXPECT_EQ((raw(-1) >> 40).raw, -1);
    EXPECT_EQ((raw(1) << 33).raw, 2);
    EXPECT_EQ((raw(0x40000000) << 1).raw, INT32_MIN);
    Fix x = 1;
    x <<= 2;
    x >>= 1;
    EXPECT_EQ(x, 2);
}

TEST(Fix, AddWithOverflowCheckSaturatesOnlyAbove)
{
    Fix a = 30000;
    a.add_with_overflow_check(5000);
    EXPECT_EQ(a, Fix::MaxValue);
    Fix b = -30000;
    b.add_with_overflow_check(-5000);
    // from_int(-35000) wraps too, so both sides are 30536: a sum below the range comes back as a
    // large positive number.
    EXPECT_EQ(b, Fix::from_int(-35000)) << "wraps below";
    Fix c = 2;
    // Adding a negative number to a positive one must not be taken for an overflow: 2.0 less one
    // step is simply 0x1FFFF.
    c.add_with_overflow_check(raw(-1));
    EXPECT_EQ(c.raw, 0x1FFFF);
}

TEST(Fix, ComparisonsAreSignedOnRawValues)
{
    // The lowest value has the bit pattern 0x80000000, which an unsigned comparison would rank
    // above zero.
    EXPECT_LT(Fix::MinValue, Fix::Zero);
    EXPECT_GT(raw(1), raw(-1));
    EXPECT_LE(raw(4), raw(4));
    EXPECT_GE(Fix::MaxValue, Fix::MinValue);
    EXPECT_NE(raw(1), raw(2));
    EXPECT_EQ(Fix::Min(raw(3), raw(-3)), raw(-3));
    EXPECT_EQ(Fix::Max(raw(3), raw(-3)), raw(3));
}

TEST(Fix, RoundingAndClamping)
{
    struct Case {
        int32_t in, floor, ceiling, round;
    };
    // Round behaves like Floor after adding a half: -2.5 + 0.5 is -2. At the top of the range that
    // addition wraps, which is why MaxValue rounds to the lowest value.
    const Case cases[] = {
        {0x28000, 0x20000, 0x30000, 0x30000},             // 2.5
        {-0x28000, -0x30000, -0x20000, -0x20000},         // -2.5
        {-0x8000, -0x10000, 0, 0},                        // -0.5
        {0x7FFF8000, 0x7FFF0000, INT32_MIN, INT32_MIN},   // 32767.5 wraps
        {INT32_MAX, 0x7FFF0000, INT32_MAX, INT32_MIN},    // MaxValue stays for Ceiling
        {0x30000, 0x30000, 0x30000, 0x30000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fix::Floor(raw(c.in)).raw, c.floor) << c.in;
        EXPECT_EQ(Fix::Ceiling(raw(c.in)).raw, c.ceiling) << c.in;
        EXPECT_EQ(Fix::Round(raw(c.in)).raw, c.round) << c.in;
    }
    EXPECT_EQ(Fix::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Fix::Clamp(-5, 0, 3), 0);
    EXPECT_EQ(Fix::Clamp(2, 0, 3), 2);
    // With min > max the lower bound wins below it and the upper bound elsewhere.
    EXPECT_EQ(Fix::Clamp(0, 3, 1), 3);
    EXPECT_EQ(Fix::Clamp(2, 3, 1), 3);
    EXPECT_EQ(Fix::Clamp(5, 3, 1), 1);
}

TEST(Fix, ConversionToIntegerTruncatesTowardZero)
{
    // Raw -1 converts to 0, whereas Floor would go down to -1. A plain right shift by 16 would not
    // pass this table.
    const std::pair<int32_t, int32_t> cases[] = {
        {0x18000, 1}, {-0x18000, -1}, {-0x8000, 0}, {-0x10000, -1}, {INT32_MIN, -32768}, {INT32_MAX, 32767}, {-1, 0},
    };
    for (const auto& [in, expected] : cases) {
        EXPECT_EQ(static_cast<int32_t>(raw(in)), expected) << in;
        EXPECT_EQ(raw(in).IntegerPart(), expected) << in;
    }
    Fix x = 1;
    // The integer part can be read but not assigned; the setter throws for an ordinary value.
    EXPECT_THROW(x.set_IntegerPart(2), NotImplementedException);
}

TEST(Fix, ConversionsToAndFromFloatingPoint)
{
    EXPECT_EQ(static_cast<double>(Fix::MaxValue), 32767.9999847412109375);
    EXPECT_EQ(static_cast<double>(Fix::MinValue), -32768.0);
    EXPECT_EQ(static_cast<double>(raw(-1)), -1.0 / 65536);
    // A float keeps 24 significant bits and MaxValue needs 31, so it rounds up to 32768, a value
    // outside the Fix range. A double holds it exactly.
    EXPECT_EQ(static_cast<float>(Fix::MaxValue), 32768.0f);
    EXPECT_EQ(raw(0x18000).obsolete_float(), 1.5f);
    // To float: the exact value rounded once, also where the raw value has
    // more bits than a float keeps (ties to even).
    for (const int32_t r : {1, -1, 0x01000001, 0x01000003, -0x01000003, 0x7FFFFFBF, 0x7FFFFFC0, INT32_MIN, 0x12345678})
        EXPECT_EQ(static_cast<float>(raw(r)), static_cast<float>(static_cast<double>(raw(r)))) << r;
    // 0.3 times 65536 is 19660.8 and is cut to 19660. Values out of range on either side give the
    // lowest value, even large positive ones.
    const std::pair<float, int32_t> cases[] = {
        {-0.5f, -32768}, {0.3f, 19660},       {-0.3f, -19660},       {1.7f, 111411}, {-1.7f, -111411},
        {32768.0f, INT32_MIN}, {-32768.0f, INT32_MIN}, {-40000.0f, INT32_MIN}, {1e30f, INT32_MIN},
    };
    for (const auto& [in, expected] : cases) EXPECT_EQ(Fix::from_float(in).raw, expected) << in;
    EXPECT_EQ(Fix::from_float(std::numeric_limits<float>::quiet_NaN()).raw, INT32_MIN);
}

TEST(Fix, DecimalConstructor)
{
    struct Case {
        int32_t integer;
        int64_t numerator, denominator;
        int32_t expected;
    };
    // The parts are integer, numerator and denominator. A negative integer carries its sign over
    // to the fraction, so -1 with 5/10 and -1 with -5/10 are both -1.5. With integer 0 the
    // numerator brings its own sign, as in -5/10 for -0.5.
    const Case cases[] = {
        {13, 36753, 1000000, 854376}, {0, 3, 10, 19660},  {-1, -5, 10, -98304}, {0, -5, 10, -32768},
        {0, 1, 3, 21845},             {-2, 0, 1, -131072}, {-1, 5, 10, -98304}, {0, 1, 100000000000000000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fix(c.integer, c.numerator, c.denominator).raw, c.expected) << c.integer << " " << c.numerator << "/" << c.denominator;
}

TEST(Fix, DecimalConstructorErrors)
{
    try {
        Fix(1, 1, -10);
        FAIL();
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.message(), "Denominator must be positive.");
    }
    try {
        // A positive integer with a negative fraction is refused, not computed as 0.9.
        Fix(1, -1, 10);
        FAIL();
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.message(), "If numerator is negative, integer should be negative.");
    }
    // The magnitudes of INT32_MIN and INT64_MIN do not fit their own types, so both are reported
    // and not wrapped.
    EXPECT_THROW(Fix(INT32_MIN, 0, 10), OverflowException);
    EXPECT_THROW(Fix(0, INT64_MIN, 10), OverflowException);
    // A zero denominator raises the division error, unlike a negative one, which is an argument
    // error.
    EXPECT_THROW(Fix(1, 5, 0), DivideByZeroException);
}

TEST(Fix, EqualsOnlyAnotherFixWithTheSameRawValue)
{
    EXPECT_TRUE(raw(5).Equals(raw(5)));
    EXPECT_FALSE(raw(5).Equals(raw(6)));
    EXPECT_FALSE(raw(5).Equals(5));
    // Both sides stand for 1.0, but Equals also demands the same type, so the 32.32 form does not
    // match.
    EXPECT_FALSE(raw(0x10000).Equals(Fix::FixConst(int64_t{0x100000000})));
    EXPECT_EQ(raw(-9).GetHashCode(), -9);
}

TEST(FixConst, ConversionsAndIdentity)
{
    using FixConst = Fix::FixConst;
    EXPECT_EQ(FixConst(5).Raw(), 5) << "an Int32 is a raw value";
    // Reducing to 16 fraction bits adds 0x8000 and shifts right by 16. 0x18000 becomes 0x20000 >>
    // 16 = 2, while 0x17FFF becomes 0x1FFFF >> 16 = 1.
    EXPECT_EQ(Fix(FixConst(int64_t{0x3243F6A89})), Fix::pi);
    EXPECT_EQ(Fix(FixConst(int64_t{0x18000})).raw, 2) << "halves round up";
    EXPECT_EQ(Fix(FixConst(int64_t{0x17FFF})).raw, 1);
    EXPECT_EQ(Fix(FixConst(int64_t{-0x18000})).raw, -1);
    // Conversion to an integer cuts towards zero, so -1.5 gives -1 and 1.5 gives 1.
    EXPECT_EQ(static_cast<int32_t>(FixConst(int64_t{-0x180000000})), -1);
    EXPECT_EQ(static_cast<int32_t>(FixConst(int64_t{0x180000000})), 1);
    EXPECT_EQ(static_cast<double>(FixConst(int64_t{-0x180000000})), -1.5);
    EXPECT_EQ(FixConst(1.5).Raw(), 0x180000000);
    EXPECT_EQ(FixConst(-1.25).Raw(), -0x140000000);
    EXPECT_EQ(FixConst(3.14159265358979323846).Raw(), 0x3243F6A89);
    // The first whole numbers outside the signed 32-bit range throw, and so does NaN, whereas
    // Fix::from_float turns such input into its lowest value. -2147483648 itself still fits, as
    // checked below.
    EXPECT_THROW(FixConst(2147483648.0), OverflowException);
    EXPECT_THROW(FixConst(-2147483649.0), OverflowException);
    EXPECT_THROW(FixConst{std::numeric_limits<double>::quiet_NaN()}, OverflowException);
    EXPECT_EQ(FixConst(-2147483648.0).Raw(), INT64_MIN);
    EXPECT_LT(-FixConst(3), FixConst(-2));
    EXPECT_TRUE(FixConst(7).Equals(FixConst(7)));
    EXPECT_FALSE(FixConst(7).Equals(7));
    // The upper and lower halves are combined with exclusive or: 1 ^ 3 = 2.
    EXPECT_EQ(FixConst(int64_t{0x100000003}).GetHashCode(), 2);
    EXPECT_EQ(FixConst(1.5).ToString(), "1.5");
}
