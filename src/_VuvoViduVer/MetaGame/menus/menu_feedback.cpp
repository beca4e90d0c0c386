/*
 * Plays a menu sound chosen by a pointer to member, so the caller names the field without touching
 * the global assets, which are read only after the root content check.
 */
#include "_VuvoViduVer/MetaGame/menus/menu_feedback.h"

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "persistence/asset_cache.h"
#include "render/feedback_players.h"
#include "schema/main_root_content.h"

namespace program {

void play_menu_feedback(AssetRef_s<FeedbackData> GlobalAssetsData::* feedback)
{
    if (!GameScreen::root_content_loaded()) return;
    AssetRef_s<FeedbackData>& reference = (*main_::get_Globals()).*feedback;
    // A feedback the data does not hold plays nothing.
    if (asset_cache::try_get_asset_in_cache(type_of<FeedbackData>(), reference.Path()).is_null()) return;
    feedback_data::play_globally(reference, 1.0f);
}

}  // namespace program
