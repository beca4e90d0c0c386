// What draws over other screens or under the menus: the loading and
// connecting notices in the upper right corner, the extras' loading text, the frame-rate
// counter, the stage's name as a level starts, the objective's completion,
// and the menus' background.

#include "data_folder/gui_layout_families.h"
#include "data_folder/gui_nodes.h"

namespace gui_layouts {
namespace {

using namespace gui_nodes;

// A notice in the upper right corner on a black strip `width` wide, above
// the screens' titles: the lists and the button hints below stay clear of
// it, and what a screen shows under it (a fighter's name) it hides while it
// lasts rather than mixing letters with it.
Node corner_notice(const char* name, const char* key, float width = 520)
{
    auto node = container(name, {text("notice", key, {1900 - width / 2, 32}, {width - 40, 48}),
                                 quad("strip", {1900 - width, 4}, {width, 56}, Color_s(0, 0, 0, 255))});
    node->localSize = {1920, 1080};
    return node;
}

// While the assets load the shell shows the first notice; while a game's
// loading screen waits for the other machines, the second.
Node loading_overlay_layout()
{
    auto node = container("loading", {corner_notice("loading_indicator", "LOADING"),
                                      corner_notice("waiting_for_players", "WAITING_FOR_PLAYERS", 900)});
    node->localSize = {1920, 1080};
    return node;
}

// A screen's own line of text (the screen sets it) over the backdrop.
Node debug_text_layout()
{
    return screen("debug_text", {value_text("text", GuiValueEnum::debugText, {960, 540}, {1400, 200})});
}

Node frame_rate_layout()
{
    // "FPS" shows the rate and is the graph's area; the network graphs hide it.
    auto node = container("fps", {value_text("FPS", GuiValueEnum::frameRate, {1800, 40}, {200, 48})});
    node->localSize = {1920, 1080};
    return node;
}

// The stage's name across the screen's middle as a level starts.
Node stage_start_overlay_layout()
{
    auto node = container("stage_start", {value_text("stage", GuiValueEnum::stageName, {960, 480}, {1400, 100}),
                                          quad("band", {0, 420}, {1920, 120}, Color_s(0, 0, 0, 160))});
    node->localSize = {1920, 1080};
    return node;
}

Node objective_complete_layout()
{
    auto node = container("objective_complete", {text("title", "OBJECTIVE_COMPLETE", {960, 480}, {1400, 120})});
    node->localSize = {1920, 1080};
    return node;
}

Node menu_background_layout()
{
    auto node = container("menu_background", {backdrop(screenBlue)});
    node->localSize = {1920, 1080};
    return node;
}

}  // namespace

void add_overlay_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals)
{
    contents.add<GuiNodeData>(globals.loadingOverlay.Path().str(), loading_overlay_layout());
    contents.add<GuiNodeData>(globals.connectingOverlay.Path().str(), corner_notice("connecting", "CONNECTING"));
    contents.add<GuiNodeData>(globals.guiDebugText.Path().str(), debug_text_layout());
    contents.add<GuiNodeData>(globals.guiFpsCounter.Path().str(), frame_rate_layout());
    contents.add<GuiNodeData>(globals.guiStageStartOverlay.Path().str(), stage_start_overlay_layout());
    contents.add<GuiNodeData>(globals.objectiveCompleteScreenGui.Path().str(), objective_complete_layout());
    contents.add<GuiNodeData>(globals.guiMainMenuBackground.Path().str(), menu_background_layout());
}

}  // namespace gui_layouts
