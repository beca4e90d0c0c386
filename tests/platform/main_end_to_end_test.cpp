// The shell's root content and texts read from a data folder, as start-up
// reads it.
#include "persistence/asset_cache.h"
#include "schema/main_root_content.h"
#include "platform/main_text.h"

#include "core/utils_threads.h"
#include "support/asset_test_records.h"
#include "support/data_folder_builder.h"
#include "support/fresh_process.h"

#include <gtest/gtest.h>

namespace {

using namespace test_support;

// The test writes the folder first and does the reading inside run_in_fresh_process. The checks
// there go through the asset cache rather than through the records built here.
TEST(MainEndToEnd, RootContentAndTextsComeFromTheDataFolder)
{
    install_asset_record_model();
    DataFolder folder;
    auto graphics = std::make_shared<GraphicsConfigData>();
    graphics->menuBlurWidth = 200;
    auto texts = std::make_shared<LocalizationData>();
    auto english = Dictionary<String, String>::make();
    english.Add(String("GAME_TITLE"), String("Kexorin 4"));
    // The placeholder is never closed, so formatting it with the argument 3 cannot succeed and
    // get_string hands back the raw text "{0".
    english.Add(String("BAD_FORMAT"), String("{0"));
    texts->set_table(String("en"), english);
    folder.write_bigfile({
        data_container::record_entry("MetaGameConfig", box(std::make_shared<MetaGameConfigData>())),
        data_container::record_entry("GlobalAssets", box(std::make_shared<GlobalAssetsData>())),
        data_container::record_entry("GraphicsConfig", box(graphics)),
        data_container::record_entry("localization", box(texts)),
        data_container::dependencies_entry({}),
    });
    for (int32_t container = 0; container < 3; ++container) folder.write_texture_container(container, {});
    run_in_fresh_process([&] {
        utils::set_as_main_thread();
        // The folder is pinned before asset_cache::init, and the configuration with its language
        // is in place before the first text is asked for.
        folder.pin();
        asset_cache::init();
        program::config = std::make_shared<Configuration>();
        // This names the table stored above under "en". A key missing from it, such as MISSING,
        // comes back with an asterisk in front.
        program::config->currentLanguage = "en";
        EXPECT_EQ(main_::get_GraphicsConfig()->menuBlurWidth, 200);
        EXPECT_EQ(main_::get_string("GAME_TITLE"), "Kexorin 4");
        EXPECT_EQ(main_::get_string("BAD_FORMAT", 3), "{0");
        EXPECT_EQ(main_::get_string("MISSING"), "*MISSING");
        asset_cache::shutdown();
    });
}

}  // namespace
