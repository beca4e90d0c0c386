/*
 * Connects the game modes' request table to the real screens. Nine of the entries build a screen
 * through one shared template, which forwards the arguments to the constructor and hands the
 * result to add_main_menu_screen. The last two open nothing: they look up a screen that is already
 * on the main-menu stack and change it, and do nothing when a different screen is there.
 */
#include "_VuvoViduVer/MetaGame/program/mode_screen_links_install.h"

#include "_VuvoViduVer/MetaGame/screens/demo_end_screen.h"
#include "_VuvoViduVer/MetaGame/screens/loading_screen.h"
#include "_VuvoViduVer/MetaGame/modes/mode_screen_links.h"
#include "_VuvoViduVer/MetaGame/screens/mode_screens.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/menus/screen_manager.h"
#include "_VuvoViduVer/MetaGame/screens/training_select_screen.h"

#include <memory>
#include <utility>

namespace program {

namespace {

template <class Screen, class... Arguments>
void open(Arguments&&... arguments)
{
    add_main_menu_screen(std::make_shared<Screen>(std::forward<Arguments>(arguments)...));
}

}  // namespace

void install_mode_screen_links()
{
    mode_screen_links::install(ModeScreenLinks{
        .open_loading = [] { open<LoadingScreen>(); },
        .open_cutscene = [](Array<AssetRef_s<GuiNodeData>> cutscenes) { open<CutsceneScreen>(std::move(cutscenes)); },
        .open_inter_stage_video =
            [](String videoName, bool regionalVariant) {
                open<InterStageVideoScreen>(std::move(videoName), regionalVariant);
            },
        .open_character_selection = [](int32_t controllerId) { open<CharacterSelectionScreen>(controllerId); },
        .open_stage_summary = [] { open<StageSummaryScreen>(); },
        .open_story_retry = [](bool isGameOver) { open<StoryRetryScreen>(isGameOver); },
        .open_credits = [] { open<CreditsScreen>(); },
        .open_demo_end = [] { open<DemoEndScreen>(); },
        .open_survival_result = [] { open<SurvivalResultScreen>(); },
        .reset_survival_menu_seed =
            [] {
                // Held in a local so that the screen stays alive while the raw pointer from the
                // cast is used. With no such screen, top is null, the cast gives null too and the
                // seed is left alone.
                const auto top = mainMenu.TopNonPopupScreen();
                if (auto* survivalScreen = dynamic_cast<SurvivalScreen*>(top.get()))
                    survivalScreen->reset_seed_and_menu_entries();
            },
        .select_training_entry =
            [](int32_t menuEntryId) {
                // Only the very top screen counts here: if anything else covers the training
                // selection, the cast gives null and the selected entry stays as it was.
                if (auto* select = dynamic_cast<TrainingSelectScreen*>(mainMenu.TopScreen().get()))
                    select->set_menu_entry_selected(menuEntryId, -1);
            },
    });
}

}  // namespace program
