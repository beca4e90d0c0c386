// The data-folder tool's settings layout: the options menu built over the
// written folder lists its entries, in English, through the layout's column
// of entries, and nothing in it is reported as bad data.
#include "_VuvoViduVer/MetaGame/screens/options/options_screen.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "core/utils_threads.h"
#include "framework/data_folders.h"
#include "gui/gui_child_list.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_node_instance.h"
#include "persistence/asset_cache.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/configuration.h"

#include "_VuvoViduVer/MetaGame/sample_folder.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

// Writes the sample folder, opens it in a fresh process and builds the options menu over it,
// without a menu stack. The layout, its texts and its entry column therefore all come from the
// written files.
TEST(SampleDataFolder, TheOptionsMenuListsItsEntriesInTheSettingsLayout)
{
    TempFolder root;
    const std::string data = write_sample_folder(root);
    // Writing the folder can record failures without leaving this function, so the test stops here
    // before reading a folder that may be incomplete.
    ASSERT_FALSE(::testing::Test::HasFailure());

    run_in_fresh_process([&] {
        open_sample_folder(data);
        program::config = std::make_shared<Configuration>();
        program::config->currentLanguage = String("en");
        online::initialize();
        online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
        // Recording starts after the setup, so the lines examined at the end are those written
        // while the menu is built.
        LogLinesSince since;

        program::OptionsScreen options;
        options.update_gui();
        ASSERT_NE(options.guiInstance, nullptr);
        // A text without a leading "*" shows that the key was found in the folder's English table.
        EXPECT_EQ(options.entry_at(0)->text.str(), "Controllers");
        EXPECT_EQ(options.screenTitle.str(), "Options");
        GuiNodeInstance* column = options.find_gui_node("SUB_MENU");
        ASSERT_NE(column, nullptr);
        const auto* list = column->find_component<GuiOneScrollableChildByMenuEntryInstance>();
        ASSERT_NE(list, nullptr);
        // The column has to hold one child instance per menu entry.
        EXPECT_EQ(gui_child_list::count(list->instanceArray), options.entry_count());
        for (const std::string& line : since.lines()) EXPECT_EQ(line.find("DataError"), std::string::npos) << line;
        asset_cache::shutdown();
    });
}
