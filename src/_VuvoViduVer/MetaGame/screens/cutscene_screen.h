#pragma once
// CutsceneScreen: plays a list of GUI cut-scenes one after the other. A
// plain list posts "cutscene_end_<name>" and "cutscene_start_<name>" between
// cut-scenes (<name>: the last "/" segment of the path) and ends when its
// last cut-scene finishes or, on the master, at any select or cancel, which
// skips the whole list; the current mode's on_next follows (the title
// without a mode).
//
// A list that starts with the global assets' `stageStartScreenGui` is a
// loading cut-scene: it plays its first half, then holds its half-way pose
// and loads the next game in the background until every machine has loaded
// and at least five seconds of the performance counter have passed since
// the screen was set up (less after a select or cancel once everyone has
// loaded; none in training); released, it plays its second half and hands
// over through the loading handshake.
//
// A cut-scene's progress is that of the first cut-scene node of the
// screen's tree (cutscene_progress.cpp). A missing asset counts as played,
// and so does a layout without a cut-scene node, which a loading cut-scene
// then loads from at its first update.
//
// Failures: an empty list, a list of missing assets, or a client without a
// replicated cut-scene menu cannot be played: the master logs it and hands
// over as if the list had finished; a client waits for the host's next menu.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "core/array.h"
#include "persistence/asset_ref.h"

#include <cstdint>

class GuiCutsceneInstance;
class GuiNodeData;

namespace program {

class CutsceneScreen : public GameScreen {
public:
    static constexpr int64_t loadingHoldSeconds = 5;

    // The list of the replicated cut-scene menu (a client following the host).
    CutsceneScreen();
    explicit CutsceneScreen(Array<AssetRef_s<GuiNodeData>> list);

    Array<AssetRef_s<GuiNodeData>> nodeDataArray;
    int32_t cutsceneId = 0;
    bool didStartLoading = false;
    bool didAskSkip = false;
    int64_t startTime = 0;  // performance counter

    bool get_IsLoadingScreen() const;
    bool is_finished() const;
    bool is_the_right_screen_corresponding_to_global_state_menu(
        const std::shared_ptr<MetaGameGlobalState::Menu>& menu) override;
    void update_gui() override;
    void handle_input() override;

private:
    void init();
    int32_t count() const { return nodeDataArray.is_null() ? 0 : nodeDataArray.Length(); }
    bool is_released() const;
    GuiCutsceneInstance* first_cutscene() const;
    void hold_half_way_while_loading();
    void hand_over();
};

}  // namespace program
