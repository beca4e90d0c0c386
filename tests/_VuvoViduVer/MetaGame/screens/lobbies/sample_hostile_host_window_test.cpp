// A client program under a hostile host's menus: two copies of the program,
// each in its own window, meet through the loopback store as the lobby
// tests' copies do (lobby_window_play.h). The follower joins the host's
// lobby from JOIN and has its slot in the host's character selection; the
// host then sends it, one at a time, meta-game states its own screens never
// publish: main menus and result menus of the right kind over runs whose
// tier, stage, level, difficulty, lesson, arena and week are 2^31-1 or -5,
// and result menus over a run of the wrong kind. (A submenu outside its
// enumeration is no case: the wire has no value for it.) After
// each the follower, stepped and drawn as a player sees it, either follows
// (a screen of its stack is the one for the host's menu) or refuses (it
// left the lobby, back on its main menu), and never crashes or hangs. A
// result menu over a run of the wrong kind is refused, and so is a run
// whose index lies beyond any data (2^31-1: the screens' next-stage and
// stage-number arithmetic would overflow). After a refusal the
// follower joins again for the next state.

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "framework/xna_host.h"
#include "persistence/reflection.h"
#include "platform/online/global_state.h"
#include "platform/online/online_messages.h"
#include "platform/online/online_messaging.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_window_play.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/temp_folder.h"
#include "support/virtual_pad.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lobby_window_play;
using namespace program_window;
using namespace window_play;
using Menu = MetaGameGlobalState::Menu;
using Campaign = GameMode::ChallengeOrCampaign;
using Submenu = ::MenuScreen::SubmenuEnum;

constexpr int32_t huge = INT32_MAX;
constexpr int32_t negative = -5;

struct HostileState {
    const char* name;
    std::function<void(MetaGameGlobalState&)> make;
    bool wrongKind = false;
};

std::shared_ptr<Menu::MainMenu> main_menu(Submenu current, Submenu selected)
{
    auto menu = std::make_shared<Menu::MainMenu>();
    menu->current = current;
    menu->selected = selected;
    return menu;
}

std::shared_ptr<Campaign> campaign(int32_t tier, int32_t stage, int32_t level, int32_t difficulty)
{
    auto mode = std::make_shared<Campaign>();
    mode->tierId = tier;
    mode->stageId = stage;
    mode->levelId = level;
    mode->difficultyId = difficulty;
    return mode;
}

std::shared_ptr<GameMode::Survival> survival(int32_t level, int32_t week)
{
    auto mode = std::make_shared<GameMode::Survival>();
    mode->levelId = level;
    mode->challengeWeekId = week;
    mode->customStartLevelId = level;
    return mode;
}

const std::vector<HostileState>& hostile_states()
{
    static const std::vector<HostileState> states = {
        {"the stage select's menu over stage and difficulty -5",
         [](MetaGameGlobalState& s) {
             s.gameMode = campaign(0, negative, negative, negative);
             s.currentMenu = main_menu(Submenu::stage_select, Submenu::stage_select);
         }},
        {"the story's menu over stage and difficulty 2^31-1",
         [](MetaGameGlobalState& s) {
             s.gameMode = campaign(0, huge, huge, huge);
             s.currentMenu = main_menu(Submenu::story, Submenu::story);
         }},
        {"the challenges' menu over tier and stage -5",
         [](MetaGameGlobalState& s) {
             s.gameMode = campaign(negative, negative, negative, negative);
             s.currentMenu = main_menu(Submenu::challenges, Submenu::challenges);
         }},
        {"the training's menu over lesson 2^31-1",
         [](MetaGameGlobalState& s) {
             auto training = std::make_shared<GameMode::Training>();
             training->stageId = huge;
             s.gameMode = training;
             s.currentMenu = main_menu(Submenu::training, Submenu::training);
         }},
        {"the battle's menu over arena -5",
         [](MetaGameGlobalState& s) {
             auto versus = std::make_shared<GameMode::Versus>();
             versus->arenaId = negative;
             s.gameMode = versus;
             s.currentMenu = main_menu(Submenu::battle, Submenu::battle);
         }},
        {"a stage summary of tier, stage, level and difficulty 2^31-1",
         [](MetaGameGlobalState& s) {
             s.gameMode = campaign(huge, huge, huge, huge);
             s.currentMenu = std::make_shared<Menu::StageSummary>();
         }},
        {"a stage summary of tier, stage, level and difficulty -5",
         [](MetaGameGlobalState& s) {
             s.gameMode = campaign(negative, negative, negative, negative);
             s.currentMenu = std::make_shared<Menu::StageSummary>();
         }},
        {"a survival result of level 2^31-1 in week -5",
         [](MetaGameGlobalState& s) {
             s.gameMode = survival(huge, negative);
             s.currentMenu = std::make_shared<Menu::SurvivalResult>();
         }},
        {"a survival result of level -5 in week 2^31-1",
         [](MetaGameGlobalState& s) {
             s.gameMode = survival(negative, huge);
             s.currentMenu = std::make_shared<Menu::SurvivalResult>();
         }},
        {"a stage summary over a survival run",
         [](MetaGameGlobalState& s) {
             s.gameMode = survival(0, -1);
             s.currentMenu = std::make_shared<Menu::StageSummary>();
         },
         true},
        {"a survival result over a story run",
         [](MetaGameGlobalState& s) {
             s.gameMode = campaign(0, 0, 0, 1);
             s.currentMenu = std::make_shared<Menu::SurvivalResult>();
         },
         true},
    };
    return states;
}

std::filesystem::path sign(const std::filesystem::path& folder, const char* what, size_t index)
{
    return folder / (std::string(what) + "-" + std::to_string(index));
}

// Written whole before it appears: the other copy may read it at once.
void put_sign(const std::filesystem::path& path, const std::string& text)
{
    const std::filesystem::path partial = path.string() + ".partial";
    write_text_file(partial.string(), text);
    std::filesystem::rename(partial, path);
}

std::string read_sign(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

// Hosts the lobby; for each state, once the follower says it is in the
// lobby, sends it that state in place of its own (a menu id of its own, so
// the follower sees a change each time) and waits for the verdict.
void play_hostile_host(VirtualPad& pad, const std::filesystem::path& folder)
{
    create_lobby(pad);
    if (testing::Test::HasFatalFailure()) return;
    const std::vector<HostileState>& states = hostile_states();
    for (size_t i = 0; i < states.size(); ++i) {
        wait_for(sign(folder, "ready", i), "saw the follower in the lobby");
        if (testing::Test::HasFatalFailure()) return;
        auto state = reflection::deep_clone(online::GlobalState());
        states[i].make(*state);
        state->menuId = online::GlobalState()->menuId + 1000 + static_cast<int32_t>(i);
        auto message = std::make_shared<online::NewMetaGameGlobalStateMessage>();
        message->metaGameState = state;
        online::broadcast_message(message, platform::SendDataTypeEnum::reliable);
        put_sign(sign(folder, "sent", i), std::to_string(state->menuId) + "\n");
        wait_for(sign(folder, "judged", i), "heard the follower's verdict");
        if (testing::Test::HasFatalFailure()) return;
        EXPECT_TRUE(online::IsHost()) << "the host kept its lobby";
    }
}

// A screen of the follower's stack is the one for the host's menu.
bool follows_the_host()
{
    const auto& menu = online::GlobalState()->currentMenu;
    for (const auto& screen : program::mainMenu.screenList)
        if (screen->is_the_right_screen_corresponding_to_global_state_menu(menu)) return true;
    return false;
}

void join(VirtualPad& pad)
{
    list_the_lobby(pad);
    if (testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] {
        return online::IsClient() && top_screen<program::CharacterSelectionScreen>() != nullptr;
    }, "joined the lobby"));
    ASSERT_TRUE(play_until([] { return online::get_local_player_count() > 0; }, patiently([](int32_t) {}),
                           patientTicks, "was given a slot"));
}

void play_follower(VirtualPad& pad, const std::filesystem::path& folder)
{
    const std::vector<HostileState>& states = hostile_states();
    for (size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE(states[i].name);
        if (!online::IsClient()) join(pad);
        if (testing::Test::HasFatalFailure()) return;
        put_sign(sign(folder, "ready", i), "");
        wait_for(sign(folder, "sent", i), "received the host's state");
        if (testing::Test::HasFatalFailure()) return;
        const int32_t menuId = std::stoi(read_sign(sign(folder, "sent", i)));
        const auto settled = [&] { return !online::IsClient() || (online::GlobalState()->menuId == menuId && follows_the_host()); };
        const testing::AssertionResult judged = play_until(settled, patiently([](int32_t) {}), patientTicks, "followed or refused");
        EXPECT_TRUE(judged);
        // What a player would see of it: a few seconds of its frames.
        for (int32_t frame = 0; frame < 10; ++frame) {
            draw_and_read();
            play_until([] { return false; }, patiently([](int32_t) {}), 20, "");
        }
        const bool refused = !online::IsClient();
        EXPECT_TRUE(refused || follows_the_host()) << "neither followed nor refused; at " << where();
        if (states[i].wrongKind) EXPECT_TRUE(refused) << "a result menu over a run of the wrong kind is refused";
        std::printf("%s: %s\n", states[i].name, refused ? "refused" : "followed");
        put_sign(sign(folder, "judged", i), refused ? "refused\n" : "followed\n");
    }
}

void play_role(const std::string& role)
{
    const std::filesystem::path folder = std::getenv(folderVariable);
    XvfbDisplay display(640, 360, 24);
    ASSERT_TRUE(display.available()) << display.skip_reason();
    ASSERT_TRUE(start_sample_window((folder / "data").string()));
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << pad.error();
    if (role == "hostile-host") play_hostile_host(pad, folder);
    if (role == "follower") play_follower(pad, folder);
    program::shutdown();
    xna::destroy();
}

}  // namespace

TEST(SampleHostileHostInTheWindow, AClientWithASlotFollowsOrRefusesEveryMenuOfAHostileHostAndNeverCrashes)
{
    if (const char* role = std::getenv(roleVariable)) return play_role(role);
    play_two_copies("hostile-host", "follower", {.check = [](const std::filesystem::path& folder) {
                        const std::vector<HostileState>& states = hostile_states();
                        for (size_t i = 0; i < states.size(); ++i) {
                            const std::string verdict = read_sign(sign(folder, "judged", i));
                            EXPECT_FALSE(verdict.empty()) << states[i].name << ": no verdict";
                            std::printf("%s: %s\n", states[i].name, verdict.c_str());
                        }
                    }});
}
