/*
 * Drives the audio layer against a sound engine that records what it is told, then compares the
 * recorded calls, volumes, positions and names. A test notes the number of posted calls first and
 * later compares just those added since, so calls made during start-up do not count. Order is part
 * of most expectations, because switches and silenced states must reach the engine before the
 * calls that rely on them. Repeated requests are expected to post nothing, and the paths that run
 * every frame are also measured for allocations.
 */
#include "platform/audio.h"

#include "schema/global_assets_data.h"
#include "framework/data_folders.h"
#include "sound_engine/wwise_recording.h"
#include "schema/configuration.h"
#include "support/alloc_counter.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using Wwise::globalGameObjectId;
using Wwise::recording::PostedCall;
using Kind = PostedCall::Kind;

namespace {

// The audio layer keeps its music state for the life of the process, so each
// test runs in a fresh one with a freshly started engine.
void run_with_engine(const std::function<void()>& body)
{
    run_in_fresh_process([&] {
        Wwise::native_wwise_init("data");
        body();
    });
}

std::vector<PostedCall> posted_since(uint64_t start)
{
    return Wwise::recording::posted_calls_since(start);
}

// A state call carries no object, so its id is 0; events name one and default to the global
// object.
PostedCall state(const std::string& group, const std::string& value)
{
    return {Kind::state, group, value, 0};
}

PostedCall event(const std::string& name, uint64_t object = globalGameObjectId)
{
    return {Kind::event, name, "", object};
}

// A minimal sound source with fixed answers. Its setup step sets a switch, which leaves a trace in
// the recording and shows when it ran relative to the event.
class Brawler : public ISoundObject {
public:
    uint32_t sound_object_id() const override { return 42; }
    std::string DisplayName() const override { return "Brawler"; }
    Vec3 sound_display_position() const override { return {3.0f, 4.0f, 1.5f}; }
    void setup_wwise_before_post_event() override { Wwise::set_switch("received_hit_type", "heavy", 42); }
};

}  // namespace

TEST(Audio, StartUpStartsTheEngineOnTheDataFolderLoadsBothBanksAndStartsTheMusic)
{
    // The engine is not started beforehand as in the other tests, because initialize must do that
    // itself, on the data folder set here.
    run_in_fresh_process([] {
        TempFolder data;
        platform::set_data_folder_for_tests(data.path().string());
        GlobalAssetsData globalAssets;
        globalAssets.secondarySoundBank = "music.bnk";
        // The list of bank calls may already hold entries, so its length is noted here and that
        // many are erased from the copy before comparing.
        const size_t banks = Wwise::native_wwise_recorded_bank_calls().size();
        const uint64_t start = Wwise::recording::posted_call_count();

        audio::initialize(globalAssets);

        EXPECT_TRUE(Wwise::recording::is_initialized());
        EXPECT_EQ(Wwise::recording::data_folder(), data.path().string());
        using K = Wwise::RecordedBankCall::Kind;
        std::vector<Wwise::RecordedBankCall> loaded = Wwise::native_wwise_recorded_bank_calls();
        loaded.erase(loaded.begin(), loaded.begin() + static_cast<std::ptrdiff_t>(banks));
        // Core.bnk is loaded first, without being named in the assets. The name given as music.bnk
        // arrives with a capital letter.
        EXPECT_EQ(loaded, (std::vector<Wwise::RecordedBankCall>{{K::load, "Core.bnk"}, {K::load, "Music.bnk"}}));
        EXPECT_EQ(posted_since(start), std::vector<PostedCall>{event("Play_Music")});
    });
}

TEST(Audio, EachTickPushesTheVolumesReadsTheMusicEventsAndUpdatesTheEngineWithoutAllocating)
{
    run_with_engine([] {
        std::vector<int32_t> cues;
        program::config = std::make_shared<Configuration>();
        // The settings are percentages and the engine receives fractions: 50 becomes 0.5 and 25
        // becomes 0.25.
        program::config->musicVolume = 50;
        program::config->effectsVolume = 25;
        audio::musicUserCueHandler = [&cues](int32_t cue) { cues.push_back(cue); };
        // Room is reserved now so that the cue pushed during the measured ticks does not make the
        // vector grow and spoil the count of zero.
        cues.reserve(4);
        using Wwise::MusicEventType;
        // Three kinds of event are queued, but the handler must receive just the user cue with its
        // number 7; the entry event sets the flag instead, and the beat reaches neither.
        Wwise::recording::queue_music_event({globalGameObjectId, MusicEventType::MusicSyncBeat, 1});
        Wwise::recording::queue_music_event({globalGameObjectId, MusicEventType::MusicSyncUserCue, 7});
        Wwise::recording::queue_music_event({globalGameObjectId, MusicEventType::MusicSyncEntry, 2});
        const int64_t updates = Wwise::recording::update_count();

        audio::update();

        EXPECT_EQ(Wwise::recording::rtpc("MusicVolume"), 0.5f);
        EXPECT_EQ(Wwise::recording::rtpc("SfxVolume"), 0.25f);
        EXPECT_EQ(cues, std::vector<int32_t>{7});
        EXPECT_TRUE(audio::musicSyncEntryReceived);
        EXPECT_EQ(Wwise::recording::update_count(), updates + 1);

        // The flag is cleared by hand so that the final check can show that later ticks do not set
        // it again without a new entry event.
        audio::musicSyncEntryReceived = false;
        // The event is queued before counting starts, which keeps any allocation made by the queue
        // out of the result.
        Wwise::recording::queue_music_event({globalGameObjectId, MusicEventType::MusicSyncUserCue, 8});
        AllocationCounter counter;
        // One of these hundred ticks delivers cue 8 and the others find nothing, so 8 appears once
        // in the list.
        for (int tick = 0; tick < 100; ++tick) audio::update();
        EXPECT_EQ(counter.count(), 0u);
        EXPECT_EQ(cues, (std::vector<int32_t>{7, 8}));
        EXPECT_FALSE(audio::musicSyncEntryReceived);
    });
}

TEST(Audio, AStateTextWithoutBangIsLoggedAndSetsNothing)
{
    run_with_engine([] {
        const uint64_t start = Wwise::recording::posted_call_count();
        LogLinesSince log;
        // The text has to have the form group!state. Without the exclamation mark it cannot be
        // split, so one line is logged and no call is posted.
        audio::set_state_group_state("menu_title", true);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"[] Problem with music state: menu_title"});
        EXPECT_TRUE(posted_since(start).empty());
    });
}

TEST(Audio, TheEarlierSoundtrackIsChosenOnlyWhereTheStateAllowsItAndRepeatsAreSkipped)
{
    run_with_engine([] {
        program::config = std::make_shared<Configuration>();
        program::config->useKex2Musics = true;
        const uint64_t start = Wwise::recording::posted_call_count();
        // The suffix _kex2 is added when both the setting and the second argument allow it. The
        // repeat below is skipped because the resulting name is the same, while passing false
        // changes the name and so posts again.
        audio::set_music_manager_state("menu_main", true, false);
        EXPECT_EQ(audio::get_music_manager_state(), "menu_main_kex2");
        audio::set_music_manager_state("menu_main", true, false);  // same result: nothing
        audio::set_music_manager_state("menu_main", false, false);
        EXPECT_EQ(audio::get_music_manager_state(), "menu_main");
        // An empty name is ignored, so the list below holds just two calls.
        audio::set_music_manager_state("", true, true);
        EXPECT_EQ(posted_since(start), (std::vector<PostedCall>{state("music_manager", "menu_main_kex2"),
                                                                state("music_manager", "menu_main")}));
    });
}

TEST(Audio, TwoOneShotEventsInARowWhileTheFirstPlaysUseTheTwoHighestIds)
{
    run_with_engine([] {
        const uint64_t start = Wwise::recording::posted_call_count();
        // One-shot events get temporary objects with ids counted down from the top of the 32-bit
        // range: 2^32 - 1 = 4294967295, then 4294967294 while the first is still in use.
        audio::do_not_use_directly_post_event("Explosion", Vec3(1.0f, 2.0f, 3.0f));
        audio::do_not_use_directly_post_event("Glass", Vec3(4.0f, 5.0f, 6.0f));
        EXPECT_EQ(posted_since(start), (std::vector<PostedCall>{event("Explosion", 4294967295u), event("Glass", 4294967294u)}));
        const auto first = Wwise::recording::game_object(4294967295u);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->name, "temp Explosion");
        // The third coordinate changes sign on its way to the engine, so a depth of 3 is recorded
        // as -3.
        EXPECT_EQ(first->position, (Wwise::AkVector{1.0f, 2.0f, -3.0f}));
        EXPECT_EQ(Wwise::recording::game_object(4294967294u)->name, "temp Glass");

        // Once both are done and flushed, the highest id is free again.
        Wwise::update();
        audio::flush();
        audio::do_not_use_directly_post_event("Thud", Vec3());
        EXPECT_EQ(posted_since(start).back(), event("Thud", 4294967295u));
    });
}

TEST(Audio, TheListenerAndObjectsArePlacedWithTheDepthAxisTurned)
{
    run_with_engine([] {
        audio::set_listener_position(Vec3(10.0f, 2.0f, 5.0f));
        // The depth of 5 becomes -5 for the listener, and the object's -3 below becomes 3; the
        // other two coordinates pass through unchanged.
        EXPECT_EQ(Wwise::recording::listener_position(), (Wwise::AkVector{10.0f, 2.0f, -5.0f}));
        Wwise::register_gameobject(9, "crate 9");
        audio::set_object_position(9, Vec3(1.0f, -2.0f, -3.0f));
        EXPECT_EQ(Wwise::recording::game_object(9)->position, (Wwise::AkVector{1.0f, -2.0f, 3.0f}));
    });
}

TEST(Audio, AnEventOnASimulatedObjectRegistersPlacesAndSetsItUpFirst)
{
    run_with_engine([] {
        const uint64_t start = Wwise::recording::posted_call_count();
        Brawler brawler;
        // An empty event name stops before registration, so object 42 does not exist yet.
        audio::do_not_use_directly_post_event("", brawler);
        EXPECT_FALSE(Wwise::recording::game_object(42));
        audio::do_not_use_directly_post_event("Punch", brawler);
        const auto object = Wwise::recording::game_object(42);
        ASSERT_TRUE(object);
        // The registered name joins the display name and the id with a space.
        EXPECT_EQ(object->name, "Brawler 42");
        EXPECT_EQ(object->position, (Wwise::AkVector{3.0f, 4.0f, -1.5f}));
        // The switch must come before the event, because it selects the sound that the event
        // plays. Both calls carry id 42.
        EXPECT_EQ(posted_since(start), (std::vector<PostedCall>{{Kind::switch_, "received_hit_type", "heavy", 42},
                                                                event("Punch", 42)}));
    });
}

// Fighters post sounds every frame: once the names have been built, posting
// again on an object or at a place allocates nothing, however long the
// object's name.
TEST(Audio, PostingAgainOnAnObjectOrAtAPlaceAllocatesNothing)
{
    run_with_engine([] {
        class HeavyBrawler : public Brawler {
        public:
            // This id is above INT32_MAX, so it would come out negative if the name were built
            // from a signed number. With the display name it makes 24 characters, too long for the
            // usual small-string buffers.
            uint32_t sound_object_id() const override { return 4000000001u; }
            std::string DisplayName() const override { return "Heavy Brawler"; }
        } brawler;
        // These rounds let names and storage be built before the counter exists, so that just the
        // repeated posts are measured.
        for (int warm = 0; warm < 2; ++warm) {
            audio::do_not_use_directly_post_event("Punch", brawler);
            audio::do_not_use_directly_post_event("Explosion_big", Vec3(1.0f, 2.0f, 3.0f));
        }
        const AllocationCounter allocations;
        for (int post = 0; post < 10; ++post) {
            audio::do_not_use_directly_post_event("Punch", brawler);
            audio::do_not_use_directly_post_event("Explosion_big", Vec3(1.0f, 2.0f, 3.0f));
        }
        // The count is read before the name checks, which may allocate strings of their own.
        EXPECT_EQ(allocations.count(), 0u);
        EXPECT_EQ(Wwise::recording::game_object(4000000001u)->name, "Heavy Brawler 4000000001");
        EXPECT_EQ(Wwise::recording::game_object(4294967295u)->name, "temp Explosion_big");
    });
}

TEST(Audio, EventStatesPostOnlyTheirChanges)
{
    run_with_engine([] {
        const uint64_t start = Wwise::recording::posted_call_count();
        // A state becomes an event named with _on or _off. Four calls for Danger alternate once,
        // so two events are posted, and the empty name adds none.
        audio::set_event_state("Danger", true);
        audio::set_event_state("Danger", true);
        audio::set_event_state("Danger", false);
        audio::set_event_state("Danger", false);
        audio::set_event_state("", true);
        // Survival music is tracked in the same way, so a second play or stop in a row posts
        // nothing.
        audio::play_survival_music();
        audio::play_survival_music();
        audio::stop_survival_music();
        audio::stop_survival_music();
        EXPECT_EQ(posted_since(start), (std::vector<PostedCall>{event("Danger_on"), event("Danger_off"),
                                                                event("play_music_survival"), event("stop_music_survival")}));
    });
}

TEST(Audio, StateGroupsTrackTheCurrentGroupAndThePreviousState)
{
    run_with_engine([] {
        const uint64_t start = Wwise::recording::posted_call_count();
        EXPECT_EQ(audio::get_previous_state_group_and_name(), "");
        audio::set_state_group_state("level_music!intro", true);
        EXPECT_EQ(audio::get_previous_state_group_and_name(), "");  // no previous state yet
        audio::set_state_group_state("level_music!fight", true);
        // The previous state is returned in the same group!state form that the setter accepts.
        EXPECT_EQ(audio::get_previous_state_group_and_name(), "level_music!intro");
        audio::set_state_group_state("level_music!fight", true);  // unchanged: nothing
        // Posts two calls: level_music is set to none first, then boss_music to phase1. The
        // previous state belonged to the old group and is dropped, so the query returns an empty
        // text again.
        audio::set_state_group_state("boss_music!phase1", true);  // another group: the old one is silenced
        EXPECT_EQ(audio::get_previous_state_group_and_name(), "");
        // With true as the third argument, boss_music is set to none before the music manager's
        // own state is posted.
        audio::set_music_manager_state("stage", false, true);  // forgets the tracked group
        EXPECT_EQ(posted_since(start), (std::vector<PostedCall>{state("level_music", "intro"), state("level_music", "fight"),
                                                                state("level_music", "none"), state("boss_music", "phase1"),
                                                                state("boss_music", "none"), state("music_manager", "stage")}));
        EXPECT_EQ(audio::get_previous_state_group_and_name(), "");
    });
}

TEST(Audio, NamesThatAreNotUtf8NeverFail)
{
    run_with_engine([] {
        // The byte FF never occurs in UTF-8, and C3 opens a two-byte character that is not
        // completed here, so any strict decoding would fail.
        const std::string bad = "\xFF\xC3";
        const uint64_t start = Wwise::recording::posted_call_count();
        audio::post_event(bad);
        // The separator is still found between the two bad halves, which must reach the engine
        // byte for byte.
        audio::set_state_group_state(bad + "!" + bad, true);
        audio::set_event_state(bad, true);
        audio::set_music_manager_state(bad, true, true);
        audio::do_not_use_directly_post_event(bad, Vec3());
        // The six are one plain event, one group state, one event state, two from the music change
        // and one placed event.
        EXPECT_EQ(posted_since(start).size(), 6u);  // the music change also silences the group
        // The group had been set to the bad text itself; none shows that the later music change
        // silenced it.
        EXPECT_EQ(Wwise::recording::state(bad), "none");
        EXPECT_EQ(Wwise::recording::state("music_manager"), bad);
        EXPECT_EQ(Wwise::recording::game_object(4294967295u)->name, "temp " + bad);
    });
}
