/*
 * Lets the player page through the survival runs in the save game, using resultId as the index
 * into the saved array. Each change of resultId must be followed by update_texts, which fetches
 * the run, rebuilds the titles and restarts the scroll. On each GUI update the selected run is
 * drawn by the shared encounter panel, which also writes back the scroll height that the input
 * handling then scrolls within.
 */
#include "_VuvoViduVer/MetaGame/results/survival_history_screen.h"

#include "gui/gui_cutscene_instance.h"
#include "platform/main_culture.h"
#include "platform/main_text.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"

#include <string>

namespace program {

namespace {

// Gives 0 without a save game or array, so a count above 0 also proves that saveGame may be
// dereferenced.
int32_t result_count()
{
    return saveGame && !saveGame->survivalResultArray.is_null() ? saveGame->survivalResultArray.Length() : 0;
}

}  // namespace

SurvivalHistoryScreen::SurvivalHistoryScreen()
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiSurvivalResults;
    mainMenuBackground = MainMenuBackgroundEnum::survivalBlur;
    screenTitle = main_::get_string(String("RUNS_HISTORY_LONG"));
    // The newest run is the last in the array. With no runs this is -1, which update_texts turns
    // into a null result.
    resultId = result_count() - 1;
    update_texts();
}

void SurvivalHistoryScreen::update_texts()
{
    const int32_t count = result_count();
    result = resultId >= 0 && resultId < count ? saveGame->survivalResultArray[resultId] : nullptr;
    aMenuAction = String();
    bMenuAction = main_::get_string(String("BTN_BACK"));
    xMenuAction = main_::get_string(String("VIEWER_NEXT"));
    yMenuAction = main_::get_string(String("VIEWER_PREV"));
    // Hands the scroll back to the automatic movement, even if the player had scrolled the
    // previous run by hand.
    scroll.autoScroll = true;
    scroll.listScroll = 0.0f;
    if (!result) {
        screenSubTitle = String();
        debugText = String();
        return;
    }
    // Numbers shown to the player start at 1: index 2 of three runs reads as 3.
    screenSubTitle = main_::get_string(String("RUNS_HISTORY_DATA"), String(std::to_string(resultId + 1)),
                                       main_::get_date(survival_result_panel::start_date(result->startTime)));
    debugText = String(std::to_string(resultId + 1) + " / " + std::to_string(count) + "\n" +
                       std::string(survival_result_panel::get_debug_text(*result, nullptr, resultId + 1).view_or_empty()));
}

void SurvivalHistoryScreen::update_gui()
{
    GameScreen::update_gui();
    if (GuiNodeInstance* waiting = find_gui_node("WaitingForOtherPlayers")) waiting->_isHidden = true;
    if (auto* transition = dynamic_cast<GuiCutsceneInstance*>(find_gui_node("TRANSITION"))) {
        const auto* data = dynamic_cast<const GuiCutsceneData*>(transition->_data.get());
        // The duration is in frames at 60 per second and the time in seconds, so 90 frames give
        // 1.5. The transition is thus held at its end and does not play.
        transition->accumulatedTime = data ? static_cast<float>(data->cutsceneGlobalDuration) / 60.0f : 0.0f;
        transition->isPaused = true;
    }
    if (result)
        survival_result_panel::update_encounter_panel(guiInstance.get(), *result, nullptr, scroll.listScroll,
                                                      scroll.scrollHeight, false);
}

void SurvivalHistoryScreen::handle_input()
{
    if (is_just_pressed(ActionEnum::menuLeft) || is_just_pressed(ActionEnum::tabLeft)) {
        // The lower limit of 0 also holds for an empty list, where update_texts still finds no
        // run. At either end a press keeps the run but restarts its scroll.
        resultId = std::max(resultId - 1, 0);
        update_texts();
    }
    if (is_just_pressed(ActionEnum::menuRight) || is_just_pressed(ActionEnum::tabRight)) {
        resultId = std::max(std::min(resultId + 1, result_count() - 1), 0);
        update_texts();
    }
    if (is_just_pressed(ActionEnum::cancel)) {
        remove_self();
        return;
    }
    scroll.step(is_pressed(ActionEnum::menuUp), is_pressed(ActionEnum::menuDown));
}

}  // namespace program
