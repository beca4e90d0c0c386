/*
 * Fetches the extras record from the asset cache without starting a load, and checks its biography
 * ratings against the range the stars can show.
 */
#include "_VuvoViduVer/MetaGame/screens/extras/extras_content.h"

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "core/utils_log.h"
#include "persistence/asset_cache.h"
#include "schema/main_root_content.h"

#include <string>
#include <utility>

namespace program {

std::shared_ptr<ExtrasScreenData> extras_content()
{
    // The record's path comes from the meta-game configuration, so the root content must be there
    // before it is read.
    if (!GameScreen::root_content_loaded()) return nullptr;
    return asset_cache::try_get_asset_in_cache<ExtrasScreenData>(main_::get_MetaGameConfig()->extrasScreen.Path());
}

void report_ratings_beyond_stars(const ExtrasScreenData& extras)
{
    if (extras.bioArray.is_null()) return;
    for (const std::shared_ptr<ExtrasScreenData::BioInfo>& bio : extras.bioArray) {
        if (!bio) continue;
        // Each rating is tested by itself, so one biography can log up to five errors: a 7 is
        // reported as shown with 5 stars, a -1 with 0.
        const std::pair<const char*, int32_t> ratings[] = {
            {"power", bio->power}, {"technique", bio->technique}, {"speed", bio->speed}, {"jump", bio->jump}, {"stamina", bio->stamina}};
        for (const auto& [name, value] : ratings)
            if (value < 0 || value > 5)
                utils::data_error("Extras", "The biography " + std::string(bio->fullname.view_or_empty()) + " rates " + name + " " +
                                                std::to_string(value) + ", outside 0 to 5: shown as " +
                                                std::to_string(value < 0 ? 0 : 5) + " stars.");
    }
}

}  // namespace program
