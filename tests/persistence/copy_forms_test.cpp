// Deep copy and equality of members that the walk takes together: value
// records as bytes, and the collections a fresh record's constructor made.
#include "core/array.h"
#include "core/list.h"
#include "core/record.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

struct Reading_s {  // fills its bytes, but holds a floating-point number
    float level = 0;
    int32_t count = 0;
};

struct Flag_s {  // padding after `on`
    bool on = false;
    int32_t value = 0;
};

struct Tiny_s {  // padding after `on`, and fewer than eight bytes in all
    bool on = false;
    int16_t value = 0;
};

List<int32_t> shared_ids()
{
    static const List<int32_t> ids = List<int32_t>::make();
    return ids;
}

class Gauge {
public:
    Reading_s reading;
    Flag_s flag;
    Tiny_s tiny;
    bool ready = false;  // padding after it
    float level = 0;
    double total = 0;
    Array<Reading_s> readings;
    List<Flag_s> flags;
    List<int32_t> ownIds = List<int32_t>::make(16);  // room made by the constructor
    List<int32_t> sharedIds = shared_ids();          // one list behind every new gauge
    Array<int32_t> slots = Array<int32_t>(3);
};

}  // namespace

KEX_STRUCT(Reading_s,
    KEX_FIELD(1, level),
    KEX_FIELD(2, count))
KEX_STRUCT(Flag_s,
    KEX_FIELD(1, on),
    KEX_FIELD(2, value))
KEX_STRUCT(Tiny_s,
    KEX_FIELD(1, on),
    KEX_FIELD(2, value))
KEX_CLASS(Gauge,
    KEX_FIELD(1, reading),
    KEX_FIELD(2, flag),
    KEX_FIELD(3, readings),
    KEX_FIELD(4, flags),
    KEX_FIELD(5, ownIds),
    KEX_FIELD(6, sharedIds),
    KEX_FIELD(7, slots),
    KEX_FIELD(8, tiny),
    KEX_FIELD(9, ready),
    KEX_FIELD(10, level),
    KEX_FIELD(11, total))
KEX_DEFINE_TYPES(Reading_s, Flag_s, Tiny_s, Gauge)

namespace {

// A flag whose padding holds the given byte, as a copy of stale memory may.
Flag_s flag_with_padding(unsigned char padding, bool on, int32_t value)
{
    Flag_s flag;
    std::memset(static_cast<void*>(&flag), padding, sizeof flag);
    flag.on = on;
    flag.value = value;
    return flag;
}

TEST(CopyForms, ValueRecordsCompareByValueNotByBytes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float otherNan = -std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Reading_s a, b;
        Flag_s flagA, flagB;
        bool equal;
    };
    const Case cases[] = {
        {{0.0f, 1}, {-0.0f, 1}, flag_with_padding(0x00, true, 2), flag_with_padding(0xAB, true, 2), true},
        {{nan, 1}, {otherNan, 1}, flag_with_padding(0x11, false, 0), flag_with_padding(0x22, false, 0), true},
        {{1.5f, 1}, {1.5f, 2}, flag_with_padding(0, true, 2), flag_with_padding(0, true, 2), false},
        {{1.5f, 1}, {1.5f, 1}, flag_with_padding(0, true, 2), flag_with_padding(0, false, 2), false},
    };
    for (const Case& c : cases) {
        auto a = std::make_shared<Gauge>();
        auto b = std::make_shared<Gauge>();
        a->reading = c.a;
        b->reading = c.b;
        a->flag = c.flagA;
        b->flag = c.flagB;
        EXPECT_EQ(reflection::deep_equals(a, b), c.equal) << c.a.level << " " << c.b.level;
        // The same values as elements of arrays and lists.
        a->readings = Array<Reading_s>{c.a};
        b->readings = Array<Reading_s>{c.b};
        a->flags = List<Flag_s>{c.flagA};
        b->flags = List<Flag_s>{c.flagB};
        a->reading = b->reading;
        a->flag = b->flag;
        EXPECT_EQ(reflection::deep_equals(a, b), c.equal) << "as elements";
    }
}

TEST(CopyForms, MembersCompareByValueWhateverLiesBetweenThem)
{
    const auto make = [](unsigned char stale) {
        auto gauge = std::make_shared<Gauge>();
        // What lies between members (padding) is whatever the memory held.
        std::memset(static_cast<void*>(&gauge->tiny), stale, sizeof gauge->tiny);
        gauge->tiny.on = true;
        gauge->tiny.value = 7;
        const auto* ready = reinterpret_cast<const char*>(&gauge->ready);
        std::memset(static_cast<void*>(&gauge->ready), stale, static_cast<size_t>(reinterpret_cast<const char*>(&gauge->level) - ready));
        gauge->ready = true;
        return gauge;
    };
    const auto a = make(0x00), b = make(0xCD);
    EXPECT_TRUE(reflection::deep_equals(a, b));
    EXPECT_TRUE(reflection::deep_equals(a, reflection::deep_clone(b)));
    // A record as small as Tiny_s, compared and copied on its own.
    EXPECT_TRUE(reflection::deep_equals(box(a->tiny), box(b->tiny), false));
    EXPECT_EQ(unbox<Tiny_s>(reflection::get_deep_clone(box(b->tiny))).value, 7);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        float levelA, levelB;
        double totalA, totalB;
        bool equal;
    };
    const Case cases[] = {
        {0.0f, -0.0f, 0.0, -0.0, true},
        {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(), nan, -nan, true},
        {1.0f, 2.0f, 3.0, 3.0, false},
        {1.0f, 1.0f, 3.0, nan, false},
    };
    for (const Case& c : cases) {
        a->level = c.levelA;
        b->level = c.levelB;
        a->total = c.totalA;
        b->total = c.totalB;
        EXPECT_EQ(reflection::deep_equals(a, b), c.equal) << c.levelA << " " << c.totalB;
    }
    a->level = b->level = 0;
    a->total = b->total = 0;
    b->tiny.value = 8;
    EXPECT_FALSE(reflection::deep_equals(a, b));
    b->tiny.value = 7;
    b->ready = false;
    EXPECT_FALSE(reflection::deep_equals(a, b));
}

TEST(CopyForms, CopyKeepsTheBitsOfNumbersItCopies)
{
    auto source = std::make_shared<Gauge>();
    source->reading = {-0.0f, 3};
    source->readings = Array<Reading_s>{{std::numeric_limits<float>::quiet_NaN(), 4}};
    const auto copy = reflection::deep_clone(source);
    EXPECT_TRUE(std::signbit(copy->reading.level));
    EXPECT_EQ(copy->reading.count, 3);
    EXPECT_TRUE(std::isnan(copy->readings[0].level));
    EXPECT_FALSE(copy->readings.same_instance(source->readings));
}

TEST(CopyForms, CollectionsMadeByTheConstructorAreRefilledOnlyWhenNothingElseHoldsThem)
{
    auto source = std::make_shared<Gauge>();
    source->ownIds.Add(1);
    source->ownIds.Add(2);
    source->sharedIds = List<int32_t>{7, 8, 9};
    source->slots[2] = 5;
    source->flags = List<Flag_s>{flag_with_padding(0, true, 1)};

    const auto copy = reflection::deep_clone(source);
    EXPECT_TRUE(reflection::deep_equals(source, copy));
    EXPECT_EQ(shared_ids().Count(), 0);  // the list every new gauge shares is left alone
    EXPECT_FALSE(copy->sharedIds.same_instance(shared_ids()));
    for (const auto& [copied, original] : {std::pair{copy->ownIds, source->ownIds}, {copy->sharedIds, source->sharedIds}})
        EXPECT_FALSE(copied.same_instance(original));
    EXPECT_FALSE(copy->slots.same_instance(source->slots));
    EXPECT_EQ(copy->slots[2], 5);

    // An array of another length is replaced, not refilled.
    source->slots = Array<int32_t>{1, 2, 3, 4};
    const auto longer = reflection::deep_clone(source);
    EXPECT_EQ(longer->slots.Length(), 4);
    EXPECT_EQ(longer->slots[3], 4);

    // Copying a record onto itself keeps its collections' contents.
    reflection::deep_copy<Gauge>(source, source);
    EXPECT_EQ(source->ownIds.Count(), 2);
    EXPECT_EQ(source->sharedIds.Count(), 3);
    EXPECT_EQ(source->slots[3], 4);
}

}  // namespace
