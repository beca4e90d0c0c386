// An online story game of the sample between two copies of the program, each
// a process of its own with its own window (each under an Xvfb server), its own
// pad SDL makes up and its own save folder, meeting through the loopback
// store: the host goes from the title to character selection and creates a
// lobby there; the joiner opens JOIN on its main menu, filters the list to
// story games, finds the lobby in it with the host's game in its metadata,
// joins it and lands in the host's character selection; both choose a
// fighter, the host launches, and both
// play stage 1, whose per-frame state hashes agree; when the host's program
// ends, the joiner is told the host ended the game. A lobby the host leaves
// after the joiner listed it fails the joiner's join: its session resets to
// the main menu, with the box that says so. A joiner of another version
// (kex4_other_version, this test linked with another protocol version text)
// lists the lobby, as the lobby's "version" is the same, and is refused on
// joining with the box that says why, while the host goes on alone.
//
// Each test starts itself twice more, each copy told its role by the
// environment (and the two copies signal each other by files in their
// shared folder); the copies step their program one logic tick at a time,
// pausing a moment at each tick so that the other one's messages arrive.

#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/shell/game_state_link.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_create_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_filters_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_join_screen.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "framework/video_playback.h"
#include "framework/xna_host.h"
#include "gameplay/game.h"
#include "gameplay/state_hash.h"
#include "gui/gui_context.h"
#include "platform/online/global_state.h"
#include "platform/online/online_messaging.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "platform/online/protocol_version.h"
#include "platform/store_lobbies.h"
#include "store/store_client.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_window_play.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/net_namespaces.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/virtual_pad.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <utility>

namespace {

using namespace program_window;
using namespace window_play;
using Campaign = GameMode::ChallengeOrCampaign;

using namespace lobby_window_play;
constexpr int32_t framesToPlay = 600;

std::shared_ptr<program::SteppedGameState> confirmed_game()
{
    return program::shell().in_gameplay() ? std::dynamic_pointer_cast<program::SteppedGameState>(online::ConfirmedState())
                                          : nullptr;
}

// Plays the game both copies are in for framesToPlay frames, walking right
// for its first half, and writes each frame it saw with the state's hash;
// then keeps the session going until the other copy is done too.
void play_and_hash(VirtualPad& pad, const std::filesystem::path& folder, const std::string& role, const std::string& other)
{
    std::map<int32_t, uint64_t> hashByFrame;
    const auto note = [&] {
        if (const auto game = confirmed_game()) hashByFrame.emplace(game->framesElapsed(), state_hash(*game->state));
    };
    ASSERT_TRUE(play_until([&] { return note(), !hashByFrame.empty() && hashByFrame.rbegin()->first >= framesToPlay; },
                           patiently([&](int32_t) {
                               const auto game = confirmed_game();
                               pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, game && game->framesElapsed() < framesToPlay / 2);
                           }),
                           patientTicks, "played the game"));
    pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    const auto game = confirmed_game();
    ASSERT_NE(game, nullptr);
    const std::shared_ptr<GameState> current = game::state;
    game::state = game->state;
    EXPECT_NE(game::get_character_by_player_id(0), nullptr);
    EXPECT_NE(game::get_character_by_player_id(1), nullptr) << "both machines' players fight";
    game::state = current;
    {
        std::ofstream out(folder / (role + ".hashes"));
        for (const auto& [frame, hash] : hashByFrame) out << frame << ' ' << hash << '\n';
    }
    play_until([&] { return std::filesystem::exists(folder / (other + ".hashes")); }, patiently([](int32_t) {}), patientTicks,
               "saw the other copy done");
}

void play_host(VirtualPad& pad, const std::filesystem::path& folder)
{
    create_lobby(pad);
    // The joiner comes to character selection; then the host chooses and the game starts.
    ASSERT_TRUE(play_until([] { return online::get_assigned_player_count() == 2; }, patiently([](int32_t) {}), patientTicks,
                           "saw the joiner arrive"));
    EXPECT_NE(top_screen<program::CharacterSelectionScreen>(), nullptr) << where();
    // The host chooses and skips the story's opening video, which the joiner follows.
    ASSERT_TRUE(play_until([] { return confirmed_game() != nullptr; }, patiently(tap_a(pad)), patientTicks, "started the game"));
    const auto campaign = std::dynamic_pointer_cast<Campaign>(online::GlobalState()->gameMode);
    ASSERT_NE(campaign, nullptr);
    EXPECT_EQ(campaign->mode, Campaign::ModeEnum::story);
    play_and_hash(pad, folder, "host", "joiner");
}

void play_joiner(VirtualPad& pad, const std::filesystem::path& folder)
{
    list_the_lobby(pad);
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::CharacterSelectionScreen>() != nullptr; },
                          "joined the lobby"));
    EXPECT_TRUE(online::IsClient());
    const auto campaign = std::dynamic_pointer_cast<Campaign>(online::GlobalState()->gameMode);
    ASSERT_NE(campaign, nullptr) << "the host's game, replicated";
    EXPECT_EQ(campaign->mode, Campaign::ModeEnum::story);
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return confirmed_game() != nullptr; }, "started the game"));
    play_and_hash(pad, folder, "joiner", "host");
    // The host's program ends: the joiner is back on its main menu, told who ended the game.
    ASSERT_TRUE(play_until([] { return top_screen<program::MessageBoxScreen>() != nullptr; }, patiently([](int32_t) {}),
                           patientTicks, "heard the host leave"));
    EXPECT_EQ(gui_context::messageBoxText.str(), "host has ended the game.");
    EXPECT_FALSE(program::shell().in_gameplay());
}

// Creates the lobby, and once the other copy has listed it, leaves it with
// back and the quit prompt's yes.
void play_leaver(VirtualPad& pad, const std::filesystem::path& folder)
{
    create_lobby(pad);
    wait_for(folder / "listed", "saw the lobby listed");
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_B, [] { return top_screen<program::MessageBoxScreen>() != nullptr; },
                          "asked to quit the lobby"));
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return !online::IsHost(); }, "left the lobby"));
    write_text_file((folder / "closed").string(), "");
    wait_for(folder / "refused", "saw the other copy refused");
}

// Lists the lobby, waits until it is gone, then selects it.
void play_latecomer(VirtualPad& pad, const std::filesystem::path& folder)
{
    list_the_lobby(pad);
    write_text_file((folder / "listed").string(), "");
    wait_for(folder / "closed", "saw the lobby closed");
    // The store refuses the join: the session resets to the main menu, with the box saying why.
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MessageBoxScreen>() != nullptr; },
                          "tried to join"));
    EXPECT_EQ(gui_context::messageBoxText.str(), "The game did not answer.");
    EXPECT_FALSE(online::IsClient());
    write_text_file((folder / "refused").string(), "");
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                          "closed the box"));
}

// Hosts the lobby until the joiner of another version was refused: nobody joined.
void play_lonely_host(VirtualPad& pad, const std::filesystem::path& folder)
{
    create_lobby(pad);
    wait_for(folder / "refused", "saw the other version refused");
    EXPECT_TRUE(online::IsHost());
    EXPECT_EQ(online::get_assigned_player_count(), 1);
    EXPECT_NE(top_screen<program::CharacterSelectionScreen>(), nullptr) << where();
}

// Another version: lists the lobby, and its join is refused with the box naming the cause.
void play_other_version(VirtualPad& pad, const std::filesystem::path& folder)
{
    ASSERT_STREQ(online::protocol_version(), "release07") << "the link took the test's version text";
    list_the_lobby(pad);
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MessageBoxScreen>() != nullptr; },
                          "tried to join"));
    EXPECT_EQ(gui_context::messageBoxText.str(), "This game runs another version.");
    EXPECT_EQ(gui_context::messageBoxText.str(), program::shell().get_string(String("LOBBY_END_VERSION_MISMATCH")).str());
    EXPECT_EQ(online::LastJoinFailure(), online::LobbyJoinFailureEnum::versionMismatch);
    EXPECT_FALSE(online::IsClient());
    write_text_file((folder / "refused").string(), "");
}

// One copy's part, in the copy the test started.
void play_role(const std::string& role)
{
    const std::filesystem::path folder = std::getenv(folderVariable);
    // A display of its own: with one for both, only the window with the
    // focus would hear its pad.
    XvfbDisplay display(640, 360, 24);
    ASSERT_TRUE(display.available()) << display.skip_reason();
    ASSERT_TRUE(start_sample_window((folder / "data").string()));
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << pad.error();
    if (role == "host") play_host(pad, folder);
    if (role == "joiner") play_joiner(pad, folder);
    if (role == "leaver") play_leaver(pad, folder);
    if (role == "latecomer") play_latecomer(pad, folder);
    if (role == "lonely-host") play_lonely_host(pad, folder);
    if (role == "other-version") play_other_version(pad, folder);
    program::shutdown();
    xna::destroy();
}

std::map<int32_t, std::string> read_hashes(const std::filesystem::path& path)
{
    std::map<int32_t, std::string> hashes;
    std::ifstream in(path);
    int32_t frame = 0;
    for (std::string hash; in >> frame >> hash;) hashes.emplace(frame, hash);
    return hashes;
}

}  // namespace

// Both copies' hashes of the frames they saw agree, and each saw the game through.
void expect_the_same_game(const std::filesystem::path& folder)
{
    const auto hostHashes = read_hashes(folder / "host.hashes");
    const auto joinerHashes = read_hashes(folder / "joiner.hashes");
    int32_t common = 0;
    for (const auto& [frame, hash] : hostHashes)
        if (const auto other = joinerHashes.find(frame); other != joinerHashes.end()) {
            ++common;
            EXPECT_EQ(other->second, hash) << "frame " << frame;
        }
    EXPECT_GE(common, framesToPlay / 4) << "frames both copies saw";
    EXPECT_GE(hostHashes.rbegin() != hostHashes.rend() ? hostHashes.rbegin()->first : 0, framesToPlay);
    EXPECT_GE(joinerHashes.rbegin() != joinerHashes.rend() ? joinerHashes.rbegin()->first : 0, framesToPlay);
}

TEST(SampleLobbyInTheWindow, ALobbyMadeInOneProgramIsJoinedFromAnotherAndBothPlayTheSameStoryGame)
{
    if (const char* role = std::getenv(roleVariable)) return play_role(role);
    play_two_copies("host", "joiner", {.check = expect_the_same_game});
}

// The same between two machines (network namespaces) over the LAN store:
// the joiner finds the lobby in JOIN's list from the host's announcement.
TEST(SampleLobbyInTheWindow, BetweenTwoMachinesOverTheLanStoreTheJoinerListsJoinsAndPlaysTheSameStoryGame)
{
    if (const char* role = std::getenv(roleVariable)) return play_role(role);
    if (!test_support::NetNamespaces::may_run()) GTEST_SKIP() << "network namespaces need root (or CI=true to fail here)";
    std::string error;
    const auto machines = test_support::NetNamespaces::make(2, error);
    ASSERT_NE(machines, nullptr) << error;
    play_two_copies("host", "joiner", {.machines = machines.get(), .check = expect_the_same_game});
}

TEST(SampleLobbyInTheWindow, ALobbyGoneBetweenTheListAndTheJoinSendsTheJoinerToTheMainMenuWithABoxSayingSo)
{
    if (const char* role = std::getenv(roleVariable)) return play_role(role);
    play_two_copies("leaver", "latecomer");
}

TEST(SampleLobbyInTheWindow, AJoinerOfAnotherVersionListsTheLobbyAndIsRefusedWithTheVersionBox)
{
    if (const char* role = std::getenv(roleVariable)) return play_role(role);
    play_two_copies("lonely-host", "other-version", {.secondProgram = KEX4_OTHER_VERSION});
}
