/*
 * Gives menu screens their shared behaviour: layout, drawing, input queries, message boxes and
 * loading. A GUI update refreshes guiInstance from guiDataRef, and draw uses whatever tree that
 * left behind. Loading runs from start_loading through repeated loading_handle_inputs calls, which
 * return true on the master once everyone is done, to loading_next. Adding and removing screens
 * goes through the program's current ScreenManager.
 */
#include "_VuvoViduVer/MetaGame/menus/game_screen.h"

#include "_VuvoViduVer/MetaGame/shell/coming_game_assets.h"

#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "persistence/background_loading.h"
#include "framework/performance_counter.h"
#include "framework/platform_memory.h"
#include "gui/gui_context.h"
#include "gui/gui_text_instance.h"
#include "gui/gui_tree.h"
#include "persistence/asset_cache.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/online/global_state.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"

namespace program {

GameScreen::GameScreen()
{
    aMenuAction = shell().get_string(String("BTN_SELECT"));
    bMenuAction = shell().get_string(String("BTN_BACK"));
    asset_cache::set_canLoadMoreThanOneTexturePerFrame(false);
    // The global assets are reached only after this check; without them guiDataRef stays as
    // constructed and the screen has no layout.
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->defaultMenuGui;
}

bool GameScreen::root_content_loaded()
{
    return asset_cache::try_get_asset_in_cache<MetaGameConfigData>(main_::metaGameConfigRef.Path()) != nullptr;
}

void GameScreen::update_gui()
{
    if (guiDataRef.IsNull()) {
        guiInstance = nullptr;
        return;
    }
    if (!root_content_loaded()) return;
    // Set before the tree is updated, so that bindings read this screen and not the one handled
    // before it.
    gui_context::gameScreen = this;
    // A layout the data does not hold shows nothing (the cache refuses to
    // load what was not loaded ahead).
    if (!asset_cache::try_get_asset_in_cache(type_of<GuiNodeData>(), guiDataRef.Path()).is_null())
        update_root(guiDataRef, guiInstance);
    else
        guiInstance = nullptr;
}

void GameScreen::draw()
{
    if (!guiInstance) return;
    const auto context = root_context(*guiInstance);
    if (!context) return;
    gui_context::gameScreen = this;
    guiInstance->draw(*context);
}

GuiNodeInstance* GameScreen::find_gui_node(std::string_view name) const
{
    return guiInstance ? guiInstance->find_node_in_children(name) : nullptr;
}

void GameScreen::set_gui_text(std::string_view name, const String& text) const
{
    // A missing node and a node of another kind both end as null here, so the call does nothing.
    if (auto* node = dynamic_cast<GuiTextInstance*>(find_gui_node(name))) node->_text = text;
}

bool GameScreen::is_pressed(ActionEnum action) const
{
    for (int32_t controller = 0; controller < 5; ++controller)
        if (has_control(controller) && input::is_pressed(controller, action)) return true;
    return false;
}

bool GameScreen::is_just_pressed(ActionEnum action) const
{
    for (int32_t controller = 0; controller < 5; ++controller)
        if (has_control(controller) && input::is_just_pressed(controller, action)) return true;
    return false;
}

void GameScreen::add_message_box_screen(const String& text)
{
    add_screen(std::make_shared<MessageBoxScreen>(text, MessageBoxButtonsEnum::ok));
}

void GameScreen::add_message_box_screen(const String& text, std::function<void()> accepted, MessageBoxButtonsEnum buttons)
{
    auto box = std::make_shared<MessageBoxScreen>(text, buttons);
    box->Accepted = std::move(accepted);
    add_screen(std::move(box));
}

void GameScreen::wait_for_audio_to_draw_first_frame_of_video()
{
    if (didDrawOneFrameOfVideo) return;
    const platform::PerformanceCounter& counter = platform::performance_counter();
    // Audio is updated inside the loop so that the sync entry can arrive while this thread waits.
    // The wait ends after one second's worth of ticks, so missing music cannot hang it.
    const int64_t start = counter.read();
    while (!audio::musicSyncEntryReceived && counter.read() - start < counter.frequency) audio::update();
    didDrawOneFrameOfVideo = true;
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
    // shared_from_this throws if no shared_ptr owns the screen.
    get_ScreenManager().remove_screen(shared_from_this());
}

void GameScreen::start_loading()
{
    asset_cache::set_canLoadMoreThanOneTexturePerFrame(true);
    asset_cache::start_background_loading(coming_game_assets(online::GlobalState().get()), false);
}

bool GameScreen::loading_handle_inputs()
{
    if (asset_cache::background_loading_finished()) {
        // Recorded and reported on any machine, before the master test below, so clients announce
        // that they are done although they get false.
        loadingFinished = true;
        shell().set_local_menu_finished();
    }
    return shell().is_master() && loadingFinished && has_everyone_finished_loading();
}

bool GameScreen::has_everyone_finished_loading() const
{
    // Offline this machine's loading is all there is to wait for.
    return loadingFinished && (!shell().is_online() || shell().all_players_finished_menu());
}

void GameScreen::loading_next()
{
    // Takes back the permission start_loading gave, before the game continues.
    asset_cache::set_canLoadMoreThanOneTexturePerFrame(false);
    remove_self();
    platform::full_garbage_collection();
    shell().continue_after_loading();
}

void GameScreen::loading_update_gui()
{
    // Offline this is false either way, since both sides then depend on loadingFinished alone.
    // Online it is true while this machine is done and another is not.
    gui_context::isLoadingWaitingForOtherPlayers = loadingFinished && !has_everyone_finished_loading();
}

}  // namespace program
