/*
 * Lists the stages of the stored campaign mode's tier as menu entries and opens character
 * selection for the one chosen. The constructor reads tier and difficulty from the mode once, so
 * both must be stored before the screen is made. Choices and leaderboard requests go back through
 * that same shared mode.
 */
#include "_VuvoViduVer/MetaGame/screens/challenge_select_screen.h"

#include "_VuvoViduVer/MetaGame/screens/menu_destination_screens.h"
#include "_VuvoViduVer/MetaGame/menus/menu_publication.h"
#include "_VuvoViduVer/MetaGame/screens/set_up_screen_support.h"
#include "core/composite_format.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"

namespace program {

namespace {

using Campaign = GameMode::ChallengeOrCampaign;

}  // namespace

ChallengeSelectScreen::ChallengeSelectScreen() : MenuScreen(String("CHALLENGES"), String())
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiMainSub;
    mainMenuBackground = MainMenuBackgroundEnum::option;
    // During construction this virtual call runs this class's own version.
    on_regain_focus();
    const std::shared_ptr<Campaign> mode = set_up::stored_mode<Campaign>();
    // The tier screen lists tiers from 1 up, so with two tiers there is a single choice and no
    // subtitle.
    if (set_up::tier_count() > 2) screenSubTitle = main_::get_string(String("TIER_W_NUMBER"), mode->tierId);
    const auto stages = set_up::stages_of_tier(mode->tierId);
    for (int32_t i = 0; i < stages.Length(); ++i) {
        const auto& stage = stages[i];
        // Skipped stages still use up their index, so i stays valid for the score lookup, the text
        // key and the stored stageId.
        if (!stage || !stage->activeInRetail) continue;
        std::string rank;
        const int32_t best = saveGame->get_challenge_best_score(mode->tierId, mode->difficultyId, i);
        // A negative best score leaves the rank off; a score of 0 still gets one.
        if (best >= 0)
            rank = "  -  " + std::string(main_::get_rank_name(stage->get_rank_for_score(best, mode->difficultyId)).view_or_empty());
        const std::string key = "CHALLENGE_NAME_" + std::to_string(mode->tierId) + "_" + std::to_string(i);
        add_menu_entry(String(std::string(set_up::table_text(String(key)).view_or_empty()) + rank), 0, nullptr,
                       [i](int32_t source) {
                           set_up::stored_mode<Campaign>()->stageId = i;
                           set_up::push_character_selection(source);
                       });
    }
    xMenuAction = main_::get_string(String("BTN_HI_SCORES"));
}

void ChallengeSelectScreen::on_regain_focus()
{
    publish_submenu(SubmenuEnum::challenges);
}

void ChallengeSelectScreen::handle_input()
{
    const std::shared_ptr<Campaign> mode = set_up::stored_mode<Campaign>();
    if (is_just_pressed(ActionEnum::option1)) {
        program::get_ScreenManager().add_screen(std::make_shared<LeaderboardScreen>(
            Campaign::ModeEnum::challenge, mode->tierId, get_selected_menu_entry_id(0), mode->difficultyId));
        // Returning here keeps the base menu from handling the same press.
        return;
    }
    MenuScreen::handle_input();
    mode->stageId = get_selected_menu_entry_id(0);
}

}  // namespace program
