/*
 * Checks how a game dump is filled, written and read back. Filling gathers program state through
 * the functions in game_dump::readers, which the tests replace to make one part fail or to plant a
 * value. Errors met on the way are mostly kept as lines inside the dump, while failures to
 * serialise or write come back in the WriteResult. Much of the state used here is program-wide,
 * such as the config, the menu stacks, the session and the shell links, so several tests put it
 * back before they end.
 */
#include "_VuvoViduVer/MetaGame/shell/game_dump_file.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"

#include "core/utils_log.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "persistence/serialization_entry_points.h"
#include "support/diagnostics_fixture.h"
#include "support/fresh_process.h"
#include "support/message_box_recorder.h"
#include "support/recording_shell_links.h"
#include "support/root_content.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class GameDumpFile : public DiagnosticsFixture {
protected:
    // The type asked for and the type unboxed must be the same, here a shared pointer to a
    // GameDump.
    std::shared_ptr<GameDump> read_back(const std::string& path) const
    {
        return unbox<std::shared_ptr<GameDump>>(reflection::bin_deserialize_from_file(path, type_of<std::shared_ptr<GameDump>>()));
    }
    // Copies the dump's error lines into a vector so a test can compare the whole list at once,
    // which also catches a line it did not expect.
    static std::vector<std::string> errors(const GameDump& dump)
    {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < dump.gameDumpErrorList.Count(); ++i) lines.push_back(dump.gameDumpErrorList[i].str());
        return lines;
    }
};

// Two empty screens. The names expected in the dump are their bare class names, without the
// namespace.
class TitleScreen final : public program::GameScreen {};
class OptionsScreen final : public program::GameScreen {};

}  // namespace

TEST_F(GameDumpFile, TheGameDumpKeyWritesADumpWithoutErrorAndShowsWhereItWent)
{
    // Logged before the dump is made, so it is the last line the dump holds.
    utils::log_write_line("Test", "a line the dump keeps", utils::LogImportanceEnum::info);
    MessageBoxRecorder boxes;
    game_dump::write_on_request(false);

    const std::vector<std::string> files = saved_files();
    ASSERT_EQ(files.size(), 1u);
    // Without an error text the file name carries no crash mark, and errorMessage stays null
    // below.
    EXPECT_EQ(files[0].find("CRASH_"), std::string::npos);
    const std::string path = folder.path(files[0]);
    EXPECT_EQ(boxes.boxes(), (std::vector<MessageBoxRecorder::Box>{{"Game Dump", "Game dump created:\n" + path + "\n"}}));

    const auto dump = read_back(path);
    EXPECT_TRUE(dump->errorMessage.is_null());
    // The same moment as in the file names, 2026_Dec15_20h50m25s, in the dump's own form.
    EXPECT_EQ(dump->date, "26 Dec 15-20 50 25");
    EXPECT_TRUE(dump->systemInfo.is_null());
    EXPECT_EQ(dump->logLineList[dump->logLineList.Count() - 1], "[Test] a line the dump keeps");
    EXPECT_EQ(dump->processorCount, static_cast<int32_t>(std::thread::hardware_concurrency()));
    EXPECT_EQ(dump->currentDirectory, fs::current_path().string());
    EXPECT_EQ(dump->processFileName, fs::read_symlink("/proc/self/exe").string());
    EXPECT_TRUE(errors(*dump).empty());
}

TEST_F(GameDumpFile, AFailingGroupIsNotedAndTheRestIsStillFilled)
{
    // Adds a name and then throws, so the group fails halfway through its work.
    game_dump::readers.screenNames = [](const List<String>& mainMenu, const List<String>&) {
        mainMenu.Add("TitleScreen");
        throw InvalidOperationException("stack changed while read");
    };
    // One slot of four fails. The other three are still taken, and the failure adds no line to the
    // error list, which holds only the menu screens line.
    game_dump::readers.playerSlot = [](int32_t slot) {
        if (slot == 1) throw InvalidOperationException("slot 1 is broken");
        return std::make_shared<online::PlayerSlot>();
    };
    // A later group with a result that can be recognised, to show that filling went on after the
    // failure.
    game_dump::readers.survivalCampaign = [] { return std::make_shared<SurvivalCampaign>(); };
    const auto dump = game_dump::fill("Boom", true);
    // An error line is made of the group's name, the exception's type and its message.
    EXPECT_EQ(errors(*dump), std::vector<std::string>{"menu screens InvalidOperationException stack changed while read"});
    EXPECT_EQ(dump->playerSlotList.Count(), 3);  // the failing slot is left out
    EXPECT_NE(dump->survivalCampaign, nullptr);
    EXPECT_EQ(dump->errorMessage, "Boom");
    // The second argument of fill asks for the system information; the first is the error text.
    EXPECT_FALSE(dump->systemInfo.is_null());
}

TEST_F(GameDumpFile, AnErrorOutsideTheGroupsEndsTheFillingButTheDumpIsWritten)
{
    // Sets a member before throwing. That value must survive in the file although the rest of the
    // filling is given up.
    game_dump::readers.session = [](GameDump& dump) {
        dump.onlineGlobalMode = online::GlobalModeEnum::client;
        throw Exception("session gone");
    };
    const game_dump::WriteResult result = game_dump::write_to_file(std::string("crash text"), false);
    ASSERT_TRUE(result.written) << result.error;
    EXPECT_NE(result.path.find("CRASH_"), std::string::npos);
    const auto dump = read_back(result.path);
    // The line begins with "fill" instead of a group's name, because the error ended the filling
    // as a whole.
    EXPECT_EQ(errors(*dump), std::vector<std::string>{"fill Exception session gone"});
    EXPECT_EQ(dump->onlineGlobalMode, online::GlobalModeEnum::client);
    EXPECT_EQ(dump->errorMessage, "crash text");
}

TEST_F(GameDumpFile, AFailingSerialisationIsReportedWithoutAFile)
{
    // Plants an enum value that filling accepts but the serialiser refuses, so the failure comes
    // after filling and before a file is made.
    game_dump::readers.session = [](GameDump& dump) { dump.globalLobbyState = static_cast<GlobalLobbyStateEnum>(9); };
    const game_dump::WriteResult result = game_dump::write_to_file(std::string("crash"), false);
    EXPECT_FALSE(result.written);
    // rfind with position 0 can match only at the start, so this checks that the error begins with
    // the name of the failing step.
    EXPECT_EQ(result.error.rfind("bin_serialize_to_memory ", 0), 0u) << result.error;
    EXPECT_TRUE(saved_files().empty());
}

TEST_F(GameDumpFile, AnUnwritableSaveFolderIsReportedAsAFailedWrite)
{
    // With the folder gone, serialising still works and only the write itself can fail, as the
    // different start of the error shows.
    fs::remove_all(folder.path(""));
    const game_dump::WriteResult result = game_dump::write_to_file(std::nullopt, false);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.error.rfind("File.WriteAllBytes IOException ", 0), 0u) << result.error;
}

TEST_F(GameDumpFile, OffTheMainThreadOnlyTheSafeMembersAreFilled)
{
    // The config is set so that a null configuration in the dump proves it was skipped, not that
    // there was none to take.
    program::config = std::make_shared<Configuration>();
    utils::log_write_line("Loading", "worker started", utils::LogImportanceEnum::info);
    bool sessionRead = false;
    game_dump::readers.session = [&](GameDump&) { sessionRead = true; };
    std::shared_ptr<GameDump> dump;
    // The worker fills the dump through a reference to the local pointer. The join must come
    // before the checks, since it makes the worker's result visible to this thread.
    std::thread worker([&] { dump = game_dump::fill("worker failed", false); });
    worker.join();
    EXPECT_FALSE(sessionRead);
    EXPECT_EQ(dump->configuration, nullptr);
    EXPECT_EQ(dump->profilerSession, nullptr);
    EXPECT_TRUE(dump->workingDirectory.is_null());
    EXPECT_EQ(dump->errorMessage, "worker failed");
    EXPECT_FALSE(dump->version.is_null());
    EXPECT_FALSE(dump->osVersion.is_null());
    EXPECT_GT(dump->logLineList.Count(), 0);
    // The skipping leaves a line of its own, so a reader of the dump can tell state left out from
    // state that was empty.
    EXPECT_EQ(errors(*dump), std::vector<std::string>{"fill skipped the program's state: the dump was made off the main thread"});
    program::config = nullptr;
}

TEST(GameDumpPrivacy, OnlyTheFilesDirectlyInTheWorkingDirectoryAreNamed)
{
    // The working directory and the main thread mark belong to the whole process, so this runs in
    // one of its own and leaves the other tests alone.
    run_in_fresh_process([] {
        // Needed before fill: off the main thread the working directory is left null, as the test
        // above shows.
        utils::set_as_main_thread();
        TempFolder work;
        write_text_file(work / "Config.txt", "");
        fs::create_directories(work / "private/notes");
        write_text_file(work / "private/notes/diary.txt", "");
        ASSERT_EQ(chdir(work.path().c_str()), 0);
        const auto dump = game_dump::fill(std::nullopt, false);
        // Neither the file two folders down nor the folder "private" itself may be listed, which
        // leaves Config.txt alone.
        ASSERT_EQ(dump->fileInWorkingDirectoryArray.Length(), 1);
        EXPECT_EQ(dump->fileInWorkingDirectoryArray[0], work / "Config.txt");
        EXPECT_EQ(dump->workingDirectory, work.path().string());
    });
}

TEST_F(GameDumpFile, ADecorHoldingASmoothColourBlinkIsDumped)
{
    game_dump::readers.session = [](GameDump& dump) {
        auto group = std::make_shared<DecorObjectInstance>();
        // The component is of a derived type but is held through a pointer to its base.
        group->components = Array<std::shared_ptr<DecorComponentInstance>>{
            std::make_shared<DecorComponentInstance::BlinkSmoothColor>()};
        dump.decorInstance = std::make_shared<DecorInstance>();
        dump.decorInstance->objectArray = Array<std::shared_ptr<DecorObjectInstance>>{group};
    };
    const game_dump::WriteResult result = game_dump::write_to_file(std::nullopt, false);
    ASSERT_TRUE(result.written) << result.error;
    const auto dump = read_back(result.path);
    ASSERT_NE(dump->decorInstance, nullptr);
    ASSERT_EQ(dump->decorInstance->objectArray.Length(), 1);
    const auto& components = dump->decorInstance->objectArray[0]->components;
    ASSERT_EQ(components.Length(), 1);
    // typeid compares the exact type, so the blink comes back as a plain DecorComponentInstance:
    // the dump keeps the component but not its derived type.
    EXPECT_EQ(typeid(*components[0]), typeid(DecorComponentInstance));
}

TEST_F(GameDumpFile, TheGameDumpKeyStruckInATickWritesADumpWithSystemInformation)
{
    RecordingShellLinks& links = RecordingShellLinks::install();
    MessageBoxRecorder boxes;
    // A tick without the key struck must write nothing, so the dump found later can only come from
    // the second tick.
    program::do_update();
    EXPECT_TRUE(saved_files().empty());

    links.dumpKey = program::GameDumpKeyEnum::dumpWithSystemInfo;
    program::do_update();
    std::vector<std::string> dumps = saved_files();
    std::erase(dumps, "dxdiag.txt");  // the system information's own copy
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(boxes.boxes(), (std::vector<MessageBoxRecorder::Box>{{"Game Dump", "Game dump created:\n" + folder.path(dumps[0]) + "\n"}}));
    EXPECT_FALSE(read_back(folder.path(dumps[0]))->systemInfo.is_null());
    // Puts the plain links back for whatever runs next in this process. The reference links must
    // not be used after this.
    program::install_shell_links(std::make_unique<program::ShellLinks>());
}

TEST_F(GameDumpFile, TheScreensOfBothStacksAreNamedBottomFirst)
{
    InstalledRootContent content;  // screens read their button texts
    // The screen added first is the bottom one, so TitleScreen is expected at index 0.
    program::mainMenu.add_screen(std::make_shared<TitleScreen>());
    program::mainMenu.add_screen(std::make_shared<OptionsScreen>());
    program::pauseMenu.add_screen(std::make_shared<OptionsScreen>());
    const auto dump = game_dump::fill(std::nullopt, false);
    // The stacks are emptied before the checks because a failing ASSERT leaves the test at once
    // and would skip a cleanup placed after it.
    program::mainMenu.remove_all_screens();
    program::pauseMenu.remove_all_screens();
    ASSERT_EQ(dump->mainMenuScreenNameList.Count(), 2);
    EXPECT_EQ(dump->mainMenuScreenNameList[0], "TitleScreen");
    EXPECT_EQ(dump->mainMenuScreenNameList[1], "OptionsScreen");
    ASSERT_EQ(dump->pauseMenuScreenNameList.Count(), 1);
    EXPECT_EQ(dump->pauseMenuScreenNameList[0], "OptionsScreen");
}

TEST_F(GameDumpFile, TheSessionsStateAndSlotsAreTakenFromTheSession)
{
    // Kept so the config can be put back at the end; the test runs with a fresh one.
    const auto savedConfig = program::config;
    program::config = std::make_shared<Configuration>();
    online::set_GlobalMode(online::GlobalModeEnum::offline);
    online::initialize();
    // Gives controller 1 to a new local player, who lands in the first slot. The dump holds all
    // four slots, including those without a player assigned here.
    online::assign_controller_to_new_local_player(1);
    const auto dump = game_dump::fill(std::nullopt, false);
    EXPECT_EQ(dump->metaGameGlobalState, online::GlobalState());
    EXPECT_EQ(dump->onlineGlobalMode, online::GlobalModeEnum::offline);
    ASSERT_EQ(dump->playerSlotList.Count(), 4);
    EXPECT_EQ(dump->playerSlotList[0]->ControllerId(), 1);
    EXPECT_TRUE(errors(*dump).empty());
    online::initialize();
    program::config = savedConfig;
}
