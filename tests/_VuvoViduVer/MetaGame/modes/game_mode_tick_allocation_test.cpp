// A game mode costs the logic tick nothing while it waits: the program's
// real tick (its base shell links) with the loading screen waiting for the
// background loading, then in the gameplay session that the mode started,
// allocates nothing over 600 ticks once warm. The loading's threads take
// turns only when the test hands them out (stepped_loading.h), so the
// screen waits for as long as the test wants; the session steps a stand-in
// game that never ends, as the mode does nothing per tick in a game.

#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/screens/loading_screen.h"
#include "_VuvoViduVer/MetaGame/program/mode_screen_links_install.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "persistence/background_loading.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "platform/online/stepped_game.h"
#include "schema/level_data.h"
#include "schema/save_game.h"
#include "support/alloc_counter.h"
#include "support/asset_test_records.h"
#include "support/cached_assets.h"
#include "support/fresh_process.h"
#include "support/hashing_stepped_game.h"
#include "support/root_content.h"
#include "support/stepped_loading.h"

#include <gtest/gtest.h>

namespace {

size_t allocations_of_ticks(int32_t ticks)
{
    const AllocationCounter counter;
    for (int32_t tick = 0; tick < ticks; ++tick) program::do_update();
    return counter.count();
}

TEST(GameModeTicks, WaitingForTheLoadingAndPlayingAllocateNothing)
{
    run_in_fresh_process([] {
        test_support::SteppedLoading& loading = test_support::SteppedLoading::install();
        program::install_serializer_delegates();
        test_support::install_asset_record_model();
        InstalledRootContent root;
        root.add_texts("en", {{"GAME_TITLE", "Kexorin 4"}});  // the window's title, every tick
        program::install_shell_links(std::make_unique<program::ShellLinks>());
        program::install_mode_screen_links();
        program::saveGame = std::make_shared<SaveGame>();
        online::initialize();
        online::assign_controller_to_new_local_player(0);
        online::newSteppedGameHandler = [] { return std::make_shared<HashingSteppedGame>(1, 2000); };
        auto arena = std::make_shared<MetaGameConfigData::VersusArena>();
        arena->level.set_Path(String("Levels/arena"));
        test_support::put_asset("Levels/arena", std::make_shared<LevelData>());
        root.metaGameConfig->versusArenaArray = Array<std::shared_ptr<MetaGameConfigData::VersusArena>>{arena};
        auto mode = std::make_shared<GameMode::Versus>();
        online::GlobalState()->gameMode = mode;
        mode->request_start();
        ASSERT_NE(std::dynamic_pointer_cast<program::LoadingScreen>(program::mainMenu.TopScreen()), nullptr);

        allocations_of_ticks(60);
        EXPECT_EQ(allocations_of_ticks(600), 0u);
        ASSERT_FALSE(asset_cache::background_loading_finished());
        ASSERT_NE(std::dynamic_pointer_cast<program::LoadingScreen>(program::mainMenu.TopScreen()), nullptr);

        ASSERT_TRUE(loading.run_until([] { return asset_cache::background_loading_finished(); }));
        program::do_update();  // the first tick after the loading finished ends the screen: the game starts
        ASSERT_EQ(online::GlobalState()->SessionMode(), online::SessionModeEnum::gameplay);
        ASSERT_EQ(mode->state, GameMode::Versus::StateEnum::gameplay);
        allocations_of_ticks(60);
        EXPECT_EQ(allocations_of_ticks(600), 0u);
        EXPECT_EQ(online::GlobalState()->SessionMode(), online::SessionModeEnum::gameplay);
    });
}

}  // namespace
