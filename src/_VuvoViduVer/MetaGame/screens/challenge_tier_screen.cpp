/*
 * Builds the list of challenge tiers, giving later ones a condition on the tier before, and passes
 * the chosen tier to ChallengeSelectScreen through the stored mode.
 */
#include "_VuvoViduVer/MetaGame/screens/challenge_tier_screen.h"

#include "_VuvoViduVer/MetaGame/screens/challenge_select_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_condition_evaluation.h"
#include "_VuvoViduVer/MetaGame/screens/set_up_screen_support.h"
#include "schema/game_condition.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"

#include <algorithm>

namespace program {

ChallengeTierScreen::ChallengeTierScreen() : MenuScreen(String("CHALLENGES"), String())
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiMainSub;
    mainMenuBackground = MainMenuBackgroundEnum::option;
    // Tier 0 is left out: a count of 4 gives entries for tiers 1, 2 and 3.
    for (int32_t tier = 1; tier < set_up::tier_count(); ++tier) {
        // Tier 1 keeps a null condition; tier 3 would test the average of tier 2.
        std::shared_ptr<GameCondition> condition;
        if (tier > 1) {
            auto averageRank = std::make_shared<GameCondition::AllStagesAverageMinimumRank>();
            averageRank->tierId = tier - 1;
            averageRank->minimumRank = 1;
            condition = averageRank;
        }
        String text = main_::get_string(String("TIER_W_NUMBER"), tier);
        if (game_condition_extensions::evaluate(condition)) {
            // The clamp keeps the index for the rank name within 0 to 4.
            const int32_t rank = std::clamp(saveGame->get_average_rank(tier, 0), 0, 4);
            text = String(std::string(text.view_or_empty()) + "  -  " + std::string(main_::get_rank_name(rank).view_or_empty()));
        }
        add_menu_entry(text, 0, condition, [tier](int32_t) {
            // The tier must be stored first, because the next screen's constructor reads it to
            // list its stages.
            set_up::stored_mode<GameMode::ChallengeOrCampaign>()->tierId = tier;
            program::get_ScreenManager().add_screen(std::make_shared<ChallengeSelectScreen>());
        });
    }
    // With one tier or none the loop adds nothing, hence the count check before the last entry is
    // read.
    if (entry_count() > 0 && entry_at(entry_count() - 1)->IsLocked()) screenTip = main_::get_string(String("CHL_UNLOCK_TIP"));
}

}  // namespace program
