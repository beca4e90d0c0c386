/*
 * Calls the engine through its wrapper functions and its native ones, then reads back from the
 * recording what arrived. The wrappers are where empty names and repeated states are dropped and a
 * bank's first letter is raised; the native calls refuse unknown objects and report it in their
 * result. Posted calls and bank calls go into two separate logs that may already hold entries, so
 * a test marks the log's length first and compares only what follows. Updates drive the rest: they
 * use up the play spans that keep objects active and start the music of a new state.
 */
#include "sound_engine/wwise.h"
#include "sound_engine/wwise_native.h"
#include "sound_engine/wwise_recording.h"
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using Wwise::RecordedBankCall;
using Wwise::recording::PostedCall;
using Kind = PostedCall::Kind;

namespace {

// Start is a length of the log taken earlier, so it must not exceed the present one; if nothing
// was recorded since, the result is empty. Works on its own copy of the log, so later calls do not
// disturb the result.
std::vector<RecordedBankCall> bank_calls_since(size_t start)
{
    auto all = Wwise::native_wwise_recorded_bank_calls();
    return {all.begin() + static_cast<std::ptrdiff_t>(start), all.end()};
}

// The engine keeps its state for the process; each test starts it afresh.
class WwiseEngine : public testing::Test {
protected:
    // Destroying first drops the objects, switches and states of the test before. The mark is
    // taken last, so whatever was recorded up to then stays out of posted().
    void SetUp() override
    {
        Wwise::native_wwise_destroy();
        Wwise::native_wwise_init("data");
        _start = Wwise::recording::posted_call_count();
    }
    // The log is a ring of postLogCapacity entries: after more calls than that, this returns only
    // the latest ones.
    std::vector<PostedCall> posted() const { return Wwise::recording::posted_calls_since(_start); }

private:
    // Counts calls made, not calls still kept, so it remains a valid mark after the ring has
    // wrapped.
    uint64_t _start = 0;
};

}  // namespace

TEST(WwiseBanks, FirstLetterIsUpperCasedAndEmptyNamesDoNothing)
{
    const size_t start = Wwise::native_wwise_recorded_bank_calls().size();
    // None of these banks is in a data folder: each load is recorded and refused.
    EXPECT_FALSE(Wwise::load_bank("core.bnk"));
    EXPECT_FALSE(Wwise::load_bank("Music.bnk"));
    EXPECT_FALSE(Wwise::load_bank("\xC3\xA9t\xC3\xA9.bnk"));  // only a to z change
    // Unloading succeeds even for a bank that was not loaded, unlike a load, which needs the file.
    EXPECT_TRUE(Wwise::unload_bank("zone_ambiance"));
    EXPECT_FALSE(Wwise::load_bank("x"));
    EXPECT_FALSE(Wwise::load_bank(""));
    EXPECT_FALSE(Wwise::unload_bank(""));
    using K = RecordedBankCall::Kind;
    // Seven calls leave five records: a refused load is recorded all the same, while the two empty
    // names are stopped before the engine. The record holds the name as passed on, so "x" appears
    // as "X" without an extension.
    const std::vector<RecordedBankCall> expected = {{K::load, "Core.bnk"},
                                                    {K::load, "Music.bnk"},
                                                    {K::load, "\xC3\xA9t\xC3\xA9.bnk"},
                                                    {K::unload, "Zone_ambiance"},
                                                    {K::load, "X"}};
    EXPECT_EQ(bank_calls_since(start), expected);
    EXPECT_EQ(Wwise::native_wwise_get_total_memory(), 0);
}

TEST(WwiseBanks, CallsFromSeveralThreadsAreAllRecordedInEachThreadsOrder)
{
    const size_t start = Wwise::native_wwise_recorded_bank_calls().size();
    constexpr int threadCount = 4;
    constexpr int callsPerThread = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([t] {
            // The name carries thread and position, so call 17 of thread 2 is recorded as "T2_17"
            // and can be traced back below.
            for (int i = 0; i < callsPerThread; ++i) Wwise::load_bank("t" + std::to_string(t) + "_" + std::to_string(i));
        });
    }
    // Joining before reading makes sure that all 1200 calls are in the log.
    for (auto& thread : threads) thread.join();

    const auto calls = bank_calls_since(start);
    ASSERT_EQ(calls.size(), static_cast<size_t>(threadCount * callsPerThread));
    // Holds for each thread the number its next call must carry. Threads may interleave in any
    // way, but within one thread a lost, doubled or swapped call breaks the count.
    std::vector<int> next(threadCount, 0);
    for (const auto& call : calls) {
        // Reads a single digit, so "T2_17" gives 2; this works for up to ten threads.
        const int t = call.bankName[1] - '0';
        EXPECT_EQ(call.bankName, "T" + std::to_string(t) + "_" + std::to_string(next[static_cast<size_t>(t)]++));
    }
}

// Only a repeat of the current state is dropped. Going back to "fight" after "calm" is a change
// again, so four calls leave three records.
TEST_F(WwiseEngine, SettingTheSameStateTwiceOnAGroupReachesTheEngineOnce)
{
    Wwise::set_state("wwise_test_group", "fight");
    Wwise::set_state("wwise_test_group", "fight");
    Wwise::set_state("wwise_test_group", "calm");
    Wwise::set_state("wwise_test_group", "fight");
    const std::vector<PostedCall> expected = {{Kind::state, "wwise_test_group", "fight", 0},
                                              {Kind::state, "wwise_test_group", "calm", 0},
                                              {Kind::state, "wwise_test_group", "fight", 0}};
    EXPECT_EQ(posted(), expected);
    EXPECT_EQ(Wwise::recording::state("wwise_test_group"), "fight");
}

TEST_F(WwiseEngine, EmptyNamesDoNothingAtAnyOperation)
{
    Wwise::register_gameobject(7, "");
    Wwise::set_switch("", "on", Wwise::globalGameObjectId);
    Wwise::set_switch("group", "", Wwise::globalGameObjectId);
    Wwise::set_state("", "state");
    Wwise::set_state("group", "");
    Wwise::post_event("", Wwise::globalGameObjectId);
    Wwise::post_trigger("");
    Wwise::post_trigger("", Wwise::globalGameObjectId);
    Wwise::wwise_set_rtpc_value("", 1.0f);
    Wwise::set_rtpc_value("", 1.0f, Wwise::globalGameObjectId);
    EXPECT_TRUE(posted().empty());
    // Registrations and parameters do not appear in the log of posted calls, so an empty log would
    // not reveal them; they are looked up one by one.
    EXPECT_FALSE(Wwise::recording::game_object(7));
    EXPECT_FALSE(Wwise::recording::rtpc(""));
    EXPECT_FALSE(Wwise::recording::state("group"));
}

TEST_F(WwiseEngine, KeepsObjectsWithNamesPositionsSwitchesAndParameters)
{
    Wwise::register_gameobject(42, "Brawler 42");
    Wwise::set_gameobject_position(42, {1.5f, 2.0f, -3.0f});
    Wwise::set_switch("received_hit_type", "heavy", 42);
    // The same parameter is set on the object and globally with different values, to show that
    // neither overwrites the other.
    Wwise::set_rtpc_value("Speed", 0.25f, 42);
    Wwise::wwise_set_rtpc_value("Speed", 0.75f);
    Wwise::post_trigger("Beat", 42);
    Wwise::post_trigger("Bar");

    const auto object = Wwise::recording::game_object(42);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->name, "Brawler 42");
    EXPECT_EQ(object->position, (Wwise::AkVector{1.5f, 2.0f, -3.0f}));
    EXPECT_FALSE(object->active);  // triggers play nothing of their own
    EXPECT_EQ(Wwise::recording::switch_value(42, "received_hit_type"), "heavy");
    EXPECT_EQ(Wwise::recording::rtpc("Speed", 42), 0.25f);
    EXPECT_EQ(Wwise::recording::rtpc("Speed"), 0.75f);
    // Only the switch and the two triggers are logged, not the registration, position or
    // parameters. A trigger posted without an object is recorded on the global one.
    const std::vector<PostedCall> expected = {{Kind::switch_, "received_hit_type", "heavy", 42},
                                              {Kind::trigger, "Beat", "", 42},
                                              {Kind::trigger, "Bar", "", Wwise::globalGameObjectId}};
    EXPECT_EQ(posted(), expected);
}

TEST_F(WwiseEngine, RefusesPostsOnObjectsItDoesNotKnow)
{
    // Object 9 is not registered, so these calls must return false and leave no trace; the log at
    // the end holds just the accepted post.
    EXPECT_FALSE(Wwise::native_wwise_post_event_with_id("Punch", 9));
    EXPECT_FALSE(Wwise::native_wwise_post_trigger_with_id("Beat", 9));
    EXPECT_FALSE(Wwise::native_wwise_set_gameobject_position(9, {}));
    EXPECT_TRUE(Wwise::native_wwise_post_event("Punch"));  // the global object exists after init
    EXPECT_EQ(posted(), (std::vector<PostedCall>{{Kind::event, "Punch", "", Wwise::globalGameObjectId}}));
}

TEST_F(WwiseEngine, AnEventKeepsItsObjectActiveForItsPlaySpanAndFlushReleasesSilentObjects)
{
    // A span is counted in updates. With 3, the object is still active after the first update and
    // inactive after the third; an event without a span of its own lasts one.
    Wwise::recording::set_event_play_span("wwise_test_long", 3);
    Wwise::register_gameobject(5, "short");
    Wwise::register_gameobject(6, "long");
    Wwise::register_gameobject(8, "silent");
    Wwise::post_event("wwise_test_short", 5);
    Wwise::post_event("wwise_test_long", 6);
    EXPECT_TRUE(Wwise::is_game_object_active(5));
    EXPECT_TRUE(Wwise::is_game_object_active(6));
    EXPECT_FALSE(Wwise::is_game_object_active(8));

    Wwise::update();
    EXPECT_FALSE(Wwise::is_game_object_active(5));
    EXPECT_TRUE(Wwise::is_game_object_active(6));
    // Releases object 5, whose span is over, and object 8, which had no event, but keeps 6, which
    // is still playing. The global object stays although nothing plays on it.
    Wwise::unregister_inactive_game_objects();
    EXPECT_FALSE(Wwise::recording::game_object(5));
    EXPECT_FALSE(Wwise::recording::game_object(8));
    EXPECT_TRUE(Wwise::recording::game_object(6));
    EXPECT_TRUE(Wwise::recording::game_object(Wwise::globalGameObjectId));

    Wwise::update();
    Wwise::update();
    EXPECT_FALSE(Wwise::is_game_object_active(6));
}

// A running game meets new fighters all the time; their first sounds must not
// allocate, and an object released and registered again starts empty. A
// fighter sets five switches before each sound, with names longer than a
// text holds without the heap; the log of posted calls goes round its ring
// several times a round.
TEST_F(WwiseEngine, ObjectsAreRegisteredWithoutAllocatingAndReleasedOnesComeBackEmpty)
{
    const std::vector<std::pair<std::string, std::string>> switches{
        {"wwise_test_hit_type", "wwise_test_heavy_blow"}, {"wwise_test_player", "wwise_test_other_player"},
        {"wwise_test_character", "wwise_test_bruiser_one"}, {"wwise_test_object_type", "wwise_test_character"},
        {"wwise_test_weapon", "wwise_test_baseball_bat"}};
    // The names are known: the game has used them before.
    for (const auto& [group, value] : switches) Wwise::set_switch(group, value, Wwise::globalGameObjectId);
    // Used here because the second round sets this value, and a name met for the first time inside
    // the counted loop could allocate. It also leaves the global object with a value of its own,
    // checked at the end of each round.
    Wwise::set_switch("wwise_test_hit_type", "wwise_test_light_blow", Wwise::globalGameObjectId);
    Wwise::set_rtpc_value("wwise_test_received_damage", 1.0f, Wwise::globalGameObjectId);
    Wwise::post_event("wwise_test_fighter_hit", Wwise::globalGameObjectId);
    std::vector<std::string> objectNames;
    // Built in advance, since joining strings allocates and would be counted in the loop.
    for (uint64_t id = 1; id <= 200; ++id) objectNames.push_back("wwise test bruiser " + std::to_string(id));

    // The second round registers the same 200 ids that the first one released, so reusing an
    // object is measured as well as creating it.
    for (int round = 0; round < 2; ++round) {
        const uint64_t calls = Wwise::recording::posted_call_count();
        // Counts from here, so the loop below must not build a std::string: names this long would
        // go to the heap and fail the test whatever the engine does.
        const AllocationCounter allocations;
        for (uint64_t id = 1; id <= 200; ++id) {
            Wwise::register_gameobject(id, objectNames[id - 1]);
            Wwise::set_gameobject_position(id, {1.0f, 2.0f, 3.0f});
            for (const auto& [group, value] : switches) Wwise::set_switch(group, value, id);
            // Sets the first switch once more. In the first round the value stays the same, in the
            // second it replaces the one just set, so the last call must win in both cases.
            Wwise::set_switch("wwise_test_hit_type", round == 0 ? "wwise_test_heavy_blow" : "wwise_test_light_blow", id);
            Wwise::set_rtpc_value("wwise_test_received_damage", static_cast<float>(id), id);
            Wwise::post_event("wwise_test_fighter_hit", id);
        }
        // Read before the checks below, which copy the log and may allocate themselves.
        EXPECT_EQ(allocations.count(), 0u) << "round " << round;
        // Each fighter logs six switches and one event, so a round makes 1400 calls. The check
        // therefore needs a postLogCapacity below 350; a larger ring needs more fighters here.
        EXPECT_GT(Wwise::recording::posted_call_count() - calls, 4 * Wwise::recording::postLogCapacity);
        EXPECT_EQ(Wwise::recording::switch_value(7, "wwise_test_hit_type"),
                  round == 0 ? "wwise_test_heavy_blow" : "wwise_test_light_blow");
        EXPECT_EQ(Wwise::recording::switch_value(7, "wwise_test_weapon"), "wwise_test_baseball_bat");
        EXPECT_EQ(Wwise::recording::rtpc("wwise_test_received_damage", 7), 7.0f);
        EXPECT_EQ(Wwise::recording::game_object(7)->name, "wwise test bruiser 7");
        const auto last = posted();
        ASSERT_GE(last.size(), 2u);
        EXPECT_EQ(last.back(), (Wwise::recording::PostedCall{Wwise::recording::PostedCall::Kind::event,
                                                             "wwise_test_fighter_hit", "", 200}));
        // The parameter set between this switch and the event leaves no entry, so the two are
        // neighbours in the log.
        EXPECT_EQ(last[last.size() - 2], (Wwise::recording::PostedCall{
                                              Wwise::recording::PostedCall::Kind::switch_, "wwise_test_hit_type",
                                              round == 0 ? "wwise_test_heavy_blow" : "wwise_test_light_blow", 200}));
        // One update uses up the span of the hit, so the release that follows frees all the
        // fighters and the next round starts without them.
        Wwise::update();
        Wwise::unregister_inactive_game_objects();
        EXPECT_FALSE(Wwise::recording::game_object(7));
        EXPECT_EQ(Wwise::recording::switch_value(Wwise::globalGameObjectId, "wwise_test_hit_type"), "wwise_test_light_blow");
    }
    // Registers the released id under a new name. Position, switch and parameter must be unset,
    // and the lookup must not fall back to the global object, which still has values for both
    // names.
    Wwise::register_gameobject(7, "again");
    EXPECT_EQ(Wwise::recording::game_object(7)->name, "again");
    EXPECT_FALSE(Wwise::recording::game_object(7)->position);
    EXPECT_FALSE(Wwise::recording::switch_value(7, "wwise_test_hit_type"));
    EXPECT_FALSE(Wwise::recording::rtpc("wwise_test_received_damage", 7));
}

TEST_F(WwiseEngine, MusicEventsComeOutOneAtATimeOldestFirstAndTheQueueIsBounded)
{
    using Wwise::MusicEventType;
    Wwise::MusicEvent event;
    EXPECT_FALSE(Wwise::get_music_event(event));
    // Two more than the queue holds. Each event carries its number as the cue id, so the reading
    // loop can tell which ones were dropped: it starts at 2, and the rest must come in order.
    const size_t queued = Wwise::recording::musicEventCapacity + 2;
    for (size_t i = 0; i < queued; ++i)
        Wwise::recording::queue_music_event({i, MusicEventType::MusicSyncBeat, static_cast<int32_t>(i)});
    for (size_t i = 2; i < queued; ++i) {  // the two oldest unread events were lost
        ASSERT_TRUE(Wwise::get_music_event(event));
        EXPECT_EQ(event.userCueId, static_cast<int32_t>(i));
    }
    EXPECT_FALSE(Wwise::get_music_event(event));
}

TEST_F(WwiseEngine, ANewStateStartsItsMusicAtTheNextUpdate)
{
    using Wwise::MusicEventType;
    Wwise::MusicEvent event;
    Wwise::set_state("music_manager", "video_intro");
    EXPECT_FALSE(Wwise::get_music_event(event));  // nothing plays before the engine renders
    Wwise::update();
    ASSERT_TRUE(Wwise::get_music_event(event));
    EXPECT_EQ(event, (Wwise::MusicEvent{Wwise::globalGameObjectId, MusicEventType::MusicSyncEntry, 0}));
    // Neither call may queue an entry: the first repeats the current state, and "none" starts no
    // music. One update afterwards is enough to show it, as the entry above needed just one.
    Wwise::set_state("music_manager", "video_intro");  // the same state: the music goes on
    Wwise::set_state("music_manager", "none");
    Wwise::update();
    EXPECT_FALSE(Wwise::get_music_event(event));
}

TEST_F(WwiseEngine, TheLogKeepsTheLastCallsOnly)
{
    const size_t extra = 10;
    // With a capacity of N, calls e0 to e9 are pushed out by the last ten, so the log runs from
    // e10 to e(N + 9).
    for (size_t i = 0; i < Wwise::recording::postLogCapacity + extra; ++i)
        Wwise::post_event("e" + std::to_string(i), Wwise::globalGameObjectId);
    const auto calls = posted();
    ASSERT_EQ(calls.size(), Wwise::recording::postLogCapacity);
    EXPECT_EQ(calls.front().name, "e" + std::to_string(extra));
    EXPECT_EQ(calls.back().name, "e" + std::to_string(Wwise::recording::postLogCapacity + extra - 1));
}

TEST_F(WwiseEngine, NamesThatAreNotUtf8AreKeptAsTheirBytes)
{
    // FF and FE do not occur in UTF-8, C3 lacks its second byte because "(" follows, and 80 is a
    // continuation byte on its own. Converting or repairing the text on the way would change it
    // and fail the comparisons.
    const std::string invalid = "\xFF\xFE\xC3(\x80";
    Wwise::register_gameobject(11, invalid);
    Wwise::set_state(invalid, invalid);
    Wwise::set_switch(invalid, invalid, 11);
    Wwise::post_event(invalid, 11);
    Wwise::wwise_set_rtpc_value(invalid, 0.5f);
    EXPECT_EQ(Wwise::recording::game_object(11)->name, invalid);
    EXPECT_EQ(Wwise::recording::state(invalid), invalid);
    EXPECT_EQ(Wwise::recording::switch_value(11, invalid), invalid);
    EXPECT_EQ(Wwise::recording::rtpc(invalid), 0.5f);
    EXPECT_EQ(posted().back(), (PostedCall{Kind::event, invalid, "", 11}));
}

TEST_F(WwiseEngine, BanksLoadOnAnotherThreadWhileTheMainThreadPostsAndUpdates)
{
    const size_t banksBefore = Wwise::native_wwise_recorded_bank_calls().size();
    const int64_t updatesBefore = Wwise::recording::update_count();
    constexpr int calls = 200;
    std::thread loader([] {
        // The loads are refused, as there are no such files, but each is recorded, and that is
        // enough to count them against the posts of the other thread.
        for (int i = 0; i < calls; ++i) Wwise::load_bank("zone_" + std::to_string(i) + ".bnk");
    });
    for (int i = 0; i < calls; ++i) {
        Wwise::post_event("Step", Wwise::globalGameObjectId);
        Wwise::update();
    }
    // The loader has to be finished before its calls are counted.
    loader.join();
    EXPECT_EQ(Wwise::native_wwise_recorded_bank_calls().size() - banksBefore, static_cast<size_t>(calls));
    EXPECT_EQ(Wwise::recording::update_count() - updatesBefore, calls);
    // Exactly the posts of this thread: bank loads go to their own log. The check needs a
    // postLogCapacity of at least 200, or the ring would have dropped the first ones.
    EXPECT_EQ(posted().size(), static_cast<size_t>(calls));
}
