#include "_VuvoViduVer/MetaGame/screens/how_to_play_screen.h"

#include "_VuvoViduVer/MetaGame/screens/options/controls_config_block.h"
#include "_VuvoViduVer/MetaGame/menus/menu_feedback.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "core/utils_collections.h"
#include "gui/gui_node_instance.h"
#include "platform/main_text.h"
#include "schema/configuration.h"
#include "schema/main_root_content.h"

namespace program {

namespace {

void hide(const GameScreen& screen, const char* name, bool hidden)
{
    if (GuiNodeInstance* node = screen.find_gui_node(name)) node->_isHidden = hidden;
}

}  // namespace

HowToPlayScreen::HowToPlayScreen()
{
    // Player 1's options are read by pad: a hand-edited record may lack pads.
    if (config) controls_config::complete_settings(*config);
    init();
}

void HowToPlayScreen::init()
{
    const int32_t page = advanced ? 1 : 0;
    if (root_content_loaded()) {
        const auto& pages = main_::get_Globals()->guiHowToPlay;
        guiDataRef = !pages.is_null() && page < pages.Length() ? pages[page] : AssetRef_s<GuiNodeData>();
    }
    guiInstance = nullptr;  // the next update builds the page's tree
    screenSubTitle = main_::get_string(String(advanced ? "HOWTO_ADVANCED" : "HOWTO_BASIC"));
    // Only select acts here: it turns to the second page, then goes back.
    // The hints say so, and none offers the cancel button, which does nothing.
    aMenuAction = main_::get_string(String(advanced ? "BTN_BACK" : "BTN_CONTINUE"));
    bMenuAction = String();
    mainMenuBackground = MainMenuBackgroundEnum::option;
}

void HowToPlayScreen::update_gui()
{
    GameScreen::update_gui();
    const int32_t player1 = main_::get_Player1ControllerId();
    if (player1 < 0) return;
    const bool legacy = Configuration::get_control_option_legacy_mode(player1);
    const bool starByPickupSpecial = Configuration::get_control_option_star_move_with_pickup_special(player1);
    const bool backAttackByBack = Configuration::get_control_option_back_attack_with_back_x(player1);
    hide(*this, "NORMAL_MODE", legacy);
    hide(*this, "LEGACY_MODE", !legacy);
    hide(*this, "star_move_one_button", starByPickupSpecial);
    hide(*this, "star_move_two_buttons", !starByPickupSpecial);
    hide(*this, "back_attack_one_button", backAttackByBack);
    hide(*this, "back_attack_back_plus_attack", !backAttackByBack);
}

void HowToPlayScreen::handle_input()
{
    if (!is_just_pressed(ActionEnum::select)) return;
    play_menu_feedback(&GlobalAssetsData::menuSelect);
    if (advanced) {
        remove_self();
        return;
    }
    advanced = true;
    init();
}

}  // namespace program
