// The engine heard through its offline render entry: what a posted event,
// a switch, a state, a place or a volume setting does to the samples.
#include "sound_engine/wwise_native.h"
#include "sound_engine/wwise_offline.h"
#include "support/log_capture.h"
#include "test_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace test_bank;
using Wwise::MusicEventType;
using Wwise::globalGameObjectId;
using Wwise::offline::TimedMusicEvent;

namespace {

// Frames in one render call; the buffer that comes back holds twice as many floats, 1024, one per
// channel and frame.
constexpr size_t block = 512;

// Samples are interleaved, so frame 3 has its left sample at index 6 and its right one at 7. The
// index is not checked: frame must be below out.size() / 2.
float left(const std::vector<float>& out, size_t frame) { return out[2 * frame]; }
float right(const std::vector<float>& out, size_t frame) { return out[2 * frame + 1]; }
// Compares with exact zero, so the faintest leftover of a voice counts as sound. An empty buffer
// would pass as silent too.
bool silent(const std::vector<float>& out)
{
    return std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; });
}

}  // namespace

TEST_F(OfflineEngine, APostedSoundStartsAtTheNextBufferAndTwoVoicesOnOneObjectMix)
{
    EXPECT_TRUE(silent(render(block)));
    Wwise::native_wwise_post_event_with_id("Play_A", globalGameObjectId);
    std::vector<float> out = render(block);
    EXPECT_FLOAT_EQ(left(out, 0), centred(levelA));
    EXPECT_FLOAT_EQ(right(out, 0), centred(levelA));

    Wwise::native_wwise_post_event_with_id("Play_B", globalGameObjectId);
    out = render(block);
    // Two voices are summed in floating point, and the order of the additions can change the last
    // bit, hence a tolerance here and an exact-level check for a single voice.
    EXPECT_NEAR(left(out, 0), centred(levelA) + centred(levelB), 1e-6);
    EXPECT_TRUE(Wwise::native_wwise_is_game_object_active(globalGameObjectId));

    render(soundFrames);  // both have played out
    EXPECT_TRUE(silent(render(block)));
}

TEST_F(OfflineEngine, AnObjectIsActiveWhileItsVoicePlaysAndReleasedWhenSilent)
{
    Wwise::native_wwise_register_gameobject_with_id_and_name(42, "fighter 42");
    Wwise::native_wwise_post_event_with_id("Play_A", 42);
    Wwise::native_wwise_update();
    Wwise::native_wwise_update();  // the recording's play span is over; the voice has not played yet
    Wwise::native_wwise_unregister_inactive_game_objects();
    EXPECT_TRUE(Wwise::native_wwise_is_game_object_active(42));
    // One block beyond the sound's length takes the voice past its end. Only then may object 42 be
    // released, while the global object survives the same call although it is silent too.
    render(soundFrames + block);
    EXPECT_FALSE(Wwise::native_wwise_is_game_object_active(42));
    Wwise::native_wwise_unregister_inactive_game_objects();
    EXPECT_FALSE(Wwise::recording::game_object(42).has_value());
    EXPECT_TRUE(Wwise::recording::game_object(globalGameObjectId).has_value());
}

TEST_F(OfflineEngine, StopPauseAndResumeActOnTheirEventsVoicesOnTheirObjectOnly)
{
    Wwise::native_wwise_register_gameobject_with_id_and_name(5, "other");
    Wwise::native_wwise_post_event_with_id("Play_Loop", globalGameObjectId);
    Wwise::native_wwise_post_event_with_id("Play_A", globalGameObjectId);
    Wwise::native_wwise_post_event_with_id("Stop_Loop", 5);  // another object's: nothing stops
    EXPECT_NEAR(left(render(block), 0), centred(levelLoop) + centred(levelA), 1e-6);

    // The pause names only the loop's event, so the other voice on the same object has to go on
    // alone at its own level.
    Wwise::native_wwise_post_event_with_id("Pause_Loop", globalGameObjectId);
    EXPECT_FLOAT_EQ(left(render(block), 0), centred(levelA));
    Wwise::native_wwise_post_event_with_id("Resume_Loop", globalGameObjectId);
    EXPECT_NEAR(left(render(block), 0), centred(levelLoop) + centred(levelA), 1e-6);

    Wwise::native_wwise_post_event_with_id("Stop_Loop", globalGameObjectId);
    // Long enough for Play_A to finish by itself; the loop would still be heard after it if the
    // stop had not reached it.
    render(soundFrames);
    EXPECT_TRUE(silent(render(block)));  // a loop plays until stopped
    // Posting also keeps an object active for a span counted in updates, so ended voices alone do
    // not make it inactive.
    Wwise::native_wwise_update();
    Wwise::native_wwise_update();
    EXPECT_FALSE(Wwise::native_wwise_is_game_object_active(globalGameObjectId));
}

TEST_F(OfflineEngine, ASwitchOnThePostingObjectPicksItsVariant)
{
    // A value with no variant of its own and no value at all have to give the same level as
    // "wood".
    const struct {
        const char* value;
        int16_t level;
    } cases[] = {{"wood", levelA}, {"metal", levelB}, {"glass", levelA}, {nullptr, levelA}};
    uint64_t id = 100;
    for (const auto& c : cases) {
        // A new id for each case, from 101 up, keeps a switch set in one case from reaching the
        // next; the last case depends on an object without any value.
        Wwise::native_wwise_register_gameobject_with_id_and_name(++id, "thing");
        if (c.value) Wwise::native_wwise_set_switch("surface", c.value, id);
        Wwise::native_wwise_post_event_with_id("Play_Surface", id);
        EXPECT_FLOAT_EQ(left(render(block), 0), centred(c.level)) << (c.value ? c.value : "no value");
        // Voices of different objects mix into one output, so this one must end before the next
        // level is measured.
        render(soundFrames);
    }
}

TEST_F(OfflineEngine, ARandomContainerPlaysOneOfItsVariantsAndSometimesEach)
{
    bool heard[2] = {false, false};
    // Were both variants equally likely, forty posts would miss one of them about twice in 2^40
    // runs, so the random choice does not make the test flaky.
    for (int i = 0; i < 40; ++i) {
        Wwise::native_wwise_post_event_with_id("Play_Hit", globalGameObjectId);
        const float level = left(render(block), 0);
        // This has to stop the test on any other level, because the index below would count it as
        // the first variant.
        ASSERT_TRUE(level == centred(levelA) || level == centred(levelB)) << level;
        heard[level == centred(levelB)] = true;
        render(soundFrames);
    }
    EXPECT_TRUE(heard[0] && heard[1]);
}

TEST_F(OfflineEngine, AStateChangeMovesTheMusicAtItsNextBarWithEntryAndExitAtThoseSamples)
{
    Wwise::native_wwise_set_state("music_manager", "menu_main");
    EXPECT_TRUE(silent(render(block)));  // no music until an event starts it
    Wwise::native_wwise_post_event_with_id("Play_Music", globalGameObjectId);
    // One block was rendered before the event, so the music starts at frame 512 of the offline
    // clock, and the times below are counted on that clock.
    const int64_t start = block;
    EXPECT_FLOAT_EQ(left(render(block), 0), centred(levelMenuMusic));
    // Two blocks are already rendered, so this brings the clock to exactly 30000 frames, inside
    // the first bar.
    render(30000 - 2 * block);
    Wwise::native_wwise_set_state("music_manager", "Level_01");
    const int64_t bar = start + 4 * beatFrames;  // the menu music's next bar
    // Index 0 of this buffer is frame 30000, so subtracting 30000 turns a clock time into an
    // index. The buffer ends just before the new track's fourth beat, which is why only three of
    // its beats are expected.
    std::vector<float> out = render(static_cast<size_t>(bar + 3 * beatFrames - 30000));
    EXPECT_FLOAT_EQ(left(out, static_cast<size_t>(bar - 30000 - 1)), centred(levelMenuMusic));
    EXPECT_FLOAT_EQ(left(out, static_cast<size_t>(bar - 30000)), centred(levelStageMusic));

    const auto g = globalGameObjectId;
    using T = MusicEventType;
    // The order counts as well as the times: on a shared sample the old track's exit comes before
    // the new entry, then bar, then beat, and a cue follows the beat it falls on.
    const std::vector<TimedMusicEvent> expected = {
        {{g, T::MusicSyncEntry, 0}, start},
        {{g, T::MusicSyncBar, 0}, start},
        {{g, T::MusicSyncBeat, 0}, start},
        {{g, T::MusicSyncBeat, 0}, start + beatFrames},
        {{g, T::MusicSyncBeat, 0}, start + 2 * beatFrames},
        {{g, T::MusicSyncBeat, 0}, start + 3 * beatFrames},
        {{g, T::MusicSyncExit, 0}, bar},
        {{g, T::MusicSyncEntry, 0}, bar},
        {{g, T::MusicSyncBar, 0}, bar},
        {{g, T::MusicSyncBeat, 0}, bar},
        {{g, T::MusicSyncBeat, 0}, bar + beatFrames},
        {{g, T::MusicSyncBeat, 0}, bar + 2 * beatFrames},
        {{g, T::MusicSyncUserCue, 7}, bar + 2 * beatFrames},
    };
    EXPECT_EQ(Wwise::offline::music_log(), expected);

    // get_music_event hands them out one per call, then none.
    Wwise::MusicEvent event;
    // Reading the log above took nothing out of the queue, so the same list is expected a second
    // time here.
    for (const TimedMusicEvent& e : expected) {
        ASSERT_TRUE(Wwise::native_wwise_get_music_event(event));
        EXPECT_EQ(event, e.event);
    }
    EXPECT_FALSE(Wwise::native_wwise_get_music_event(event));
}

TEST_F(OfflineEngine, AStateWithoutATrackStopsTheMusicAtTheBarAndStillReportsAnEntry)
{
    Wwise::native_wwise_post_event_with_id("Play_Music", globalGameObjectId);
    Wwise::native_wwise_set_state("music_manager", "menu_main");
    render(block);
    Wwise::native_wwise_set_state("music_manager", "video_intro");
    Wwise::native_wwise_update();  // screens that wait for an entry are not left waiting for a bar
    Wwise::MusicEvent event;
    // Assigned for each event, not accumulated: the result tells whether the last queued event is
    // an entry. The entry from the first track's start is followed by its bar and beat, so it
    // cannot satisfy the check.
    bool entry = false;
    while (Wwise::native_wwise_get_music_event(event)) entry = event.eventType == MusicEventType::MusicSyncEntry;
    EXPECT_TRUE(entry);
    // The music began at frame 0 and a bar has four beats, so this renders past the bar where the
    // track leaves.
    render(4 * beatFrames);
    EXPECT_EQ(Wwise::offline::music_log().back().event.eventType, MusicEventType::MusicSyncExit);
    EXPECT_TRUE(silent(render(block)));
}

TEST_F(OfflineEngine, AnObjectLeftOfTheListenerIsLouderOnTheLeftAndItsVoiceFollowsIt)
{
    // The x distances are 560 to the left, then 540 to the right, then 5040 to the right, all at
    // the same height, so only side and distance differ.
    Wwise::native_wwise_set_listener_position({960, 540, 0});
    Wwise::native_wwise_register_gameobject_with_id_and_name(9, "fighter 9");
    Wwise::native_wwise_set_gameobject_position(9, {400, 540, 0});
    Wwise::native_wwise_post_event_with_id("Play_Loop", 9);
    std::vector<float> out = render(block);
    EXPECT_GT(left(out, 0), 2 * right(out, 0));
    // The loop is not posted again. Frame 0 of the next buffer is checked, so the playing voice
    // must take its new place from the first sample.
    Wwise::native_wwise_set_gameobject_position(9, {1500, 540, 0});
    out = render(block);
    EXPECT_GT(right(out, 0), 2 * left(out, 0));
    const float near = right(out, 0);
    Wwise::native_wwise_set_gameobject_position(9, {6000, 540, 0});
    EXPECT_LT(right(render(block), 0), near / 4);  // far away is quieter
}

TEST_F(OfflineEngine, AVolumeSettingChangesItsBusAtOnceAndZeroSilencesIt)
{
    Wwise::native_wwise_post_event_with_id("Play_Music", globalGameObjectId);
    Wwise::native_wwise_set_state("music_manager", "menu_main");
    Wwise::native_wwise_set_rtpc_value("SfxVolume", 0);
    // Posted while its bus is at zero, the loop still gets a voice; the later change to 0.5 makes
    // that same voice audible without another post.
    Wwise::native_wwise_post_event_with_id("Play_Loop", globalGameObjectId);
    EXPECT_FLOAT_EQ(left(render(block), 0), centred(levelMenuMusic));
    Wwise::native_wwise_set_rtpc_value("MusicVolume", 0);
    EXPECT_TRUE(silent(render(block)));
    Wwise::native_wwise_set_rtpc_value("SfxVolume", 0.5f);
    EXPECT_FLOAT_EQ(left(render(block), 0), 0.5f * centred(levelLoop));
    // The music is still at volume zero from above, so silencing the effects leaves nothing in the
    // whole mix.
    Wwise::native_wwise_post_event_with_id("Mute_Effects", globalGameObjectId);
    EXPECT_TRUE(silent(render(block)));
}

TEST_F(OfflineEngine, TheVoiceLimitHoldsUnderAThousandPostsInAFrameAndEveryObjectFreesAfterwards)
{
    Wwise::native_wwise_set_rtpc_value("SfxVolume", 0.01f);  // the sum of 64 stays below the mixer's clipping
    // Odd ids play A and even ids play B. The last 64 posts are ids 937 to 1000, 32 of each, which
    // gives the factor 32 in the expected sum.
    for (uint64_t id = 1; id <= 1000; ++id) {
        Wwise::native_wwise_register_gameobject_with_id_and_name(id, "crowd");
        Wwise::native_wwise_post_event_with_id(id % 2 ? "Play_A" : "Play_B", id);
    }
    // All as loud: the oldest are stolen, and the last 64 posts sound.
    EXPECT_NEAR(left(render(block), 0), 0.01f * 32 * (centred(levelA) + centred(levelB)), 1e-5);
    render(soundFrames);
    Wwise::native_wwise_update();
    Wwise::native_wwise_update();
    // Objects 1 to 936 lost their voices to later posts instead of playing to the end, and they
    // must become inactive like the others.
    for (uint64_t id = 1; id <= 1000; ++id) ASSERT_FALSE(Wwise::native_wwise_is_game_object_active(id)) << id;
}

TEST_F(OfflineEngine, AnEventNoLoadedBankKnowsIsLoggedOncePerName)
{
    LogLinesSince log;
    // The two names alternate, so remembering just the last one would log six lines instead of
    // two.
    for (int i = 0; i < 3; ++i) {
        Wwise::native_wwise_post_event_with_id("Play_Nothing", globalGameObjectId);
        Wwise::native_wwise_post_event_with_id("Play_Nothing_Either", globalGameObjectId);
    }
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("\"Play_Nothing\""), std::string::npos) << log.lines()[0];
    EXPECT_TRUE(silent(render(block)));
}
