// A crashing machine, played by a child process that rewrites a kept file in
// a loop, alternating two contents, and is killed (SIGKILL) at a random
// moment, a few hundred times over. After every kill the file must hold one
// of the two contents whole. The moments come from a seed that the test
// prints; KEX_KILL_SEED=<seed> replays them.

#include "persistence/serialization_entry_points.h"
#include "persistence/settings_text.h"

#include "support/asset_test_records.h"
#include "support/fresh_process.h"
#include "support/temp_folder.h"
#include "support/test_settings_record.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>

namespace {

constexpr int kills = 300;

uint32_t kill_seed()
{
    if (const char* given = std::getenv("KEX_KILL_SEED")) return static_cast<uint32_t>(std::strtoul(given, nullptr, 10));
    return std::random_device{}();
}

// Kills a writer of `write(0)`, `write(1)`, `write(0)`, ... `kills` times
// and checks after each kill that the file reads as `contents[0]` or
// `contents[1]`.
void kill_writers(const std::string& path, const std::function<void(int)>& write, const std::string (&contents)[2])
{
    const uint32_t seed = kill_seed();
    std::printf("kill test seed: %u (replay with KEX_KILL_SEED=%u)\n", seed, seed);
    std::fflush(stdout);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> microseconds(0, 4000);

    write(0);
    int changes = 0;
    std::string last = contents[0];
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            try {
                for (int i = 1;; ++i) write(i % 2);
            } catch (...) {
            }
            _exit(1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        ::kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself at kill " << kill;

        const std::string content = read_text_file(path);
        ASSERT_TRUE(content == contents[0] || content == contents[1])
            << "kill " << kill << ": a torn file of " << content.size() << " bytes";
        changes += content != last;
        last = content;
    }
    // The kills landed at different points of the writes, not all before the first.
    EXPECT_GT(changes, 0);
}

}  // namespace

TEST(KeptFilesKillTest, TheGenericFileWriterLeavesTheOldOrTheNewFile)
{
    run_in_fresh_process([] {
        test_support::install_asset_record_model();
        TempFolder folder;
        const std::string path = folder / "Save.bin";
        std::shared_ptr<TextRecord> records[2] = {std::make_shared<TextRecord>(), std::make_shared<TextRecord>()};
        records[0]->text = String(std::string(300000, 'a'));
        records[1]->text = String(std::string(200000, 'b'));
        std::string contents[2];
        for (int i = 0; i < 2; ++i) {
            const Array<uint8_t> bytes = reflection::bin_serialize_to_memory(box(records[i]));
            contents[i].assign(bytes.begin(), bytes.end());
        }
        kill_writers(path, [&](int which) { reflection::bin_serialize_to_file(path, box(records[which])); }, contents);
    });
}

TEST(KeptFilesKillTest, TheSettingsWriterLeavesTheOldOrTheNewFile)
{
    run_in_fresh_process([] {
        TempFolder folder;
        const std::string path = folder / "Config.txt";
        std::shared_ptr<TestSettings> settings[2] = {std::make_shared<TestSettings>(), std::make_shared<TestSettings>()};
        settings[0]->currentLanguage = String(std::string(200000, 'a'));
        settings[1]->musicVolume = 7;
        std::string contents[2];
        for (int i = 0; i < 2; ++i) simple_serializer::rec_serialize(contents[i], box(settings[i]), "");
        kill_writers(path, [&](int which) { simple_serializer::serialize(box(settings[which]), path, true); }, contents);
    });
}
