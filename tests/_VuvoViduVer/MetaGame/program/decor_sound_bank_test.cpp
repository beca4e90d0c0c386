// A decor's sound bank loads with the decor: the data tool lists the decor
// stage's bank among the decor's dependencies, and loading the level with
// its dependencies from the written folder loads the bank.
#include "data_folder/decor_stage.h"
#include "persistence/background_loading.h"
#include "schema/level_data.h"
#include "_VuvoViduVer/MetaGame/sample_folder.h"
#include "sound_engine/wwise_native.h"
#include "sound_engine/wwise_recording.h"
#include "support/fresh_process.h"

#include <gtest/gtest.h>

#include <unordered_set>

TEST(DecorSoundBank, LoadingALevelLoadsItsDecorsBank)
{
    TempFolder root;
    const std::string data = write_sample_folder(root);
    run_in_fresh_process([&] {
        open_sample_folder(data);
        if (!Wwise::recording::is_initialized()) Wwise::native_wwise_init("data");
        const size_t before = Wwise::native_wwise_recorded_bank_calls().size();
        std::unordered_set<AssetId_s> visited;
        asset_cache::rec_load_dependencies(visited, String(decor_stage::levelPath), type_of<LevelData>(), false);
        const std::vector<Wwise::RecordedBankCall> calls = Wwise::native_wwise_recorded_bank_calls();
        ASSERT_GT(calls.size(), before);
        EXPECT_EQ(calls.back(), (Wwise::RecordedBankCall{Wwise::RecordedBankCall::Kind::load, "DecorStage.bnk"}));
        asset_cache::shutdown();
    });
}
