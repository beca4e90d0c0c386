#pragma once
// ModeScreenLinks: the screens a game mode opens between levels (each on the
// main-menu stack, its GUI updated once), and the two it steers while they
// are on top: the survival menu's seed and the training selection's entry.
// The modes sit below the screens, so they reach them only through this
// table, which the program installs at start-up (install_mode_screen_links,
// part of install_layer_links). A mode asking before it is installed is a
// fault: get() raises InvalidOperationException.
//
// Main thread.

#include "core/array.h"
#include "core/string.h"
#include "persistence/asset_ref.h"

#include <cstdint>
#include <functional>

class GuiNodeData;

namespace program {

struct ModeScreenLinks {
    std::function<void()> open_loading;
    std::function<void(Array<AssetRef_s<GuiNodeData>> cutscenes)> open_cutscene;
    std::function<void(String videoName, bool regionalVariant)> open_inter_stage_video;
    std::function<void(int32_t controllerId)> open_character_selection;
    std::function<void()> open_stage_summary;
    std::function<void(bool isGameOver)> open_story_retry;
    std::function<void()> open_credits;
    std::function<void()> open_demo_end;
    std::function<void()> open_survival_result;
    // The survival menu, when it is the main-menu stack's top non-pop-up
    // screen, draws a new seed and rebuilds its entries; otherwise nothing.
    std::function<void()> reset_survival_menu_seed;
    // The training selection, when it is the main-menu stack's top screen,
    // selects the entry; otherwise nothing.
    std::function<void(int32_t menuEntryId)> select_training_entry;
};

namespace mode_screen_links {

const ModeScreenLinks& get();
// Start-up only, on the main thread.
void install(ModeScreenLinks links);

}  // namespace mode_screen_links

}  // namespace program
