/*
 * Drives the program's start-up, shutdown, save-folder steps and loading hand-over against a
 * throwaway data folder, a test save folder and recording links. The start-up is a state machine:
 * startup() is called once per frame and program::initStep names the step the next call will run.
 * Tests that install process-wide handlers or start the asset cache do so inside
 * run_in_fresh_process, while the save-folder test resets the globals it sets. The recording links
 * keep the order of calls into the shell, which the tests compare with exact lists.
 */
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/program/save_folder_steps.h"
#include "_VuvoViduVer/MetaGame/shell/startup_root_asset.h"

#include "core/exceptions.h"
#include "core/utils_threads.h"
#include "persistence/asset_cache.h"
#include "schema/configuration.h"
#include "schema/meta_game_config_data.h"
#include "schema/save_game.h"
#include "persistence/background_loading.h"
#include "platform/audio.h"
#include "platform/rumble.h"
#include "framework/xna_fatal_box.h"
#include "framework/xna_host.h"

#include "support/asset_test_records.h"
#include "support/data_folder_builder.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"
#include "support/recording_shell_links.h"
#include "support/test_save_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct FatalExit {
    int code;
};

// Compares whole lines: a line with extra text before or after the wanted one does not count.
bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(ProgramStartup, OneStepPerFrameEachFollowedByTenMillisecondsThenTheShutdownInReverse)
{
    run_in_fresh_process([] {
        test_support::install_asset_record_model();
        TestSaveFolder saveFolder;
        Configuration::init();
        program::saveGame = std::make_shared<SaveGame>();
        // The folder has to be filled and pinned before the assetCache step runs, since that step
        // loads MetaGameConfig from it.
        test_support::DataFolder folder;
        folder.write_bigfile({data_container::record_entry("MetaGameConfig", box(std::make_shared<MetaGameConfigData>())),
                              data_container::dependencies_entry({{"MetaGameConfig", "MetaGameConfigData", {}}})});
        folder.write_empty_texture_containers();
        folder.pin();
        RecordingShellLinks& links = RecordingShellLinks::install();
        std::vector<int32_t> sleeps;
        // Replaces the real wait, so the requested pauses are recorded without costing time. The
        // lambda refers to the local vector, which must live as long as start-up steps run.
        program::startupSleep = [&](int32_t milliseconds) { sleeps.push_back(milliseconds); };
        LogLinesSince log;

        program::ProgramArguments arguments;
        arguments.headless = true;
        arguments.safe = true;
        program::initialize(arguments);
        EXPECT_TRUE(contains(log.lines(), "[High-Perf GPU] Detection skipped due to -safe argument."));
        // initialize only prepares: the first step is still to be run by the first startup() call.
        EXPECT_EQ(program::initStep, program::InitStepEnum::quickInit);

        program::startup();  // quickInit
        EXPECT_EQ(program::initStep, program::InitStepEnum::assetCache);
        // An empty title and no draw delegate after quickInit show that the window is set up by
        // the next step, not by this one.
        EXPECT_EQ(xna::get_MainWindowTitle(), "");
        EXPECT_FALSE(xna::drawDelegate);
        program::startup();  // assetCache
        EXPECT_EQ(program::initStep, program::InitStepEnum::wwise);
        EXPECT_TRUE(asset_cache::contains_asset(String("MetaGameConfig"), type_of<MetaGameConfigData>()));
        // The settings were read and written back before the window opened.
        EXPECT_TRUE(std::filesystem::exists(saveFolder.path("Config.txt")));
        EXPECT_TRUE(std::filesystem::exists(saveFolder.path("Save.bin")));
        EXPECT_EQ(xna::get_MainWindowTitle(), "Kexorin 4");
        EXPECT_TRUE(xna::drawDelegate);
        // A foreign title is set so that the check after the next step can tell a fresh assignment
        // from a leftover one.
        xna::set_MainWindowTitle("something else");
        program::startup();  // wwise
        EXPECT_EQ(xna::get_MainWindowTitle(), "Kexorin 4");  // titled again in every frame
        program::startup();  // preLoading
        EXPECT_EQ(program::initStep, program::InitStepEnum::loading);
        // The loading thread needs real time; the frames do not wait for it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // While loading goes on, startup() returns with initStep unchanged, so the number of calls
        // is not fixed. The deadline turns a loading that never ends into a failed check below
        // instead of a hanging test.
        while (program::initStep == program::InitStepEnum::loading && std::chrono::steady_clock::now() < deadline) {
            program::startup();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(program::initStep, program::InitStepEnum::overAndOut);
        program::startup();
        EXPECT_EQ(program::initStep, program::InitStepEnum::count);
        // The list covers the whole start from initialize on, so an additional, missing or
        // reordered call into the shell fails here.
        EXPECT_EQ(links.names(), (std::vector<std::string>{"init_online_services", "set_online4P_enabled", "initialize_online",
                                                           "start_sound_engine", "reset_game_at_start"}));
        // all_of also holds for an empty list, so the size check below is what proves that there
        // were pauses at all.
        EXPECT_TRUE(std::all_of(sleeps.begin(), sleeps.end(), [](int32_t ms) { return ms == 10; }));
        // Six steps give at least six pauses; loading may take several frames and add more, so
        // only the lower bound is fixed.
        EXPECT_GE(sleeps.size(), 6u);
        for (const char* step : {"quickInit", "assetCache", "wwise", "preLoading", "loading", "overAndOut"})
            EXPECT_TRUE(contains(log.lines(), std::string("[Startup] Start-up step ") + step + " done.")) << step;

        // Drops the start-up calls, so that the next list holds those of the shutdown alone.
        links.calls.clear();
        program::shutdown();
        EXPECT_EQ(links.names(), (std::vector<std::string>{"destroy_sound_engine", "shutdown_online", "shutdown_store"}));
        EXPECT_TRUE(xna::game()->is_exiting());
        xna::destroy();

        // The sound and rumble layers reach the decor and the slots through the links.
        links.calls.clear();
        // The answer 2 differs from the player index 1 passed below, so a handler that merely
        // returned its argument would fail.
        links.padOfPlayer = 2;
        audio::musicUserCueHandler(7);
        EXPECT_EQ(rumble::padOfLocalPlayerHandler(1), 2);
        EXPECT_EQ(links.names(), (std::vector<std::string>{"handle_music_user_cue 7", "pad_of_local_player 1"}));
    });
}

TEST(ProgramStartup, AFailingSaveFolderStepShowsItsTitleAndEndsWithExitCodeOne)
{
    run_in_fresh_process([] {
        std::vector<std::pair<std::string, std::string>> boxes;
        xna::errorBoxHandler = [&](const std::string& title, const std::string& message) { boxes.emplace_back(title, message); };
        // The real call does not return. Throwing keeps that property: no code after it in
        // run_save_folder_step runs on, and the catch below receives the code.
        xna::endProcess = [](int code) { throw FatalExit{code}; };
        try {
            program::run_save_folder_step("Can not read game save.", [] { throw IOException("Permission denied"); });
            // Reached only if run_save_folder_step returns normally, which would mean the start
            // goes on after a failed step.
            ADD_FAILURE() << "the start went on";
        } catch (const FatalExit& exit) {
            EXPECT_EQ(exit.code, 1);
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, "Can not read game save.");
        // Searches for the type and message lines only, leaving the text around them free.
        EXPECT_NE(boxes[0].second.find("Exception type: IOException\nException message: Permission denied\n"), std::string::npos);
    });
}

TEST(ProgramStartup, TheSaveFolderStepsRemoveWhatKilledWritersLeftAndWriteTheMissingFiles)
{
    test_support::install_asset_record_model();
    TestSaveFolder saveFolder;
    program::config = std::make_shared<Configuration>();
    program::config->saveReplays = true;
    program::saveGame = std::make_shared<SaveGame>();
    // The child supplies a process id that was real but has no running process behind it. _exit
    // ends it without the exit handlers and buffer flushes it inherited from the test.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    // Reaping matters: until it is waited for, an ended child remains as a zombie and its id still
    // counts as taken.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    // With child id 4711, for example, the leftover of Save.bin is named Save.bin.4711-0.tmp.
    const std::string stray = "." + std::to_string(child) + "-0.tmp";
    std::filesystem::create_directories(saveFolder.path("Replays"));
    // The first two names carry the ended process's id and must go. notes.tmp shares only the
    // ending, so it stands for a user's own file that must stay.
    for (const std::string& name : {"Save.bin" + stray, "Replays/replay_2frames.ReplayData" + stray, std::string("Replays/notes.tmp")})
        std::ofstream(saveFolder.path(name)) << "cut";

    program::create_save_folder_and_files();
    EXPECT_FALSE(std::filesystem::exists(saveFolder.path("Save.bin" + stray)));
    EXPECT_FALSE(std::filesystem::exists(saveFolder.path("Replays/replay_2frames.ReplayData" + stray)));
    EXPECT_TRUE(std::filesystem::exists(saveFolder.path("Replays/notes.tmp")));
    EXPECT_TRUE(std::filesystem::exists(saveFolder.path("Save.bin")));
    EXPECT_TRUE(std::filesystem::exists(saveFolder.path("Config.txt")));
    // This test runs in the shared test process, so the globals are put back to null for the tests
    // after it.
    program::config = nullptr;
    program::saveGame = nullptr;
}

TEST(ProgramStartup, TheSaveFolderErrorTextGivesAdviceForTheFolderItNamesAndFitsInItsBox)
{
    // The same folder with and without a trailing slash. The first sentence quotes it as given,
    // while the advice must name the same parent and the same slashless folder for both; taking
    // the parent by cutting at the last slash would go wrong for the second.
    for (const std::string folder : {"/home/p/.local/share/Kexorin 4 Save and Config", "/home/p/.local/share/Kexorin 4 Save and Config/"}) {
        const std::string text = program::save_game_folder_error_text(folder, FormatException("Bad"), "v08-s r1234");
        EXPECT_EQ(text,
                  "An error occured while creating the game save data at \"" + folder +
                      "\", preventing the game to correctly launch.\n\nRemedy(s) to try:\n- Check that \"/home/p/.local/share\" is "
                      "a folder you own and may write to, and that its disk is neither full nor read-only.\n- Manually create "
                      "the folder \"/home/p/.local/share/Kexorin 4 Save and Config\" and relaunch the game.\n\nv08-s "
                      "r1234\nException type: FormatException\nException message: Bad\n");
    }
}

TEST(LoadingHandshake, WithoutAGameModeOnlyTheRootLoadsAndTheScreenHandsOnWhenDone)
{
    run_in_fresh_process([] {
        test_support::install_asset_record_model();
        test_support::DataFolder folder;
        folder.write_bigfile({data_container::record_entry("MetaGameConfig", box(std::make_shared<TextRecord>())),
                              data_container::dependencies_entry({{"MetaGameConfig", "TextRecord", {}}})});
        folder.write_empty_texture_containers();
        folder.pin();
        asset_cache::init();
        // Names the single asset that the loading starts from; no game mode is set, so nothing
        // else is asked for.
        program::rootAssetProvider = [] { return AssetId_s(String("MetaGameConfig"), type_of<TextRecord>()); };
        RecordingShellLinks& links = RecordingShellLinks::install();

        auto screen = std::make_shared<program::GameScreen>();
        program::mainMenu.add_screen(screen);
        screen->start_loading();
        // The switch is on from start_loading until loading_next, which the check after the
        // hand-over confirms.
        EXPECT_TRUE(asset_cache::get_canLoadMoreThanOneTexturePerFrame());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool next = false;
        while (!next && std::chrono::steady_clock::now() < deadline) {
            // Each round first lets the asset cache do its main-thread part, then asks the screen
            // whether it is done, as frames would.
            asset_cache::update_on_main_thread(true);
            next = screen->loading_handle_inputs();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(next);  // offline, this machine's loading is all there is
        EXPECT_TRUE(screen->has_everyone_finished_loading());
        screen->loading_next();
        EXPECT_FALSE(asset_cache::get_canLoadMoreThanOneTexturePerFrame());
        // loading_next takes the screen off the menu stack; the local shared pointer keeps the
        // object itself alive.
        EXPECT_TRUE(program::mainMenu.IsEmpty());
        EXPECT_EQ(links.names().back(), "continue_after_loading");

        // Online, everyone else must have finished the menu too.
        struct OnlineLinks : program::ShellLinks {
            String get_string(const String& key) override { return key; }
            bool is_online() const override { return true; }
            bool all_players_finished_menu() const override { return false; }
        };
        program::install_shell_links(std::make_unique<OnlineLinks>());
        program::GameScreen waiting;
        // Set by hand, so that this machine counts as done and only the other players' answer can
        // hold the screen back.
        waiting.loadingFinished = true;
        EXPECT_FALSE(waiting.has_everyone_finished_loading());
        asset_cache::shutdown();
        // The resident threads end after the cache is shut down, with a callback that still runs
        // the cache's main-thread update.
        utils::shutdown_resident_threads([] { asset_cache::update_on_main_thread(true); });
    });
}
