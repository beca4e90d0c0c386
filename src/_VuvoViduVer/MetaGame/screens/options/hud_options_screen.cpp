/*
 * Builds the list of HUD settings once, in the constructor, each entry bound by field name to the
 * shared settings record, so a change lands there without any further step here. Values whose
 * stored form would read badly get their own text through OptionToString. Each GUI update runs the
 * base update first and then hides or shows the menu panels, depending on whether the pause stack
 * holds a screen.
 */
#include "_VuvoViduVer/MetaGame/screens/options/hud_options_screen.h"

#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"
#include "schema/configuration.h"

#include <string>

namespace program {

namespace {

using Details = Configuration::HudDetailsEnum;

// The enumeration key rule, with the `light` level named by its own key.
std::function<String(const Details&)> details_with_light(const char* lightKey)
{
    // The key pointer is captured, not the text, so the text is looked up at each call; the
    // pointer must outlive the entry, which string literals do.
    return [lightKey](const Details& value) {
        if (value == Details::light) return option_text(lightKey);
        return main_::get_string(MenuScreen::enum_key(type_of<Details>(), static_cast<int64_t>(value)));
    };
}

}  // namespace

HudOptionsScreen::HudOptionsScreen() : MenuScreen(String("OPTIONS"), String("HUD"))
{
    use_options_look(*this);
    auto& arrows = add_menu_entry_selector<int32_t>(option_text("HUD_MIN_DISPLAY_ARROW"), config, "hudMinArrowDisplay", 0);
    // The options are filled in before end_init, which closes the selector's setup.
    arrows.optionList = {1, 2, 3, 4, 5};
    arrows.end_init();
    // The stored 5 stands for off: 3 shows as "3", but 5 shows the text of "HUDDETAILSENUM_OFF".
    arrows.OptionToString = [](const int32_t& value) {
        return value == 5 ? option_text("HUDDETAILSENUM_OFF") : String(std::to_string(value));
    };
    add_menu_entry_enum<Details>(option_text("HUD_PLAYER_BAR"), config, "hudPlayerBar", 0, nullptr);
    add_menu_entry_enum<Details>(option_text("HUD_ENEMY_BARS"), config, "hudEnemyBar", 0, nullptr).OptionToString =
        details_with_light("HUD_ENEMY_BOSS");
    add_menu_entry_enum<Details>(option_text("HUD_COMBO_COUNTER"), config, "hudComboCounter", 0, nullptr).OptionToString =
        details_with_light("HUD_COMBO_SMALL");
    add_menu_entry_checkbox(option_text("HUD_GO_RIGHT"), config, "hudGoRight", 0);
    add_menu_entry_checkbox(option_text("HUD_MESSAGES"), config, "hudMessages", 0);
    add_menu_entry_checkbox(option_text("HUD_PING"), config, "hudShowPing", 0);
    add_menu_entry_checkbox(option_text("HUD_NETWORK_STATS"), config, "hudShowOnlineStats", 0);
    add_menu_entry_checkbox(option_text("HUD_SURVIVAL_LEVEL"), config, "hudShowSurvivalLevel", 0);
}

bool HudOptionsScreen::get_ForceNoMenuBlur()
{
    return opened_during_game();
}

void HudOptionsScreen::update_gui()
{
    GameScreen::update_gui();
    // Runs after the base update so that the panel visibility set here is the last word for this
    // update.
    show_game_through_menu(*this, get_ForceNoMenuBlur());
}

}  // namespace program
