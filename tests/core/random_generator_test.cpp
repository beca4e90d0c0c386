/*
 * Fixes the exact sequences of a seeded generator and the rules by which each kind of draw
 * consumes them. InternalSample advances two indices through a 56-element array, and the ranged,
 * float, fixed-point and boolean draws are derived from its samples. Many tests copy a generator
 * as a reference, replay the expected samples on the copy, and then compare positions, so a
 * missing or additional sample shows up even when the values agree. A generator without an array
 * seeds itself from the tick count on its first draw.
 */
#include "core/random_generator.h"
#include "support/fresh_process.h"

#include "support/fix_printer.h"
#include "support/random_test_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Takes the generator by reference, so the caller's state moves on by count samples.
std::vector<int32_t> samples(RandomGenerator& generator, int count)
{
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(generator.InternalSample());
    return values;
}

RandomGenerator seeded(int32_t seed)
{
    RandomGenerator generator;
    generator.init(seed);
    return generator;
}

TEST(RandomGeneratorTest, FirstSamplesOfKnownSeeds)
{
    RandomGenerator zero = seeded(0);
    EXPECT_EQ(samples(zero, 5), (std::vector<int32_t>{1559595546, 1755192844, 1649316166, 1198642031, 442452829}));
    RandomGenerator one = seeded(1);
    EXPECT_EQ(samples(one, 3), (std::vector<int32_t>{534011718, 237820880, 1002897798}));

    RandomGenerator percent = seeded(42);
    std::vector<int32_t> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(percent.Next(0, 100));
    EXPECT_EQ(draws, (std::vector<int32_t>{66, 14, 12, 52, 16}));

    RandomGenerator fixed = seeded(0);
    const Fix ten = 10;
    // These use the same samples as the first list above. 1559595546 is about 0.72624327 of the
    // sample range; times 655360, the raw value of ten, that is 475950.79, cut to 475950.
    EXPECT_EQ(fixed.get_fix(0, ten), Fix(475950));
    EXPECT_EQ(fixed.get_fix(0, ten), Fix(535642));
    EXPECT_EQ(fixed.get_fix(0, ten), Fix(503331));
}

// Values of every kind from one seed, as every build and compiler must give
// them bit for bit (floats compared by their bits).
TEST(RandomGeneratorTest, EveryKindOfDrawIsBitIdenticalOnEveryBuild)
{
    // One generator feeds all the draws below, so each value depends on how many samples the
    // earlier calls took. Adding, removing or reordering a call changes all that follow it.
    RandomGenerator g = seeded(12345);
    EXPECT_EQ(g.Next(), 143337951);
    EXPECT_EQ(g.Next(0, 100), 7);
    EXPECT_EQ(g.Next(INT32_MIN, INT32_MAX), 1663795457);
    EXPECT_EQ(std::bit_cast<uint64_t>(g.NextDouble()), 0x3fe9850aeb730a16u);
    EXPECT_EQ(std::bit_cast<uint32_t>(g.get_float()), 0x3f53ca7au);
    EXPECT_EQ(std::bit_cast<uint32_t>(g.get_float(-3.5f, 7.25f)), 0xbfdba405u);
    EXPECT_EQ(std::bit_cast<uint32_t>(g.get_float_around(10.0f, 0.3f)), 0x41224450u);
    EXPECT_EQ(std::bit_cast<uint32_t>(g.get_float_around(1.5f, 0.25f, 2.0f)), 0x3ed24ec6u);
    EXPECT_EQ(g.get_fix(-5, 5), Fix(3935));
    // 0x8000 is one half in raw units, so the result must lie within 0.5 of 100; 6535923 is about
    // 99.73.
    EXPECT_EQ(g.get_fix_around(100, Fix(0x8000)), Fix(6535923));
    EXPECT_FALSE(g.get_bool());
    const Vec2 direction = g.get_direction();
    EXPECT_EQ(std::bit_cast<uint32_t>(direction.x), 0x3e593797u);
    EXPECT_EQ(std::bit_cast<uint32_t>(direction.y), 0x3f7a2c8du);
    EXPECT_EQ(g.get_fix_direction(), FixVec2(Fix(64976), Fix(8545))); // at 7.4919 degrees
}

TEST(RandomGeneratorTest, SeedingSetsTheIndicesAndOpposedSeedsGiveOneState)
{
    const RandomGenerator five = seeded(5);
    EXPECT_EQ(five.inext, 0);
    EXPECT_EQ(five.inextp, 21);
    ASSERT_EQ(five.seedArray.Length(), 56);
    EXPECT_EQ(five.seedArray[0], 0);

    expect_same_position(seeded(-5), five);
    // INT32_MIN has no positive counterpart in 32 bits, so it shares the state of INT32_MAX.
    expect_same_position(seeded(INT32_MIN), seeded(INT32_MAX));
}

TEST(RandomGeneratorTest, IndicesWalkAroundOneToFiftyFive)
{
    RandomGenerator g = seeded(7);
    // The indices step before they are used: 0 and 21 become 1 and 22, and slot 0 is left alone.
    g.InternalSample();
    EXPECT_EQ(g.inext, 1);
    EXPECT_EQ(g.inextp, 22);
    // From 22, 33 steps reach 55 and the 34th wraps to 1, skipping 0.
    for (int i = 0; i < 34; ++i) g.InternalSample();
    EXPECT_EQ(g.inext, 35);
    EXPECT_EQ(g.inextp, 1);
    // Now the other index wraps, from 55 to 1. That is 55 steps since the first sample, a whole
    // turn for both.
    for (int i = 0; i < 21; ++i) g.InternalSample();
    EXPECT_EQ(g.inext, 1);
    EXPECT_EQ(g.inextp, 22);
    EXPECT_EQ(g.seedArray[0], 0);
}

TEST(RandomGeneratorTest, SamplesStayInRangeForExtremeSeeds)
{
    for (int32_t seed : {INT32_MIN, INT32_MAX, -1, 0, RandomGenerator::MSEED, -RandomGenerator::MSEED}) {
        RandomGenerator g = seeded(seed);
        for (int i = 0; i < 1000; ++i) {
            const int32_t s = g.InternalSample();
            ASSERT_GE(s, 0) << "seed " << seed;
            // The upper bound is exclusive: a sample equal to MBIG would stand for a full 1.0 and
            // let a range return its excluded end.
            ASSERT_LT(s, RandomGenerator::MBIG) << "seed " << seed;
        }
    }
}

TEST(RandomGeneratorTest, ACopyOrTheCopiedMembersContinueTheSameSequenceIndependently)
{
    RandomGenerator original = seeded(99);
    // Moves off the freshly seeded state, so the copies must carry the indices as well as the
    // array.
    original.Next(0, 10);

    RandomGenerator copy = original;
    RandomGenerator assigned;
    assigned = original;
    // What a written and re-read state holds: the three members, values only.
    RandomGenerator reread;
    reread.inext = original.inext;
    reread.inextp = original.inextp;
    reread.seedArray = Array<int32_t>::from(std::vector<int32_t>(original.seedArray.begin(), original.seedArray.end()));

    // The original runs first on purpose. If a copy shared its array, these 100 samples would
    // overwrite the slots the copy still has to read.
    const std::vector<int32_t> expected = samples(original, 100);
    EXPECT_EQ(samples(copy, 100), expected);
    EXPECT_EQ(samples(assigned, 100), expected);
    EXPECT_EQ(samples(reread, 100), expected);
}

TEST(RandomGeneratorTest, RangesTakeOneDrawUnlessWiderThanOneSample)
{
    RandomGenerator g = seeded(3);
    RandomGenerator reference = g;

    EXPECT_EQ(g.Next(10), static_cast<int32_t>(reference.Sample() * 10));
    // A range with a single possible result still uses a sample. Returning early would shift every
    // later draw, so the reference takes one for each such call.
    EXPECT_EQ(g.Next(0), 0);
    reference.InternalSample();
    EXPECT_EQ(g.Next(-7, -7), -7);
    reference.InternalSample();
    EXPECT_EQ(g.get_int_exclusive(3, 3), 3);
    reference.InternalSample();
    EXPECT_EQ(g.get_fix(Fix(-12345), Fix(-12345)), Fix(-12345));
    reference.InternalSample();
    // The width is INT32_MAX - 1 - (-1), or 2147483647, the widest range that one sample serves.
    const int32_t widest = g.Next(-1, INT32_MAX - 1);
    EXPECT_EQ(widest, static_cast<int32_t>(reference.Sample() * 2147483647.0) - 1);
    expect_same_position(g, reference);

    // Wider than 2^31 - 1: a second draw chooses the sign of the first.
    int32_t d = reference.InternalSample();
    if (reference.InternalSample() % 2 == 0) d = -d;
    // d lies between -2147483646 and 2147483646, so the shifted value runs from 0 to 4294967292
    // and the quotient stays below 1.
    const double sample = (d + 2147483646.0) / 4294967293.0;
    // The scaled offset can reach beyond 32 bits, so it is held in 64 until the minimum has been
    // added.
    EXPECT_EQ(g.Next(INT32_MIN, INT32_MAX), static_cast<int32_t>(static_cast<int64_t>(sample * 4294967295.0) + INT32_MIN));
    expect_same_position(g, reference);
}

TEST(RandomGeneratorTest, RangeResultsStayInsideTheirBounds)
{
    RandomGenerator g = seeded(11);
    for (int i = 0; i < 2000; ++i) {
        const int32_t small = g.get_int_inclusive(-3, 3);
        ASSERT_GE(small, -3);
        ASSERT_LE(small, 3);
        const int32_t wide = g.Next(INT32_MIN, INT32_MAX);
        // Only the upper end needs a check, as no int32_t is below INT32_MIN.
        ASSERT_LT(wide, INT32_MAX);
        const Fix up = g.get_fix(Fix::from_int(2), Fix::from_int(5));
        ASSERT_GE(up, Fix::from_int(2));
        ASSERT_LT(up, Fix::from_int(5));
        // Reversed bounds are valid here, unlike for Next. The first bound stays the included one,
        // so the results lie above 2 and up to 5.
        const Fix down = g.get_fix(Fix::from_int(5), Fix::from_int(2));
        ASSERT_GT(down, Fix::from_int(2));
        ASSERT_LE(down, Fix::from_int(5));
        const Fix extreme = g.get_fix(Fix::MinValue, Fix::MaxValue);
        ASSERT_LT(extreme, Fix::MaxValue);
    }
}

TEST(RandomGeneratorTest, InvalidArgumentsRaiseWithoutDrawing)
{
    RandomGenerator g = seeded(1);
    const RandomGenerator before = g;
    // Returns the parameter name that the exception carries, or "no error" if the call went
    // through, so that a missing throw fails the comparison with a readable text.
    const auto parameter = [&](auto draw) {
        try {
            draw();
        } catch (const ArgumentException& e) {
            return e.ParamName();
        }
        return std::string("no error");
    };
    EXPECT_EQ(parameter([&] { g.Next(5, 4); }), "minValue");
    // An inclusive end of INT32_MAX has no int32_t one past it, so the call is refused, and the
    // error names minValue although the maximum is at fault.
    EXPECT_EQ(parameter([&] { g.get_int_inclusive(0, INT32_MAX); }), "minValue");
    EXPECT_EQ(parameter([&] { g.Next(-1); }), "maxValue");
    EXPECT_EQ(parameter([&] { g.NextBytes(Array<uint8_t>()); }), "buffer");
    EXPECT_THROW(g.Next(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(g.NextBytes(nullptr), ArgumentNullException);
    expect_same_position(g, before);
}

TEST(RandomGeneratorTest, NextBytesTakesOneDrawPerByteModulo256)
{
    RandomGenerator g = seeded(8);
    RandomGenerator reference = g;
    // The handle is const but its elements are not, so NextBytes can fill them.
    const Array<uint8_t> buffer(5);
    g.NextBytes(buffer);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(buffer[i], reference.InternalSample() % 256);
    expect_same_position(g, reference);
}

TEST(RandomGeneratorTest, BooleanAndFloatThresholds)
{
    // The samples are used up in order, one for each draw below. The first two lie on either side
    // of half of 2147483647, where get_bool turns true.
    RandomGenerator g = scripted_generator({1073741823, 1073741824, 2147483646, 0, 2147483583, 2147483584, 0, 2147483646, 1 << 30});
    EXPECT_FALSE(g.get_bool());
    EXPECT_TRUE(g.get_bool());
    EXPECT_TRUE(g.get_bool());
    EXPECT_EQ(g.get_float(), 0.0f);
    // Floats just below 2^31 are 128 apart, so 2147483583 rounds down to 2147483520. The next
    // sample, 2147483584, is exactly halfway and rounds to 2^31.
    EXPECT_LT(g.get_float(), 1.0f);
    EXPECT_EQ(g.get_float(), 1.0f); // the sample rounds up to 2^31 as a float
    // Extremes and the middle of the ring between inner 1 and outer 3 around 10.
    EXPECT_EQ(g.get_float_around(10.0f, 1.0f, 3.0f), 7.0f);
    EXPECT_EQ(g.get_float_around(10.0f, 1.0f, 3.0f), 13.0f);
    // The exact middle falls to the lower side of the ring, so it gives the inner edge 9 and not
    // 11.
    EXPECT_EQ(g.get_float_around(10.0f, 1.0f, 3.0f), 9.0f);
}

TEST(RandomGeneratorTest, CorruptStateRaisesInsteadOfReadingOutsideTheArray)
{
    RandomGenerator shortState = seeded(1);
    // Ten elements are too few for the second index, which steps from 21 to 22.
    shortState.seedArray = Array<int32_t>(10);
    EXPECT_THROW(shortState.InternalSample(), IndexOutOfRangeException);

    RandomGenerator wildIndex = seeded(1);
    wildIndex.inext = INT32_MAX;
    EXPECT_THROW(wildIndex.InternalSample(), IndexOutOfRangeException);
    // This steps to -4, still in front of the array.
    wildIndex.inext = -5;
    EXPECT_THROW(wildIndex.InternalSample(), IndexOutOfRangeException);
}

TEST(RandomGeneratorTest, AnUnseededGeneratorSeedsItselfFromTheTickCount)
{
    RandomGenerator never;
    EXPECT_TRUE(never.seedArray.is_null());

    // Retried until both generators seed within one millisecond.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // New generators for each attempt, since seeding happens only on a first draw.
        RandomGenerator a, b;
        const int32_t before = system_tick_count();
        const int32_t first = a.Next();
        b.Next();
        const int32_t after = system_tick_count();
        // Equal readings before and after mean that both generators took this same tick as their
        // seed, so the reference can be seeded with it.
        if (before != after) continue;
        RandomGenerator reference = seeded(before);
        EXPECT_EQ(first, reference.Next());
        EXPECT_EQ(samples(a, 20), samples(b, 20));
        return;
    }
    FAIL() << "the tick count moved during every attempt";
}

TEST(RandomGeneratorTest, TickCountCountsMilliseconds)
{
    const int32_t before = system_tick_count();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Subtracting as unsigned gives the right distance even if the count wraps between the
    // readings: from 2147483640 to -2147483626 is 30.
    const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(system_tick_count()) - static_cast<uint32_t>(before));
    EXPECT_GE(elapsed, 30);
    // The wide limit allows for a busy machine but still catches a finer unit, as 30 ms would be
    // 30000 in microseconds.
    EXPECT_LT(elapsed, 5000);
}

} // namespace

TEST(RandomGeneratorTest, ThePresentationGeneratorStartsUnseededAndSeedsOnItsFirstDraw)
{
    // utils::random is shared by the whole process, so a draw in an earlier test would already
    // have seeded it.
    run_in_fresh_process([] {
        EXPECT_TRUE(utils::random.seedArray.is_null());
        const int32_t value = utils::random.get_int_exclusive(0, 10);
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 10);
        ASSERT_FALSE(utils::random.seedArray.is_null());
        EXPECT_EQ(utils::random.seedArray.Length(), 56);
    });
}
