/*
 * Passes stack changes on to the program's current screen manager and runs the loading handshake
 * between the asset cache and the shell. A loading screen calls start_loading once, then
 * loading_handle_inputs each turn until it returns true, then loading_next.
 */
#include "_VuvoViduVer/MetaGame/game_screen.h"

#include "_VuvoViduVer/MetaGame/program_state.h"
#include "_VuvoViduVer/MetaGame/shell_links.h"
#include "_VuvoViduVer/MetaGame/startup_root_asset.h"
#include "persistence/background_loading.h"
#include "framework/platform_memory.h"

namespace program {

GameScreen::GameScreen()
{
    aMenuAction = shell().get_string(String("BTN_SELECT"));
    bMenuAction = shell().get_string(String("BTN_BACK"));
    asset_cache::set_canLoadMoreThanOneTexturePerFrame(false);
}

ScreenManager& GameScreen::get_ScreenManager()
{
    return program::get_ScreenManager();
}

void GameScreen::add_screen(std::shared_ptr<GameScreen> screen)
{
    get_ScreenManager().add_screen(std::move(screen));
}

void GameScreen::remove_self()
{
    // shared_from_this needs a screen already owned by a shared_ptr, so this cannot be called from
    // a constructor.
    get_ScreenManager().remove_screen(shared_from_this());
}

void GameScreen::start_loading()
{
    asset_cache::set_canLoadMoreThanOneTexturePerFrame(true);
    // Without a game mode the coming game needs only the root configuration.
    asset_cache::start_background_loading(Array<AssetId_s>{root_asset()}, false);
}

bool GameScreen::loading_handle_inputs()
{
    // loadingFinished is never set back here, and the shell is told again on each later turn that
    // still finds loading finished.
    if (asset_cache::background_loading_finished()) {
        loadingFinished = true;
        shell().set_local_menu_finished();
    }
    // A client gets false even when everyone has loaded; only the master moves on.
    return shell().is_master() && loadingFinished && has_everyone_finished_loading();
}

bool GameScreen::has_everyone_finished_loading() const
{
    // Offline this machine's loading is all there is to wait for.
    return loadingFinished && (!shell().is_online() || shell().all_players_finished_menu());
}

void GameScreen::loading_next()
{
    asset_cache::set_canLoadMoreThanOneTexturePerFrame(false);
    // The stack may give up its reference here, so no member of the screen is used afterwards.
    remove_self();
    platform::full_garbage_collection();
    shell().continue_after_loading();
}

void GameScreen::loading_update_gui()
{
    isLoadingWaitingForOtherPlayers = loadingFinished && !has_everyone_finished_loading();
}

}  // namespace program
