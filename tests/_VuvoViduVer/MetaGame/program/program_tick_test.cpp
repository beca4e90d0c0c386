/*
 * Runs program::do_update tick by tick and checks which shell calls it makes, in what order and
 * behind which marker. The tick records its progress as a number in utils::lineNumberByFile under
 * program::tickMarkerKey, and the recording links store that number with each call. Tests choose a
 * path through the tick by setting fields of the links, such as inGameplay or master, before
 * calling it. TickFixture resets the menus, the flags remembered between ticks and the recorded
 * lines. The allocation test works without the fixture.
 */
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"

#include "platform/input.h"
#include "platform/online/player_slots.h"
#include "support/alloc_counter.h"
#include "support/asset_test_records.h"
#include "support/root_content.h"
#include "support/recording_shell_links.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes the callbacks it receives to a log owned by the test. It holds only a reference, so the
// log must outlive each stack that contains the screen.
class ScriptedScreen final : public program::GameScreen {
public:
    std::vector<std::string>& log;
    explicit ScriptedScreen(std::vector<std::string>& log) : log(log) {}
    void handle_input() override { log.push_back("handle_input"); }
    void on_connection_failed() override { log.push_back("on_connection_failed"); }
};

// The globals are cleared before each test because do_update compares with the previous tick: a
// leftover wasPaused or wasConnectingLastFrame would look like a pause or a connection that has
// just ended.
struct TickFixture : testing::Test {
    RecordingShellLinks& links = RecordingShellLinks::install();
    std::vector<std::string> screenLog;
    TickFixture()
    {
        program::mainMenu.remove_all_screens();
        program::pauseMenu.remove_all_screens();
        program::wasConnectingLastFrame = false;
        program::wasPaused = false;
        // Starts with no recorded lines, so that exact counts of the keys are possible.
        utils::lineNumberByFile.Clear();
    }
    // The destructor body runs before screenLog is destroyed, so the stacks let go of screens that
    // refer to it in time. Default links then replace the recording ones.
    ~TickFixture() override
    {
        program::mainMenu.remove_all_screens();
        program::pauseMenu.remove_all_screens();
        program::install_shell_links(std::make_unique<program::ShellLinks>());
    }
};

// Matches the start of the name, since arguments are part of it: "post_event" also finds
// "post_event end_decor". The calls keep their order.
std::vector<RecordingShellLinks::Call> calls_named(const RecordingShellLinks& links, const std::string& prefix)
{
    std::vector<RecordingShellLinks::Call> found;
    for (const auto& call : links.calls)
        if (call.name.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
}

}  // namespace

TEST_F(TickFixture, AMenuTickRunsItsStagesInOrderBehindTheirMarkers)
{
    program::mainMenu.add_screen(std::make_shared<ScriptedScreen>(screenLog));
    program::do_update();
    // Each number is the marker in force when the call was made. Neighbouring calls may share one,
    // such as 362, when the tick does not set a new marker between them.
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"receive_state_changes", 74},     {"handle_online_reset", 102}, {"poll_input", 109},
        {"copy_control_options", 362},     {"send_inputs_and_update_game_state", 362},
        {"update_sound_out_of_game", 482}, {"update_audio_and_rumble", 482},
        {"handle_hot_keys 0", 511},        {"handle_hot_keys 1", 511},   {"handle_hot_keys 2", 511},
        {"handle_hot_keys 3", 511},        {"handle_hot_keys 4", 511},
    };
    std::vector<std::pair<std::string, int32_t>> actual;
    for (const auto& call : links.calls) actual.emplace_back(call.name, call.marker);
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(screenLog, std::vector<std::string>{"handle_input"});  // the main-menu stack was updated, at 242
}

// A screen that records lines of other files while the tick runs: their new
// keys grow the dictionary, which moves the entry the tick writes its marker in.
class LineRecordingScreen final : public program::GameScreen {
public:
    void handle_input() override
    {
        // Nine new keys in the first tick; in the second they exist already and only their values
        // are written again.
        for (int32_t i = 0; i < 9; ++i) utils::rec_line_number("screen_" + std::to_string(i) + ".cpp", 1000 + i);
    }
};

TEST_F(TickFixture, TheMarkersStayRightWhenTheLinesOfOtherFilesAreRecordedDuringTheTick)
{
    program::mainMenu.add_screen(std::make_shared<LineRecordingScreen>());
    for (int32_t tick = 0; tick < 2; ++tick) {
        // Without this, index 0 below would still find the calls of the first tick.
        links.calls.clear();
        program::do_update();
        EXPECT_EQ(calls_named(links, "copy_control_options")[0].marker, 362);
        EXPECT_EQ(calls_named(links, "update_sound_out_of_game")[0].marker, 482);
        EXPECT_EQ(calls_named(links, "handle_hot_keys 4")[0].marker, 511);
        EXPECT_EQ(utils::lineNumberByFile[program::tickMarkerKey], 511);
        for (int32_t i = 0; i < 9; ++i)
            EXPECT_EQ(utils::lineNumberByFile["screen_" + std::to_string(i) + ".cpp"], 1000 + i);
        // Nine keys of the screen plus the tick's own one; a marker written under a wrong key
        // would raise the count.
        EXPECT_EQ(utils::lineNumberByFile.Count(), 10);
    }
    // Cleared between ticks, as a test does: the next tick records its key again.
    utils::lineNumberByFile.Clear();
    program::mainMenu.remove_all_screens();
    program::do_update();
    EXPECT_EQ(utils::lineNumberByFile[program::tickMarkerKey], 511);
    EXPECT_EQ(utils::lineNumberByFile.Count(), 1);
}

TEST_F(TickFixture, AGameTickMarksTheInputsAndTheSoundOfTheGame)
{
    links.inGameplay = true;
    program::do_update();
    EXPECT_EQ(calls_named(links, "pause_wanted")[0].marker, 255);
    EXPECT_EQ(calls_named(links, "collect_local_inputs")[0].marker, 302);
    EXPECT_EQ(calls_named(links, "update_listener_in_game")[0].marker, 403);
    EXPECT_EQ(calls_named(links, "update_combo_intensity")[0].marker, 416);
    EXPECT_EQ(calls_named(links, "update_danger_and_held_weapon")[0].marker, 435);
    EXPECT_EQ(calls_named(links, "update_audio_and_rumble")[0].marker, 456);
    EXPECT_EQ(utils::lineNumberByFile[program::tickMarkerKey], 511);

    links.calls.clear();
    // The same game seen from a client: the tick now also follows the host.
    links.master = false;
    program::do_update();
    EXPECT_EQ(calls_named(links, "follow_host")[0].marker, 156);
}

TEST_F(TickFixture, TheMasterHandsAnEndedGameToTheGameModeAndEndsTheTick)
{
    links.inGameplay = true;
    for (const auto& [end, handler] : {std::pair{program::EndSessionEnum::gameOver, "game_mode_on_game_over"},
                                      std::pair{program::EndSessionEnum::success, "game_mode_on_next"}}) {
        links.calls.clear();
        links.endSession = end;
        program::do_update();
        const std::vector<std::string> names = links.names();
        // Guards the index below: with fewer than two names, the unsigned size() - 2 would wrap
        // around.
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(names[names.size() - 2], "post_event end_decor");
        EXPECT_EQ(names.back(), handler);  // nothing of the tick after it
    }
    // Also while the pause stack is updated instead of the inputs collected.
    program::pauseMenu.add_screen(std::make_shared<ScriptedScreen>(screenLog));
    links.calls.clear();
    program::do_update();
    EXPECT_EQ(links.names().back(), "game_mode_on_next");
    EXPECT_EQ(screenLog, std::vector<std::string>{"handle_input"});

    // This value has no handler in the game mode, and the master answers it with an exception.
    links.endSession = program::EndSessionEnum::other;
    EXPECT_THROW(program::do_update(), Exception);
    // A client leaves the hand-over to the master.
    links.master = false;
    links.calls.clear();
    program::do_update();
    EXPECT_TRUE(calls_named(links, "post_event").empty());
}

TEST_F(TickFixture, APauseStartsInsteadOfCollectingInputs)
{
    links.inGameplay = true;
    // A wanted pause takes the place of the inputs in the same tick, not in the one after.
    links.wantPause = true;
    program::do_update();
    EXPECT_EQ(calls_named(links, "start_pause").size(), 1u);
    EXPECT_TRUE(calls_named(links, "collect_local_inputs").empty());
}

TEST_F(TickFixture, AnEndedLobbyConnectionTellsTheTopScreenAndAnEndedPausePostsUnPause)
{
    program::mainMenu.add_screen(std::make_shared<ScriptedScreen>(screenLog));
    // The first tick only remembers both states. The second sees them change from true to false
    // and reacts; the third sees no change, so the event count over all three ticks stays at one.
    links.connecting = true;
    links.paused = true;
    program::do_update();
    EXPECT_TRUE(screenLog.empty());  // no stack update while connecting
    links.connecting = false;
    links.paused = false;
    program::do_update();
    EXPECT_EQ(screenLog, (std::vector<std::string>{"on_connection_failed", "handle_input"}));
    EXPECT_EQ(calls_named(links, "post_event InGame_UnPause").size(), 1u);
    program::do_update();
    EXPECT_EQ(calls_named(links, "post_event InGame_UnPause").size(), 1u);
}

// From fresh player slots, with no player and with one on the keyboard: a
// player's options are copied into the session's state in the first tick,
// which the second tick notices and keeps; from then on nothing changes.
TEST(ProgramTick, AMenuTickWithAnUnchangedStackAllocatesNothing)
{
    test_support::install_asset_record_model();
    InstalledRootContent content;
    content.add_texts("en", {{"GAME_TITLE", "Kexorin 4"}});
    // The recording links would store every call and so allocate themselves; the default ones
    // leave the tick's own allocations to be counted.
    program::install_shell_links(std::make_unique<program::ShellLinks>());
    for (const bool withPlayer : {false, true}) {
        online::initialize();
        if (withPlayer) online::assign_controller_to_new_local_player(input::keyboardController);
        std::vector<std::string> log;
        // Room for the entries in advance, so that logging does not grow the vector while
        // allocations are counted. The later clear() keeps this capacity.
        log.reserve(16);
        program::mainMenu.add_screen(std::make_shared<ScriptedScreen>(log));
        for (int32_t tick = 0; tick < 2; ++tick) program::do_update();  // what lasts is made, the state settles
        log.clear();
        // Created only after the settling ticks, so that their allocations stay out of the count.
        AllocationCounter counter;
        program::do_update();
        EXPECT_EQ(counter.count(), 0u) << (withPlayer ? "with a player" : "without a player");
        // The screen refers to log, which ends with this round, so it has to leave the stack
        // first.
        program::mainMenu.remove_all_screens();
    }
    // Leaves fresh slots behind, without the keyboard player of the last round.
    online::initialize();
}
