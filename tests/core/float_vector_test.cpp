/*
 * Covers the float and int vectors: exact values where the arithmetic is exact, and a defined
 * result for NaN, signed zero, overflow and zero length. Several conversions between the two
 * families and to the fna types are tested through plain initialisation, so those have to stay
 * implicit. Text and matrix projection are checked last, with text also read back through
 * yaml_deserialize.
 */
#include "core/framework_vector_text.h"
#include "core/int_vec.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "core/vec4.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

void expect_vec(Vec2 actual, float x, float y)
{
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
}

}  // namespace

TEST(Vec2, NamedConstants)
{
    // Compares bits because NaN equals nothing, itself included.
    EXPECT_EQ(std::bit_cast<uint32_t>(Vec2::invalid.x), 0xFFC00000u);
    EXPECT_EQ(std::bit_cast<uint32_t>(Vec2::invalid.y), 0xFFC00000u);
    EXPECT_EQ(Vec2::infinity.x, std::numeric_limits<float>::max());
    // The constant is the largest finite float, so the difference is 0; a true infinity would give
    // NaN here.
    expect_vec(Vec2::infinity - Vec2::infinity, 0, 0);
    EXPECT_NE(Vec2::invalid, Vec2::invalid);
    expect_vec(Vec2::down, 0, -1);
    expect_vec(Vec2::left, -1, 0);
    EXPECT_EQ(Vec2(0.0f, -0.0f), Vec2::zero);
}

TEST(Vec2, NormalisingAndClamping)
{
    const Vec2 zero;
    // Plain normalising of a zero vector yields NaN, with no exception; the can_be_zero form
    // returns zero instead.
    const Vec2 n = zero.get_normalized();
    EXPECT_TRUE(std::isnan(n.x) && std::isnan(n.y));
    EXPECT_EQ(zero.get_normalized_can_be_zero(), Vec2::zero);
    Vec2 z = zero;
    EXPECT_EQ(z.normalize_and_get_magnitude_can_be_zero(), 0.0f);
    EXPECT_EQ(z, Vec2::zero);
    z.normalize_can_be_zero();
    EXPECT_EQ(z, Vec2::zero);

    Vec2 v(3, 4);
    v.clamp_magnitude(5);
    expect_vec(v, 3, 4);
    Vec2 w(6, 8);
    w.clamp_magnitude(5);
    expect_vec(w, 3, 4);
    expect_vec(Vec2(6, 8).get_clamp_magnitude(5), 3, 4);
    Vec2 m(3, 4);
    EXPECT_EQ(m.normalize_and_get_magnitude(), 5.0f);
    expect_vec(m, 0.6f, 0.8f);
    EXPECT_EQ(Vec2(1, 2).get_distance_squared(Vec2(4, 6)), 25.0f);
    EXPECT_EQ(Vec2(1, 2).get_distance(Vec2(4, 6)), 5.0f);
    EXPECT_EQ(Vec2(1, 2).dot(Vec2(3, 4)), 11.0f);
}

TEST(Vec2, DirectionsAndDamping)
{
    // The larger axis wins and only its sign is kept. A tie goes to x, so (1, 1) gives (1, 0).
    struct Case {
        Vec2 v, expected;
    };
    for (const Case& c : {Case{{1, 1}, {1, 0}}, Case{{-1, 1}, {-1, 0}}, Case{{0.5f, -2}, {0, -1}}, Case{{0, 0}, {0, 0}},
                          Case{{-3, 0.5f}, {-1, 0}}}) {
        EXPECT_EQ(c.v.get_digital_direction(), c.expected) << c.v.ToString();
    }
    EXPECT_THROW(Vec2(std::nanf(""), 0).get_digital_direction(), ArithmeticException);

    Vec2 a(0, 0);
    // The distance is 5, so a step of 2 covers 2/5 of (3, 4); the step of 6 below is longer than
    // the way and stops on the target.
    a.linear_damping({3, 4}, 2);
    expect_vec(a, 1.2f, 1.6f);
    Vec2 b(0, 0);
    b.linear_damping({3, 4}, 6);
    expect_vec(b, 3, 4);
    Vec2 c(0, 0);
    c.damping({10, 0}, 1, 3);
    expect_vec(c, 2.5f, 0);
    Vec2 d(2, 2);
    // With no distance left the result must stay put, not turn into NaN from dividing by zero.
    d.damping({2, 2}, 1, 3);
    expect_vec(d, 2, 2);

    expect_vec(Vec2(1, 2).get_rotated_90_degrees_counter_clockwise(), -2, 1);
    expect_vec(Vec2(1, 2).get_rotated_90_degrees_clockwise(), 2, -1);
    const Vec2 turned = Vec2(1, 0).get_rotated(static_cast<float>(M_PI / 2));
    EXPECT_NEAR(turned.x, 0, 1e-7);
    EXPECT_EQ(turned.y, 1.0f);
    EXPECT_EQ(Vec2(-1, 0).get_angle(), static_cast<float>(M_PI));
    EXPECT_EQ(Vec2::new_direction(0), Vec2(1, 0));
}

TEST(Vec2, MinimumMaximumAndComparisons)
{
    const float nan = std::nanf("");
    // NaN wins from either side, argument or receiver. std::min and std::max would keep one
    // operand depending on their order.
    EXPECT_TRUE(std::isnan(Vec2(1, 1).get_min(Vec2(nan, 0)).x));
    EXPECT_TRUE(std::isnan(Vec2(nan, 1).get_max(Vec2(2, 0)).x));
    // -0.0 == 0.0 is true, so the sign bit is what shows that min prefers the negative zero and
    // max the positive one.
    EXPECT_TRUE(std::signbit(Vec2(0.0f, 0).get_min(Vec2(-0.0f, 0)).x));
    EXPECT_FALSE(std::signbit(Vec2(-0.0f, 0).get_max(Vec2(0.0f, 0)).x));
    expect_vec(Vec2(1, 5).get_min(Vec2(3, 2)), 1, 2);
    EXPECT_TRUE(Vec2(1, 2) <= Vec2(1, 3));
    EXPECT_FALSE(Vec2(1, 2) <= Vec2(0, 3));
    EXPECT_TRUE(Vec2(1, 3) >= Vec2(1, 2));
    expect_vec(Vec2(-1.5f, 2.5f).get_floor(), -2, 2);
    expect_vec(Vec2(-1.5f, 2.5f).get_ceil(), -1, 3);
    Vec2 l(0, 10);
    l.lerp({10, 0}, 0.25f);
    expect_vec(l, 2.5f, 7.5f);
}

TEST(Vectors, HashValues)
{
    EXPECT_EQ(Vec3(1, 1, 1).GetHashCode(), 63253);
    // The components are added before truncation: 1.5 + 1.9 = 3.4 gives 3, while truncating each
    // first would give 2.
    EXPECT_EQ(Vec2(1.5f, 1.9f).GetHashCode(), 3);
    EXPECT_EQ(IntVec2(-7, 7).GetHashCode(), 0);
    EXPECT_EQ(IntVec2(INT32_MAX, 1).GetHashCode(), INT32_MIN);
    EXPECT_EQ(IntVec3(1, 2, 3).GetHashCode(), 6);
    // Sums that do not fit an int32 give INT32_MIN. A bare C++ cast of such a value is undefined,
    // so the conversion must handle it explicitly.
    EXPECT_EQ(Vec2(std::nanf(""), 0).GetHashCode(), INT32_MIN);
    EXPECT_EQ(Vec2(3e9f, 0).GetHashCode(), INT32_MIN);
}

TEST(Vectors, EqualsTakesOnlyTheSameTypeAndFollowsIeeeRules)
{
    const float nan = std::nanf("");
    EXPECT_TRUE(Vec2(1, -0.0f).Equals(Vec2(1, 0)));
    EXPECT_FALSE(Vec2(nan, 0).Equals(Vec2(nan, 0)));
    EXPECT_FALSE(Vec2(1, 2).Equals(Vec3(1, 2, 0)));
    // IntVec2 converts to Vec2 implicitly, yet Equals still tells the two types apart.
    EXPECT_FALSE(Vec2(1, 2).Equals(IntVec2(1, 2)));
    EXPECT_TRUE(Vec3(1, 2, 3).Equals(Vec3(1, 2, 3)));
    EXPECT_FALSE(Vec3(1, 2, 0).Equals(Vec2(1, 2)));
    EXPECT_TRUE(IntVec2(1, 2).Equals(IntVec2(1, 2)));
    EXPECT_FALSE(IntVec2(1, 2).Equals(Vec2(1, 2)));
    EXPECT_TRUE(IntVec3(1, 2, 0).Equals(IntVec3(1, 2, 0)));
    // An IntVec2 would convert to this IntVec3, but it is another type.
    EXPECT_FALSE(IntVec3(1, 2, 0).Equals(IntVec2(1, 2)));
}

TEST(IntVectors, WrappingArithmeticAndConversions)
{
    EXPECT_EQ(IntVec2(-7, 7) / 2, IntVec2(-3, 3));
    // The quotient 2147483648 does not fit, so it has to wrap; the bare C++ division is undefined
    // and traps on some processors.
    EXPECT_EQ(IntVec2(INT32_MIN, 4) / -1, IntVec2(INT32_MIN, -4));
    EXPECT_THROW(IntVec2(1, 1) / 0, DivideByZeroException);
    EXPECT_EQ(IntVec2(INT32_MAX, 0) + IntVec2(1, 0), IntVec2(INT32_MIN, 0));
    EXPECT_EQ(3 * IntVec2(1, -2), IntVec2(3, -6));
    EXPECT_EQ(IntVec3(1, 2, 3) * 2, IntVec3(2, 4, 6));
    EXPECT_EQ(static_cast<IntVec2>(Vec2(-2.7f, 2.7f)), IntVec2(-2, 2));
    EXPECT_EQ(static_cast<IntVec2>(Vec2(std::nanf(""), 1e10f)), IntVec2(INT32_MIN, INT32_MIN));
    const Vec2 widened = IntVec2(3, -4);
    EXPECT_EQ(widened, Vec2(3, -4));
    const IntVec3 fromTwo = IntVec2(5, 6);
    EXPECT_EQ(fromTwo, IntVec3(5, 6, 0));
    EXPECT_EQ(static_cast<IntVec3>(Vec3(1.9f, -1.9f, 0.5f)), IntVec3(1, -1, 0));
    EXPECT_EQ(static_cast<Vec3>(IntVec3(1, 2, 3)), Vec3(1, 2, 3));
    const fna::Point point = IntVec2(-1, 2);
    EXPECT_EQ(point, (fna::Point{-1, 2}));
    const IntVec2 fromPoint = fna::Point{3, INT32_MIN};
    EXPECT_EQ(fromPoint, IntVec2(3, INT32_MIN));
    IntVec3 v(1, 2, 3);
    v.set_Xy({7, 8});
    EXPECT_EQ(v.Xy(), IntVec2(7, 8));
}

TEST(Vec3AndVec4, MembersAndConversions)
{
    Vec3 v(1, 2, 3);
    EXPECT_EQ(v + Vec2(1, 1), Vec3(2, 3, 3));
    EXPECT_EQ(v.get_with_z(9), Vec3(1, 2, 9));
    v.set_Xz({5, 6});
    EXPECT_EQ(v, Vec3(5, 2, 6));
    EXPECT_EQ(v.Xz(), Vec2(5, 6));
    const Vec3 fromTwo = Vec2(1, 2);
    EXPECT_EQ(fromTwo, Vec3(1, 2, 0));
    EXPECT_EQ(static_cast<Vec2>(Vec3(4, 5, 6)), Vec2(4, 5));
    EXPECT_EQ(Vec3(0, 3, 4).get_magnitude(), 5.0f);
    EXPECT_EQ(Vec3().get_normalized_can_be_zero(), Vec3::zero);

    const Vec4 q(Vec3(1, 2, 3), 4);
    EXPECT_EQ(q.Xyz(), Vec3(1, 2, 3));
    EXPECT_EQ(q.get_with_w(0).w, 0.0f);
    EXPECT_EQ(Vec4(1, 1, 1, 1).get_magnitude(), 2.0f);
    EXPECT_TRUE(Vec4(1, 2).get_with_w(0).Xyz() == Vec3(1, 2, 0));
    Vec4 big(2, 0, 0, 0);
    big.clamp_magnitude(1);
    EXPECT_EQ(big.x, 1.0f);

    const fna::Vector3 framework = Vec2(1, 2);
    EXPECT_EQ(framework, (fna::Vector3{1, 2, 0}));
    const fna::Vector4 four = Vec4(1, 2, 3, 4);
    EXPECT_EQ(four, (fna::Vector4{1, 2, 3, 4}));
    EXPECT_EQ(Vec2(fna::Vector2{3, 4}), Vec2(3, 4));
}

TEST(Vectors, TextForms)
{
    EXPECT_EQ(Vec2(1.5f, -2).ToString(), "1.5 -2");
    EXPECT_EQ(Vec3(0.1f, 3, 1e20f).ToString(), "0.1 3 1E+20");
    EXPECT_EQ(Vec4(1, 2, 3, 4).yaml_serialize(), "1 2 3 4");
    EXPECT_EQ(IntVec2(10, -3).ToString(), "10 -3");
    EXPECT_EQ(Vec2::invalid.ToString(), "NaN NaN");

    Vec2 v;
    // A comma followed by a space works as a separator, and below a single number fills both
    // components; IntVec3, by contrast, throws when a piece is missing.
    v.yaml_deserialize("0.1, 3");
    EXPECT_EQ(v, Vec2(0.1f, 3));
    v.yaml_deserialize("7");
    EXPECT_EQ(v, Vec2(7, 7));
    Vec3 w;
    w.yaml_deserialize(Vec3(0.3f, -1e-7f, 5).yaml_serialize());
    EXPECT_EQ(w, Vec3(0.3f, -1e-7f, 5));
    IntVec3 i;
    EXPECT_THROW(i.yaml_deserialize("1 2"), IndexOutOfRangeException);
    EXPECT_THROW(v.yaml_deserialize("x 1"), FormatException);

    EXPECT_EQ(utils::to_string(Array<fna::Vector3>{{1, 2, 3}, {4, 5, 6}}), "[(1,2,3)(4,5,6)]");
    EXPECT_EQ(utils::to_string(Array<fna::Vector4>{{1, 2, 3, 4}}), "[(1,2,3,4)]");
    // Parentheses pass a length here, not an element, so the array is empty.
    EXPECT_EQ(utils::to_string(Array<fna::Vector3>(0)), "[]");
}

TEST(Vectors, ProjectionThroughAMatrix)
{
    fna::Matrix m;
    m.M11 = 2;
    m.M22 = 3;
    m.M33 = 1;
    m.M41 = 10;
    m.M42 = 20;
    m.M44 = 1;
    // Row-vector order: x = 1 x 2 + 10 = 12 and y = 1 x 3 + 20 = 23, with the translation in the
    // fourth row.
    EXPECT_EQ(Vec2(1, 1).get_projected(m), Vec2(12, 23));
    m.M14 = 1;  // w = x + 1
    EXPECT_EQ(Vec2(1, 1).get_projected(m), Vec2(6, 11.5f));
    m.M34 = 1;  // w = x + z + 1
    m.M31 = 4;
    // x = 1 x 2 + 2 x 4 + 10 = 20 and w = 1 + 2 + 1 = 4, hence 5; y = 23 / 4 = 5.75.
    EXPECT_EQ(Vec3(1, 1, 2).get_projected(m), Vec2(5, 5.75f));
}
