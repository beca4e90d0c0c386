/*
 * Checks how the program moves between menus, gameplay and replays. Each case runs in a fresh
 * process, because the screen stacks, configuration, online state and handlers are process-wide.
 * install_session sets them up first; the case then calls reset_game, start_gameplay_session or
 * start_replay and looks at the screen stacks, session mode and current replay. The replay cases
 * cover files that must be refused with an error naming the path.
 */
#include "_VuvoViduVer/MetaGame/shell/program_session.h"

#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/start_game_video_screen.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/replay_saving.h"
#include "platform/online/global_state.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "schema/configuration.h"
#include "support/fresh_process.h"
#include "support/hashing_stepped_game.h"
#include "support/recording_shell_links.h"
#include "support/temp_folder.h"
#include "support/thrown_message.h"
#include "support/unreadable_kinds.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace {

// The empty check comes first so that TopScreen is not asked of an empty stack. The cast also
// accepts a class derived from Screen.
template <class Screen>
bool top_is()
{
    return !program::mainMenu.IsEmpty() && std::dynamic_pointer_cast<Screen>(program::mainMenu.TopScreen()) != nullptr;
}

// Run this first inside the child process. The returned links record what the shell is asked to
// do, which lets a case check the calls by name.
RecordingShellLinks& install_session()
{
    RecordingShellLinks& links = RecordingShellLinks::install();  // screens take their button texts from it
    program::install_serializer_delegates();
    program::config = std::make_shared<Configuration>();
    online::initialize();
    // The seed is read when a session asks for its game, not here, so a later game takes the seed
    // in force at that time.
    online::newSteppedGameHandler = [] { return std::make_shared<HashingSteppedGame>(online::GlobalState()->randomSeed); };
    return links;
}

TEST(ProgramSession, AResetOpensTheTitleTheMainMenuOrTheIntroVideos)
{
    run_in_fresh_process([] {
        install_session();
        // The first and last flags are both set, and the title wins. With the last one cleared the
        // main menu opens, and with all four cleared the intro videos do.
        program::reset_game(true, false, false, true);
        EXPECT_TRUE(top_is<program::TitleScreen>());  // the title wins
        EXPECT_EQ(program::mainMenu.ScreenCount(), 1);
        program::reset_game(true, false, false, false);
        EXPECT_TRUE(top_is<program::MainMenuScreen>());
        // Put there so that the next reset has a pause screen to remove; otherwise the empty check
        // below would prove nothing.
        program::pauseMenu.add_screen(std::make_shared<program::GameScreen>());
        program::reset_game(false, false, false, false);
        EXPECT_TRUE(top_is<program::StartGameVideoScreen>());
        EXPECT_TRUE(program::pauseMenu.IsEmpty());
        EXPECT_EQ(online::GlobalState()->SessionMode(), online::SessionModeEnum::menu);
    });
}

TEST(ProgramSession, StartingAGameEndsTheRunningOneAndSeedsTheNext)
{
    run_in_fresh_process([] {
        RecordingShellLinks& links = install_session();
        // The session needs a player: controller 0 takes a local slot before the start.
        online::assign_controller_to_new_local_player(0);
        program::start_gameplay_session();
        EXPECT_EQ(online::GlobalState()->SessionMode(), online::SessionModeEnum::gameplay);
        // Every session start reaches the gameplay view; the base mode animates the life bars.
        EXPECT_EQ(links.names().back(), "start_gameplay_view new");
        EXPECT_EQ(online::GlobalState()->SessionId(), 1);
        EXPECT_EQ(online::GlobalState()->menuId, 1);
        // Kept to compare with the replay after the second start, which must be a different one.
        const auto firstReplay = online::CurrentOrLastReplay();
        ASSERT_NE(firstReplay, nullptr);
        program::pauseMenu.add_screen(std::make_shared<program::GameScreen>());
        program::start_gameplay_session();
        EXPECT_TRUE(program::pauseMenu.IsEmpty());
        EXPECT_EQ(online::GlobalState()->SessionId(), 2);
        EXPECT_NE(online::CurrentOrLastReplay(), firstReplay);
        // The menus are the main menu's stack while the state is in the menus,
        // whatever the pause stack holds.
        program::pauseMenu.add_screen(std::make_shared<program::GameScreen>());
        program::exit_gameplay_session(false);
        // Addresses are compared: the result must be the main menu's own stack, not merely one
        // with equal content.
        EXPECT_EQ(&program::get_ScreenManager(), &program::mainMenu);
    });
}

TEST(ProgramSession, OnAClientAssigningACharacterLeavesTheStateAlone)
{
    run_in_fresh_process([] {
        install_session();
        online::set_GlobalMode(online::GlobalModeEnum::client);
        program::assign_character_and_init(0, 0, 1);
        // The call above passes a 1, yet the index keeps its initial 0.
        EXPECT_EQ(online::GlobalState()->playerArray[0].innerPlayableIndex, 0);
        // Back offline, where the call does its work and a slot index of 4 is out of range and
        // throws.
        online::set_GlobalMode(online::GlobalModeEnum::offline);
        EXPECT_THROW(program::assign_character_and_init(4, 0, 0), IndexOutOfRangeException);
    });
}

TEST(ProgramSession, AReplayFileThatDoesNotReadIsAClearError)
{
    run_in_fresh_process([] {
        install_session();
        TempFolder folder;
        const std::string path = (folder.path() / "bad.ReplayData").string();
        // 2A opens a length-delimited field 5, and the two FF bytes begin a length that never
        // ends. The temporary stream closes at the end of this statement, so the file is complete
        // before it is read.
        std::ofstream(path) << "\x2a\xff\xff";
        // rfind from position 0 returning 0 is a prefix test; the reader's own detail after the
        // colon is left open.
        EXPECT_EQ(test_support::message_of<FormatException>([&] { program::start_replay(path); }).rfind("The replay \"" + path + "\" does not read: ", 0), 0u);
    });
}

// A replay past any replay's size (4 GiB), endless (/dev/zero) or a FIFO is
// refused unread and at once, with the error of a replay that does not
// read; the alarm ends the process should one hang.
TEST(ProgramSession, AReplayFileNoReplayCanBeIsRefusedUnread)
{
    run_in_fresh_process([] {
        alarm(60);
        install_session();
        TempFolder folder;
        int32_t count = 0;
        // The 64-bit literal matters: 4 << 30 is 4294967296, which does not fit a 32-bit int.
        for (const auto& kind : test_support::unreadable_kinds(int64_t{4} << 30)) {
            SCOPED_TRACE(kind.name);
            const std::string path = (folder.path() / ("replay_" + std::to_string(++count) + "frames.ReplayData")).string();
            kind.make(path);
            // A regular file is refused for its size, 4294967296 bytes against a limit of
            // 536870912, and the others for not being regular files. The whole message is
            // compared, path included.
            EXPECT_EQ(test_support::message_of<FormatException>([&] { program::start_replay(path); }),
                      "The replay \"" + path + "\" does not read: " +
                          (kind.regular ? "4294967296 bytes, more than a file of its kind can hold (536870912): '"
                                        : "Not a regular file: '") +
                          path + "'");
            // A refused file must not become the current replay.
            EXPECT_EQ(online::CurrentOrLastReplay(), nullptr);
        }
    });
}

}  // namespace
