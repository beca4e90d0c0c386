/*
 * Checks the easing curves in two arithmetics: the float overload of easings::interpolate, and the
 * Fix overload, which supports a few kinds and treats others as linear with a warning. The float
 * tests go from the ends of each curve, compared bit by bit, to inner points with exact values,
 * and then to points that need a tolerance. The kinds once and hold give zero in both overloads,
 * while a value outside the enum gives zero in float but acts as linear in Fix.
 */
#include "core/easings.h"

#include "support/fresh_process.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

namespace {

using K = CurveKeyTypeEnum;
using Curve = float (*)(float);

// Pairs a kind with the function it must dispatch to, so a kind wired to the wrong curve is
// caught.
struct NamedCurve {
    K kind;
    Curve curve;
};

// Every kind reachable through interpolate, with its public curve function.
const NamedCurve curves[] = {
    {K::linear, easings::linear},
    {K::easeIn, easings::ease_in},
    {K::easeOut, easings::ease_out},
    {K::smooth, easings::smooth},
    {K::quadraticEaseInOut, easings::quadratic_ease_in_out},
    {K::cubicEaseIn, easings::cubic_ease_in},
    {K::cubicEaseOut, easings::cubic_ease_out},
    {K::cubicEaseInOut, easings::cubic_ease_in_out},
    {K::quarticEaseIn, easings::quartic_ease_in},
    {K::quarticEaseOut, easings::quartic_ease_out},
    {K::quarticEaseInOut, easings::quartic_ease_in_out},
    {K::quinticEaseIn, easings::quintic_ease_in},
    {K::quinticEaseOut, easings::quintic_ease_out},
    {K::quinticEaseInOut, easings::quintic_ease_in_out},
    {K::sineEaseIn, easings::sine_ease_in},
    {K::sineEaseOut, easings::sine_ease_out},
    {K::sineEaseInOut, easings::sine_ease_in_out},
    {K::circularEaseIn, easings::circular_ease_in},
    {K::circularEaseOut, easings::circular_ease_out},
    {K::circularEaseInOut, easings::circular_ease_in_out},
    {K::exponentialEaseIn, easings::exponential_ease_in},
    {K::exponentialEaseOut, easings::exponential_ease_out},
    {K::exponentialEaseInOut, easings::exponential_ease_in_out},
    {K::elasticEaseIn, easings::elastic_ease_in},
    {K::elasticEaseOut, easings::elastic_ease_out},
    {K::elasticEaseInOut, easings::elastic_ease_in_out},
    {K::backEaseIn, easings::back_ease_in},
    {K::backEaseOut, easings::back_ease_out},
    {K::backEaseInOut, easings::back_ease_in_out},
    {K::bounceEaseIn, easings::bounce_ease_in},
    {K::bounceEaseOut, easings::bounce_ease_out},
    {K::bounceEaseInOut, easings::bounce_ease_in_out},
};

// Comparing bits tells -0.0 from 0.0, which compare equal as floats.
uint32_t bits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

}  // namespace

TEST(FloatEasings, EveryCurveRunsFromExactlyZeroToExactlyOne)
{
    for (const NamedCurve& c : curves) {
        const auto k = static_cast<int>(c.kind);
        // Two curves miss an end by one rounding step of 2^-23: backEaseIn ends on the next float
        // above 1.0, and backEaseOut starts at 1 minus that value. A rewritten formula that rounds
        // differently fails here.
        const float atZero = c.kind == K::backEaseOut ? -0.00000011920929f : 0.0f;
        const float atOne = c.kind == K::backEaseIn ? 1.0000001f : 1.0f;
        EXPECT_EQ(bits(easings::interpolate(0.0f, c.kind)), bits(atZero)) << "kind " << k;
        EXPECT_EQ(bits(easings::interpolate(1.0f, c.kind)), bits(atOne)) << "kind " << k;
        // At 0 and 1 nearly all curves agree, so the inner points are what tells them apart.
        for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.7f, 0.95f, 1.0f})
            EXPECT_EQ(bits(easings::interpolate(t, c.kind)), bits(c.curve(t))) << "kind " << k << " t " << t;
    }
}

// Worked cases: smooth at 0.25 is 3 x 0.0625 - 2 x 0.015625 = 0.15625; exponentialEaseIn at 0.5 is
// 2^(10 x -0.5) = 0.03125; bounceEaseIn at 0.75 is 1 minus bounceEaseOut at 0.25, so 1 -
// 0.47265625 = 0.52734375.
TEST(FloatEasings, ExactValuesInsideTheSegment)
{
    // Values that single precision represents exactly, so any slip in a
    // formula's order of operations or branch shows.
    const struct {
        K kind;
        float t, eased;
    } cases[] = {
        {K::smooth, 0.25f, 0.15625f},
        {K::easeIn, 0.5f, 0.25f},
        {K::easeOut, 0.5f, 0.75f},
        {K::quadraticEaseInOut, 0.25f, 0.125f},
        {K::quadraticEaseInOut, 0.5f, 0.5f},  // second branch
        {K::quadraticEaseInOut, 0.75f, 0.875f},
        {K::cubicEaseIn, 0.5f, 0.125f},
        {K::cubicEaseOut, 0.5f, 0.875f},
        {K::cubicEaseInOut, 0.25f, 0.0625f},
        {K::cubicEaseInOut, 0.75f, 0.9375f},
        {K::quarticEaseIn, 0.5f, 0.0625f},
        {K::quarticEaseOut, 0.5f, 0.9375f},
        {K::quarticEaseInOut, 0.25f, 0.03125f},
        {K::quarticEaseInOut, 0.75f, 0.96875f},
        {K::quinticEaseIn, 0.5f, 0.03125f},
        {K::quinticEaseOut, 0.5f, 0.96875f},
        {K::quinticEaseInOut, 0.25f, 0.015625f},
        {K::quinticEaseInOut, 0.75f, 0.984375f},
        {K::exponentialEaseIn, 0.5f, 0.03125f},
        {K::exponentialEaseOut, 0.5f, 0.96875f},
        {K::exponentialEaseInOut, 0.25f, 0.015625f},
        {K::exponentialEaseInOut, 0.75f, 0.984375f},
        {K::backEaseIn, 0.5f, -0.375f},
        {K::bounceEaseOut, 0.25f, 0.47265625f},
        {K::bounceEaseIn, 0.75f, 0.52734375f},
        {K::linear, 1.5f, 1.5f},  // not clamped
    };
    for (const auto& c : cases)
        EXPECT_EQ(easings::interpolate(c.t, c.kind), c.eased) << "kind " << static_cast<int>(c.kind) << " t " << c.t;
}

TEST(FloatEasings, CurvesFollowTheirShapeBetweenTheExactPoints)
{
    // Transcendental curves, against the formulas evaluated independently in double.
    const double pi = 3.14159265358979;
    // The plain numbers can be derived by hand: circularEaseIn at 0.6 is 1 - sqrt(1 - 0.36) = 0.2.
    // In elasticEaseIn at 0.9 the factor 2^-1 is 2^(10 x -0.1). For bounceEaseOut, 0.5, 0.8 and
    // 0.95 lie on three different parabolas, and 0.25 in the test above lies on another.
    const struct {
        K kind;
        float t;
        double eased;
    } cases[] = {
        {K::sineEaseIn, 0.5f, 1 - std::cos(pi / 4)},
        {K::sineEaseOut, 0.5f, std::sin(pi / 4)},
        {K::sineEaseInOut, 0.25f, (1 - std::cos(pi / 4)) / 2},
        {K::circularEaseIn, 0.6f, 0.2},
        {K::circularEaseOut, 0.4f, 0.8},
        {K::circularEaseInOut, 0.3f, 0.1},
        {K::circularEaseInOut, 0.7f, 0.9},
        {K::elasticEaseIn, 0.9f, std::sin(0.9 * 13 * pi / 2) * std::pow(2, -1)},
        {K::elasticEaseOut, 0.1f, std::sin(1.1 * -13 * pi / 2) * std::pow(2, -1) + 1},
        {K::elasticEaseInOut, 0.45f, 0.5 * std::sin(0.9 * 13 * pi / 2) * std::pow(2, -1)},
        {K::backEaseOut, 0.5f, 1.375},
        {K::backEaseInOut, 0.25f, -0.1875},
        {K::bounceEaseOut, 0.5f, 363.0 / 40 * 0.25 - 99.0 / 10 * 0.5 + 17.0 / 5},
        {K::bounceEaseOut, 0.8f, 4356.0 / 361 * 0.64 - 35442.0 / 1805 * 0.8 + 16061.0 / 1805},
        {K::bounceEaseOut, 0.95f, 54.0 / 5 * 0.9025 - 513.0 / 25 * 0.95 + 268.0 / 25},
        {K::bounceEaseInOut, 0.25f, (1 - (363.0 / 40 * 0.25 - 99.0 / 10 * 0.5 + 17.0 / 5)) / 2},
    };
    // Single precision cannot match these double results bit for bit, hence the tolerance.
    for (const auto& c : cases)
        EXPECT_NEAR(easings::interpolate(c.t, c.kind), c.eased, 2e-6) << "kind " << static_cast<int>(c.kind);
}

TEST(FloatEasings, HoldingKindsAndUnknownValuesGiveZero)
{
    // 0u is the pattern of positive zero. Even at t 1.0 and beyond, the holding kinds do not jump
    // to 1.
    for (K kind : {K::once, K::hold, K::count, static_cast<K>(-1), static_cast<K>(99)})
        for (float t : {0.0f, 0.5f, 1.0f, 7.0f}) EXPECT_EQ(bits(easings::interpolate(t, kind)), 0u);
    // Absent from the curves table, so they are called directly.
    EXPECT_EQ(easings::quadratic_ease_in(0.5f), 0.25f);
    EXPECT_EQ(easings::quadratic_ease_out(0.5f), 0.75f);
}

TEST(FixEasings, SupportedKindsUseFixArithmetic)
{
    const struct {
        K kind;
        // 65536 is 1.0. easeOut at 16384 (0.25) is 1 - 0.75 x 0.75 = 0.4375, raw 28672. Results
        // are whole raw steps: easeIn at 300 is 90000 / 65536 = 1.37, giving 1.
        int32_t t, eased;  // raw values
    } cases[] = {
        {K::smooth, 32768, 32768},   {K::easeOut, 16384, 28672}, {K::easeIn, 32768, 16384},
        {K::linear, 12345, 12345},   {K::once, 40000, 0},        {K::hold, 65536, 0},
        {K::smooth, 16384, 10240},   {K::smooth, 65536, 65536},  {K::easeOut, 65536, 65536},
        {K::smooth, 1, 0},           {K::easeIn, 300, 1},        {K::easeOut, 1, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(easings::interpolate(Fix(c.t), c.kind).raw, c.eased)
            << "kind " << static_cast<int>(c.kind) << " raw " << c.t;
}

TEST(FixEasings, UnsupportedKindWarnsEveryTimeAndActsLinear)
{
    run_in_fresh_process([] {
        const LogListenerRecorder listener;

        // A real cubic would give 0.25^3, raw 1024; the unchanged 16384 shows the linear fallback.
        // The call is repeated to show that the second one warns as well.
        EXPECT_EQ(easings::interpolate(Fix(16384), K::cubicEaseIn).raw, 16384);
        EXPECT_EQ(easings::interpolate(Fix(16384), K::cubicEaseIn).raw, 16384);
        EXPECT_EQ(easings::interpolate(Fix(100), K::count).raw, 100);
        EXPECT_EQ(easings::interpolate(Fix(100), static_cast<K>(77)).raw, 100);

        // An enumerator, count included, is reported by its name; a value without one by its
        // number.
        const auto warning = [](const std::string& kind) {
            return LoggedCall{"Easings", "Asking for unsupported interpolation type: " + kind, utils::LogImportanceEnum::warning};
        };
        EXPECT_EQ(listener.calls(),
                  (std::vector<LoggedCall>{warning("cubicEaseIn"), warning("cubicEaseIn"), warning("count"), warning("77")}));
    });
}
