// A crashing machine killing the generic file writer and the settings
// writer mid-write, a few hundred times over (support/kill_writers.h): the
// file holds the last completed version or the one in flight, whole.

#include "persistence/serialization_entry_points.h"
#include "persistence/settings_text.h"

#include "support/asset_test_records.h"
#include "support/fresh_process.h"
#include "support/kill_writers.h"
#include "support/temp_folder.h"
#include "support/test_settings_record.h"

#include <gtest/gtest.h>

TEST(KeptFilesKillTest, TheGenericFileWriterLeavesTheOldOrTheNewFile)
{
    run_in_fresh_process([] {
        test_support::install_asset_record_model();
        TempFolder folder;
        const std::string path = folder / "Save.bin";
        std::shared_ptr<TextRecord> records[3];
        // The records hold 100000 'a', 80000 'b' and 60000 'c'. Differing in both length and
        // letter, no truncated or mixed file can pass for a whole version, and a shorter version
        // written over a longer one would show any leftover tail.
        for (int i = 0; i < 3; ++i) {
            records[i] = std::make_shared<TextRecord>();
            records[i]->text = String(std::string(static_cast<size_t>(100000 - 20000 * i), static_cast<char>('a' + i)));
        }
        std::string contents[3];
        for (int i = 0; i < 3; ++i) {
            // The expected bytes come from the in-memory serializer, so the test also relies on it
            // producing exactly what the file writer puts on disk.
            const Array<uint8_t> bytes = reflection::bin_serialize_to_memory(box(records[i]));
            contents[i].assign(bytes.begin(), bytes.end());
        }
        // The index passed to the callback picks the record, and contents has to be in the same
        // order for a file to be matched to its version.
        test_support::kill_writers(path, [&](int which) { reflection::bin_serialize_to_file(path, box(records[which])); }, contents);
    });
}

TEST(KeptFilesKillTest, TheSettingsWriterLeavesTheOldOrTheNewFile)
{
    run_in_fresh_process([] {
        TempFolder folder;
        const std::string path = folder / "Config.txt";
        std::shared_ptr<TestSettings> settings[3];
        std::string contents[3];
        for (int i = 0; i < 3; ++i) {
            settings[i] = std::make_shared<TestSettings>();
            settings[i]->currentLanguage = String(std::string(static_cast<size_t>(100000 - 20000 * i), static_cast<char>('a' + i)));
            // The volumes 0, 1 and 2 make the versions differ in a second setting besides the long
            // text.
            settings[i]->musicVolume = i;
            simple_serializer::rec_serialize(contents[i], box(settings[i]), "");
        }
        test_support::kill_writers(path, [&](int which) { simple_serializer::serialize(box(settings[which]), path, true); }, contents);
    });
}
