/*
 * Pins down the scalar math helpers: constants, integer and float rounding, powers, logarithms,
 * cursors, angles, signs and min/max. Most checks sit at the edges, where a plausible rewrite
 * would give another answer: negative operands, halves, overflow, NaN and negative zero. Where the
 * exact float matters, values are compared by their bit patterns. The tests share no changing
 * state and can run in any order.
 */
#include "core/utils_math.h"

#include "core/exceptions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

const float qnan = std::numeric_limits<float>::quiet_NaN();

// Float equality treats 0.0 and -0.0 as equal; comparing the bits tells them apart and also
// demands the exact nearest float.
uint32_t bits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

}  // namespace

TEST(MathConstants, AreTheNearestFloats)
{
    // The expected values are worked out in double and narrowed once at the end, so they carry a
    // single float rounding.
    EXPECT_EQ(bits(math::pi), bits(static_cast<float>(M_PI)));
    EXPECT_EQ(bits(math::two_pi), bits(static_cast<float>(2 * M_PI)));
    EXPECT_EQ(bits(math::half_pi), bits(static_cast<float>(M_PI / 2)));
    EXPECT_EQ(bits(math::quarter_pi), bits(static_cast<float>(M_PI / 4)));
    EXPECT_EQ(bits(math::eighth_pi), bits(static_cast<float>(M_PI / 8)));
    EXPECT_EQ(bits(math::angle_down), bits(-math::half_pi));
    EXPECT_EQ(bits(math::angle_up), bits(math::half_pi));
    EXPECT_EQ(bits(math::angle_left), bits(math::pi));
    // Zero bits mean positive zero; -0.0 would fail here.
    EXPECT_EQ(bits(math::angle_right), 0u);
    EXPECT_EQ(bits(math::sin45), bits(math::cos45));
    EXPECT_EQ(bits(math::one_sixtieth), bits(static_cast<float>(1.0 / 60)));
    EXPECT_EQ(bits(math::cos45), bits(static_cast<float>(std::sqrt(0.5))));
    EXPECT_EQ(bits(math::deg_to_rad_factor), bits(static_cast<float>(M_PI / 180)));
    // 180 / the float pi, one step below the float nearest to 180 / pi.
    EXPECT_EQ(bits(math::rad_to_deg_factor), bits(180.0f / math::pi));
    EXPECT_EQ(bits(math::rad_to_deg_factor), 0x42652EE0u);
}

TEST(MathRounding, IntegerDivisionAndClosestInt)
{
    EXPECT_EQ(math::divide_floor(7, 2), 3);
    // The quotient is cut toward zero, as in C++ division: -1.5 becomes -1, not -2. divide_ceiling
    // gives one more than that quotient when there is a remainder, so 7 / 2 gives 3 + 1 and -3 / 2
    // gives -1 + 1 = 0.
    EXPECT_EQ(math::divide_floor(-3, 2), -1);
    EXPECT_EQ(math::divide_ceiling(7, 2), 4);
    EXPECT_EQ(math::divide_ceiling(6, 2), 3);
    EXPECT_EQ(math::divide_ceiling(-3, 2), 0);
    EXPECT_THROW(math::divide_floor(1, 0), DivideByZeroException);
    // The true quotient, 2147483648, is one more than an int32_t can hold.
    EXPECT_THROW(math::divide_ceiling(INT32_MIN, -1), OverflowException);

    // closest_int sends halves upward, not away from zero: 2.5 becomes 3, but -2.5 becomes -2 and
    // -0.5 becomes 0. NaN and values beyond the int32_t range, such as 3e9, give INT32_MIN in all
    // three functions.
    const struct {
        float value;
        int32_t closest, floor, ceiling;
    } cases[] = {
        {0.5f, 1, 0, 1},    {-0.5f, 0, -1, 0},  {1.49f, 1, 1, 2},    {2.5f, 3, 2, 3},
        {-2.5f, -2, -3, -2}, {-2.6f, -3, -3, -2}, {7.0f, 7, 7, 7},
        {qnan, INT32_MIN, INT32_MIN, INT32_MIN}, {3e9f, INT32_MIN, INT32_MIN, INT32_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(math::closest_int(c.value), c.closest) << c.value;
        EXPECT_EQ(math::floor_to_int(c.value), c.floor) << c.value;
        EXPECT_EQ(math::ceiling_to_int(c.value), c.ceiling) << c.value;
    }
}

TEST(MathPowers, IntegerFloatAndSigned)
{
    EXPECT_EQ(math::pow(2, 10), 1024);
    // Negative integer powers keep the whole part of the fraction: 1/2 becomes 0. Only bases 1 and
    // -1 keep a nonzero value, with the sign of -1 set by whether the power is odd. Base 0 would
    // divide by zero and throws.
    EXPECT_EQ(math::pow(2, -1), 0);
    EXPECT_EQ(math::pow(-1, -3), -1);
    EXPECT_EQ(math::pow(-1, -4), 1);
    EXPECT_EQ(math::pow(1, -7), 1);
    EXPECT_EQ(math::pow(0, 0), 1);
    // 3^21 is 10460353203; taking away 2 * 2^32 leaves 1870418611.
    EXPECT_EQ(math::pow(3, 21), static_cast<int32_t>(10460353203u & 0xFFFFFFFFu));  // wraps
    EXPECT_EQ(math::pow(int64_t{10}, 18), 1000000000000000000);
    EXPECT_EQ(math::pow(int64_t{10}, 19), static_cast<int64_t>(10000000000000000000u));  // wraps
    EXPECT_THROW(math::pow(0, -1), DivideByZeroException);

    EXPECT_EQ(math::pow(4.0f, -0.5f), 0.5f);
    EXPECT_EQ(math::pow(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(math::pow(qnan, 0.0f), 1.0f);
    EXPECT_EQ(math::pow(2.0f, -3.0f), 0.125f);
    // A negative base with a fractional power has no real result, hence NaN. pow_signed gives -2
    // for the same input, the root of 8 with the sign of the base put back; 1/3 is not exact in
    // float, so a small tolerance is allowed.
    EXPECT_TRUE(std::isnan(math::pow(-8.0f, 1.0f / 3.0f)));
    EXPECT_NEAR(math::pow_signed(-8.0f, 1.0f / 3.0f), -2.0f, 1e-6f);
    EXPECT_EQ(math::pow_signed(3.0f, 2.0f), 9.0f);
    // The power 1 skips the library: what the library's double power gives, bit for bit.
    for (const float a : {0.0f, -0.0f, 1e-45f, 0.3f, -0.7f, 1.0f, 3.4e38f, -std::numeric_limits<float>::infinity()})
        EXPECT_EQ(std::bit_cast<uint32_t>(math::pow(a, 1.0f)),
                  std::bit_cast<uint32_t>(static_cast<float>(std::pow(static_cast<double>(a), 1.0)))) << a;
}

TEST(MathLog10, CountsDecimalDigitsMinusOne)
{
    // Zero is treated like a one-digit number and gives 0. The largest uint32_t has ten digits, so
    // 9 is the highest result.
    const struct {
        uint32_t value;
        int32_t result;
    } cases[] = {{0, 0}, {9, 0}, {10, 1}, {99, 1}, {100, 2}, {999999999, 8}, {1000000000, 9}, {4294967295u, 9}};
    for (const auto& c : cases) EXPECT_EQ(math::log10(c.value), c.result) << c.value;
    // The signed form goes by magnitude: -100 gives the same 2 as 100.
    EXPECT_EQ(math::log10(int32_t{-100}), 2);
    EXPECT_EQ(math::log10(1000.0f), 3.0f);
}

TEST(MathCursorsAndDamping, MatchTheDocumentedValues)
{
    // The cursor is (value - start) / (end - start), here 5 / 10. An empty range, such as 4 to 4,
    // gives 0 instead of a division by zero. get_cursor does the same without the clamp, so 15 in
    // 0 to 10 is 1.5.
    EXPECT_EQ(math::clamp_and_get_cursor(5, 0, 10), 0.5f);
    EXPECT_EQ(math::clamp_and_get_cursor(-1, 0, 10), 0.0f);
    EXPECT_EQ(math::clamp_and_get_cursor(11, 0, 10), 1.0f);
    EXPECT_EQ(math::clamp_and_get_cursor(3, 4, 4), 0.0f);
    EXPECT_EQ(math::get_cursor(15, 0, 10), 1.5f);
    EXPECT_EQ(math::get_cursor(15, 3, 3), 0.0f);

    EXPECT_EQ(math::damping(0, 10, 1, 3), 2.5f);
    EXPECT_EQ(math::damping(0, 10, 1, 3, 2), 2.0f);
    // The third argument is the largest step: 20 would overshoot and stops at the target 10, while
    // 3 moves just that far, upward or downward.
    EXPECT_EQ(math::linear_damping(0, 10, 20), 10.0f);
    EXPECT_EQ(math::linear_damping(0, 10, 3), 3.0f);
    EXPECT_EQ(math::linear_damping(10, 0, 3), 7.0f);

    // The factor is not clamped: 2 + (4 - 2) * 1.5 = 5.
    EXPECT_EQ(math::lerp(2, 4, 1.5f), 5.0f);
    // 66000 does not fit in 16 bits, so the sum stops at 65535 instead of wrapping to 464.
    EXPECT_EQ(math::add_no_overflow(65000, 1000), 65535);
    EXPECT_EQ(math::add_no_overflow(1, 2), 3);
    // The difference is larger than INT32_MAX, so it has to be worked out and returned unsigned.
    EXPECT_EQ(math::distance(3u, 4000000000u), 3999999997u);
    EXPECT_THROW(math::lerp_angle(0, 1, 0.5f), NotImplementedException);
    EXPECT_THROW(math::approximately(0, 1), NotImplementedException);
}

TEST(MathAngles, Atan2TakesXFirst)
{
    // x = 0 and y = 1 point straight up. std::atan2 takes y first, so swapping one for the other
    // without swapping the arguments changes the angle.
    EXPECT_EQ(math::atan2(0, 1), math::half_pi);
    EXPECT_EQ(math::atan2(-1, 0), math::pi);
    EXPECT_EQ(math::atan2(1, 0), 0.0f);
    EXPECT_EQ(math::rad_to_deg(math::pi), 180.0f);
    EXPECT_EQ(math::deg_to_rad(180), math::pi);
}

TEST(MathSignsAndAbs, ClearTheSignBitAndKeepZero)
{
    // Checked by bits because -0.0 == 0.0 would hold even if the sign were kept.
    EXPECT_EQ(bits(math::abs(-0.0f)), 0u);
    EXPECT_EQ(math::abs(-2.5f), 2.5f);
    EXPECT_TRUE(std::isnan(math::abs(qnan)));
    EXPECT_EQ(math::abs(-7), 7);
    EXPECT_EQ(math::abs(int64_t{-7}), 7);
    EXPECT_EQ(math::sign(-3.0f), -1.0f);
    EXPECT_EQ(math::sign(0.0f), 0.0f);
    EXPECT_EQ(math::sign(2), 1);
    EXPECT_EQ(math::sign(0), 0);
}

TEST(MathMinMax, FixedComparisonOrderDefinesTiesAndNaN)
{
    // Comparisons with NaN are false, so the operand each function falls back on wins: the first
    // for two-argument min, the second for two-argument max. Swapping the arguments or turning the
    // comparison round changes these results.
    EXPECT_TRUE(std::isnan(math::min(qnan, 1.0f)));
    EXPECT_EQ(math::min(1.0f, qnan), 1.0f);
    EXPECT_EQ(math::max(qnan, 1.0f), 1.0f);
    EXPECT_TRUE(std::isnan(math::max(1.0f, qnan)));
    // Longer forms replace only on a strict comparison.
    EXPECT_TRUE(std::isnan(math::max(qnan, 1.0f, 2.0f)));
    EXPECT_EQ(math::max(1.0f, qnan, 2.0f), 2.0f);
    // The zeros compare equal, so the three-argument form keeps its first value, while the
    // two-argument form below returns its second, -0.0.
    EXPECT_EQ(bits(math::max(0.0f, -0.0f, -0.0f)), bits(0.0f));
    EXPECT_EQ(bits(math::max(0.0f, -0.0f)), bits(-0.0f));
    EXPECT_TRUE(std::isnan(math::min(qnan, 1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(math::min(3.0f, 1.0f, 2.0f, 0.5f), 0.5f);
    EXPECT_EQ(math::max(3.0f, 1.0f, 4.0f, 0.5f), 4.0f);
    EXPECT_EQ(math::min(4, -2, 3), -2);
    EXPECT_EQ(math::max(4, -2, 3, 9), 9);
    // 3000000000 would be negative as an int32_t, so this fails if the values are compared as
    // signed.
    EXPECT_EQ(math::max(4u, 3000000000u), 3000000000u);

    EXPECT_EQ(math::clamp(5.0f, 0.0f, 1.0f), 1.0f);
    // NaN is neither below the lower bound nor above the upper one, so it passes through
    // unchanged.
    EXPECT_TRUE(std::isnan(math::clamp(qnan, 0.0f, 1.0f)));
    EXPECT_EQ(math::clamp(0.5f, 2.0f, 1.0f), 2.0f);  // lo > hi: the first test wins
    EXPECT_EQ(math::clamp(-5, 0, 10), 0);
    EXPECT_EQ(math::clamp(50, 0, 10), 10);
}
