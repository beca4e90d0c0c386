/*
 * Starts a background load in the constructor, polls for its end in handle_input, and then
 * replaces itself with the extras menu. The texture setting turned on at the start is turned off
 * once the load is done, so the two calls must stay paired.
 */
#include "_VuvoViduVer/MetaGame/screens/extras/extras_loading_screen.h"

#include "_VuvoViduVer/MetaGame/screens/extras/extras_content.h"
#include "_VuvoViduVer/MetaGame/screens/extras/extras_screen.h"
#include "_VuvoViduVer/MetaGame/shell/startup_root_asset.h"
#include "framework/platform_memory.h"
#include "persistence/asset_cache.h"
#include "persistence/background_loading.h"
#include "platform/audio.h"
#include "schema/main_root_content.h"

namespace program {

ExtrasLoadingScreen::ExtrasLoadingScreen()
{
    mainMenuBackground = MainMenuBackgroundEnum::main;
    audio::set_music_manager_state("extra", false, true);
    asset_cache::set_canLoadMoreThanOneTexturePerFrame(true);
    Array<AssetId_s> roots{root_asset()};
    if (root_content_loaded()) {
        // The extras path can be read only from a loaded configuration; without one, the root
        // asset is loaded alone.
        roots = Array<AssetId_s>{root_asset(),
                                 AssetId_s(main_::get_MetaGameConfig()->extrasScreen.Path(), type_of<ExtrasScreenData>())};
        guiDataRef = main_::get_Globals()->guiDebugText;
    }
    asset_cache::start_background_loading(roots, false);
    debugText = String("LOADING");
    bMenuAction = String();
}

void ExtrasLoadingScreen::handle_input()
{
    if (!asset_cache::background_loading_finished()) return;
    asset_cache::set_canLoadMoreThanOneTexturePerFrame(false);
    if (const std::shared_ptr<ExtrasScreenData> extras = extras_content()) report_ratings_beyond_stars(*extras);
    const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
    ScreenManager& stack = get_ScreenManager();
    stack.remove_screen(self);
    // The menu is created only now because its constructor reads the extras record to build its
    // entries.
    stack.add_screen(std::make_shared<ExtrasScreen>());
    platform::full_garbage_collection();
}

}  // namespace program
