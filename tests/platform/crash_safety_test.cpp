// The player's files survive a process killed at any moment: a child writes
// the save game and the settings in a loop and is killed (SIGKILL) at random
// moments; every file is then one of the versions written, whole, and the
// start-up read needs no recovery. The seed is printed so that a failing run
// can be replayed (KEX_CRASH_SEED).
#include "platform/save_files.h"

#include "core/utils_files.h"
#include "persistence/reflection.h"
#include "persistence/serialization_entry_points.h"
#include "persistence/settings_text.h"
#include "schema/configuration.h"
#include "schema/save_game.h"
#include "support/asset_test_records.h"
#include "support/message_box_recorder.h"
#include "support/temp_folder.h"
#include "support/test_save_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::shared_ptr<SaveGame> save_version(int32_t version)
{
    auto save = std::make_shared<SaveGame>();
    save->accumulatedXp = version;
    // Big enough that a write takes a while.
    save->trainingLessonCompletedArray = Array<bool>(20000);
    for (int32_t i = version; i < 20000; i += 3) save->trainingLessonCompletedArray[i] = true;
    return save;
}

std::shared_ptr<Configuration> settings_version(int32_t version)
{
    auto settings = std::make_shared<Configuration>();
    settings->musicVolume = version;
    settings->currentLanguage = version == 1 ? "en" : "fr";
    return settings;
}

std::string bytes_of(const std::shared_ptr<SaveGame>& save)
{
    const Array<uint8_t> bytes = reflection::bin_serialize_to_memory(box(save));
    return std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(bytes.Length()));
}

std::string text_of(const std::shared_ptr<Configuration>& settings)
{
    std::string text;
    simple_serializer::rec_serialize(text, box(settings), "");
    return text;
}

// Writes both files in turns until killed; each save also makes a backup.
[[noreturn]] void write_forever()
{
    const std::shared_ptr<SaveGame> saves[] = {save_version(1), save_version(2)};
    const std::shared_ptr<Configuration> settings[] = {settings_version(1), settings_version(2)};
    auto now = std::chrono::system_clock::now();
    platform::saveFilesClock = [&now] { return now += std::chrono::hours(25); };
    for (int32_t turn = 0;; ++turn) {
        platform::save_save_game(box(saves[turn % 2]));
        platform::save_config(box(settings[turn % 2]));
    }
}

TEST(CrashSafety, KilledWritersLeaveEveryFileWhole)
{
    test_support::install_asset_record_model();
    TestSaveFolder folder;
    const char* seedText = std::getenv("KEX_CRASH_SEED");
    const uint32_t seed = seedText ? static_cast<uint32_t>(std::strtoul(seedText, nullptr, 10))
                                   : static_cast<uint32_t>(std::random_device{}());
    std::cout << "Crash-safety seed: " << seed << " (set KEX_CRASH_SEED to replay)" << std::endl;
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> delayMicroseconds(0, 15000);

    const std::string saves[] = {bytes_of(save_version(1)), bytes_of(save_version(2))};
    const std::string settings[] = {text_of(settings_version(1)), text_of(settings_version(2))};
    const auto is_a_version = [](const std::string& content, const std::string (&versions)[2]) {
        return content == versions[0] || content == versions[1];
    };

    // Both files exist before the first kill, so however early (or however
    // loaded the machine) every kill comes, there is an old version to keep.
    platform::save_save_game(box(save_version(1)));
    platform::save_config(box(settings_version(1)));

    constexpr int32_t kills = 300;
    int32_t killedWhileWriting = 0;
    for (int32_t kill = 0; kill < kills; ++kill) {
        std::cout.flush();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) write_forever();
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        killedWhileWriting += WIFSIGNALED(status) ? 1 : 0;

        for (const char* name : {"Save.bin", "Save.temp.bin"}) {
            if (!fs::exists(folder.path(name))) continue;
            ASSERT_TRUE(is_a_version(read_text_file(folder.path(name)), saves)) << name << " after kill " << kill;
        }
        if (fs::exists(folder.path("Config.txt"))) {
            ASSERT_TRUE(is_a_version(read_text_file(folder.path("Config.txt")), settings)) << "after kill " << kill;
        }
    }
    EXPECT_EQ(killedWhileWriting, kills);

    for (const auto& entry : fs::directory_iterator(folder.path(""))) {
        if (entry.path().filename().string().ends_with(".savebackup.bin")) {
            EXPECT_TRUE(is_a_version(read_text_file(entry.path().string()), saves)) << entry.path();
        }
    }
    // The killed writers' temporaries go at the next start-up, and only they.
    const auto temporaries = [&] {
        int32_t count = 0;
        for (const auto& entry : fs::directory_iterator(folder.path("")))
            count += entry.path().extension() == ".tmp" ? 1 : 0;
        return count;
    };
    const int32_t left = temporaries();
    EXPECT_EQ(utils::remove_stray_temporaries(folder.path("")), left);
    EXPECT_EQ(temporaries(), 0);
    EXPECT_TRUE(fs::exists(folder.path("Save.bin")));

    // Start-up reads both files without a recovery box (none is scripted).
    MessageBoxRecorder boxes;
    const auto live = std::make_shared<SaveGame>();
    const auto liveSettings = std::make_shared<Configuration>();
    platform::initial_load_config_and_optionaly_save(box(live), box(liveSettings));
    EXPECT_TRUE(boxes.button_boxes().empty());
    EXPECT_TRUE(live->accumulatedXp == 1 || live->accumulatedXp == 2);
    EXPECT_TRUE(liveSettings->musicVolume == 1 || liveSettings->musicVolume == 2);
}

}  // namespace
