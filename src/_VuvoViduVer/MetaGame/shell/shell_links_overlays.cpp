// The GUI overlays the shell draws over (or, for the menus' background,
// under) the screens: each is the run-time tree of one layout of the global
// assets, kept from frame to frame and drawn at the current render
// rectangle. Nothing draws before the root content is loaded.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "_VuvoViduVer/MetaGame/menus/screen_manager.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "gui/gui_context.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_tree.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"

namespace program {

namespace {

std::shared_ptr<GuiNodeInstance> loadingOverlay;
std::shared_ptr<GuiNodeInstance> connectingOverlay;
std::shared_ptr<GuiNodeInstance> mainMenuBackground;
std::shared_ptr<GuiNodeInstance> infoBox;
// Shared by the frame-rate graph and the network graphs.
std::shared_ptr<GuiNodeInstance> fpsCounterGui;

void draw_tree(GuiNodeInstance& tree)
{
    fna::SpriteBatch& batch = ScreenManager::begin_gui_batch();
    if (const auto context = root_context(tree)) tree.draw(*context);
    batch.End();
}

// The overlay's tree brought up to date for this frame; none before the
// root content is loaded or when the data holds no such layout.
GuiNodeInstance* updated(AssetRef_s<GuiNodeData> GlobalAssetsData::*layout, std::shared_ptr<GuiNodeInstance>& tree)
{
    if (!GameScreen::root_content_loaded()) return nullptr;
    update_root((*main_::get_Globals()).*layout, tree);
    return tree.get();
}

}  // namespace

void ShellLinks::draw_main_menu_background()
{
    if (GuiNodeInstance* tree = updated(&GlobalAssetsData::guiMainMenuBackground, mainMenuBackground)) draw_tree(*tree);
}

void ShellLinks::draw_loading_overlay(LoadingOverlayEnum shown)
{
    GuiNodeInstance* tree = updated(&GlobalAssetsData::loadingOverlay, loadingOverlay);
    if (!tree) return;
    tree->set_child_visible("loading_indicator", shown == LoadingOverlayEnum::loading);
    tree->set_child_visible("waiting_for_players", shown == LoadingOverlayEnum::waitingForPlayers);
    draw_tree(*tree);
}

void ShellLinks::drop_loading_overlay()
{
    loadingOverlay = nullptr;
}

void ShellLinks::draw_connecting_overlay()
{
    if (GuiNodeInstance* tree = updated(&GlobalAssetsData::connectingOverlay, connectingOverlay)) draw_tree(*tree);
}

void ShellLinks::draw_info_box(const std::string& text)
{
    if (!GameScreen::root_content_loaded()) return;
    gui_context::messageBoxText = String(text);
    if (GuiNodeInstance* tree = updated(&GlobalAssetsData::infoBoxGui, infoBox)) draw_tree(*tree);
}

std::optional<Rect_s> ShellLinks::update_frame_rate_gui(const std::string& hiddenNode, const std::string& graphNode)
{
    GuiNodeInstance* tree = updated(&GlobalAssetsData::guiFpsCounter, fpsCounterGui);
    if (!tree) return std::nullopt;
    tree->set_child_visible(hiddenNode, false);
    const GuiNodeInstance* graph = tree->find_node_in_children(graphNode);
    if (graph == nullptr) return std::nullopt;
    const Vec2 size = graph->LocalSize();
    const Vec2 corner = graph->_data->position - graph->_data->anchor * size;
    return Rect_s{corner.x, corner.y, size.x, size.y};
}

void ShellLinks::draw_frame_rate_gui()
{
    if (fpsCounterGui && GameScreen::root_content_loaded()) draw_tree(*fpsCounterGui);
}

}  // namespace program
