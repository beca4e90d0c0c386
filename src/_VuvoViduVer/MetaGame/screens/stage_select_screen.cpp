/*
 * Offers a tier's stages as one menu entry each, followed by a difficulty selector, and writes the
 * choice into the stored campaign mode. The constructor adds the stages first, so an entry's index
 * is also its stage index, and handle_input and draw both rely on that. handle_input moves the
 * cursor and passes stage and music on, while draw fills in texts and rank pictures. isFinished
 * stops the music from following the cursor once a stage is chosen or the screen is cancelled.
 */
#include "_VuvoViduVer/MetaGame/screens/stage_select_screen.h"

#include "_VuvoViduVer/MetaGame/screens/menu_destination_screens.h"
#include "_VuvoViduVer/MetaGame/menus/menu_publication.h"
#include "_VuvoViduVer/MetaGame/screens/set_up_screen_support.h"
#include "core/composite_format.h"
#include "core/utils_collections.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "schema/configuration.h"
#include "schema/game_condition.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"

namespace program {

namespace {

using Campaign = GameMode::ChallengeOrCampaign;

// Index 4 unlocked looks up STAGE_5 and gives "05 - " and its name. A format that fails gives an
// empty text.
String stage_text(int32_t index, bool unlocked)
{
    const String name = set_up::table_text(String(unlocked ? "STAGE_" + std::to_string(index + 1) : std::string("LOCKED")));
    const FormatArgument arguments[] = {FormatArgument(index + 1), FormatArgument(name)};
    return String(composite_format::try_format("{0:D2} - {1}", arguments).value_or(""));
}

}  // namespace

StageSelectScreen::StageSelectScreen() : MenuScreen(String("STAGE_SELECT"), String())
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiStageSelect;
    mainMenuBackground = MainMenuBackgroundEnum::option;
    on_regain_focus();
    const std::shared_ptr<Campaign> mode = set_up::stored_mode<Campaign>();
    stageCount = set_up::stages_of_tier(mode->tierId).Length();
    // The text stays blank here because draw sets it before each drawing. The condition takes the
    // stage's own index, not that of the stage before it.
    for (int32_t i = 0; i < stageCount; ++i)
        add_menu_entry(String(""), 0, std::make_shared<GameCondition::PreviousStageCompleted>(i), [this, i](int32_t source) {
            set_up::stored_mode<Campaign>()->stageId = i;
            isFinished = true;
            set_up::push_character_selection(source);
        });
    // The remembered difficulty goes into the mode before the selector is bound to the mode's
    // difficultyId field.
    mode->difficultyId = config->stageSelectDifficultyId;
    const auto difficulties = set_up::difficulty_modes();
    // Leaves difficultyMenuEntry null, which handle_input checks before using it.
    if (difficulties.Length() == 0) return;
    difficultyMenuEntry =
        &add_menu_entry_array_index(main_::get_string(String("DIFFICULTY")), mode, "difficultyId", difficulties, 0);
    // Any value but 0 makes draw skip this entry, so it is not given a stage text and picture.
    difficultyMenuEntry->subMenuId = 1;
    difficultyMenuEntry->valueChangedDelegate = [](const int32_t& value) {
        set_up::stored_mode<Campaign>()->difficultyId = value;
        config->stageSelectDifficultyId = value;
    };
}

// Index 0 gives Map_01 and index 11 gives Map_12. The size test keeps the unsigned subtraction
// from wrapping for longer numbers, so index 99 gives Map_100.
std::string StageSelectScreen::music_state_of_stage(int32_t stageIndex)
{
    const std::string number = std::to_string(stageIndex + 1);
    return "Map_" + std::string(number.size() < 2 ? 2 - number.size() : 0, '0') + number;
}

void StageSelectScreen::on_regain_focus()
{
    isFinished = false;
    publish_submenu(SubmenuEnum::stage_select);
}

void StageSelectScreen::on_cancel()
{
    MenuScreen::on_cancel();
    audio::set_music_manager_state("menu_main", true, true);
    // Without this flag, a cancel handled inside handle_input would be followed by the highlighted
    // stage's music state, replacing menu_main.
    isFinished = true;
}

void StageSelectScreen::handle_input()
{
    const std::shared_ptr<Campaign> mode = set_up::stored_mode<Campaign>();
    const int32_t cursor = get_selected_menu_entry_id(0);
    const bool onStage = cursor < stageCount;
    set_label(xMenuAction, onStage ? main_::get_string(String("BTN_HI_SCORES")) : String());
    if (onStage && is_just_pressed(ActionEnum::option1)) {
        program::get_ScreenManager().add_screen(
            std::make_shared<LeaderboardScreen>(Campaign::ModeEnum::challenge, mode->tierId, cursor, mode->difficultyId));
        // Returning here keeps the menu from handling other presses in the turn that opens the
        // leaderboard.
        return;
    }
    MenuScreen::handle_input();
    // Read again because the menu's own turn may have moved the cursor. An index equal to
    // stageCount is the selector itself, and nothing is forwarded to it from here.
    const int32_t b = get_selected_menu_entry_id(0);
    if (b != stageCount && difficultyMenuEntry) {
        if (is_just_pressed(ActionEnum::menuLeft))
            difficultyMenuEntry->on_left();
        else if (is_just_pressed(ActionEnum::menuRight))
            difficultyMenuEntry->on_right();
    }
    if (!isFinished && b < stageCount) audio::set_music_manager_state(music_state_of_stage(b), false, true);
    mode->stageId = b;
}

void StageSelectScreen::draw()
{
    const std::shared_ptr<Campaign> mode = set_up::stored_mode<Campaign>();
    const auto stages = set_up::tier_stages(mode->tierId);
    for (int32_t index = 0; index < entry_count(); ++index) {
        MenuEntry& entry = *entry_at(index);
        if (entry.subMenuId != 0) continue;
        const bool unlocked = !entry.IsLocked();
        entry.text = stage_text(index, unlocked);
        // The stages are read anew each frame, so the index is checked against the current length.
        // A null stage gets no rank picture.
        const auto stage = index < stages.Length() ? stages[index] : nullptr;
        // -1 stands for no score to show. A best score of 0 still gets a rank, since the test
        // below is for 0 or more.
        const int32_t best = unlocked && stage ? saveGame->get_challenge_best_score(mode->tierId, mode->difficultyId, index) : -1;
        if (best >= 0 && root_content_loaded())
            entry.sprite = utils::try_get_or_clamp_index_at(main_::get_Globals()->guiRankArray,
                                                            stage->get_rank_for_score(best, mode->difficultyId));
        else
            entry.sprite = AssetRef_s<SpriteData>();
    }
    GameScreen::draw();
}

}  // namespace program
