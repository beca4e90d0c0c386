// The program's start-up in its window over a "Save.bin" that a crash on a
// delayed-allocation file system, a full disk or a bad sector left damaged
// (empty, cut, a bit flipped), beside the last save's "Save.temp.bin": the
// recovery box opens before anything is written, offering the last save
// first, and "Load Backup" starts the game with its progress, saved again.

#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "framework/xna_host.h"
#include "persistence/reflection.h"
#include "persistence/serialization_entry_points.h"
#include "schema/save_game.h"

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "support/fresh_process.h"
#include "support/message_box_recorder.h"
#include "support/test_save_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class SaveRecoveryWindowTest : public SampleWindowTest {};

std::string bytes_of(const std::shared_ptr<SaveGame>& save)
{
    const Array<uint8_t> bytes = reflection::bin_serialize_to_memory(box(save));
    return std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(bytes.Length()));
}

TEST_F(SaveRecoveryWindowTest, ADamagedSaveBinRecoversTheLastSaveAtStartUp)
{
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
    };
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut", [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"flipped", [](std::string bytes) {
             bytes[0] |= 0x07;  // the first field's wire type 7, which no field has
             return bytes;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run_in_fresh_process([&] {
            TestSaveFolder saves;
            program::install_serializer_delegates();
            const auto last = std::make_shared<SaveGame>();
            last->accumulatedXp = 1234;
            last->biggestComboDamage = 77;
            const std::string lastBytes = bytes_of(last);
            write_text_file(saves.path("Save.temp.bin"), lastBytes);
            write_text_file(saves.path("Save.bin"), c.damage(lastBytes));

            MessageBoxRecorder boxes;
            boxes.choose({"Load Backup"});
            std::vector<std::string> temporaryAtEachBox;
            const auto recorderHandler = xna::buttonMessageBoxHandler;
            xna::buttonMessageBoxHandler = [&](const std::string& title, const std::string& message,
                                               const std::vector<std::string>& buttons) {
                temporaryAtEachBox.push_back(read_text_file(saves.path("Save.temp.bin")));
                return recorderHandler(title, message, buttons);
            };
            ASSERT_TRUE(program_window::start_sample_window(data));
            xna::buttonMessageBoxHandler = recorderHandler;

            const auto shown = boxes.button_boxes();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].title, "Error reading game save");
            EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Retry", "Load Backup", "Exit"}));
            EXPECT_TRUE(shown[0].message.starts_with("An error occured while reading the save data file \"" +
                                                     saves.path("Save.bin") + "\", it may be corrupted.\r\n\r\nA backup exists from "))
                << shown[0].message;
            EXPECT_EQ(temporaryAtEachBox, std::vector<std::string>{lastBytes}) << "written over before the choice";
            EXPECT_EQ(program::saveGame->accumulatedXp, 1234);
            EXPECT_EQ(program::saveGame->biggestComboDamage, 77);
            // The start-up saved what it recovered.
            const auto saved = unbox<std::shared_ptr<SaveGame>>(
                reflection::bin_deserialize_from_file(saves.path("Save.bin"), type_of<std::shared_ptr<SaveGame>>()));
            EXPECT_EQ(saved->accumulatedXp, 1234);
            program::shutdown();
            xna::destroy();
        });
    }
}

}  // namespace
