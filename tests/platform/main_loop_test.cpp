#include "platform/main_loop.h"
#include "framework/performance_counter.h"

#include <gtest/gtest.h>

namespace {

// A counter of 600 units a second (10 per tick) that moves `perRead` units
// at every reading; ticks can move it further.
class FakeCounter {
public:
    FakeCounter(int64_t start, int64_t perRead) : _now(start), _perRead(perRead)
    {
        _saved = platform::performance_counter();
        platform::performance_counter() = {600, [this] {
                                               ++reads;
                                               const int64_t value = _now;
                                               _now += _perRead;
                                               return value;
                                           }};
        platform::pacing() = platform::PacingState{10};
        platform::pacing().started = true;  // the loop last read the counter at 0
    }
    ~FakeCounter() { platform::performance_counter() = _saved; }

    void advance(int64_t units) { _now += units; }
    int reads = 0;

private:
    int64_t _now;
    int64_t _perRead;
    platform::PerformanceCounter _saved;
};

}  // namespace

TEST(MainLoop, AnEarlyFrameSpinsUntilOneTickIsOwedThenRunsExactlyOne)
{
    FakeCounter counter(3, 1);
    int ticks = 0;
    platform::main_loop_update([&] { ++ticks; });
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(counter.reads, 8);  // 3, 4, ... 10: the wait never sleeps, it reads
    EXPECT_EQ(platform::pacing().frameAccumulator, 0);
}

TEST(MainLoop, AFrameTwoAndAHalfTicksLateRunsTwoAndAThirdOnlyWhenTheyWereFast)
{
    struct Case {
        int64_t tickCost;
        int expectedTicks;
        int64_t expectedDropped;
    };
    // 35 units owed: two ticks leave 15, which is dropped; a third tick runs
    // when the two took no more than one tick (10 units) since the wait ended.
    for (const Case c : {Case{4, 3, 0}, Case{6, 2, 1}}) {
        FakeCounter counter(35, 0);
        int ticks = 0;
        platform::main_loop_update([&] {
            ++ticks;
            counter.advance(c.tickCost);
        });
        EXPECT_EQ(ticks, c.expectedTicks) << c.tickCost;
        EXPECT_EQ(platform::pacing().frameAccumulator, 0);
        EXPECT_EQ(platform::pacing().ticksDropped, c.expectedDropped);
    }
}

TEST(MainLoop, TheFirstFrameOwesNothingFromBeforeTheLoop)
{
    FakeCounter counter(1000000, 1);
    platform::pacing().started = false;
    int ticks = 0;
    platform::main_loop_update([&] { ++ticks; });
    EXPECT_EQ(ticks, 1);
}

TEST(PerformanceCounter, DurationsAsMillisecondsWithTwoDecimals)
{
    EXPECT_EQ(platform::convert_to_ms(1500000), "000001.50ms");  // nanoseconds
    EXPECT_EQ(platform::convert_to_ms(0), "000000.00ms");
    EXPECT_EQ(platform::convert_to_ms(123456789012345), "123456789.01ms");  // wider than 8 digits
}
