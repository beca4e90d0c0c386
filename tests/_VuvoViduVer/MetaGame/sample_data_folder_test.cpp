// The data-folder tool ships the sample stage exactly as the tests' fixture
// builds it: every record reads back from the written folder deep-equal to
// the builder's, filed under its asset kind, and the root configuration
// plays the stage's four characters.

#include "_VuvoViduVer/MetaGame/program_serializer.h"
#include "core/utils_threads.h"
#include "data_folder/sample_stage.h"
#include "persistence/asset_cache.h"
#include "persistence/reflection.h"
#include "framework/data_folders.h"
#include "schema/main_root_content.h"

#include "support/fresh_process.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

TEST(SampleDataFolder, HoldsTheStageTheTestsPlay)
{
    TempFolder root;
    const std::string data = root / "data";
    const auto tool =
        test_support::run_program(KEX_MAKE_DATA_FOLDER, {data}, {}, root.path().string(), std::chrono::seconds(60));
    ASSERT_EQ(tool.exitCode, 0) << tool.output;

    run_in_fresh_process([&] {
        utils::set_as_main_thread();
        program::install_serializer_delegates();
        platform::set_data_folder_for_tests(data);
        asset_cache::init();
        for (const sample_stage::Asset& asset : sample_stage::assets()) {
            SCOPED_TRACE(asset.path);
            asset_cache::call_on_root_asset_modified(asset.record, String(asset.path));
            Object loaded;
            ASSERT_TRUE(asset_cache::try_get_asset_object(String(asset.path), asset.kind, loaded));
            EXPECT_TRUE(reflection::deep_equals(loaded, asset.record, false));
        }
        EXPECT_TRUE(reflection::deep_equals(main_::get_MetaGameConfig()->playableCharacterArray,
                                            sample_stage::playable_characters()));
        asset_cache::shutdown();
    });
}
