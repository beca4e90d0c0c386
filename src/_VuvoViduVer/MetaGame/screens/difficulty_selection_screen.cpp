/*
 * Builds the difficulty menu and keeps the stored campaign mode in step with its cursor. An
 * entry's index doubles as the difficulty id: the choice, the rank lookup, the description and the
 * leaderboard all rely on it, so entries must be added in the order of the configured modes.
 */
#include "_VuvoViduVer/MetaGame/screens/difficulty_selection_screen.h"

#include "_VuvoViduVer/MetaGame/screens/menu_destination_screens.h"
#include "_VuvoViduVer/MetaGame/menus/menu_publication.h"
#include "_VuvoViduVer/MetaGame/screens/set_up_screen_support.h"
#include "core/utils_collections.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"

namespace program {

namespace {

using Campaign = GameMode::ChallengeOrCampaign;

}  // namespace

DifficultySelectionScreen::DifficultySelectionScreen() : MenuScreen(String("ARCADE"), String())
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiMainArcadeDifficulty;
    mainMenuBackground = MainMenuBackgroundEnum::option;
    on_regain_focus();
    const auto modes = set_up::difficulty_modes();
    for (int32_t i = 0; i < modes.Length(); ++i) {
        const auto& difficulty = modes[i];
        // A null difficulty still gets an entry, with an empty label and no unlock condition, so
        // that later indices keep matching their ids.
        MenuEntry& entry = add_menu_entry(difficulty ? set_up::table_text(difficulty->name) : String(""), 0,
                                          difficulty ? difficulty->unlockCondition : nullptr, [this, i](int32_t source) {
            set_up::stored_mode<Campaign>()->difficultyId = i;
            // The next screen is pushed before this one is removed from beneath it.
            set_up::push_character_selection(source);
            const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
            program::get_ScreenManager().remove_screen(self);
        });
        const int32_t rank = saveGame->get_arcade_rank(i);
        if (rank >= 0 && root_content_loaded())
            entry.sprite = utils::try_get_or_clamp_index_at(main_::get_Globals()->guiRankArray, rank);
    }
    // Three entries give min(1, 2) = 1; one entry or none gives 0.
    set_menu_entry_selected(std::min(1, std::max(entry_count() - 1, 0)), 0);
    if (set_up::stored_mode<Campaign>()->mode == Campaign::ModeEnum::arcade)
        xMenuAction = main_::get_string(String("BTN_HI_SCORES"));
}

void DifficultySelectionScreen::update_gui()
{
    GameScreen::update_gui();
    set_gui_text("DifficultyDescription", set_up::difficulty_description(get_selected_menu_entry_id(0)));
}

void DifficultySelectionScreen::on_regain_focus()
{
    publish_submenu(SubmenuEnum::arcade);
}

void DifficultySelectionScreen::handle_input()
{
    const std::shared_ptr<Campaign> mode = set_up::stored_mode<Campaign>();
    if (is_just_pressed(ActionEnum::option1)) {
        program::get_ScreenManager().add_screen(std::make_shared<LeaderboardScreen>(Campaign::ModeEnum::arcade, mode->tierId, 0,
                                                                           get_selected_menu_entry_id(0)));
        // Returning here keeps the menu from handling input in the same call that opened the
        // board.
        return;
    }
    MenuScreen::handle_input();
    // Read after the menu has handled its input, so that a cursor move made in this call is stored
    // at once.
    mode->difficultyId = get_selected_menu_entry_id(0);
}

}  // namespace program
