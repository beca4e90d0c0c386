/*
 * Builds a menu of free training followed by the configured lessons, and turns a choice into a
 * stored training mode. The constructor adds entries, hints and lesson numbers side by side, so
 * the three lists must grow together. Free training goes on to character selection, while a lesson
 * fills in the players itself and requests its start. Check marks are refreshed on each return of
 * focus, and the hint follows the cursor on each update.
 */
#include "_VuvoViduVer/MetaGame/screens/training_select_screen.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/menus/menu_publication.h"
#include "_VuvoViduVer/MetaGame/screens/set_up_screen_support.h"
#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "core/utils_text.h"
#include "platform/audio.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "schema/game_condition.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/save_game.h"

namespace program {

namespace {

using Training = GameMode::Training;

// Entry 0 ends here. The mode is stored before character selection is pushed, and the best combo
// damage of an earlier session is cleared if a view exists.
void start_free_training(int32_t source)
{
    auto mode = std::make_shared<Training>();
    mode->mode = Training::ModeEnum::free;
    online::GlobalState()->gameMode = mode;
    if (GameDrawer* view = com::View()) view->bestComboDamages = 0;
    set_up::push_character_selection(source);
}

void start_lesson(int32_t lesson, int32_t characterIndex, int32_t source)
{
    // With at most one assigned player, all local controllers are released first, so the source
    // that chose the lesson becomes the first player even if another controller held that place.
    if (online::get_assigned_player_count() <= 1) {
        online::unasign_all_local_controllers();
        online::master_assign_local_controller_to_first_player(source);
    }
    auto mode = std::make_shared<Training>();
    mode->stageId = lesson;
    const std::shared_ptr<MetaGameGlobalState>& state = online::GlobalState();
    state->gameMode = mode;
    // Every player is reset first, so no earlier character or palette choice carries over into the
    // lesson.
    for (auto& player : state->playerArray) player = PlayerState_s{};
    // The stored index is one higher than the list index, which leaves 0 for a player without a
    // character: character 4 is stored as 5.
    if (state->playerArray.Length() > 0) state->playerArray[0].innerPlayableIndex = characterIndex + 1;
    mode->request_start();
}

}  // namespace

TrainingSelectScreen::TrainingSelectScreen() : MenuScreen(String("TRAINING"), String())
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiTraining;
    mainMenuBackground = MainMenuBackgroundEnum::option;
    add_menu_entry(main_::get_string(String("FREE_TRAINING")), 0, nullptr, start_free_training);
    tips.push_back(main_::get_string(String("FREE_TRAINING_DESC")));
    // Without root content a default configuration stands in, so the code below needs no null
    // check on the configuration itself, just on its arrays.
    const auto config = root_content_loaded() ? main_::get_MetaGameConfig() : std::make_shared<MetaGameConfigData>();
    const auto& lessons = config->trainingStageArray;
    const auto& characters = config->playableCharacterArray;
    if (lessons.is_null() || lessons.Length() == 0)
        utils::data_error("MetaGameConfig", "trainingStageArray is empty: only free training is offered");
    for (int32_t i = 0; i < (lessons.is_null() ? 0 : lessons.Length()); ++i) {
        const auto& lesson = lessons[i];
        // A null lesson gets index -1 and so takes the same path as a wrong character index: it is
        // reported and skipped.
        const int32_t characterIndex = lesson ? lesson->playableCharacterIndex : -1;
        const auto character = utils::try_get_at(characters, characterIndex);
        if (!character) {
            utils::data_error("MetaGameConfig", "trainingStageArray[" + std::to_string(i) + "] names playable character " +
                                                    std::to_string(characterIndex) + ", which does not exist");
            continue;
        }
        // The level path supplies the text key. A key LVL_TRAINING_03 names the entry, and
        // LVL_TRAINING_03_DESC names its hint.
        const String key(utils::to_upper(utils::split_and_get(lesson->level.Path().view_or_empty(), '/', -1)));
        String text = set_up::table_text(key);
        String tip = set_up::table_text(String(std::string(key.view_or_empty()) + "_DESC"));
        std::shared_ptr<GameCondition> condition;
        // The locked entry stays in the menu with a condition that is constantly false and carries
        // the reason. Its hint is emptied but still pushed below, which keeps the hints aligned
        // with the entries.
        if (character->isKex4Tovin && !saveGame->didShowTovinUnlocked) {
            text = set_up::table_text(String("LVL_TRAINING_14_LOCKED"));
            condition = std::make_shared<GameCondition::Constant>(false, set_up::table_text(String("LVL_TRAINING_14_LOCKED_WHY")));
            tip = String();
        }
        add_menu_entry(text, 0, condition, [i, characterIndex](int32_t source) { start_lesson(i, characterIndex, source); });
        tips.push_back(tip);
        // Skipped lessons make entry and lesson numbers drift apart. If lesson 2 is left out,
        // lesson 3 becomes entry 3 and is stored at position 2 here.
        lessonOfEntry.push_back(i);
    }
    // Must follow the loop, because it walks lessonOfEntry to place the check marks.
    on_regain_focus();
    audio::post_event("Training_Music_On");
}

void TrainingSelectScreen::on_regain_focus()
{
    publish_submenu(SubmenuEnum::training);
    const Array<bool>& completed = saveGame->trainingLessonCompletedArray;
    for (size_t k = 0; k < lessonOfEntry.size(); ++k) {
        const int32_t lesson = lessonOfEntry[k];
        // The saved array may be null or shorter than the lesson list; lessons beyond its end
        // count as not completed. The + 1 steps over the free training entry.
        if (!completed.is_null() && lesson < completed.Length() && completed[lesson] && root_content_loaded())
            entry_at(static_cast<int32_t>(k) + 1)->sprite = main_::get_Globals()->guiCheckmark;
    }
    audio::set_music_manager_state("Training_Menu", false, true);
}

void TrainingSelectScreen::on_removed_from_screen_manager()
{
    // Balances the event posted at the end of the constructor. Regaining focus posts neither
    // event.
    audio::post_event("Training_Music_Off");
}

void TrainingSelectScreen::update_gui()
{
    const int32_t cursor = get_selected_menu_entry_id(0);
    // A cursor outside the hints, such as a negative one, leaves the label as it was.
    if (cursor >= 0 && static_cast<size_t>(cursor) < tips.size()) set_label(screenTip, tips[static_cast<size_t>(cursor)]);
    GameScreen::update_gui();
}

}  // namespace program
