// The program's links into the sound engine and the rumble mixer, through the
// recording sound engine and the recording pad vibration backend, and the
// answers the rumble mixer and the tick take from input and the player slots;
// the local players' pads reach the session's steps, and free training's
// change-view press restarts it; an online reset shows its reason.
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "gui/gui_context.h"
#include "platform/online/global_state.h"
#include "platform/store_services.h"

#include "platform/audio.h"
#include "framework/data_folders.h"
#include "framework/xna_host.h"
#include "platform/input.h"
#include "platform/online/lockstep.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "platform/online/stepped_game.h"
#include "platform/rumble.h"
#include "sound_engine/wwise_recording.h"
#include "support/asset_test_records.h"
#include "support/fresh_process.h"
#include "support/root_content.h"
#include "support/scripted_input_devices.h"
#include "support/scripted_store_client.h"
#include "support/temp_folder.h"
#include "support/test_save_folder.h"
#include "support/vibration_recorder.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

using Wwise::recording::PostedCall;

namespace {

// Builds the full record expected of an event posted on the global game object, so that the
// comparisons cover kind, name and target together.
PostedCall global_event(const std::string& name)
{
    return {PostedCall::Kind::event, name, "", Wwise::globalGameObjectId};
}

}  // namespace

TEST(ShellLinksSound, TheEngineStartsOnTheDataFolderWithBothBanksAndTheMusicThenStops)
{
    run_in_fresh_process([] {
        test_support::install_asset_record_model();
        InstalledRootContent content;
        // Set here in lower case but expected below as Music.bnk: the load does not use this
        // spelling as it stands.
        content.globals->secondarySoundBank = "music.bnk";
        TempFolder data;
        platform::set_data_folder_for_tests(data.path().string());
        // Both recorders keep growing lists, so their lengths are taken before the start, and the
        // checks look just at what comes after.
        const size_t banks = Wwise::native_wwise_recorded_bank_calls().size();
        const uint64_t start = Wwise::recording::posted_call_count();
        program::ShellLinks links;

        links.start_sound_engine();
        EXPECT_TRUE(Wwise::recording::is_initialized());
        EXPECT_EQ(Wwise::recording::data_folder(), data.path().string());
        std::vector<Wwise::RecordedBankCall> loaded = Wwise::native_wwise_recorded_bank_calls();
        loaded.erase(loaded.begin(), loaded.begin() + static_cast<std::ptrdiff_t>(banks));
        using K = Wwise::RecordedBankCall::Kind;
        // The order counts as well: the core bank is loaded before the secondary one.
        EXPECT_EQ(loaded, (std::vector<Wwise::RecordedBankCall>{{K::load, "Core.bnk"}, {K::load, "Music.bnk"}}));
        links.post_event("end_decor");
        // Play_Music comes from start_sound_engine itself, end_decor from the call above.
        EXPECT_EQ(Wwise::recording::posted_calls_since(start),
                  (std::vector<PostedCall>{global_event("Play_Music"), global_event("end_decor")}));

        links.destroy_sound_engine();
        EXPECT_FALSE(Wwise::recording::is_initialized());
    });
}

TEST(ShellLinksSound, EachTickPushesTheVolumeSettingsUpdatesTheEngineThenDrivesThePads)
{
    run_in_fresh_process([] {
        test_support::install_asset_record_model();
        InstalledRootContent content;
        // The settings are percentages and the engine takes fractions: 40 must arrive as 0.4 and
        // 70 as 0.7.
        program::config->musicVolume = 40;
        program::config->effectsVolume = 70;
        Wwise::native_wwise_init("data");
        // Player 0 holds pad 1 and the other players have none, so a mix-up of player and pad
        // numbers would show in the calls below.
        rumble::padOfLocalPlayerHandler = [](int32_t playerIndex) { return playerIndex == 0 ? 1 : -1; };
        ControllerRumbleData data;
        data.defaultRumble->fatDuration = 2;
        data.defaultRumble->fatIntensity = 0.5f;
        rumble::play_rumble_for_player(0, data);
        // Created after the rumble is requested, so the calls it holds are those of the tick.
        VibrationRecorder pads;
        const int64_t updates = Wwise::recording::update_count();

        program::ShellLinks().update_audio_and_rumble();
        EXPECT_EQ(Wwise::recording::rtpc("MusicVolume"), 0.4f);
        EXPECT_EQ(Wwise::recording::rtpc("SfxVolume"), 0.7f);
        EXPECT_EQ(Wwise::recording::update_count(), updates + 1);
        // One tick writes to all four pads. Pad 1 gets the 0.5 asked for, and the idle ones get
        // explicit zeros.
        EXPECT_EQ(pads.calls, (std::vector<VibrationCall>{{0, 0, 0}, {1, 0.5f, 0}, {2, 0, 0}, {3, 0, 0}}));
    });
}

TEST(ShellLinksSound, OutsideAGameTheListenerReturnsToTheOriginAndTheGameSoundsStop)
{
    run_in_fresh_process([] {
        Wwise::native_wwise_init("data");
        // Everything starts away from its resting value, so that each reset checked below is a
        // real change.
        audio::set_listener_position({10, 2, 5});
        audio::set_rtpc("ComboIntensity", 80);
        audio::set_event_state("Danger", true);
        audio::set_event_state("hold_pipe", true);
        audio::playerHoldWeaponEvent = "hold_pipe";
        // Counted after the two states are switched on, which leaves their switching-on events out
        // of the comparison.
        const uint64_t start = Wwise::recording::posted_call_count();
        program::ShellLinks links;

        links.update_sound_out_of_game();
        const Wwise::AkVector listener = Wwise::recording::listener_position();
        EXPECT_EQ((std::vector<float>{listener.x, listener.y, listener.z}), (std::vector<float>{0, 0, 0}));
        EXPECT_EQ(Wwise::recording::rtpc("ComboIntensity"), 0.0f);
        // A state is ended by posting its name with _off added. The held weapon's state is found
        // through playerHoldWeaponEvent, which is then emptied.
        EXPECT_EQ(Wwise::recording::posted_calls_since(start),
                  (std::vector<PostedCall>{global_event("Danger_off"), global_event("hold_pipe_off")}));
        EXPECT_EQ(audio::playerHoldWeaponEvent, "");
        // A second call finds the states already off and the weapon's name empty, so the count
        // stays at two.
        links.update_sound_out_of_game();
        EXPECT_EQ(Wwise::recording::posted_calls_since(start).size(), 2u);
    });
}

TEST(ShellLinksInput, TheGameDumpKeyIsControlWithF8StruckOnce)
{
    ScriptedInputDevices& devices = install_scripted_input();
    settle_input();
    const program::ShellLinks links;
    // Control goes down one update earlier, so F8 is the key struck while Control is merely held.
    devices.hold({KeyboardKeyEnum::LeftControl});
    input::update(true);
    EXPECT_EQ(links.struck_game_dump_key(), program::GameDumpKeyEnum::none);
    devices.hold({KeyboardKeyEnum::LeftControl, KeyboardKeyEnum::F8});
    input::update(true);
    EXPECT_EQ(links.struck_game_dump_key(), program::GameDumpKeyEnum::dump);
    // With the keys unchanged, this update makes F8 a held key instead of a struck one.
    input::update(true);  // still held: struck only once
    EXPECT_EQ(links.struck_game_dump_key(), program::GameDumpKeyEnum::none);
}

TEST(ShellLinksInput, AltWithEnterSwitchesFullScreenInTheKeyboardsTurnAndSavesIt)
{
    run_in_fresh_process([] {
        // The switch writes Config.txt, so the save folder is replaced before anything else.
        TestSaveFolder saves;
        program::config = std::make_shared<Configuration>();
        program::config->isFullScreen = true;
        ScriptedInputDevices& devices = install_scripted_input();
        settle_input();
        program::ShellLinks links;
        devices.hold({KeyboardKeyEnum::LeftAlt, KeyboardKeyEnum::Enter});
        input::update(true);
        // Runs through the controller numbers below the keyboard's own; the shortcut must wait for
        // the keyboard's turn, or one press could switch several times.
        for (int32_t controller = 0; controller < input::keyboardController; ++controller) links.handle_hot_keys(controller);
        EXPECT_TRUE(program::config->isFullScreen);  // the pads' turns leave the keyboard alone
        links.handle_hot_keys(input::keyboardController);
        EXPECT_FALSE(program::config->isFullScreen);
        EXPECT_FALSE(xna::shouldBeFullScreen);
        // Read back from disk: the switch must be saved at once, not just changed in memory.
        const std::string written = read_text_file(saves.path("Config.txt"));
        EXPECT_NE(written.find("isFullScreen: False"), std::string::npos) << written;
        input::update(true);  // still held: struck once
        links.handle_hot_keys(input::keyboardController);
        EXPECT_FALSE(program::config->isFullScreen);
        // Enter has to be let go for one update before it can be struck again. The second round
        // uses the right Alt, so either Alt key works.
        devices.hold({KeyboardKeyEnum::RightAlt});
        input::update(true);
        devices.hold({KeyboardKeyEnum::RightAlt, KeyboardKeyEnum::Enter});
        input::update(true);
        links.handle_hot_keys(input::keyboardController);
        EXPECT_TRUE(program::config->isFullScreen);
        EXPECT_TRUE(xna::shouldBeFullScreen);
    });
}

TEST(ShellLinksInput, OnlyALocalSlotWithAPadHasOneForTheRumble)
{
    // This case runs in the shared test process, so the configuration is put back at the end and
    // the player slots are cleared.
    const auto savedConfig = program::config;
    program::config = std::make_shared<Configuration>();
    install_scripted_input();
    online::set_GlobalMode(online::GlobalModeEnum::offline);
    online::initialize();
    online::assign_controller_to_new_local_player(2);
    const program::ShellLinks links;
    // The result is the controller's number, 2, not the slot's: the first free slot, 0, took that
    // controller.
    EXPECT_EQ(links.pad_of_local_player(0), 2);
    EXPECT_EQ(links.pad_of_local_player(1), -1);  // no player there
    // An index past the slots gives -1 like an empty slot, so callers need no range check of their
    // own.
    EXPECT_EQ(links.pad_of_local_player(7), -1);  // no such slot
    online::initialize();  // no player left for the next test
    program::config = savedConfig;
}

namespace {

// The inputs of each frame the session steps.
class InputRecordingGame final : public online::SteppedGame {
public:
    // The list is also the frame counter: framesElapsed returns its size, so it grows by one with
    // each step.
    std::vector<online::FrameInputs> frames;

    int32_t framesElapsed() const override { return static_cast<int32_t>(frames.size()); }
    void advance_one_frame(const online::FrameInputs& inputs) override { frames.push_back(inputs); }
};

}  // namespace

TEST(ShellLinksInput, TheLocalPlayersPadReachesTheSessionsNextStepAndALetGoPadClearsIt)
{
    const auto savedConfig = program::config;
    program::config = std::make_shared<Configuration>();
    ScriptedInputDevices& devices = install_scripted_input();
    settle_input();
    online::set_GlobalMode(online::GlobalModeEnum::offline);
    online::initialize();
    // Pad 1 takes slot 0, which is why its inputs are looked up below at index 0 and not 1.
    online::assign_controller_to_new_local_player(1);
    auto game = std::make_shared<InputRecordingGame>();
    online::lockstep().game = game;
    program::ShellLinks links;
    using Inputs = com_to_meta_game::PlayerFrameInputs_s;

    // A reference into the scripted device: what is written to it reaches the game at the next
    // input::update.
    platform_strict::FrameworkPadState& pad = devices.connect(1);
    pad.dpadRight = true;
    pad.x = true;
    // The order matters: update reads the pad, collect_local_inputs hands the result to the
    // session, and update_simulation steps the game with it.
    input::update(true);
    links.collect_local_inputs();
    online::update_simulation();
    // Clearing the whole state also clears isConnected, so it is set again; the pad must be let
    // go, not unplugged.
    pad = {};
    pad.isConnected = true;
    input::update(true);
    links.collect_local_inputs();
    online::update_simulation();

    ASSERT_EQ(game->frames.size(), 2u);
    // The first index is the step and the second the player slot.
    const Inputs& pushed = game->frames[0][0];
    EXPECT_TRUE(pushed.StickPushed());
    EXPECT_TRUE(pushed.AttackX());
    // The right arrow of the directional pad gives the same angle as a stick pushed fully right,
    // (1, 0).
    EXPECT_EQ(pushed.encodedStickAngle, input::encode_stick_angle(1.0f, 0.0f));
    EXPECT_EQ(game->frames[1][0], Inputs{}) << "a pad let go leaves nothing of the previous tick";
    // The session is global, so the test's game is taken out of it before the next test runs.
    online::lockstep().game = nullptr;
    online::initialize();  // no player left for the next test
    program::config = savedConfig;
}

namespace {

// Free training whose retry is only counted (a real one starts the stage again).
class CountedTraining final : public GameMode::Training {
public:
    // Counts the calls of on_retry, which replaces the base class's restart and so needs no stage.
    int32_t retries = 0;
    void on_retry() override { ++retries; }
};

}  // namespace

TEST(ShellLinksInput, InFreeTrainingTheChangeViewPressEndsPlacementAndRestartsOnce)
{
    const auto savedConfig = program::config;
    program::config = std::make_shared<Configuration>();
    ScriptedInputDevices& devices = install_scripted_input();
    settle_input();
    // The whole global state is swapped for a new one and put back at the end, so the training
    // mode does not reach later tests.
    const auto savedGlobal = online::GlobalState();
    online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
    auto training = std::make_shared<CountedTraining>();
    training->mode = GameMode::Training::ModeEnum::free;
    training->placementMode = true;
    online::GlobalState()->gameMode = training;
    program::ShellLinks links;

    EXPECT_FALSE(links.restart_free_training()) << "nothing pressed";
    platform_strict::FrameworkPadState& pad = devices.connect(0);
    // The pad's back button is the change-view press.
    pad.back = true;
    input::update(true);
    EXPECT_TRUE(links.restart_free_training());
    EXPECT_FALSE(training->placementMode);
    EXPECT_EQ(training->retries, 1);
    // The button is now held, not newly pressed, so no second restart follows.
    input::update(true);  // still held: pressed once
    EXPECT_FALSE(links.restart_free_training());

    // A lesson, like any other mode, keeps the press for the game.
    training->mode = GameMode::Training::ModeEnum::lesson;
    // Let go for one update first: without it the next press would not be new, and the lesson
    // would pass for the wrong reason.
    pad = {};
    pad.isConnected = true;
    input::update(true);
    pad.back = true;
    input::update(true);
    EXPECT_FALSE(links.restart_free_training());
    // Still the one retry from free training; the lesson added none.
    EXPECT_EQ(training->retries, 1);

    online::set_GlobalState(savedGlobal);
    program::config = savedConfig;
}

TEST(ShellLinksOnlineReset, AResetGoesToTheMainMenuAndItsReasonsBoxNamesTheMachineThatLeft)
{
    run_in_fresh_process([] {
        MenuWorld world;
        // {0} stands for the name of the machine in the reset. Two of the texts have no such
        // place, and their boxes show them unchanged.
        world.root->add_texts("en", {{"LOBBY_END_CLIENT_LEFT", "{0} left the lobby"},
                                     {"LOBBY_END_HOST_LEFT", "{0} ended the game"},
                                     {"LOBBY_END_SERVICE_DISCONNECTED", "No online service"},
                                     {"LOBBY_END_LOBBY_TIMEOUT", "The lobby did not answer"},
                                     {"LOBBY_END_USER_TIMEOUT", "{0} did not answer"}});
        auto client = std::make_unique<ScriptedStoreClient>();
        // The local user is 7 while the resets carry machine 42, so a box naming the wrong one
        // would be noticed.
        client->user = 7;
        platform::install_store_client(std::move(client));
        platform::isLoggedOn = true;
        // With no reset pending the call returns false, which tells the caller that nothing was
        // handled.
        EXPECT_FALSE(program::shell().handle_online_reset()) << "nothing asked";

        using Reason = online::ResetGameInfo::ReasonEnum;
        // One row for each reason tried. The last two, an accepted invite and playing together,
        // lead to the main menu without a box.
        const struct {
            Reason reason;
            const char* box;  // none: no box
        } cases[] = {
            {Reason::playerLeftAClosedLobby, "user 42 left the lobby"},
            {Reason::hostHasLeftTheGame, "user 42 ended the game"},
            {Reason::disconnectedFromOnlineServices, "No online service"},
            {Reason::lobbyConnectionTimeout, "The lobby did not answer"},
            {Reason::machineHasTimedout, "user 42 did not answer"},
            {Reason::enteredLobbyFromAcceptedInvite, nullptr},
            {Reason::enteredHostLobbyFromPlayTogether, nullptr},
        };
        for (const auto& row : cases) {
            SCOPED_TRACE(static_cast<int32_t>(row.reason));
            // A title screen is put on top before each row, so the main menu found afterwards
            // comes from this reset and not from the row before.
            program::mainMenu.add_screen(std::make_shared<program::TitleScreen>());
            online::set_pending_reset(std::make_shared<online::ResetGameInfo>(row.reason, MachineId_s{42}));
            EXPECT_TRUE(program::shell().handle_online_reset());
            const auto& screens = program::mainMenu.screenList;
            if (!row.box) {
                EXPECT_NE(MenuWorld::top<program::MainMenuScreen>(), nullptr);
                continue;
            }
            // These are assertions because the lines after them read the box's text and index the
            // stack.
            ASSERT_NE(MenuWorld::top<program::MessageBoxScreen>(), nullptr);
            EXPECT_EQ(gui_context::messageBoxText.str(), row.box);
            ASSERT_GE(screens.size(), 2u);
            // The box is the last screen in the list, so the main menu must be the one just before
            // it, at size - 2.
            EXPECT_NE(dynamic_cast<program::MainMenuScreen*>(screens[screens.size() - 2].get()), nullptr) << "over the main menu";
        }
        // The stack is emptied while the menu world its screens were made in still exists.
        program::mainMenu.remove_all_screens();
    });
}
