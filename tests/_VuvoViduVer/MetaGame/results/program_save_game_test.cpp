/*
 * Makes the write of the save game fail by putting a directory where Save.bin belongs, then checks
 * both answers to the message box that follows. Retry has to write again and leave a regular file,
 * and Exit has to end the process with code 1. A recorder gives the scripted answers in place of a
 * player and keeps the boxes for the text checks.
 */
#include "_VuvoViduVer/MetaGame/results/program_save_game.h"

#include "core/utils_version.h"
#include "schema/save_game.h"
#include "framework/xna_fatal_box.h"
#include "support/asset_test_records.h"
#include "support/message_box_recorder.h"
#include "support/temp_folder.h"
#include "support/test_save_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ProgramSaveGame : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::install_asset_record_model();
        program::saveGame = std::make_shared<SaveGame>();
    }
    void TearDown() override { program::saveGame = nullptr; }

    TestSaveFolder folder;
};

TEST_F(ProgramSaveGame, AFailedWriteOffersRetryAndRetryWritesAgain)
{
    fs::create_directory(folder.path("Save.bin"));  // "Save.bin" cannot be replaced
    MessageBoxRecorder boxes;
    boxes.choose({"Retry"});
    int32_t shown = 0;
    // The recorder's handler is wrapped, not replaced: the wrapper clears the obstacle first and
    // then lets the recorder note the box and answer.
    const auto recorderHandler = xna::buttonMessageBoxHandler;
    xna::buttonMessageBoxHandler = [&](const std::string& title, const std::string& message,
                                       const std::vector<std::string>& buttons) {
        ++shown;
        fs::remove(folder.path("Save.bin"));  // the player mends the folder
        return recorderHandler(title, message, buttons);
    };
    program::save_save_game();
    // The wrapper refers to locals of this test, so it must not stay installed after them.
    xna::buttonMessageBoxHandler = recorderHandler;
    // One box means the second write succeeded; another failure would have asked again.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(fs::is_regular_file(folder.path("Save.bin")));

    const auto box = boxes.button_boxes().at(0);
    EXPECT_EQ(box.title, "Can not write game save.");
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"Exit", "Retry"}));
    const std::string start = "An error occured while writing the save data file \"" + folder.path("Save.bin") +
                              "\", preventing the game to correctly launch.\r\n\r\nRemedy(s) to try: \r\n";
    EXPECT_TRUE(box.message.starts_with(start)) << box.message;
    // The text after the exception message depends on the system, so the check stops just before
    // it.
    EXPECT_NE(box.message.find("- Press Retry.\r\n\r\n\r\n" + utils::get_version_identifier(" ", std::nullopt) +
                               "\r\nException type: IOException\r\nException message: "),
              std::string::npos)
        << box.message;
}

TEST_F(ProgramSaveGame, ExitEndsTheProcessWithAFailure)
{
    fs::create_directory(folder.path("Save.bin"));
    const auto save_and_exit = [] {
        // The child's ending skips destructors: its own folder goes first.
        xna::endProcess = exit_removing_held_temp_folders;
        MessageBoxRecorder boxes;
        boxes.choose({"Exit"});
        program::save_save_game();
    };
    // In this style the child starts the test binary anew and runs this test from its beginning,
    // so it builds a save folder and a blocking directory of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(save_and_exit(), testing::ExitedWithCode(1), "");
}

}  // namespace
