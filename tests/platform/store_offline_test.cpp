// Without a store client every store operation answers as offline and no
// caller fails.

#include "platform/store_calendar.h"
#include "platform/store_leaderboards.h"
#include "platform/store_lobbies.h"
#include "platform/store_profiles.h"
#include "platform/store_services.h"
#include "support/store_state_reset.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

class StoreOfflineTest : public StoreStateTest {};

TEST_F(StoreOfflineTest, EveryQueryGivesTheOfflineAnswer)
{
    init_online_services();  // no KEX_STORE: no client
    EXPECT_EQ(store_client(), nullptr);
    EXPECT_FALSE(online_service_is_connected());
    EXPECT_EQ(LocalMachine().machineId, 0u);
    // With no client to ask, the name falls back to a fixed prefix and the id.
    EXPECT_EQ(get_machine_display_name({76561198000000042}), "steamGamerId: 76561198000000042");
    // The indexes -1 and 99 stand for callers that run off either end of a list: they get the same
    // placeholders as 0 and 1.
    for (const int32_t index : {-1, 0, 1, 99}) {
        for (const auto type : {LeaderboardTypeEnum::global, LeaderboardTypeEnum::aroundGlobal, LeaderboardTypeEnum::friends}) {
            EXPECT_EQ(get_score("stage_1", type, index), -1);
            EXPECT_EQ(get_player_display_id("stage_1", type, index), "N/D");
            EXPECT_EQ(get_player_machine_id("stage_1", type, index).machineId, 0u);
        }
    }
    EXPECT_EQ(get_user_profile_request_status({5}), RequestStatusEnum::fail);
    std::shared_ptr<UserProfile> profile;
    EXPECT_FALSE(get_user_profile({5}, profile));
    EXPECT_EQ(profile, nullptr);
    start_refresh_lobby_list({{"version", "release08"}}, 50);
    // Finished at once, so a caller that polls for the end of the refresh does not wait forever.
    EXPECT_TRUE(refresh_lobby_list_is_finished());
    EXPECT_EQ(get_joinable_lobby_count(), 0);
    EXPECT_TRUE(get_joinable_lobby(0).IsNull());
    EXPECT_TRUE(get_current_lobby().IsNull());
    EXPECT_TRUE(get_host_lobby_members().empty());
    EXPECT_EQ(LobbyId_s(9).get_metadata("version"), "");
    EXPECT_EQ(LobbyId_s(9).Name(), "");
    EXPECT_EQ(LobbyId_s(9).MaxMembers(), 0);
}

TEST_F(StoreOfflineTest, OperationsDoNothing)
{
    start_create_host_lobby(1, LobbyTypeEnum::publicLobby, {{"version", "release08"}});
    // The state never moves to connectingAsHost, which without a client no callback would end.
    EXPECT_EQ(globalLobbyState, GlobalLobbyStateEnum::offline);
    close_host_lobby();
    EXPECT_FALSE(is_host_lobby_closed());
    leave_lobby();
    start_friend_invite();
    show_gamer_profile({3});
    post_score_to_leaderboard("stage_1", 100);
    start_get_leaderboard_content("stage_1", 10, 5, 10);
    // Inactive means that no request was entered in the table. A profile query answers fail
    // instead, as the test above shows.
    EXPECT_EQ(get_requested_leaderBoard_status("stage_1"), RequestStatusEnum::inactive);
    update_leaderboard_requests();
    start_get_user_profile({5});
    EXPECT_TRUE(userProfileRequestByMachine.empty());
    EXPECT_FALSE(set_achievement("combo_1", 0, 0));
    reset_stats();
    shutdown();
}

TEST_F(StoreOfflineTest, InvitedControllerIsTheFirstConnectedPadElseTheKeyboard)
{
    // The hook is a global, so it is kept here and put back at the end for the tests that follow.
    const auto installed = padIsConnected;
    padIsConnected = nullptr;
    // Pads are numbered 0 to 3 and 4 is the keyboard, which is also the answer when no hook is
    // set.
    EXPECT_EQ(controller_id_that_accepted_lobby_invite(), 4);
    padIsConnected = [](int32_t pad) { return pad == 2 || pad == 3; };
    EXPECT_EQ(controller_id_that_accepted_lobby_invite(), 2);
    EXPECT_EQ(controller_id_that_started_play_together(), 2);
    padIsConnected = installed;
}

TEST(StoreAchievementTable, StoreIdsAreThePositionPlusOne)
{
    // Positions count from 0: the first entry has store id "1", and combo_1 at position 17 would
    // have "18". The lookup minds upper and lower case.
    EXPECT_EQ(get_achievement_api_name(get_achievement_id("campaign_ruko")), "1");
    EXPECT_EQ(get_achievement_api_name(get_achievement_id("survival_lvl_big")), "45");
    EXPECT_EQ(get_achievement_id("combo_1"), 17);
    EXPECT_EQ(get_achievement_id("Combo_1"), -1);
    EXPECT_THROW(
        {
            try {
                // An unknown name throws even without a client, where a known one just returns
                // false. The inner catch checks the message and rethrows for EXPECT_THROW to see.
                set_achievement("no_such_thing", 0, 0);
            } catch (const Exception& error) {
                EXPECT_STREQ(error.what(), "Invalid achievement internal id");
                throw;
            }
        },
        Exception);
}

TEST(LobbyIdTest, EqualityAndHashIgnoreTheCachedEntry)
{
    LobbyId_s listed(0x0000000500000003);
    listed.steamLobby = std::make_shared<StoreLobbyListing>(StoreLobbyListing{0x0000000500000003, "x", 1, 2, {}});
    const LobbyId_s plain(0x0000000500000003);
    EXPECT_EQ(listed, plain);
    EXPECT_NE(plain, LobbyId_s(4));
    // The hash is the id's high half xor its low half: 5 xor 3 = 6. Equal ids must hash alike with
    // or without a listing attached, or lookups in hashed containers would fail.
    EXPECT_EQ(plain.GetHashCode(), 6);
    EXPECT_EQ(plain.ToString(), "21474836483");
    EXPECT_TRUE(LobbyId_s().IsNull());
    EXPECT_EQ(std::hash<LobbyId_s>{}(listed), std::hash<LobbyId_s>{}(plain));
}

}  // namespace
