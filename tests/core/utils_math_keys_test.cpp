/*
 * Looks up the keys on either side of a time in an array, and the cursor between them, through
 * math::get_keys and math::interpolate, then checks math::get_sorted. The tests build small arrays
 * of shared key pointers and compare the pointers, so two keys with the same time can still be
 * told apart. interpolate is tried with both a Fix and a float cursor, eased by the curve of the
 * earlier key. A final type_info argument limits the search to one kind of key.
 */
#include "core/utils_math_keys.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Minimal keyframe that returns the time and curve it was built with.
struct TestKey : math::IKeyframe {
    TestKey(int32_t time, CurveKeyTypeEnum curve = CurveKeyTypeEnum::linear) : time(time), curve(curve) {}
    CurveKeyTypeEnum CurveKeyType() const override { return curve; }
    int32_t Time() const override { return time; }
    int32_t time;
    CurveKeyTypeEnum curve;
};
// Adds no behaviour, only a separate run-time type for the kind filter to match.
struct HitKey : TestKey {
    using TestKey::TestKey;
};

using Key = std::shared_ptr<TestKey>;

Key key(int32_t time, CurveKeyTypeEnum curve = CurveKeyTypeEnum::linear)
{
    return std::make_shared<TestKey>(time, curve);
}

// The result is held as a pointer to TestKey, so nothing but the run-time type sets it apart from
// a plain key.
Key hit(int32_t time)
{
    return std::make_shared<HitKey>(time);
}

}  // namespace

TEST(KeyInterpolation, FindsKeysAroundTimeWithFixCursor)
{
    const Array<Key> keys{key(0), key(10), key(20)};
    // Raw cursors count 65536 steps to one: time 5 between 0 and 10 gives 0.5, or 32768. On a key
    // or past the last one, both places hold the same key and the cursor is 0. Before the first
    // key the result looks alike, but the return value is false.
    const struct {
        int32_t time;
        int prev, next;  // indices into keys
        bool found;
        int32_t cursorRaw;
    } cases[] = {
        {5, 0, 1, true, 32768},  {10, 1, 1, true, 0}, {25, 2, 2, true, 0}, {-5, 0, 0, false, 0},
        {0, 0, 0, true, 0},      {19, 1, 2, true, 58982},  // 0.9 rounded to the nearest step
    };
    for (const auto& c : cases) {
        Key prev, next;
        // Starts at one so that an expected 0 proves the cursor was written.
        Fix cursor = Fix::One;
        EXPECT_EQ(math::interpolate(keys, c.time, prev, next, cursor), c.found) << c.time;
        EXPECT_EQ(prev, keys[c.prev]) << c.time;
        EXPECT_EQ(next, keys[c.next]) << c.time;
        EXPECT_EQ(cursor.raw, c.cursorRaw) << c.time;
    }
}

TEST(KeyInterpolation, FixCursorRoundsHalvesUpAndIsEasedByTheEarlierKey)
{
    Key prev, next;
    Fix cursor;
    // The later key is `hold` while the earlier is linear, so the plain thirds below show that the
    // later key's curve plays no part.
    const Array<Key> thirds{key(0), key(3, CurveKeyTypeEnum::hold)};
    math::interpolate(thirds, 1, prev, next, cursor);
    EXPECT_EQ(cursor.raw, 21845);  // 21845.33
    math::interpolate(thirds, 2, prev, next, cursor);
    EXPECT_EQ(cursor.raw, 43691);  // 43690.67
    // 1 / 131072 of 65536 steps is 0.5 step.
    const Array<Key> odd{key(0), key(131072)};
    math::interpolate(odd, 1, prev, next, cursor);
    EXPECT_EQ(cursor.raw, 1);  // exactly half a step: up

    const Array<Key> eased{key(0, CurveKeyTypeEnum::smooth), key(100, CurveKeyTypeEnum::hold)};
    math::interpolate(eased, 25, prev, next, cursor);
    // 3 * 0.25^2 - 2 * 0.25^3 = 0.15625, and 0.15625 * 65536 = 10240.
    EXPECT_EQ(cursor.raw, 10240);  // smooth(0.25)
}

TEST(KeyInterpolation, TiesGoToTheLaterKeyAndExactKeysHoldBothPlaces)
{
    Key prev, next;
    // With equal times the key further back in the array wins, on both sides: index 1 for time 10
    // and index 3 for time 20.
    const Array<Key> sameTime{key(10), key(10), key(20), key(20)};
    EXPECT_TRUE(math::get_keys(sameTime, 12, prev, next));
    EXPECT_EQ(prev, sameTime[1]);
    EXPECT_EQ(next, sameTime[3]);

    // Two keys lie exactly at 10; the later one, index 2, fills both places even though 5 and 11
    // are close by.
    const Array<Key> exact{key(30), key(10), key(10), key(5), key(11)};
    EXPECT_TRUE(math::get_keys(exact, 10, prev, next));
    EXPECT_EQ(prev, exact[2]);
    EXPECT_EQ(next, exact[2]);

    // The array need not be in time order: 10 at the end is the nearest before 15, and 20 at the
    // front the nearest after.
    const Array<Key> unsorted{key(20), key(0), key(10)};
    EXPECT_TRUE(math::get_keys(unsorted, 15, prev, next));
    EXPECT_EQ(prev, unsorted[2]);
    EXPECT_EQ(next, unsorted[0]);
}

TEST(KeyInterpolation, KindFiltersByExactRunTimeType)
{
    const Array<Key> keys{key(0), hit(5), key(10), hit(20)};
    Key prev, next;
    // The plain key at 10 is nearer to 7 than the hit at 20, but is passed over.
    EXPECT_TRUE(math::get_keys(keys, 7, prev, next, &typeid(HitKey)));
    EXPECT_EQ(prev, keys[1]);
    EXPECT_EQ(next, keys[3]);
    EXPECT_TRUE(math::get_keys(keys, 7, prev, next, &typeid(TestKey)));  // derived keys do not match
    EXPECT_EQ(prev, keys[0]);
    EXPECT_EQ(next, keys[2]);

    // No key in the array has this type, so the search must clear both pointers and set the cursor
    // to zero, in the Fix and in the float form.
    struct OtherKey : TestKey {
        using TestKey::TestKey;
    };
    Fix cursor = Fix::One;
    float floatCursor = 1.0f;
    EXPECT_FALSE(math::interpolate(keys, 7, prev, next, cursor, &typeid(OtherKey)));
    EXPECT_EQ(prev, nullptr);
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(cursor, Fix::Zero);
    EXPECT_FALSE(math::interpolate(keys, 7, prev, next, floatCursor, &typeid(OtherKey)));
    EXPECT_EQ(floatCursor, 0.0f);
}

TEST(KeyInterpolation, FloatCursor)
{
    const Array<Key> keys{key(0, CurveKeyTypeEnum::backEaseOut), key(10, CurveKeyTypeEnum::easeIn), key(20)};
    Key prev, next;
    float cursor = -1;
    EXPECT_TRUE(math::interpolate(keys, 15, prev, next, cursor));
    EXPECT_EQ(cursor, 0.25f);  // easeIn(0.5) of the key at 10
    EXPECT_TRUE(math::interpolate(keys, 25, prev, next, cursor));
    EXPECT_EQ(cursor, 0.0f);
    // Before the first key: both keys are the first, the cursor its eased 0.
    EXPECT_FALSE(math::interpolate(keys, -5, prev, next, cursor));
    EXPECT_EQ(prev, keys[0]);
    EXPECT_EQ(next, keys[0]);
    // Compared with the easing function's own result, so any rounding it leaves at 0 does not
    // matter here.
    EXPECT_EQ(cursor, easings::back_ease_out(0.0f));
}

TEST(KeyInterpolation, SortedCopyIsStableAndLeavesTheInputAlone)
{
    // The two keys at time 5 must come out in their input order, index 1 before index 3; comparing
    // pointers makes a swap visible.
    const Array<Key> keys{key(20), key(5), key(10), key(5)};
    const Array<Key> sorted = math::get_sorted(keys);
    ASSERT_EQ(sorted.Length(), 4);
    EXPECT_FALSE(sorted.same_instance(keys));
    EXPECT_EQ(sorted[0], keys[1]);
    EXPECT_EQ(sorted[1], keys[3]);
    EXPECT_EQ(sorted[2], keys[2]);
    EXPECT_EQ(sorted[3], keys[0]);
    EXPECT_EQ(keys[0]->time, 20);
    // A null element is rejected with an exception instead of being sorted to one end.
    EXPECT_THROW(math::get_sorted(Array<Key>{key(1), nullptr}), NullReferenceException);
}
