// The platform layer over a loopback store: achievements, leaderboards with
// their request table, lobbies and invitations, profiles, and the weekly
// calendar. The per-frame store service is not here: tests pump the client.

#include "store/loopback/store_files.h"
#include "platform/store_calendar.h"
#include "platform/store_leaderboards.h"
#include "platform/store_lobbies.h"
#include "platform/store_profiles.h"
#include "platform/online_data_service.h"
#include "platform/store_services.h"
#include "support/log_capture.h"
#include "support/loopback_store.h"
#include "support/store_state_reset.h"
#include "support/fresh_process.h"
#include "support/scoped_environment.h"
#include "support/test_save_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace platform;
using namespace std::chrono;

// Counts the lines that contain the part, each once however often it occurs there. The lines are
// copied first so that both iterators belong to the same vector.
int32_t count_lines(const LogLinesSince& since, const std::string& part)
{
    const auto lines = since.lines();
    return static_cast<int32_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

// Installs a loopback client for user 11 as the program's store client. A test that needs a second
// player makes another client from the same folders, which is how the two see each other's scores
// and lobbies.
class StorePlatformTest : public StoreStateTest {
protected:
    void SetUp() override
    {
        StoreStateTest::SetUp();
        auto client = folders.client(11);
        // Taken before the move, which leaves the local pointer empty.
        a = client.get();
        install_store_client(std::move(client));
        isLoggedOn = true;  // as the per-frame service finds it
    }

    // The store's pump and the leaderboard service, as once per frame.
    bool pump_a_until(const std::function<bool()>& done)
    {
        // The leaderboard service runs inside the condition, before the test's own check, so each
        // check sees the request table already updated. Waiting on the client alone would leave
        // requests pending.
        return pump_until({a}, [&] {
            update_leaderboard_requests();
            return done();
        });
    }

    LoopbackStoreFolders folders;
    // Not owned: the client itself was handed to install_store_client.
    loopback::LoopbackStoreClient* a = nullptr;
};

TEST_F(StorePlatformTest, AnAchievementIsUnlockedAndStoredForTheUser)
{
    EXPECT_TRUE(set_achievement("survival_lvl_big", 2, 1));
    // Read back from the save folder through a separate StoreFiles, so this checks what was
    // written and not what the client remembers. The name is stored as its store id, "45".
    EXPECT_EQ(loopback::StoreFiles(folders.save.path().string()).achievements(11), std::set<std::string>{"45"});
    // Only the program's flag is cleared; the client itself is still logged on. The flag alone
    // must be enough to refuse.
    isLoggedOn = false;
    EXPECT_FALSE(set_achievement("campaign_ruko", 0, 0));
}

TEST_F(StorePlatformTest, IdentityAndOverlays)
{
    EXPECT_EQ(LocalMachine().machineId, 11u);
    // Not used directly: starting this client is what makes user 22 known to the store.
    auto b = folders.client(22);
    EXPECT_EQ(get_machine_display_name({22}), "user 22");
    EXPECT_EQ(get_machine_display_name({99}), "") << "a machine the store does not know has no name";
    show_gamer_profile({22});
    EXPECT_EQ(a->overlays(), std::vector<std::string>{"steamid 22"});
    isLoggedOn = false;
    EXPECT_EQ(get_machine_display_name({22}), "steamGamerId: 22");
}

TEST_F(StorePlatformTest, LeaderboardViewsComeThroughTheRequestTable)
{
    auto b = folders.client(22);
    post_score_to_leaderboard("stage_1", 500);
    b->upload_score_keep_best(b->find_or_create_leaderboard("stage_1"), 700);
    // The condition is never true, so this ends by its limit of 3 and just gives both uploads time
    // to go through.
    pump_until({a, b.get()}, [] { return false; }, 3);

    start_get_leaderboard_content("stage_1", 10, 1, 10);
    const auto request = find_leaderboard_request("stage_1");
    ASSERT_TRUE(request);
    EXPECT_EQ(get_requested_leaderBoard_status("stage_1"), RequestStatusEnum::pending);
    // Had this call replaced the live request, the pointer would differ and worldBestCount would
    // be 3.
    start_get_leaderboard_content("stage_1", 3, 3, 3);  // a live request: nothing changes
    EXPECT_EQ(find_leaderboard_request("stage_1"), request);
    EXPECT_EQ(request->worldBestCount, 10);

    ASSERT_TRUE(pump_a_until([] { return get_requested_leaderBoard_status("stage_1") != RequestStatusEnum::pending; }));
    EXPECT_EQ(get_requested_leaderBoard_status("stage_1"), RequestStatusEnum::success);
    // With just two scores on the board the three views agree: user 22 with 700 at index 0, user
    // 11 with 500 at index 1, and the placeholders from index 2 on.
    for (const auto type : {LeaderboardTypeEnum::global, LeaderboardTypeEnum::aroundGlobal, LeaderboardTypeEnum::friends}) {
        EXPECT_EQ(get_score("stage_1", type, 0), 700);
        EXPECT_EQ(get_player_display_id("stage_1", type, 0), "user 22");
        EXPECT_EQ(get_player_machine_id("stage_1", type, 1).machineId, 11u);
        EXPECT_EQ(get_score("stage_1", type, 2), -1);
        EXPECT_EQ(get_player_display_id("stage_1", type, 2), "N/D");
    }
    LeaderboardContent_s content;
    ASSERT_TRUE(get_leaderboard_content_result("stage_1", content));
    // Ranks count from 1, so index 1 holds rank 2.
    EXPECT_EQ(content.worldBest[1].rank, 2);

    a->set_logged_on(false);
    isLoggedOn = a->logged_on();  // as the per-frame service finds it
    update_leaderboard_requests();
    // Logging off turns even a finished request to fail, and its scores are no longer given out.
    EXPECT_EQ(get_requested_leaderBoard_status("stage_1"), RequestStatusEnum::fail);
    EXPECT_EQ(get_score("stage_1", LeaderboardTypeEnum::global, 0), -1);
}

TEST_F(StorePlatformTest, ARequestIsDroppedByThe1801stServiceCall)
{
    start_get_leaderboard_content("weekly_3", 10, 5, 10);
    // The limit counts service calls, not time. The client is not pumped here, so no answer can
    // end the request first: call 1800 still keeps it and the next one drops it.
    for (int32_t call = 1; call <= 1800; ++call) update_leaderboard_requests();
    EXPECT_NE(find_leaderboard_request("weekly_3"), nullptr);
    update_leaderboard_requests();
    EXPECT_EQ(find_leaderboard_request("weekly_3"), nullptr);
    EXPECT_EQ(get_requested_leaderBoard_status("weekly_3"), RequestStatusEnum::inactive);
    EXPECT_EQ(get_weekly_leaderboard_id(3), "weekly_3");
}

// Three values of the largest size, each of bytes the lobby file escapes:
// the third would take the file past what every copy reads, so it is
// refused when set and the host keeps its lobby, listed to the others. In a
// fresh process that starts its store as the program does (from the
// environment) and runs the per-frame store service, whose lobby check would
// drop a lost lobby.
TEST(StoreLobbyHost, ThreeLargeMetadataValuesKeepTheLobbyAndLoseOnlyTheThird)
{
    run_in_fresh_process([] {
        reset_store_state();
        LoopbackStoreFolders folders;
        TestSaveFolder saves;
        ScopedEnvironment environment;
        // The environment must be set before init_online_services(), which picks the store and the
        // user from it.
        environment.set("KEX_STORE", "loopback");
        environment.set("KEX_STORE_USER", "11");
        environment.set("XDG_RUNTIME_DIR", folders.runtime.path().c_str());
        init_online_services();
        ASSERT_NE(store_client(), nullptr);
        const LogLinesSince since;
        std::string large;
        while (large.size() < loopback::maxMetadataValueBytes) large += "\xC3\xA9";  // U+00E9, escaped as 6 bytes
        // Each two-byte character takes six bytes in the lobby's file, so a value grows to three
        // times its size there. Two such values fit and the third does not.
        const MetadataPairs metadata = {{"first", large}, {"second", large}, {"third", large}};
        receive_online_data();  // logs on
        start_create_host_lobby(1, LobbyTypeEnum::publicLobby, metadata);
        // The bound turns a lobby that never opens into a failed assertion instead of an endless
        // loop.
        for (int32_t frame = 0; frame < 1000 && globalLobbyState != GlobalLobbyStateEnum::host; ++frame) receive_online_data();
        ASSERT_EQ(globalLobbyState, GlobalLobbyStateEnum::host);
        for (int32_t frame = 0; frame < 200; ++frame) receive_online_data();  // the lobby is read again every 11th
        EXPECT_EQ(globalLobbyState, GlobalLobbyStateEnum::host);
        const LobbyId_s lobby = get_current_lobby();
        EXPECT_EQ(lobby.get_metadata("first"), large);
        EXPECT_EQ(lobby.get_metadata("second"), large);
        // A refused value is left out whole, not cut short, and the refusal is logged once.
        EXPECT_EQ(lobby.get_metadata("third"), "");
        EXPECT_EQ(count_lines(since, "loopback store: lobby metadata refused: third: the lobby's file would pass its size"), 1);
        EXPECT_EQ(count_lines(since, "lost lobby"), 0);
        EXPECT_EQ(count_lines(since, "oversized lobby"), 0);

        std::string error;
        // The folder must be the one the program's own client uses below XDG_RUNTIME_DIR, or the
        // two would not meet.
        const auto other = loopback::LoopbackStoreClient::start(folders.runtime.path().string() + "/kex4-loopback",
                                                                folders.save.path().string(), {22, "other", true}, {}, error);
        ASSERT_NE(other, nullptr) << error;
        // Listens before the request is made, so that the answer cannot be missed.
        RecordingStoreListener listed(*other);
        other->request_lobby_list({}, 10);
        ASSERT_TRUE(pump_until({other.get()}, [&] { return !listed.listUpdated.empty(); }));
        ASSERT_EQ(other->listed_lobbies().size(), 1u);
        EXPECT_EQ(other->listed_lobbies()[0]->id, lobby.innerId);
        leave_lobby();
    });
}

TEST_F(StorePlatformTest, HostLobbyIsCreatedOnceWithItsMetadata)
{
    RecordingStoreListener recorded(*a);  // added after the program's own callbacks
    start_create_host_lobby(1, LobbyTypeEnum::publicLobby, {{"Game_Mode", "versus"}, {"version", "release08"}});
    EXPECT_EQ(globalLobbyState, GlobalLobbyStateEnum::connectingAsHost);
    EXPECT_TRUE(LobbyIsConnecting());
    // Ignored while the first lobby is still being made: later there is one created lobby, and its
    // limit comes from the first call.
    start_create_host_lobby(3, LobbyTypeEnum::privateLobby, {});

    const LogLinesSince since;
    start_join_lobby(LobbyId_s(5));
    EXPECT_EQ(count_lines(since, "called start join lobby 5 while lobby was connecting"), 1);
    EXPECT_EQ(globalLobbyState, GlobalLobbyStateEnum::connectingAsHost);

    // Waits for the data update rather than the creation, because the metadata is set only once
    // the lobby exists.
    ASSERT_TRUE(pump_a_until([&] { return !recorded.dataUpdated.empty(); }));
    // A few more rounds, in which a second lobby or a join of lobby 5 would have shown up.
    pump_until({a}, [] { return false; }, 3);
    EXPECT_EQ(recorded.created.size(), 1u);
    EXPECT_EQ(recorded.joined, recorded.created);  // no join of lobby 5
    const LobbyId_s lobby = get_current_lobby();
    EXPECT_EQ(lobby.innerId, recorded.created[0]);
    // The 1 asked for becomes a limit of 2, so the host is counted on top.
    EXPECT_EQ(a->lobby_member_limit(), 2);
    // Keys are stored in lower case, so the caller's "Game_Mode" is found only as "game_mode". The
    // appid entry is added without the caller passing it.
    EXPECT_EQ(lobby.get_metadata("game_mode"), "versus");
    EXPECT_EQ(lobby.get_metadata("appid"), std::to_string(gameAppId));
    EXPECT_EQ(lobby.get_metadata("Game_Mode"), "");

    globalLobbyState = GlobalLobbyStateEnum::host;  // the per-frame lobby check's step
    EXPECT_EQ(get_host_lobby_members(), std::vector<MachineId_s>{MachineId_s{11}});
    EXPECT_FALSE(is_host_lobby_closed());
    close_host_lobby();
    EXPECT_TRUE(is_host_lobby_closed());

    start_friend_invite();
    EXPECT_EQ(a->overlays().back(), "invite " + lobby.ToString());
    leave_lobby();
    EXPECT_EQ(globalLobbyState, GlobalLobbyStateEnum::offline);
    EXPECT_TRUE(get_current_lobby().IsNull());
}

TEST_F(StorePlatformTest, ListedLobbiesAnswerThroughLobbyId)
{
    auto b = folders.client(22);
    RecordingStoreListener listenerB(*b);
    // Made on the client directly, so 3 is the member limit itself, with nothing added.
    b->create_lobby(LobbyTypeEnum::publicLobby, 3);
    ASSERT_TRUE(pump_until({b.get()}, [&] { return b->current_lobby() != 0; }));
    b->set_lobby_data("name", "B's lobby");
    b->set_lobby_data("version", "release08");

    start_refresh_lobby_list({{"version", "release08"}}, 10);
    EXPECT_FALSE(refresh_lobby_list_is_finished());
    ASSERT_TRUE(pump_a_until([] { return refresh_lobby_list_is_finished(); }));
    ASSERT_EQ(get_joinable_lobby_count(), 1);
    const LobbyId_s lobby = get_joinable_lobby(0);
    EXPECT_EQ(lobby.innerId, b->current_lobby());
    EXPECT_EQ(lobby.Name(), "B's lobby");
    EXPECT_EQ(lobby.MaxMembers(), 3);
    EXPECT_EQ(lobby.MemberCount(), 1);
    EXPECT_EQ(lobby.get_metadata("version"), "release08");
    // An id built from the bare number has no listing of its own, so its name has to come from the
    // last refreshed list.
    EXPECT_EQ(LobbyId_s(lobby.innerId).Name(), "B's lobby");  // found in the list

    // A filter that matches nothing must empty the list, not leave the earlier result standing.
    // The lobby copied out before can still be joined below.
    start_refresh_lobby_list({{"version", "release07"}}, 10);
    ASSERT_TRUE(pump_a_until([] { return refresh_lobby_list_is_finished(); }));
    EXPECT_EQ(get_joinable_lobby_count(), 0);

    start_join_lobby(lobby);
    EXPECT_EQ(globalLobbyState, GlobalLobbyStateEnum::connectingAsClient);
    ASSERT_TRUE(pump_a_until([&] { return a->current_lobby() == lobby.innerId; }));
    // The host comes first, then the members who joined.
    EXPECT_EQ(get_host_lobby_members(), (std::vector<MachineId_s>{{22}, {11}}));
}

TEST_F(StorePlatformTest, TheFailedJoinOfAMissingLobbyGoesBackOffline)
{
    start_join_lobby(LobbyId_s(12345));
    // start_join_lobby has already moved the state to connectingAsClient, so offline can only come
    // from the failed join's callback.
    ASSERT_TRUE(pump_a_until([] { return globalLobbyState == GlobalLobbyStateEnum::offline; }));
    EXPECT_TRUE(get_current_lobby().IsNull());
}

TEST_F(StorePlatformTest, ProfileRequestsKeepAtMost128)
{
    // Users 1000 to 1127 fill the table exactly.
    for (uint64_t user = 1000; user < 1128; ++user) start_get_user_profile({user});
    EXPECT_EQ(userProfileRequestByMachine.size(), 128u);
    start_get_user_profile({5000});
    EXPECT_EQ(userProfileRequestByMachine.size(), 128u);
    EXPECT_EQ(get_user_profile_request_status({5000}), RequestStatusEnum::pending);
    int32_t kept = 0;
    for (uint64_t user = 1000; user < 1128; ++user) kept += userProfileRequestByMachine.contains(user) ? 1 : 0;
    // One old request made room for the new one. Which one goes is left open, so the test only
    // counts.
    EXPECT_EQ(kept, 127);
}

TEST_F(StorePlatformTest, AProfileArrivesWithItsAvatarOrStaysPendingWithout)
{
    auto withAvatar = folders.client(33);
    auto without = folders.client(44, false);
    const LogLinesSince since;
    start_get_user_profile({33});
    start_get_user_profile({44});
    // Waits for user 33 alone, since 44 never reaches success.
    ASSERT_TRUE(pump_a_until([] { return get_user_profile_request_status({33}) == RequestStatusEnum::success; }));
    std::shared_ptr<UserProfile> profile;
    ASSERT_TRUE(get_user_profile({33}, profile));
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->displayName, "user 33");
    EXPECT_EQ(profile->avatarTexture->Width(), 64);
    EXPECT_EQ(profile->avatarTexture->Height(), 64);

    EXPECT_EQ(count_lines(since, "No Avatar for steam id: 44"), 1);
    start_get_user_profile({44});  // not restarted
    pump_until({a}, [] { return false; }, 5);
    EXPECT_EQ(count_lines(since, "No Avatar for steam id: 44"), 1);
    EXPECT_EQ(get_user_profile_request_status({44}), RequestStatusEnum::pending);
    // True because the request exists, yet the profile must be reset to null: the variable still
    // held user 33's from above.
    ASSERT_TRUE(get_user_profile({44}, profile));
    EXPECT_EQ(profile, nullptr);
}

TEST_F(StorePlatformTest, AvatarsOfImpossibleSizesAreRefused)
{
    start_get_user_profile({77});
    // A 64 by 64 image at 4 bytes a pixel needs 16384 bytes, and this one brings 100.
    AvatarImage lying{64, 64, std::vector<uint8_t>(100)};
    on_avatar_loaded({77}, &lying);
    // Here the byte count fits the stated size, so only the limit on the side can refuse it.
    AvatarImage huge{maxAvatarSide + 1, 1, std::vector<uint8_t>((maxAvatarSide + 1) * 4)};
    on_avatar_loaded({77}, &huge);
    // A refused image leaves the request pending; it does not turn it to fail.
    EXPECT_EQ(get_user_profile_request_status({77}), RequestStatusEnum::pending);
}

system_clock::time_point utc(int y, unsigned m, unsigned d, int hour = 0)
{
    return sys_days{year{y} / month{m} / day{d}} + hours(hour);
}

TEST(StoreCalendar, WeeksStartOnSundays)
{
    // The clock is a global, kept here and put back at the end.
    const StoreClock kept = storeClock;
    // Week 0 starts on Sunday, 1 November 2020. The hour before it must give -1, so the division
    // has to round down, as cutting towards zero would give 0. 17 December 2026 is 2237 days
    // later, and 2237 / 7 = 319.6 gives week 319.
    const struct {
        system_clock::time_point now;
        int32_t week;
    } weeks[] = {
        {utc(2020, 10, 31, 23), -1}, {utc(2020, 11, 1), 0}, {utc(2020, 11, 7, 23), 0}, {utc(2020, 11, 8), 1}, {utc(2026, 12, 17), 319},
    };
    for (const auto& row : weeks) {
        storeClock = [&] { return row.now; };
        EXPECT_EQ(get_challenge_week_id(), row.week);
    }
    EXPECT_EQ(get_challenge_week_start_date(1), sys_days{year{2020} / 11 / 8});
    storeClock = [] { return utc(2020, 11, 11, 18); };  // a Wednesday
    // Six hours are left of Wednesday, then Thursday, Friday and Saturday in full.
    EXPECT_EQ(get_time_till_next_week(), days(3) + hours(6));
    storeClock = [] { return utc(2020, 11, 15); };  // a Sunday
    // At the very start of a week the answer is the whole week ahead, not zero.
    EXPECT_EQ(get_time_till_next_week(), days(7));
    storeClock = kept;
}

}  // namespace
