#include "_VuvoViduVer/MetaGame/screens/options/food_options_screen.h"

#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"
#include "core/utils_log.h"
#include "persistence/asset_ref_report.h"
#include "schema/configuration.h"
#include "schema/main_root_content.h"

#include <algorithm>

namespace program {

namespace {

// The entry's values are the food sprite's looks (one animation each); a
// sprite the data folder lacks, or one without animations, is reported and
// the entry offers every look of the enumeration, shown without a picture.
template <class FoodEnum>
void add_food_entry(MenuScreen& screen, const char* key, const char* field, AssetRef_s<AnimatedSpriteData>& sprite)
{
    const std::shared_ptr<AnimatedSpriteData> data = asset_ref_report::get_or_report(sprite);
    const Array<std::shared_ptr<AnimatedSpriteData::Animation>> animations =
        data ? data->RuntimeAnimArray() : Array<std::shared_ptr<AnimatedSpriteData::Animation>>();
    const int32_t declared = static_cast<int32_t>(type_of<FoodEnum>()->enumValues.size());
    int32_t count = std::min(animations.is_null() ? 0 : animations.Length(), declared);
    if (count == 0) {
        if (data) utils::data_error("FoodOptionsScreen", std::string("The food sprite of ") + key + " has no animation.");
        count = declared;
    }
    screen.add_menu_entry_int(option_text(key), config, field, 0, count - 1, 0);
}

}  // namespace

FoodOptionsScreen::FoodOptionsScreen() : MenuScreen(String("OPTIONS"), String("FOOD"))
{
    mainMenuBackground = MainMenuBackgroundEnum::option;
    if (!root_content_loaded()) return;
    const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
    guiDataRef = globals->guiOptionFood;
    add_food_entry<Configuration::SmallFoodEnum>(*this, "FOOD_SMALL", "smallFoodItem", globals->foodSpriteSmall);
    add_food_entry<Configuration::BigFoodEnum>(*this, "FOOD_BIG", "bigFoodItem", globals->foodSpriteBig);
}

}  // namespace program
