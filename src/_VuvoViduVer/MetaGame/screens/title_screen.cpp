/*
 * Holds the title layout until a fresh button press, then swaps itself for the next screen. The
 * constructor chooses the layout and starts the title music; after that handle_input polls for the
 * press and hands over to start_game. That method completes the story slots of the save game
 * before it adds the screen that follows.
 */
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/menus/menu_feedback.h"
#include "_VuvoViduVer/MetaGame/menus/menu_publication.h"
#include "_VuvoViduVer/MetaGame/screens/mode_screens.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "core/array_resizing.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/online/global_state.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/save_game.h"

namespace program {

TitleScreen::TitleScreen()
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->titleScreenGui;
    mainMenuBackground = MainMenuBackgroundEnum::title;
    publish_submenu(::MenuScreen::SubmenuEnum::main_menu);
    audio::set_music_manager_state("menu_title", true, true);
    audio::post_event("menu_title");
}

void TitleScreen::update_gui()
{
    GameScreen::update_gui();
    // Static, so the key is built on the first call and reused on each later update.
    static const String key("PRESS_ANY_BUTTON");
    set_gui_text("PRESS_ANY_BUTTON", shell().get_string(key));
}

void TitleScreen::handle_input()
{
    if (input::is_any_button_just_pressed(true)) start_game();
}

void TitleScreen::start_game()
{
    auto& slots = saveGame->storySaveSlotArray;
    // A null array becomes an empty one before the resize. The loop below then fills just the null
    // slots, so slot objects that already exist are left as they are.
    if (slots.is_null()) slots = Array<std::shared_ptr<SaveGame::StorySaveSlot>>(0);
    array::resize(slots, SaveGame::storySaveSlotCount);
    for (auto& slot : slots)
        if (!slot) slot = std::make_shared<SaveGame::StorySaveSlot>();
    // Without this reference, leaving the stack could destroy the screen while the calls below
    // still run on it.
    const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
    remove_self();
    play_menu_feedback(&GlobalAssetsData::startFromTitleScreen);
    // The load check comes first, so the configuration is not read without root content; the main
    // menu opens in that case.
    if (root_content_loaded() && main_::get_MetaGameConfig()->demoMode) {
        auto mode = std::make_shared<GameMode::ChallengeOrCampaign>();
        mode->tierId = demoConfig.challengeTier;
        online::GlobalState()->gameMode = mode;
        online::GlobalState()->reset_players();
        add_screen(std::make_shared<CharacterSelectionScreen>(0));
    } else {
        add_screen(std::make_shared<MainMenuScreen>());
    }
}

}  // namespace program
