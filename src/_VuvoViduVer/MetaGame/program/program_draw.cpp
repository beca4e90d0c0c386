/*
 * Builds one frame in layers: the game or the menus at the bottom, the overlays and graphs over
 * them, and last the copy of the main render target to the back buffer. Anything drawn to that
 * target after the copy would miss the frame. The pause and menu stacks are drawn directly, while
 * the gameplay view and the GUI pieces are reached through ShellLinks.
 */
#include "_VuvoViduVer/MetaGame/program/program_draw.h"

#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "_VuvoViduVer/MetaGame/program/stat_graph_drawer.h"
#include "persistence/background_loading.h"
#include "framework/graphics_host.h"
#include "schema/configuration.h"

namespace program {

namespace {

void draw_info_box(ShellLinks& links)
{
    const std::optional<InfoBoxText> text = info_box_text(links.remote_player_slots());
    if (!text) return;
    std::string shown = links.get_string(String(text->key)).str();
    // Only the first placeholder is filled, its three characters giving way to the argument: "Wait
    // {0}" with "5" becomes "Wait 5". A text without one is shown unchanged.
    const size_t slot = shown.find("{0}");
    if (slot != std::string::npos) shown.replace(slot, 3, text->argument);
    links.draw_info_box(shown);
}

void draw_game(ShellLinks& links, float elapsedSeconds)
{
    const bool paused = !pauseMenu.IsEmpty();
    links.draw_gameplay(elapsedSeconds, paused ? 0.0f : elapsedSeconds);
    if (paused) pauseMenu.draw();
    else if (links.is_online()) draw_info_box(links);
    // A session's first frame with a scene was drawn only for what it
    // prepares: the black the menus clear to takes its place, one frame
    // longer.
    if (!gameplayShown && links.gameplay_scene() != nullptr) {
        links.setup_main_render_target();
        graphics::get_Device().Clear(fna::Color::Black());
        // Set only once a scene exists, so earlier frames without one do not use up the black
        // frame.
        gameplayShown = true;
    }
}

void draw_menus(ShellLinks& links)
{
    links.setup_main_render_target();
    graphics::get_Device().Clear(fna::Color::Black());
    const std::shared_ptr<GameScreen> top = mainMenu.TopNonPopupScreen();
    // The topmost screen that is no popup decides on the background; without one the target stays
    // black beneath the stack.
    if (top && top->mainMenuBackground != MainMenuBackgroundEnum::none) links.draw_main_menu_background();
    mainMenu.draw();
}

void draw_loading_overlay(ShellLinks& links)
{
    // Loading wins when both conditions hold, and the overlay is dropped only when neither does.
    if (asset_cache::get_IsLoading()) links.draw_loading_overlay(LoadingOverlayEnum::loading);
    else if (asset_cache::get_canLoadMoreThanOneTexturePerFrame()) links.draw_loading_overlay(LoadingOverlayEnum::waitingForPlayers);
    else links.drop_loading_overlay();
}

}  // namespace

void draw(float elapsedSeconds)
{
    ShellLinks& links = shell();
    // Read once, so that the scene drawn and the test for the network graphs below agree within
    // the frame.
    const bool inGame = links.in_gameplay();
    if (inGame) draw_game(links, elapsedSeconds);
    else draw_menus(links);
    links.clear_current_game_state();

    draw_loading_overlay(links);
    if (links.is_connecting_to_lobby() || links.is_refreshing_lobby_list()) links.draw_connecting_overlay();
    if (config && config->showFrameRate) draw_frame_rate_graph(links, utils::fpsCounter);
    if (config && config->hudShowOnlineStats && links.is_online() && inGame && links.recorded_online_frame_count() > 0)
        draw_network_graphs(links);
    links.draw_main_render_target_on_back_buffer();
}

}  // namespace program
