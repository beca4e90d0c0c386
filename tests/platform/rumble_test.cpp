/*
 * Tests the mixer that turns queued rumbles into motor forces. Playing a rumble queues one entry
 * for each of a pad's two motors; update() then advances the entries by a tick, sends the combined
 * forces to all four pads and drops entries that have run out. VibrationRecorder notes the calls
 * that would reach the hardware, so the tests can compare force sequences tick by tick. The list,
 * the pad lookup and the settings are shared by the process, which is why the test bodies run in a
 * fresh one.
 */
#include "platform/rumble.h"

#include "framework/gamepad_vibration.h"
#include "schema/configuration.h"
#include "support/alloc_counter.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"
#include "support/vibration_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using ShapeEnum = ControllerRumbleData::Rumble::ShapeEnum;

namespace {

// The fat motor is a pad's left force and the thin motor its right. Leaving out the thin arguments
// gives that motor a duration of 0, so it does not vibrate.
ControllerRumbleData rumble_data(int32_t fatDuration, float fatIntensity, ShapeEnum fatShape, int32_t thinDuration = 0,
                                 float thinIntensity = 0, ShapeEnum thinShape = ShapeEnum::normal)
{
    ControllerRumbleData data;
    *data.defaultRumble = {fatDuration, fatIntensity, fatShape, thinDuration, thinIntensity, thinShape};
    return data;
}

// The mixer's list lives for the process: each test runs in a fresh one, with
// slot 0 on pad 2, slot 1 on pad 0 and the other slots not playing here.
void run_with_two_local_pads(const std::function<void()>& body)
{
    run_in_fresh_process([&] {
        rumble::padOfLocalPlayerHandler = [](int32_t playerIndex) {
            // The -1 and the 7 are two ways to have no usable pad: a slot not playing here, and a
            // pad number above 3.
            const int32_t pads[] = {2, 0, -1, 7};
            return pads[playerIndex];
        };
        body();
    });
}

std::vector<float> fat_forces_on(const VibrationRecorder& pads, int32_t pad)
{
    std::vector<float> forces;
    for (const VibrationCall& call : pads.calls_for(pad)) forces.push_back(call.left);
    return forces;
}

}  // namespace

// The tick is counted before the shape is taken, so four ticks give 3/4, 2/4, 1/4 and 0. An entry
// stays listed after its last tick and goes on the next update: the thin one of 2 ticks on the
// third, the fat one on the fifth.
TEST(Rumble, ARampDownOfFourTicksFallsByQuartersAndIsRemovedOnTheFifthUpdate)
{
    run_with_two_local_pads([] {
        VibrationRecorder pads;
        rumble::play_rumble_for_player(0, rumble_data(4, 1.0f, ShapeEnum::rampDown, 2, 0.5f, ShapeEnum::normal));
        ASSERT_EQ(rumble::rumble_list().Count(), 2);
        std::vector<int32_t> counts;
        for (int tick = 0; tick < 5; ++tick) {
            rumble::update();
            counts.push_back(rumble::rumble_list().Count());
        }
        EXPECT_EQ(fat_forces_on(pads, 2), (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f, 0.0f}));
        EXPECT_EQ(pads.calls_for(2)[1].right, 0.5f);  // the thin motor's two ticks
        EXPECT_EQ(pads.calls_for(2)[2].right, 0.0f);
        EXPECT_EQ(counts, (std::vector<int32_t>{2, 2, 1, 1, 0}));
        EXPECT_EQ(pads.calls.size(), 20u);  // every pad every tick
    });
}

TEST(Rumble, EnvelopesShapeEachTick)
{
    run_with_two_local_pads([] {
        VibrationRecorder pads;
        rumble::play_rumble_for_player(0, rumble_data(4, 1.0f, ShapeEnum::rampUp));
        rumble::play_rumble_for_player(1, rumble_data(4, 1.0f, ShapeEnum::rampUpDown));
        for (int tick = 0; tick < 4; ++tick) rumble::update();
        EXPECT_EQ(fat_forces_on(pads, 2), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
        // Up and down peaks halfway, at tick 2 of 4, and is back at 0 on the last tick.
        EXPECT_EQ(fat_forces_on(pads, 0), (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f}));
    });
}

TEST(Rumble, TheStrongerOfTwoRumblesOnOneMotorWinsNotTheirSum)
{
    run_with_two_local_pads([] {
        VibrationRecorder pads;
        rumble::play_rumble_for_player(0, rumble_data(3, 0.6f, ShapeEnum::normal));
        rumble::play_rumble_for_player(0, rumble_data(3, 1.0f, ShapeEnum::rampDown));
        for (int tick = 0; tick < 3; ++tick) rumble::update();
        const float third = 1.0f / 3.0f;
        // The ramp gives 2/3, 1/3 and 0 against a steady 0.6, so it wins just the first tick; a
        // sum would give about 1.27 there.
        EXPECT_EQ(fat_forces_on(pads, 2), (std::vector<float>{2.0f * third, 0.6f, 0.6f}));
    });
}

TEST(Rumble, ZeroDurationsAndBadIntensitiesNeverVibrate)
{
    run_with_two_local_pads([] {
        VibrationRecorder pads;
        rumble::play_rumble_for_player(0, rumble_data(0, 1.0f, ShapeEnum::normal));
        rumble::play_rumble_for_player(1, rumble_data(2, std::numeric_limits<float>::quiet_NaN(), ShapeEnum::normal,
                                                      2, -0.5f, ShapeEnum::normal));
        rumble::update();
        // Slot 1's two entries stay queued although NaN and -0.5 both come out as force 0.
        EXPECT_EQ(rumble::rumble_list().Count(), 2);  // both zero-duration motors of slot 0 are gone
        for (const VibrationCall& call : pads.calls) EXPECT_EQ(call, (VibrationCall{call.pad, 0.0f, 0.0f}));
    });
}

TEST(Rumble, OnlySlotsPlayingOnThisMachineWithAPadFromZeroToThreeQueue)
{
    run_with_two_local_pads([] {
        rumble::play_rumble_globally(rumble_data(5, 1.0f, ShapeEnum::normal, 5, 1.0f, ShapeEnum::normal));
        const ListOfStruct<rumble::Rumble_s>& entries = rumble::rumble_list();
        ASSERT_EQ(entries.Count(), 4);
        const int32_t expectedPads[] = {2, 2, 0, 0};
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(entries.Array()[i].controllerId, expectedPads[i]);
            EXPECT_EQ(entries.Array()[i].rotor, i % 2);
        }
        rumble::play_rumble_for_player(2, rumble_data(5, 1.0f, ShapeEnum::normal));  // a remote slot
        EXPECT_EQ(entries.Count(), 4);
    });
}

TEST(Rumble, ForcesAreClampedThenScaledByThePadsRumbleSetting)
{
    run_with_two_local_pads([] {
        VibrationRecorder pads;
        program::config = std::make_shared<Configuration>();
        program::config->gamePadConfigArray[1]->rumbleAmount = 50;
        rumble::set_gamepad_vibration(1, 1.0f, 1.7f);
        rumble::set_gamepad_vibration(2, 0.25f, 1.7f);
        rumble::set_gamepad_vibration(4, 1.0f, 1.0f);  // no such pad: ignored
        // Pad 1 clamps 1.7 to 1 and then halves it to 0.5; scaling first would give 0.85. Pad 2
        // keeps its default setting, which passes 0.25 through unchanged.
        EXPECT_EQ(pads.calls, (std::vector<VibrationCall>{{1, 0.5f, 0.5f}, {2, 0.25f, 1.0f}}));
    });
}

TEST(Rumble, ResetStopsThePadsButKeepsTheQueuedRumbles)
{
    run_with_two_local_pads([] {
        VibrationRecorder pads;
        rumble::play_rumble_for_player(1, rumble_data(10, 0.5f, ShapeEnum::normal));
        rumble::reset();
        EXPECT_EQ(pads.calls_for(0), (std::vector<VibrationCall>{{0, 0.0f, 0.0f}}));
        rumble::update();
        EXPECT_EQ(pads.calls_for(0).back(), (VibrationCall{0, 0.5f, 0.0f}));
    });
}

TEST(Rumble, UpdatingAllocatesNothing)
{
    run_with_two_local_pads([] {
        VibrationRecorder pads;
        // Room for 120 ticks of 4 pads, 480 calls, so the recorder's own growth is not counted.
        pads.calls.reserve(1000);
        rumble::play_rumble_globally(rumble_data(100, 1.0f, ShapeEnum::rampUpDown, 50, 0.5f, ShapeEnum::rampUp));
        AllocationCounter counter;
        // Running past the longest duration of 100 ticks covers the removal of entries as well.
        for (int tick = 0; tick < 120; ++tick) rumble::update();
        EXPECT_EQ(counter.count(), 0u);
        EXPECT_EQ(rumble::rumble_list().Count(), 0);
    });
}

TEST(Rumble, AFailingPadIsReportedOnceAsALoggedError)
{
    run_in_fresh_process([] {
        VibrationRecorder pads;
        pads.failure = "pad unplugged";
        LogListenerRecorder log;
        for (int i = 0; i < 3; ++i) platform::set_gamepad_vibration(1, 0.5f, 0.5f);
        std::optional<std::string> error;
        platform_strict::set_gamepad_vibration(1, 0.5f, 0.5f, error);
        // Even the strict form leaves the error empty; the failure goes to the log, once for four
        // failing calls.
        EXPECT_FALSE(error);
        EXPECT_EQ(log.calls(), (std::vector<LoggedCall>{{"", "GamePad.SetVibration threw an Exception std::runtime_error pad unplugged",
                                                         utils::LogImportanceEnum::error}}));
    });
}
