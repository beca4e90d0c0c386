// The achievement gate and grants over a loopback store, and the leaderboard
// posting gate. A key counts as granted once asked, whatever the store answers.

#include "_VuvoViduVer/MetaGame/results/program_achievements.h"
#include "core/exceptions.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "platform/store_services.h"
#include "support/asset_test_records.h"
#include "support/log_capture.h"
#include "support/loopback_store.h"
#include "support/root_content.h"
#include "support/stand_in_game_mode.h"
#include "support/store_state_reset.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Fixture for the achievement tests: offline, two local players and installed root content. The
// set of asked keys, the flagged-score hook and the online state are globals that outlive a test,
// so SetUp and TearDown both put them back.
class ProgramAchievementsTest : public StoreStateTest {
protected:
    void SetUp() override
    {
        StoreStateTest::SetUp();
        test_support::install_asset_record_model();
        content = std::make_unique<InstalledRootContent>();
        // A key left over from an earlier test would count as already asked and silently suppress
        // the grant a test expects.
        program::achievementIdSet.clear();
        program::scoreWasFlagged = [this] { return scoreFlagged; };
        online::set_GlobalMode(online::GlobalModeEnum::offline);
        online::initialize();
        // The tests keep changing this same object through the state member, for example its
        // gameMode, after it has become the global state.
        online::set_GlobalState(state);
        // Two local players: slot 0 on the keyboard, slot 1 on pad 2.
        online::assign_controller_to_new_local_player(4);
        online::assign_controller_to_new_local_player(2);
    }
    void TearDown() override
    {
        online::set_GlobalMode(online::GlobalModeEnum::offline);
        online::initialize();
        // The hook captures this, so it has to go before the fixture is destroyed.
        program::scoreWasFlagged = nullptr;
        program::achievementIdSet.clear();
        content.reset();
        StoreStateTest::TearDown();
    }

    // Without this call the store refuses the grants, which one test below relies on; the others
    // connect first.
    void connect()
    {
        platform::install_store_client(folders.client(11));
        platform::isLoggedOn = true;
    }

    // Grants the store was asked for, as the log shows them.
    int32_t grants_since(const LogLinesSince& since, const std::string& line) const
    {
        const auto lines = since.lines();
        // Whole lines are compared, so asking for combo_1 of player 0 cannot also count a line of
        // another name or slot.
        return static_cast<int32_t>(std::count(lines.begin(), lines.end(), "[ACHIEVEMENT] " + line));
    }

    LoopbackStoreFolders folders;
    std::unique_ptr<InstalledRootContent> content;
    std::shared_ptr<MetaGameGlobalState> state = std::make_shared<MetaGameGlobalState>();
    bool scoreFlagged = false;
};

TEST_F(ProgramAchievementsTest, EachKeyIsGrantedOnce)
{
    connect();
    const LogLinesSince since;
    program::set_achievement_everyone("combo_1");
    program::set_achievement_everyone("combo_1");
    // Two calls for everyone leave one line per local player, since the second call finds its key
    // already in the set.
    EXPECT_EQ(grants_since(since, "combo_1 playerId:0 controllerId:4"), 1);
    EXPECT_EQ(grants_since(since, "combo_1 playerId:1 controllerId:2"), 1);
    // The per-player key is the name with the slot appended, so the bare combo_1 from above does
    // not block it. Each slot gets one more line, from 1 to 2, and the repeated call for slot 1
    // adds none.
    program::set_achievement_for_player("combo_1", 0);
    program::set_achievement_for_player("combo_1", 1);
    program::set_achievement_for_player("combo_1", 1);
    EXPECT_EQ(grants_since(since, "combo_1 playerId:0 controllerId:4"), 2);
    EXPECT_EQ(grants_since(since, "combo_1 playerId:1 controllerId:2"), 2);
    // combo_10 is combo_1 for slot 0 and combo_11 is combo_1 for slot 1; the bare name stands for
    // the grant to everyone.
    EXPECT_EQ(program::achievementIdSet, (std::set<std::string>{"combo_1", "combo_10", "combo_11"}));

    program::set_achievement_savegame("arcade");
    program::set_achievement_savegame("arcade");
    EXPECT_EQ(grants_since(since, "arcade as SaveGame achievement"), 1);
}

TEST_F(ProgramAchievementsTest, ARemoteSlotOrOneWithoutControllerGrantsNothing)
{
    connect();
    online::set_GlobalMode(online::GlobalModeEnum::host);
    online::host_set_online_player_count(1);
    // The assertion stops the test if no slot took the remote pair: slot 2 would then be as empty
    // as slot 3, and the remote case would go untested.
    ASSERT_TRUE(online::assign_online_player(std::make_shared<online::MachineControllerPair>(MachineId_s{5}, 0)));
    const LogLinesSince since;
    program::set_achievement_for_player("hit_ally", 2);  // machine 5's player
    program::set_achievement_for_player("hit_ally", 3);  // nobody's
    EXPECT_TRUE(since.lines().empty());
}

TEST_F(ProgramAchievementsTest, TrainingAndDemoGrantNothingAndRecordNothing)
{
    connect();
    state->gameMode = std::make_shared<StandInGameMode>(GameModeEnum::Training);
    const LogLinesSince since;
    program::set_achievement_everyone("combo_1");
    program::set_achievement_for_player("combo_1", 0);
    program::set_achievement_savegame("arcade");
    EXPECT_TRUE(since.lines().empty());
    // Recording nothing matters as much as granting nothing: a key stored during training would
    // block the real grant later in the same process.
    EXPECT_TRUE(program::achievementIdSet.empty());

    // With the training mode gone, demoMode alone decides the next answer.
    state->gameMode = nullptr;
    content->metaGameConfig->demoMode = true;
    // True means there is nothing to grant, because the key was asked before, the gate is shut or
    // the name is empty. False means the caller should go on and grant.
    EXPECT_TRUE(program::check_achievement("combo_1", 0));
    content->metaGameConfig->demoMode = false;
    EXPECT_TRUE(program::check_achievement("", 0));
    EXPECT_FALSE(program::check_achievement("combo_1", 0));
}

TEST_F(ProgramAchievementsTest, AGrantTheStoreRefusesIsAskedAndLoggedOnceForTheProcess)
{
    // Offline the store refuses every grant; asking again at every stage or
    // summary would log it again each time.
    const LogLinesSince since;
    for (int32_t stage = 0; stage < 3; ++stage) {
        program::set_achievement_everyone("combo_2");
        program::set_achievement_savegame("arcade");
        // The two-part form for callers that test first: after the first pass no_damage1 is in the
        // set, so the later passes skip the grant.
        if (!program::check_achievement("no_damage", 1)) program::internal_set_achievement_for_player("no_damage", 1);
    }
    EXPECT_EQ(grants_since(since, "combo_2 playerId:0 controllerId:4"), 1);
    EXPECT_EQ(grants_since(since, "arcade as SaveGame achievement"), 1);
    EXPECT_EQ(grants_since(since, "no_damage playerId:1 controllerId:2"), 1);
    EXPECT_EQ(program::achievementIdSet, (std::set<std::string>{"arcade", "combo_2", "no_damage1"}));
    // A store that becomes available later does not reopen the key, so the count stays at 1.
    connect();
    program::set_achievement_everyone("combo_2");
    EXPECT_EQ(grants_since(since, "combo_2 playerId:0 controllerId:4"), 1);
}

TEST_F(ProgramAchievementsTest, AnUnknownNameIsAProgrammingError)
{
    connect();
    // Slot 0 is local, has a controller and no training or demo mode is set, so the call gets as
    // far as the unknown name.
    EXPECT_THROW(program::set_achievement_for_player("no_such_achievement", 0), Exception);
}

TEST_F(ProgramAchievementsTest, OnlyASoloRunWithAnAllowedCharacterAndAnUnflaggedScorePosts)
{
    // A fresh state drops the two players of SetUp, so the slots filled below are the only ones
    // that hold a character.
    state = std::make_shared<MetaGameGlobalState>();
    online::set_GlobalState(state);
    auto allowed = std::make_shared<MetaGameConfigData::PlayableCharacter>();
    auto barred = std::make_shared<MetaGameConfigData::PlayableCharacter>();
    barred->onlineLeaderboardsEnabled = false;
    content->metaGameConfig->playableCharacterArray = Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>>{allowed, barred};

    // innerPlayableIndex counts from one and 0 means no character: 1 is the allowed entry, 2 the
    // barred one. The solo player sits in slot 2 to show that the slot number does not matter.
    state->playerArray[2].innerPlayableIndex = 1;
    EXPECT_TRUE(program::can_post_to_leaderboard());
    scoreFlagged = true;
    EXPECT_FALSE(program::can_post_to_leaderboard());
    // Cleared again so that the next refusal can come only from the second player.
    scoreFlagged = false;
    state->playerArray[0].innerPlayableIndex = 1;  // two players
    EXPECT_FALSE(program::can_post_to_leaderboard());
    state->playerArray[0].innerPlayableIndex = 0;
    state->playerArray[2].innerPlayableIndex = 2;
    EXPECT_FALSE(program::can_post_to_leaderboard());
    // 9 would be entry 8 of a list of two; the gate has to refuse it instead of reading past the
    // end.
    state->playerArray[2].innerPlayableIndex = 9;  // beyond the list
    EXPECT_FALSE(program::can_post_to_leaderboard());
}

}  // namespace
