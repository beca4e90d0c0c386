/*
 * Pins the 16.16 fixed-point functions and their lookup tables to exact raw integers, so that a
 * change of even one raw step shows up as a failure. The table test comes first and compares the
 * stored literals with the standard library, since a wrong entry there could surface later as a
 * puzzling function result. The remaining tests feed raw inputs through two shared helpers, one
 * for expected results and one for expected errors. Tolerances appear just for inverse
 * trigonometry, where the result is an approximation measured against a double. Expected values
 * that look one step off are deliberate and have to be kept.
 */
#include "core/fix.h"
#include "core/fix_math.h"
#include "core/fix_tables.h"
#include "support/fix_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Makes the scale visible at the call: raw(0x8000) is 0.5, while a bare 3 passed where a Fix is
// wanted means 3.0, raw 0x30000.
constexpr Fix raw(int32_t value) { return Fix(value); }

// Both numbers of a pair are raw values, so {0x20000, 92682} reads as 2.0 giving about 1.41422.
// The input is streamed on failure because the loop would otherwise hide which pair broke.
template <class F>
void expect_raw_results(const char* name, F function, std::initializer_list<std::pair<int32_t, int32_t>> cases)
{
    for (const auto& [in, expected] : cases) EXPECT_EQ(function(raw(in)).raw, expected) << name << " of raw " << in;
}

// Requires the exact exception type as well as its text and parameter name. An exception of an
// unrelated type is not caught here and reaches the test framework, which reports it as a failure
// of the calling test.
template <class F>
void expect_message(F action, const std::string& message)
{
    try {
        action();
        FAIL() << "no error, expected " << message;
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.message(), message);
        EXPECT_EQ(e.ParamName(), "value");
    }
}

} // namespace

TEST(FixTables, MatchTheKnownEntries)
{
    using namespace fix_tables;
    // Index k stands for k quarter degrees and the entry is its sine times 2^32. Entry 360 is
    // therefore sin 90 = 1.0, which needs 33 bits and does not fit a 32-bit integer.
    EXPECT_EQ(_quarterSineConsts[1].Raw(), 0x11DF42F);
    EXPECT_EQ(_quarterSineConsts[3].Raw(), 0x359D6F9);
    EXPECT_EQ(_quarterSineConsts[358].Raw(), 0xFFFD812D);
    EXPECT_EQ(_quarterSineConsts[360].Raw(), 0x100000000);
    // The same sines times 65536: k = 120 is 30 degrees and gives 32768, and k = 1 gives 285.95,
    // stored as 286.
    const std::pair<int, int32_t> sineRows[] = {{0, 0}, {1, 286}, {4, 1144}, {60, 16962}, {120, 32768},
                                                {180, 46341}, {240, 56756}, {359, 65535}, {360, 65536}};
    for (const auto& [k, expected] : sineRows) EXPECT_EQ(_quarterSine[k].raw, expected) << k;
    // Every entry is the library sine rounded: the literals hold no typo.
    for (int k = 0; k <= 360; ++k)
        EXPECT_EQ(_quarterSineConsts[k].Raw(), static_cast<int64_t>(std::floor(std::sin(k / 4.0 * std::numbers::pi / 180.0) * 4294967296.0 + 0.5))) << k;

    // Entry i is the arc tangent of 2^-i in degrees, times 2^32. Entry 1 is atan(0.5), about
    // 26.565 degrees.
    EXPECT_EQ(_cordicAngleConsts[1].Raw(), 0x1A90A731A6);
    EXPECT_EQ(_cordicAngleConsts[23].Raw(), 0x7297);
    const int32_t cordic[] = {0x2D0000, 0x1A90A7, 0xE0947, 0x72001, 0x3938B, 0x1CA38, 0xE52A, 0x7297, 0x394C,
                              0x1CA6,   0xE53,    0x729,   0x395,   0x1CA,   0xE5,    0x73,   0x39,   0x1D};
    for (int i = 0; i < 18; ++i) EXPECT_EQ(_cordicAngles[i].raw, cordic[i]) << i;
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(_cordicAngleConsts[i].Raw(), static_cast<int64_t>(std::floor(std::atan(std::ldexp(1.0, -i)) * 180.0 / std::numbers::pi * 4294967296.0 + 0.5))) << i;

    // Entry k is 2^32 / k! rounded to nearest. For k = 3 that is 715827882.67, stored as
    // 0x2AAAAAAB, and by k = 13 the value 0.69 has shrunk to a single raw step.
    const int64_t invFact[] = {0x100000000, 0x100000000, 0x80000000, 0x2AAAAAAB, 0xAAAAAAB, 0x2222222, 0x5B05B0,
                               0xD00D0,     0x1A01A,     0x2E3C,     0x4A0,      0x6C,      0x9,       0x1};
    for (int k = 0; k < 14; ++k) EXPECT_EQ(_invFactConsts[k].Raw(), invFact[k]) << k;
    EXPECT_EQ(_ln2.raw, 45426);
    EXPECT_EQ(_log10_2.raw, 19728);
}

TEST(FixFunctions, SquareRoot)
{
    // The raw result is the root of raw * 65536, rounded to nearest: raw 1 gives sqrt(65536) =
    // 256, and 0x20000 gives 92681.9, so 92682.
    expect_raw_results("Sqrt", Fix::Sqrt,
                       {{0x20000, 92682}, {0x8000, 46341}, {1, 256}, {INT32_MAX, 11863283}, {0, 0}, {0x40000, 0x20000}, {0x10000, 0x10000}});
    expect_raw_results("math::sqrt", math::sqrt, {{0x20000, 92682}, {INT32_MAX, 11863283}});
    expect_message([] { Fix::Sqrt(-Fix::Epsilon); }, "Value must be non-negative.");

    EXPECT_EQ(math::sqrt_ulong(0), 0u);
    EXPECT_EQ(math::sqrt_ulong(1), 1u);
    EXPECT_EQ(math::sqrt_ulong(10), 3u);
    // The integer root rounds down, unlike Fix::Sqrt: one below 2^50 must give one below 2^25.
    EXPECT_EQ(math::sqrt_ulong((uint64_t{1} << 50) - 1), (uint64_t{1} << 25) - 1);
    EXPECT_EQ(math::sqrt_ulong(uint64_t{1} << 50), uint64_t{1} << 25);
    // The result is capped at 2^25, although the true root of 2^60 is 2^30. The next test shows
    // the cause: the search starts at 2^25 and can move only downwards.
    EXPECT_EQ(math::sqrt_ulong(uint64_t{1} << 60), uint64_t{1} << 25);
    for (uint64_t n : {uint64_t{99}, uint64_t{100}, uint64_t{123456789}, (uint64_t{1} << 40) + 7}) {
        const uint64_t r = math::sqrt_ulong(n);
        EXPECT_TRUE(r * r <= n && (r + 1) * (r + 1) > n) << n;
    }
}

TEST(FixFunctions, SquareRootOfIntegersIsNewtonsFromTwoToTheTwentyFive)
{
    // The definition the simulation's hashes were made with: Newton steps
    // from 2^25 down, stopping when a step does not descend.
    const auto newton = [](uint64_t n) {
        // Zero has to stay out of the loop, because the estimate would halve down to 0 and then be
        // used as the divisor.
        if (n < 2) return n;
        uint64_t c = uint64_t{1} << 25;
        for (;;) {
            // For n = 10 the last estimates are 16, 8, 4 and 3. From 3 the step gives (3 + 3) / 2
            // = 3, which does not descend, so 3 is returned.
            const uint64_t t = (n / c + c) / 2;
            if (t >= c) return c;
            c = t;
        }
    };
    std::vector<uint64_t> values;
    // Around squares, where an estimate off by one shows, over the whole range.
    for (uint64_t k = 1; k <= (uint64_t{1} << 25) + 2; k = k < 64 ? k + 1 : k * 3 / 2 + 1)
        for (const uint64_t n : {k * k - 1, k * k, k * k + 1}) values.push_back(n);
    for (const uint64_t n : {(uint64_t{1} << 50) - 1, uint64_t{1} << 50, (uint64_t{1} << 50) + 1, uint64_t{1} << 53,
                             (uint64_t{1} << 53) + 1, UINT64_MAX})
        values.push_back(n);
    uint64_t n = 12345;
    // The fixed start value makes the sequence the same in each run, with the unsigned
    // multiplication wrapping by definition. Shifting by 0 to 39 bits spreads the samples over
    // many magnitudes, while n itself keeps its full width for the next step.
    for (int i = 0; i < 10000; ++i) values.push_back((n = n * 6364136223846793005u + 1442695040888963407u) >> (i % 40));
    for (const uint64_t value : values) EXPECT_EQ(math::sqrt_ulong(value), newton(value)) << value;
}

TEST(FixFunctions, CosineAndSineInDegrees)
{
    // Angles are raw degrees and may lie outside one turn. 0x3E80000 is 1000 degrees, which is 280
    // after two turns, and cos 280 is 0.17365, raw 11380.
    expect_raw_results("cos_degrees", Fix::cos_degrees,
                       {{0, 0x10000}, {0x5A0000, 0}, {0xB40000, -0x10000}, {0x10E0000, 0}, {0x1680000, 0x10000},
                        {0x3C0000, 0x8000}, {0x1E0000, 56756}, {0x3E80000, 11380}, {-0x3C0000, 0x8000}});
    // 0x2000 is 0.125 degrees, half a table step. Its result 143 lies midway between the table
    // entries 0 and 286.
    expect_raw_results("sin_degrees", Fix::sin_degrees,
                       {{0x1E0000, 0x8000}, {-0x1E0000, -0x8000}, {0x3E80000, -64540}, {0x2000, 143}, {0x5A0000, 0x10000}});
    expect_raw_results("math::cos_degrees", math::cos_degrees, {{0x3C0000, 0x8000}});
    expect_raw_results("math::sin_degrees", math::sin_degrees, {{0x1E0000, 0x8000}});
    // The most negative angle, -32768 degrees, is cos(8 degrees) like +32768.
    EXPECT_EQ(Fix::CosRaw(INT32_MIN), Fix::cos_degrees(8));
    // The lookup takes quarter degrees, 1440 to a turn, and wraps in both directions: -4 and 1436
    // are both -1 degree.
    EXPECT_EQ(Fix::CosRawLookup(-4), Fix::CosRawLookup(1436));
    EXPECT_EQ(Fix::CosRawLookup(1440 + 120), raw(56756));
}

TEST(FixFunctions, Tangent)
{
    expect_raw_results("tan_degrees", Fix::tan_degrees, {{0x2D0000, 0x10000}, {0x1E0000, 37837}});
    // The cosine at 90 and 270 degrees is exactly raw 0, so the tangent raises an error instead of
    // returning some huge value.
    EXPECT_THROW(Fix::tan_degrees(90), DivideByZeroException);
    EXPECT_THROW(math::tan_degrees(270), DivideByZeroException);
}

TEST(FixFunctions, RadianForms)
{
    EXPECT_EQ(math::sin_radians(Fix::pi), 0);
    EXPECT_EQ(math::cos_radians(Fix::pi), -1);
    // 102943 is pi / 2 cut to a raw value. It falls just short of a right angle, hence a cosine of
    // one raw step instead of zero.
    EXPECT_EQ(math::cos_radians(raw(102943)).raw, 1);
    EXPECT_EQ(math::get_closest_8_dir_angle_radians(0), 0);
    EXPECT_EQ(math::get_closest_8_dir_angle_radians(Fix::pi), Fix::pi);
    // The results are multiples of pi / 4 that can miss the input by one raw step: 102943 comes
    // back as 102944. Code comparing a snapped angle with a constant has to allow for that.
    const std::pair<int32_t, int32_t> directions[] = {
        {0x1921F, 102944},   // pi / 2
        {-0x1921F, -102943}, // -pi / 2: one step nearer zero than the negation
        {0xC90F, 51472},     // pi / 4
        {0x25B2F, 154415},   // 3 pi / 4
        {-0xC90F, -51471},   // -pi / 4
        {-0x25B2F, -154415}, // -3 pi / 4
        {0x3243F * 2, 0},    // a full turn
    };
    for (const auto& [angle, expected] : directions)
        EXPECT_EQ(math::get_closest_8_dir_angle_radians(raw(angle)).raw, expected) << angle;
}

TEST(FixFunctions, ArcTangent)
{
    struct Case {
        Fix y, x;
        int32_t expected;
    };
    // The order is y, then x. The undefined angle of (0, 0) is 0, and the negative x axis gives
    // +180, not -180. Straight up gives 0x5A0042, about 90.001 degrees, because the result is
    // approximate.
    const Case cases[] = {
        {0, 0, 0},       {1, 1, 0x2D0000}, {-1, -1, -0x870000}, {1, -1, 0x870000}, {0, -1, 0xB40000},
        {1, 0, 0x5A0042}, {-1, 0, -0x5A0042}, {3, 4, 0x24DEBB},
    };
    for (const auto& c : cases) EXPECT_EQ(Fix::Atan2(c.y, c.x).raw, c.expected) << c.y.ToString() << ", " << c.x.ToString();
    EXPECT_EQ(Fix::Atan(1).raw, 0x2D0000);
    // Within 0.004 degrees for vectors of length 1.0 or more.
    for (int degrees = -179; degrees <= 180; degrees += 7) {
        const double radians = degrees * std::numbers::pi / 180.0;
        const Fix y = Fix::from_float(static_cast<float>(100.0 * std::sin(radians)));
        const Fix x = Fix::from_float(static_cast<float>(100.0 * std::cos(radians)));
        // The reference angle is taken from the converted coordinates, so the loss in turning them
        // into Fix does not count against the tolerance.
        const double exact = std::atan2(static_cast<double>(y), static_cast<double>(x)) * 180.0 / std::numbers::pi;
        EXPECT_NEAR(static_cast<double>(Fix::Atan2(y, x)), exact, 0.004) << degrees;
    }
}

TEST(FixFunctions, ArcSineAndArcCosine)
{
    EXPECT_EQ(Fix::Asin(0), 0);
    EXPECT_EQ(Fix::Acos(1), 0);
    EXPECT_NEAR(static_cast<double>(Fix::Asin(raw(0x8000))), 30.0, 0.01);
    EXPECT_NEAR(static_cast<double>(Fix::Acos(raw(0x8000))), 60.0, 0.01);
    EXPECT_NEAR(static_cast<double>(Fix::Acos(-1)), 180.0, 0.01);
    // One raw step beyond 1 is already refused, with the same text that the square root gives for
    // a negative value.
    expect_message([] { Fix::Asin(raw(0x10001)); }, "Value must be non-negative.");
    expect_message([] { Fix::Acos(raw(-0x10001)); }, "Value must be non-negative.");
}

TEST(FixFunctions, Logarithms)
{
    // Log2 of 10 is 217705.9 in raw units and is cut to 217705. The smallest positive value, raw
    // 1, is 2^-16 and gives -16.
    expect_raw_results("Log2", Fix::Log2, {{0x10000, 0}, {0x8000, -0x10000}, {1, -0x100000}, {0xA0000, 217705}, {0x20000, 0x10000}});
    // One step below 1.0 is expected: 217705 times the constant 19728, divided by 65536, is
    // 65534.7, which rounds to 65535.
    EXPECT_EQ(Fix::Log10(10).raw, 65535);
    EXPECT_EQ(Fix::Log(Fix::e).raw, 65535);
    EXPECT_EQ(Fix::Log(8, 2), 3);
    // Dividing two equal logarithms would give exactly 65536. The 65535 here shows that base 10,
    // and base e below, do not go through such a quotient, whereas base 3 does.
    EXPECT_EQ(Fix::Log(10, 10).raw, 65535);
    EXPECT_EQ(Fix::Log(Fix::e, Fix::e).raw, 65535);
    EXPECT_EQ(Fix::Log(9, 3), Fix::Log2(9) / Fix::Log2(3));
    // The unary plus turns each lambda into a plain function pointer. Without it the lambdas would
    // have different types and could not share one initializer list.
    for (auto action : {+[] { Fix::Log2(0); }, +[] { Fix::Log(-1); }, +[] { Fix::Log10(0); }, +[] { Fix::Log(2, 0); },
                        +[] { math::pow(-2, raw(0x8000)); }})
        expect_message(action, "Value must be positive.");
    // The logarithm of base 1 is 0 and ends up as the divisor.
    EXPECT_THROW(Fix::Log(5, 1), DivideByZeroException);
}

TEST(FixFunctions, Powers)
{
    struct Case {
        Fix b, p;
        int32_t expected;
    };
    // Zero to the power 0 is 1, and zero to a negative power gives 0 without an error. A negative
    // base is accepted with a whole exponent, but with a fractional one it throws, as the
    // logarithm test checks. The result for 10 ^ 1.5 is about 19 raw steps below the exact value.
    const Case cases[] = {
        {2, 3, 0x80000},           {2, -1, 0x8000},         {2, raw(0x8000), 92682},
        {10, raw(0x18000), 2072412}, {0, 0, 0x10000},        {0, -1, 0},
        {1, raw(0x12345), 0x10000}, {-2, 3, -0x80000},      {4, raw(-0x8000), 0x8000},
    };
    for (const auto& c : cases) EXPECT_EQ(math::pow(c.b, c.p).raw, c.expected) << c.b.ToString() << " ^ " << c.p.ToString();
    EXPECT_EQ(math::exp(1), Fix::e);
    EXPECT_EQ(math::exp(raw(0x8000)).raw, 108050);
    EXPECT_EQ(math::exp(-1).raw, 24109);
    EXPECT_EQ(math::exp(0), 1);
}

TEST(FixMath, ScalarHelpers)
{
    // The negation of the lowest value wraps back to itself, so an absolute value can still be
    // negative.
    EXPECT_EQ(math::abs(Fix::MinValue), Fix::MinValue);
    EXPECT_EQ(math::abs(-3), 3);
    EXPECT_EQ(math::sign(raw(-1)), -1);
    EXPECT_EQ(math::sign(0), 0);
    EXPECT_EQ(math::sign(raw(1)), 1);
    EXPECT_EQ(math::sign_not_zero(0), 1);
    EXPECT_EQ(math::sign_not_zero(-4), -1);
    EXPECT_EQ(math::min(Fix(3), Fix(1), Fix(2)), Fix(1));
    EXPECT_EQ(math::max(Fix(3), Fix(1), Fix(5)), Fix(5));
    EXPECT_EQ(math::min(int64_t{-5}, int64_t{4}), -5);
    EXPECT_EQ(math::clamp(9, 0, 5), 5);
    EXPECT_EQ(math::clamp_magnitude(-7, 5), -5);
    EXPECT_EQ(math::clamp_magnitude(3, 5), 3);
    EXPECT_EQ(math::lerp(2, 4, raw(0x8000)), 3);
    // The cursor is the position between the bounds, from 0 to 1: 3 between 2 and 4 gives 0.5.
    // Equal bounds have no width to divide by and give 0.
    EXPECT_EQ(math::clamp_and_get_cursor(5, 2, 2), 0);
    EXPECT_EQ(math::clamp_and_get_cursor(1, 2, 4), 0);
    EXPECT_EQ(math::clamp_and_get_cursor(5, 2, 4), 1);
    EXPECT_EQ(math::clamp_and_get_cursor(3, 2, 4), raw(0x8000));
    // The second argument sets the direction, and the first survives only if it already reaches
    // further that way. With 3 and -5 the signs differ, so -5 replaces 3.
    EXPECT_EQ(math::increase_in_same_direction(-3, -5), -5);
    EXPECT_EQ(math::increase_in_same_direction(-5, -3), -5);
    EXPECT_EQ(math::increase_in_same_direction(3, -5), -5);
    EXPECT_EQ(math::floor_to_int(raw(-0x8000)), -1);
    EXPECT_EQ(math::ceiling_to_int(raw(-0x8000)), 0);
    // Ties go up, not away from zero: 2.5 becomes 3 and -2.5 becomes -2.
    EXPECT_EQ(math::closest_int(raw(0x28000)), 3);
    EXPECT_EQ(math::closest_int(raw(-0x28000)), -2);
    EXPECT_EQ(math::closest_int(raw(0x24000)), 2);
}

TEST(FixMath, Damping)
{
    // Moves the first value towards the second by at most the third and stops at the target: from
    // 9 with step 3 the result is 10, not 12.
    EXPECT_EQ(math::linear_damping(0, 10, 3), 3);
    EXPECT_EQ(math::linear_damping(9, 10, 3), 10);
    EXPECT_EQ(math::linear_damping(10, 0, 3), 7);
    EXPECT_EQ(math::linear_damping(5, 5, 3), 5);
    EXPECT_EQ(math::linear_damping(0, 10, 0), 0);
    // The third argument is the share of the remaining distance to cover, and the fourth caps the
    // move. Half of 10 is 5, cut to 3, while half of 4 is 2 and passes the cap.
    EXPECT_EQ(math::damping_with_max_speed(0, 10, raw(0x8000), 3), 3);
    EXPECT_EQ(math::damping_with_max_speed(0, 4, raw(0x8000), 3), 2);
}
