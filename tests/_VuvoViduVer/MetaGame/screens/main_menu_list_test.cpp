// The main menu shows its entries through menu-entry lists: one list per
// block of entries, each child standing for one entry of its block.
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "gui/gui_list_component_instances.h"
#include "platform/online/global_state.h"
#include "_VuvoViduVer/MetaGame/menu_world.h"
#include "schema/gui/gui_node_kinds.h"
#include "support/cached_assets.h"
#include "support/fresh_process.h"

#include <gtest/gtest.h>

namespace {

TEST(MainMenuList, EachBlockOfEntriesIsListedByItsOwnList)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto entry = std::make_shared<GuiQuadData>();
        entry->size = {480, 56};
        test_support::put_asset<GuiNodeData>("GUI/test/MainMenuEntry", entry);
        auto layout = std::make_shared<GuiContainerData>();
        layout->localSize = {1920, 1080};
        std::vector<std::shared_ptr<GuiNodeData>> columns;
        for (int32_t block = 0; block < 3; ++block) {
            auto list = std::make_shared<GuiOneChildByMenuEntryData>();
            list->guiNodeRef.set_Path(String("GUI/test/MainMenuEntry"));
            list->subMenuId = block;
            auto column = std::make_shared<GuiContainerData>();
            column->name = "entries_" + std::to_string(block);
            column->componentArray = {list};
            columns.push_back(column);
        }
        layout->childArray = Array<std::shared_ptr<GuiNodeData>>::from(columns);
        test_support::put_asset<GuiNodeData>("GUI/test/MainMenu", layout);
        world.root->globals->mainMenuScreenGui.set_Path(String("GUI/test/MainMenu"));

        auto menu = std::make_shared<program::MainMenuScreen>();
        program::mainMenu.add_screen(menu);
        world.tick();
        std::vector<int32_t> shown;
        for (int32_t block = 0; block < 3; ++block) {
            GuiNodeInstance* column = menu->find_gui_node("entries_" + std::to_string(block));
            ASSERT_NE(column, nullptr);
            shown.push_back(column->find_component<GuiOneChildByMenuEntryInstance>()->instanceArray.Length());
        }
        // Seven modes, the session entry, then how-to-play, extras, options and exit.
        EXPECT_EQ(shown, (std::vector<int32_t>{7, 1, 4}));
    });
}

// Left and right step to the block beside, on the same row or the block's
// last: in the offline list and in an online session's, whose blocks differ.
TEST(MainMenuList, LeftAndRightStepBetweenTheBlocksOnTheSameRowOrTheBlocksLast)
{
    run_in_fresh_process([] {
        MenuWorld world;
        struct Case {
            online::GlobalModeEnum mode;
            std::vector<int32_t> left, right;  // per entry, -1 for none
        };
        const Case cases[] = {
            // STORY..BATTLE, JOIN, HOW_TO_PLAY, EXTRA, OPTIONS, EXIT
            {online::GlobalModeEnum::offline,
             {-1, -1, -1, -1, -1, -1, -1, 0, 7, 7, 7, 7},
             {7, 7, 7, 7, 7, 7, 7, 8, -1, -1, -1, -1}},
            // STORY..BATTLE, QUIT_ONLINE_SESSION, EXIT
            {online::GlobalModeEnum::host, {-1, -1, -1, -1, -1, -1, -1, 0, 7}, {7, 7, 7, 7, 7, 7, 7, 8, -1}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int32_t>(c.mode));
            online::set_GlobalMode(c.mode);
            program::MainMenuScreen menu;
            ASSERT_EQ(menu.entry_count(), static_cast<int32_t>(c.left.size()));
            for (int32_t id = 0; id < menu.entry_count(); ++id) {
                EXPECT_EQ(menu.entry_at(id)->menuLeftId, c.left[static_cast<size_t>(id)]) << id;
                EXPECT_EQ(menu.entry_at(id)->menuRightId, c.right[static_cast<size_t>(id)]) << id;
            }
        }
        online::set_GlobalMode(online::GlobalModeEnum::offline);
    });
}

}  // namespace
