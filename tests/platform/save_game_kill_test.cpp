// A machine that crashes while it saves the game (its temporary copy, then
// "Save.bin") with a long survival history, killed mid-save a few hundred
// times over (support/kill_writers.h): "Save.bin" holds the last completed
// save or the one in flight, whole.

#include "persistence/serialization_entry_points.h"
#include "platform/save_files.h"
#include "schema/save_game.h"

#include "support/asset_test_records.h"
#include "support/fresh_process.h"
#include "support/kill_writers.h"
#include "support/test_save_folder.h"

#include <gtest/gtest.h>

namespace {

// A save of 500 recorded runs of two players, told apart by `version`.
std::shared_ptr<SaveGame> save_with_survival_history(int version)
{
    auto save = std::make_shared<SaveGame>();
    save->accumulatedXp = version;
    save->survivalResultArray = Array<std::shared_ptr<SurvivalResult>>(500);
    for (int32_t r = 0; r < save->survivalResultArray.Length(); ++r) {
        auto run = std::make_shared<SurvivalResult>();
        run->seed = r * 7919 + version;
        run->levelIdAttained = static_cast<uint16_t>(r % 40);
        run->time = r * 3600;
        run->challengeWeekId = static_cast<int16_t>(r % 3 == 0 ? r / 3 : -1);
        run->killCountArray = Array<SurvivalResultKillCount_s>(2);
        run->killCountArray[0].killCount = static_cast<uint16_t>(r);
        run->killCountArray[1].enemyId = SurvivalEnemyId_s{1, 2};
        run->playerArray = Array<SurvivalResultPlayer_s>(2);
        run->playerArray[0].bonusIdArray = Array<uint8_t>{1, 2, 3};
        run->playerArray[1].alternateMoveIdArray = Array<uint8_t>{4};
        run->playerArray[1].score = r * 100;
        save->survivalResultArray[r] = run;
    }
    return save;
}

TEST(SaveGameKillTest, ASaveWithASurvivalHistoryLeavesTheOldOrTheNewFile)
{
    run_in_fresh_process([] {
        test_support::install_asset_record_model();
        TestSaveFolder folder;
        std::shared_ptr<SaveGame> saves[3];
        std::string contents[3];
        for (int i = 0; i < 3; ++i) {
            saves[i] = save_with_survival_history(i);
            const Array<uint8_t> bytes = reflection::bin_serialize_to_memory(box(saves[i]));
            contents[i].assign(bytes.begin(), bytes.end());
        }
        test_support::kill_writers(folder.path("Save.bin"), [&](int which) { platform::save_save_game(box(saves[which])); },
                                   contents);
    });
}

}  // namespace
