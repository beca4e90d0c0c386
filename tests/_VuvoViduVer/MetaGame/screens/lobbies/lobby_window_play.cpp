/*
 * Runs one test as two cooperating processes and gives them the pad steps to host a lobby and to
 * find it. play_two_copies writes the game data, and run_two_copies starts both programs at once,
 * with each role passed in the environment and one folder shared between them. Inside a copy,
 * create_lobby and list_the_lobby tap through the menus, and each step ends on a condition and not
 * after a fixed time. wait_for holds a copy back until a file appears. The outcome returns through
 * each copy's exit code and test output.
 */
#include "lobby_window_play.h"

#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_create_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_filters_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_join_screen.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "platform/online/global_state.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "platform/store_lobbies.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/net_namespaces.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/xvfb_display.h"

#include <chrono>
#include <future>
#include <thread>

namespace lobby_window_play {

using namespace program_window;
using namespace window_play;

// Adds a real millisecond to each tick. The other copy runs in its own process and needs real time
// to answer, which a loop of ticks alone could use up too soon.
std::function<void(int32_t)> patiently(std::function<void(int32_t)> press)
{
    return [press = std::move(press)](int32_t tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        press(tick);
    };
}

// Holds the button for 2 ticks of every 20: down at ticks 0 and 1, up from 2 to 19, down again at
// 20. A tap that comes too early is simply repeated. The condition must therefore turn true as
// soon as the step is done, or the next tap would act on whatever screen follows.
testing::AssertionResult patient_tap_until(VirtualPad& pad, SDL_GameControllerButton button,
                                           const std::function<bool()>& done, const char* goal)
{
    const testing::AssertionResult result =
        play_until(done, patiently([&](int32_t tick) { pad.set_button(button, tick % 20 < 2); }), patientTicks, goal);
    // The condition can be met while the button is down, so it is released here, on failure as
    // well, and does not carry over into the next step.
    pad.set_button(button, false);
    return result;
}

// A failed ASSERT returns from this function only, so a caller that must not go on has to check
// for a fatal failure itself.
void create_lobby(VirtualPad& pad)
{
    // Title, STORY, the first slot, its difficulty: character selection.
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_A,
                          [] { return top_screen<program::CharacterSelectionScreen>() != nullptr; },
                          "reached character selection"));
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_X, [] { return top_screen<program::LobbyCreateScreen>() != nullptr; },
                          "opened the lobby popup"));
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::LobbyCreateScreen>() == nullptr; },
                          "created the lobby"));
    // The popup closes before the session is up, so this waits with no button pressed until this
    // copy is the host.
    ASSERT_TRUE(play_until([] { return online::IsHost(); }, patiently([](int32_t) {}), patientTicks, "hosted the lobby"));
}

void list_the_lobby(VirtualPad& pad)
{
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                          "reached the main menu"));
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return main_menu_on(program::MenuScreen::SubmenuEnum::quit_online_session); }, "moved to JOIN"));
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::LobbyJoinScreen>() != nullptr; },
                          "opened the lobby list"));
    // Kept from before the popup opens, because the join screen is not on top while the popup is.
    // The popup edits this same object, so the loop below can watch the choice change.
    const std::shared_ptr<program::LobbyJoinScreen::Filters> filters = top_screen<program::LobbyJoinScreen>()->lobbyFilters;
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_X, [] { return top_screen<program::LobbyFiltersScreen>() != nullptr; },
                          "opened the filters"));
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, [&] {
        return filters->gameMode == program::LobbyJoinScreen::GameModeFilterEnum::story;
    }, "filtered story games"));
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::LobbyJoinScreen>() != nullptr; },
                          "closed the filters"));
    // Each tap asks for the list again, since the host's lobby may not be there yet. Waiting for
    // the refresh to finish as well means the list is not read in the middle of a request.
    ASSERT_TRUE(patient_tap_until(pad, SDL_CONTROLLER_BUTTON_Y, [] {
        const auto* list = top_screen<program::LobbyJoinScreen>();
        return list && !list->lobbyList.empty() && platform::refresh_lobby_list_is_finished();
    }, "listed the host's lobby"));
    const program::LobbyJoinScreen& list = *top_screen<program::LobbyJoinScreen>();
    ASSERT_EQ(list.lobbyList.size(), 1u);
    EXPECT_EQ(list.lobbyList[0].get_metadata("game_mode"), "1") << "a story";
    EXPECT_EQ(list.lobbyList[0].get_metadata("game_stage"), "1");
    EXPECT_EQ(list.lobbyList[0].get_metadata("version"), "release08");
    // Listed under its host's name, its row lit under the cursor.
    EXPECT_FALSE(list.entry_at(0)->text.view_or_empty().empty()) << "a listed lobby shows no name";
    EXPECT_EQ(list.get_selected_menu_entry_id(0), 0);
    // A box whose right edge is below zero means that no gold pixel was found in the drawn frame.
    EXPECT_GE(gold_box(draw_and_read()).maxX, 0) << "the listed lobby under the cursor is not lit";
}

// The game keeps ticking while it waits, so this copy's session stays served until the other one
// leaves its sign.
void wait_for(const std::filesystem::path& sign, const char* goal)
{
    ASSERT_TRUE(play_until([&] { return std::filesystem::exists(sign); }, patiently([](int32_t) {}), patientTicks, goal));
}

std::pair<testing::AssertionResult, testing::AssertionResult> run_two_copies(const std::filesystem::path& folder,
                                                                             const std::string& first, const std::string& second,
                                                                             std::string secondProgram,
                                                                             const test_support::NetNamespaces* machines)
{
    const std::filesystem::path runtime = folder / "run";
    std::filesystem::create_directory(runtime);
    // A runtime directory has to be open to its owner alone, so other permissions are replaced and
    // not added to.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    // The link is resolved to the full path of the running program, which stays valid when the
    // copies start in another working folder.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    // Each copy runs only the test that is running now, so this function has to be called from
    // inside a test.
    const std::string filter = std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
    if (secondProgram.empty()) secondProgram = self;
    const auto copy = [&](const std::string& program, const std::string& role, const std::string& user) {
        std::vector<std::string> command{program, filter};
        if (machines) {
            // User 11 goes to machine 0 and user 22 to machine 1. The returned command already
            // holds the program, so only the filter is added after it.
            command = machines->in_machine(user == "11" ? 0 : 1, program);
            command.push_back(filter);
        }
        const std::string run_this = command.front();
        command.erase(command.begin());
        const test_support::ProgramRun run = test_support::run_program(
            run_this, command,
            {std::string(roleVariable) + "=" + role, std::string(folderVariable) + "=" + folder.string(),
             machines ? "KEX_STORE=lan" : "KEX_STORE=loopback", "KEX_STORE_USER=" + user, "KEX_STORE_NAME=" + role,
             "XDG_RUNTIME_DIR=" + runtime.string(), "XDG_DATA_HOME=" + (folder / ("home-" + role)).string()},
            folder.string(), std::chrono::seconds(240));
        // The exit code alone is not enough: a run whose test was skipped, or whose filter matched
        // nothing, also exits with 0 but does not report one passed test.
        if (run.exitCode == 0 && run.output.find("[  PASSED  ] 1 test") != std::string::npos) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the " << role << " exited with " << run.exitCode << ":\n" << run.output;
    };
    // Both must really run at the same time, since each waits for the other. Without the async
    // policy the first could be deferred and run to its end before the second began. The lambda
    // refers to locals here, so both results are collected before returning.
    auto a = std::async(std::launch::async, copy, self, first, "11");
    auto b = std::async(std::launch::async, copy, secondProgram, second, "22");
    return {a.get(), b.get()};
}

testing::AssertionResult write_data(const std::filesystem::path& folder)
{
    const auto tool = test_support::run_program(KEX_MAKE_DATA_FOLDER, {(folder / "data").string()}, {}, folder.string(),
                                                std::chrono::seconds(60));
    if (tool.exitCode == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << tool.output;
}

void play_two_copies(const std::string& first, const std::string& second, const TwoCopies& copies)
{
    // Each copy starts a display of its own; this one tells whether they can.
    XvfbDisplay display(640, 360, 24);
    SKIP_OR_FAIL_WITHOUT(display);
    TempFolder folder;
    ASSERT_TRUE(write_data(folder.path()));
    // The results are checked with EXPECT, so when one copy fails the other's output is reported
    // too. The optional check then runs in either case, while the temporary folder still exists.
    const auto [a, b] = run_two_copies(folder.path(), first, second, copies.secondProgram, copies.machines);
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    if (copies.check) copies.check(folder.path());
}

}  // namespace lobby_window_play
