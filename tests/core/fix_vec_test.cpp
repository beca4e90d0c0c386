/*
 * Pins the arithmetic of the fixed-point vectors down to the single raw step, since a changed
 * rounding or wrap alters results without any error. Lengths are the base: normalising, damping
 * and capped interpolation divide by a rounded length that stops at 256.0, so the expected values
 * of those tests follow from the magnitude tests. Component-wise operators, comparison,
 * directions, text and float conversion are then checked separately. An int given for a component
 * means whole units, while Fix(n) takes n raw steps of 1/65536.
 */
#include "core/fix_vec2.h"
#include "core/fix_vec3.h"
#include "support/fix_geometry_printer.h"

#include <gtest/gtest.h>

namespace {

constexpr Fix raw(int32_t value) { return Fix(value); }
constexpr FixVec2 raw2(int32_t x, int32_t y) { return {Fix(x), Fix(y)}; }

} // namespace

TEST(FixVecMagnitude, IsTheRoundedLengthSaturatingAt256)
{
    struct Case {
        FixVec2 v;
        int32_t expected;
    };
    // The root is rounded to the nearest raw step: (0.5, 0.5) gives 32768 x 1.41421 = 46340.95, so
    // 46341, and one raw step on both axes gives 1. (181, 181) is about 255.97 long and is the
    // case just under the cap.
    const Case cases[] = {
        {{3, 4}, 5 << 16},
        {{Fix(0x8000), Fix(0x8000)}, 46341},
        {raw2(1, 1), 1},
        {{255, 0}, 255 << 16},
        {{256, 0}, 0x1000000},
        {{300, 0}, 0x1000000},
        {{181, 181}, 0xFFF900},
        {{0, -7}, 7 << 16},
        // Lengths of 32768.0 and more stay saturated: their squared sums no
        // longer fit 64 bits once shifted, and must not wrap to a short length.
        {FixVec2::minValue, 0x1000000},
        {FixVec2::maxValue, 0x1000000},
        {{Fix::MinValue, Fix(0)}, 0x1000000},
        {{Fix(0x5A830000), Fix(0x5A830000)}, 0x1000000},
    };
    for (const Case& c : cases) EXPECT_EQ(c.v.get_magnitude().raw, c.expected) << testing::PrintToString(c.v);
    EXPECT_EQ(FixVec3(2, 3, 6).get_magnitude(), Fix(7 << 16));
    EXPECT_EQ(FixVec3(300, 0, 0).get_magnitude(), Fix(0x1000000));
    EXPECT_EQ(FixVec3(Fix::MinValue, Fix::MinValue, Fix::MinValue).get_magnitude(), Fix(0x1000000));
    // The divisor is the capped 256.0, not the true length, so -32768 / 256 = -128 on each axis
    // and the result is far from a unit vector.
    EXPECT_EQ(FixVec2::minValue.get_normalized(), FixVec2(-128, -128));
    EXPECT_EQ(FixVec2::zero.get_magnitude_can_be_zero(), Fix(0));
    EXPECT_EQ(FixVec2(1, 1).get_distance(FixVec2(4, 5)), Fix(5 << 16));
    EXPECT_EQ(FixVec2(1, 1).get_manhattan_distance(FixVec2(-2, 5)), Fix(7 << 16));
}

TEST(FixVecMagnitude, IsLongerThanAgreesWithTheRoundedLength)
{
    // Around each length's rounding boundary, near saturation, for the zero
    // vector and for negative lengths, the comparison must be the rounded
    // length's.
    const FixVec2 vectors[] = {FixVec2::zero,     raw2(1, 0),          raw2(6553, 0),       raw2(6554, 0),
                               raw2(6555, 0),     raw2(0x2666, 0x0ccd), raw2(-4634, 4634),   raw2(4634, -4635),
                               raw2(-9268, 9269), {Fix(0x8000), Fix(0x8000)}, {255, 0},       {256, 0},
                               {181, 181},        {Fix::MinValue, Fix::MinValue}, {Fix::MaxValue, 0}};
    // The vector (-4634, 4634) is 6553.47 raw steps long and counts as 6553, so it is not longer
    // than raw 6553 although its exact length is.
    const Fix lengths[] = {raw(-1),     raw(0),          raw(1),        raw(6553),         raw(6554),
                           raw(6555),   raw(46340),      raw(46341),    raw(0xFFFFFF),     raw(0x1000000),
                           Fix::MaxValue, Fix::MinValue};
    for (const FixVec2 v : vectors)
        for (const Fix length : lengths)
            EXPECT_EQ(v.is_longer_than(length), v.get_magnitude_can_be_zero() > length)
                << testing::PrintToString(v) << " against " << length.raw;
    // The vectors of two squares (raw steps, and steps of 1637 raw) against
    // the lengths about their own.
    for (const int32_t scale : {1, 1637}) {
        // At scale 1637 the largest component is 40 x 1637 = 65480 raw, just under 1.0. The zero
        // vector is in the grid too, where k = -1 checks that it is longer than a negative length.
        for (int32_t x = -40; x <= 40; ++x) {
            for (int32_t y = -40; y <= 40; ++y) {
                const FixVec2 v = raw2(x * scale, y * scale);
                const int32_t m = v.get_magnitude_can_be_zero().raw;
                for (int32_t k = m - 1; k <= m + 1; ++k)
                    ASSERT_EQ(v.is_longer_than(raw(k)), m > k) << x << " " << y << " " << k << " at " << scale;
            }
        }
    }
}

TEST(FixVecNormalize, DividesByTheSaturatedLengthAndRefusesZero)
{
    EXPECT_EQ(FixVec2(300, 0).get_normalized(), raw2(76800, 0));
    // 0.6 is 39321.6 raw and 0.8 is 52428.8; both round up.
    EXPECT_EQ(FixVec2(3, 4).get_normalized(), raw2(39322, 52429));
    EXPECT_THROW(FixVec2::zero.get_normalized(), DivideByZeroException);
    FixVec2 zero;
    EXPECT_THROW(zero.normalize(), DivideByZeroException);
    zero.normalize_can_be_zero();
    EXPECT_EQ(zero, FixVec2::zero);
    EXPECT_EQ(FixVec2::zero.get_normalized_can_be_zero(), FixVec2::zero);
    EXPECT_EQ(zero.normalize_and_get_magnitude_can_be_zero(), Fix(0));
    FixVec2 v(0, -2);
    EXPECT_EQ(v.normalize_and_get_magnitude_can_be_zero(), Fix(2 << 16));
    EXPECT_EQ(v, FixVec2(0, -1));
    // FixVec3 differs from FixVec2 here: get_normalized on a zero vector returns zero rather than
    // throwing.
    EXPECT_EQ(FixVec3::zero.get_normalized(), FixVec3::zero);
    EXPECT_EQ(FixVec3(0, 0, 4).get_normalized(), FixVec3::UnitZ);
    EXPECT_THROW(FixVec2(1, 1) / FixVec2(1, 0), DivideByZeroException);
}

TEST(FixVecLinearDamping, StopsOnlyWhenTheTargetIsNearerThanTheStep)
{
    struct Case {
        FixVec2 target;
        Fix step;
        FixVec2 expected;
    };
    // When the length is below the step the receiver lands exactly on the target; otherwise it
    // moves by the rounded unit vector times the step. At step 5.0 that gives 39322 x 5 = 196610,
    // two raw steps past 196608, so letting the comparison include equality would alter this
    // result.
    const Case cases[] = {
        {{3, 4}, Fix::One, raw2(39322, 52429)},
        // The length is not below a step of exactly 5.0: unit vector times 5.0.
        {{3, 4}, 5, raw2(196610, 262145)},
        {{3, 4}, Fix((5 << 16) + 1), FixVec2(3, 4)},
        // 300 along x normalises to 1.171875: the move is 1.171875 x step.
        {{300, 0}, 2, raw2(153600, 0)},
        {{300, 0}, 256, raw2(300 << 16, 0)},
        // A zero step never reaches a distinct target.
        {{3, 4}, 0, FixVec2::zero},
        {{3, 4}, -1, raw2(-39322, -52429)},
    };
    for (const Case& c : cases) {
        FixVec2 v;
        v.linear_damping(c.target, c.step);
        EXPECT_EQ(v, c.expected) << "toward " << testing::PrintToString(c.target) << " step " << c.step.raw;
    }
}

TEST(FixVecArithmetic, IsComponentWiseWithFixRounding)
{
    const FixVec2 v(1, 2), w(3, -4);
    EXPECT_EQ(v + w, FixVec2(4, -2));
    EXPECT_EQ(v - w, FixVec2(-2, 6));
    EXPECT_EQ(v * w, FixVec2(3, -8));
    EXPECT_EQ(w / v, FixVec2(3, -2));
    EXPECT_EQ(v * Fix(0x8000), FixVec2(Fix(0x8000), Fix::One));
    EXPECT_EQ(Fix(2 << 16) * v, v.ScalarMultiply(2));
    EXPECT_EQ(v + Fix::One, v.ScalarAdd(1));
    EXPECT_EQ(v - Fix::One, FixVec2(0, 1));
    // The most negative value has no positive counterpart in 32 bits, so negation wraps back to
    // it; math::abs below has the same exception.
    EXPECT_EQ(-FixVec2::minValue, FixVec2::minValue);
    EXPECT_EQ(FixVec2::maxValue + FixVec2::one, FixVec2(Fix(INT32_MIN + 0xFFFF)));
    EXPECT_EQ(v.dot(w), Fix(-5 << 16));
    EXPECT_EQ(v.Cross(w), Fix(-10 << 16));
    // Each product rounds before the sum: 1.5 raw squared twice.
    EXPECT_EQ(raw2(3, 3).dot(raw2(0x8000, 0x8000)), raw(4));
    EXPECT_EQ(v.get_min(w), FixVec2(1, -4));
    EXPECT_EQ(v.get_max(w), FixVec2(3, 2));
    EXPECT_EQ(math::abs(FixVec2::minValue), FixVec2::minValue);
    EXPECT_EQ(w.get_abs(), FixVec2(3, 4));
    FixVec2 s = v;
    s.swapXY();
    EXPECT_EQ(s, FixVec2(2, 1));
    EXPECT_EQ(FixVec2::UnitX.get_rotated_90_degrees_counter_clockwise(), FixVec2::UnitY);
    EXPECT_EQ(FixVec2::UnitX.get_rotated_90_degrees_clockwise(), FixVec2(0, -1));
    EXPECT_EQ(v.get_lerp(w, Fix(0x8000)), FixVec2(2, -1));
    EXPECT_EQ(math::lerp(v, w, Fix::One), w);

    const FixVec3 a(1, 2, 3), b(4, 5, 6);
    EXPECT_EQ(a + b, FixVec3(5, 7, 9));
    // A FixVec2 operand leaves z alone: it counts as 0 in the sum and, on the next line, as 1 in
    // the product.
    EXPECT_EQ(a + FixVec2(1, 1), FixVec3(2, 3, 3));
    EXPECT_EQ(a * FixVec2(2, 3), FixVec3(2, 6, 3));
    EXPECT_EQ(a.Dot(b), Fix(32 << 16));
    EXPECT_EQ(b / 2, FixVec3(Fix(0x20000), Fix(0x28000), Fix(0x30000)));
    EXPECT_EQ(a.Xy(), FixVec2(1, 2));
    FixVec3 c = a;
    c.set_Xy({7, 8});
    EXPECT_EQ(c, FixVec3(7, 8, 3));
    EXPECT_EQ(static_cast<FixVec2>(a), FixVec2(1, 2));
    EXPECT_EQ(FixVec3(FixVec2(1, 2)), FixVec3(1, 2, 0));
}

TEST(FixVecComparison, IsAPartialOrderWithWrappingHash)
{
    // Both components must satisfy the comparison, so (2, 1) and (1, 3) are unordered: <= and >=
    // are both false. Code that sorts vectors cannot rely on these operators.
    EXPECT_TRUE(FixVec2(1, 2) <= FixVec2(1, 3));
    EXPECT_FALSE(FixVec2(1, 2) >= FixVec2(1, 3));
    EXPECT_FALSE(FixVec2(2, 1) <= FixVec2(1, 3));
    EXPECT_FALSE(FixVec2(2, 1) >= FixVec2(1, 3));
    // The hash adds the raw components with wrap-around: INT32_MAX + 1 becomes INT32_MIN.
    EXPECT_EQ(FixVec2(Fix::MaxValue, raw(1)).GetHashCode(), INT32_MIN);
    EXPECT_TRUE(FixVec2(1, 2).Equals(FixVec2(1, 2)));
    EXPECT_FALSE(FixVec2(1, 2).Equals(FixVec3(1, 2, 0)));
    EXPECT_TRUE(FixVec2(1, 2).is_equal_to(FixVec2(1, 2)));
    EXPECT_TRUE(FixVec3::zero.IsZero());
    EXPECT_FALSE(raw2(0, 1).IsZero());
}

TEST(FixVecLerp, CappedInterpolationCutsTheMoveToMaxStep)
{
    // A cap of zero or less means no move at all, whatever t says.
    FixVec3 v(1, 1, 1);
    v.lerp(FixVec3(9, 9, 9), Fix(0x8000), 0);
    EXPECT_EQ(v, FixVec3(1, 1, 1));
    v.lerp(FixVec3(9, 9, 9), Fix(0x8000), -1);
    EXPECT_EQ(v, FixVec3(1, 1, 1));
    FixVec3 w;
    w.lerp(FixVec3(10, 0, 0), Fix::One, 2);
    EXPECT_EQ(w, FixVec3(2, 0, 0));
    FixVec3 u;
    u.lerp(FixVec3(2, 0, 0), Fix(0x8000), 2);
    EXPECT_EQ(u, FixVec3(1, 0, 0));
    FixVec3 same(3, 3, 3);
    same.lerp(same, Fix::One, 1);
    EXPECT_EQ(same, FixVec3(3, 3, 3));
}

TEST(FixVecLerp, CappedInterpolationIsTheRootedFormulaAtEveryStep)
{
    // Against the formula with the root taken every time: steps about the
    // cap, on either side of it by a raw step, and caps of one raw step.
    const auto rooted = [](FixVec3 v, FixVec3 target, Fix t, Fix maxStep) {
        // Must come first: with a cap of zero, a zero delta would reach the division below.
        if (maxStep.raw <= 0) return v;
        const FixVec3 delta = (target - v) * t;
        const Fix m = delta.get_magnitude_can_be_zero();
        // A zero length is below the positive cap, so m is nonzero whenever it divides. Dividing
        // first and scaling second matters, because each operation rounds.
        return m < maxStep ? v + delta : v + (delta / m) * maxStep;
    };
    const FixVec3 from(raw(70000), raw(-3), raw(854376));
    for (const Fix t : {Fix(0x8000), Fix::One, Fix(3277)})
        for (int32_t x = -30; x <= 30; ++x)
            for (int32_t y = -3; y <= 3; ++y)
                for (const int32_t maxStep : {1, 2, 0x8000, 0x10000, 0x13333}) {
                    // The offset on x is at most 30 x 4099 = 122970 raw, about 1.88, so the scaled
                    // lengths fall on both sides of the larger caps.
                    const FixVec3 target = from + FixVec3(raw(x * 4099), raw(y * 9001), raw(y * 37));
                    FixVec3 v = from;
                    v.lerp(target, t, raw(maxStep));
                    ASSERT_EQ(v, rooted(from, target, t, raw(maxStep))) << x << " " << y << " " << maxStep;
                }
}

TEST(FixVecDirection, FollowsTheDegreeTable)
{
    EXPECT_EQ(FixVec2::new_direction_degrees(0), FixVec2::UnitX);
    EXPECT_EQ(FixVec2::new_direction_degrees(90), FixVec2(Fix::cos_degrees(90), Fix::One));
    EXPECT_EQ(FixVec2::new_direction_degrees(Fix(0x10000 * 45)), FixVec2(Fix::cos_degrees(45), Fix::sin_degrees(45)));
    // The sine angle wraps: a - 90.0 below MinValue.
    const Fix low = Fix::MinValue;
    // The y component is the cosine of the angle minus 90 degrees. The subtraction is done
    // unsigned because it leaves the int32 range: 0x80000000 - 0x5A0000 = 0x7FA60000, a positive
    // angle.
    EXPECT_EQ(FixVec2::new_direction_degrees(low).y, Fix::CosRaw(static_cast<int32_t>(0x80000000u - (90u << 16))));
    EXPECT_EQ(FixVec2::new_direction_radians(0), FixVec2::UnitX);
    EXPECT_EQ(FixVec2::UnitX.get_rotated_radians(0), FixVec2::UnitX);
    const FixVec2 r = FixVec2(2, 0).get_rotated_radians(Fix::pi / 2);
    EXPECT_EQ(r, FixVec2(math::cos_radians(Fix::pi / 2) * 2, math::sin_radians(Fix::pi / 2) * 2));
    // x goes in as the first argument, so this angle is measured from the y axis: UnitY gives 0,
    // whereas new_direction_degrees(0) gives UnitX.
    EXPECT_EQ(math::atan2_degrees(FixVec2::UnitY), Fix(0));
    EXPECT_EQ(math::atan2_degrees(FixVec2(1, 0)), Fix::Atan2(1, 0));
}

TEST(FixVecText, JoinsWithOneSpaceAndRepeatsTheLastPiece)
{
    EXPECT_EQ(FixVec2(Fix(0x18000), Fix(-2 << 16)).ToString(), "1.5 -2");
    EXPECT_EQ(FixVec3(1, 2, 3).yaml_serialize(), "1 2 3");
    EXPECT_EQ(FixVec2::parse("5"), FixVec2(5, 5));
    EXPECT_EQ(FixVec2::parse("1.5 -2"), FixVec2(Fix(0x18000), Fix(-2 << 16)));
    // The last piece fills whatever components remain, so z repeats the 2.
    EXPECT_EQ(FixVec3::parse("1 2"), FixVec3(1, 2, 2));
    // Two spaces leave an empty piece between them, which parses as 0.
    EXPECT_EQ(FixVec2::parse("1  2"), FixVec2(1, 0));
    EXPECT_EQ(FixVec2::parse(""), FixVec2::zero);
    EXPECT_THROW(FixVec2::parse("1 x"), FormatException);
    FixVec3 v;
    // Surplus pieces are ignored rather than rejected.
    v.yaml_deserialize("4 5 6 7");
    EXPECT_EQ(v, FixVec3(4, 5, 6));
}

TEST(FixVecFloat, TruncatesFromFloatAndRoundsToFloat)
{
    // -0.1 x 65536 = -6553.6 is cut toward zero to -6553; flooring would give -6554.
    EXPECT_EQ(FixVec2(Vec2(1.5f, -0.1f)), FixVec2(Fix(0x18000), Fix(-6553)));
    EXPECT_EQ(FixVec2(Vec3(2.0f, 3.0f, 4.0f)), FixVec2(2, 3));
    EXPECT_EQ(FixVec3(Vec2(2.0f, 3.0f)), FixVec3(2, 3, 0));
    EXPECT_EQ(FixVec3(Vec3(2.0f, 3.0f, -4.25f)), FixVec3(Fix(0x20000), Fix(0x30000), Fix(-0x44000)));
    EXPECT_EQ(FixVec3(fna::Vector3{1.0f, 2.0f, 3.0f}), FixVec3(1, 2, 3));
    // Raw 1 is exactly 2^-16 as a float; raw 0x7FFFFFFF rounds to 32768.0f.
    const Vec2 f = static_cast<Vec2>(FixVec2(Fix(1), Fix::MaxValue));
    EXPECT_EQ(f.x, 1.0f / 65536.0f);
    EXPECT_EQ(f.y, 32768.0f);
    const fna::Vector3 v = static_cast<fna::Vector3>(FixVec3(Fix(0x8000), 1, -2));
    EXPECT_EQ(v, (fna::Vector3{0.5f, 1.0f, -2.0f}));
    EXPECT_EQ(FixVec3(1, 2, 3).obsolete_float().z, 3.0f);
}
