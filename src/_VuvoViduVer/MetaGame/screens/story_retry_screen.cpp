/*
 * Shows the choices after a lost stage and lets the player change the help level beside them. The
 * entries that leave take the screen off the stack first and only then act on the campaign or open
 * the next screen. The mode is looked up again at each use, since an entry may have changed it in
 * the meantime.
 */
#include "_VuvoViduVer/MetaGame/screens/story_retry_screen.h"

#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/screens/menu_destination_screens.h"
#include "_VuvoViduVer/MetaGame/menus/menu_publication.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "platform/input.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/gameplay_config_data.h"
#include "schema/main_root_content.h"

namespace program {

namespace {

using Campaign = GameMode::ChallengeOrCampaign;

// Null when the stored mode is missing or is not a campaign, so callers must test it. The global
// state owns the object, and the pointer should not be kept across turns.
Campaign* campaign()
{
    return dynamic_cast<Campaign*>(online::GlobalState()->gameMode.get());
}

// With 0 levels, stepped_help can return only -1.
int32_t help_level_count()
{
    if (!GameScreen::root_content_loaded()) return 0;
    const auto gameplay = main_::get_MetaGameConfig()->gameplayConfig.get();
    return gameplay && !gameplay->storyHelpArray.is_null() ? gameplay->storyHelpArray.Length() : 0;
}

}  // namespace

StoryRetryScreen::StoryRetryScreen(bool isGameOver_) : MenuScreen(String("RETRY"), String()), isGameOver(isGameOver_)
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->gameOverScreenGui;
    publish_submenu(::MenuScreen::SubmenuEnum::retry);
    mainMenuBackground = MainMenuBackgroundEnum::option;
    overrideCancelButton = true;
    add_menu_entry(main_::get_string(String("RETRY")), [this](int32_t) {
        // Holds the screen, and with it the entry whose action is running, until the action ends,
        // because remove_self may drop the stack's reference.
        const std::shared_ptr<GameScreen> self = shared_from_this();
        remove_self();
        if (Campaign* mode = campaign()) mode->stage_start_transition();
    }, 0);
    add_menu_entry(main_::get_string(String("CHANGE_CHARACTER")), [this](int32_t) {
        const std::shared_ptr<GameScreen> self = shared_from_this();
        remove_self();
        exit_gameplay_session(true);
        auto selection = std::make_shared<CharacterSelectionScreen>(online::get_main_local_player_controller_id());
        mainMenu.add_screen(selection);
        selection->update_gui();
    }, 0);
    // This entry does not remove the screen, so the retry menu is still there when how-to-play
    // closes.
    add_menu_entry(main_::get_string(String("HOW_TO_PLAY")), [this](int32_t) { add_screen(std::make_shared<HowToPlayScreen>()); }, 0);
    add_menu_entry(main_::get_string(String("GIVE_UP")), [this](int32_t) {
        const std::shared_ptr<GameScreen> self = shared_from_this();
        remove_self();
        if (Campaign* mode = campaign()) mode->request_quit();
    }, 0);
    selectedMenuEntryId = 1;
}

// With 3 levels the values are -1 to 2 and the span is 4. From 2 a step right gives 3, which wraps
// to -1, and from -1 a step left gives -2, which wraps to 2. The second addition of the span is
// needed because a remainder in C++ keeps the sign of a negative number.
int32_t StoryRetryScreen::stepped_help(int32_t helpId, int32_t step, int32_t levelCount)
{
    const int32_t h = helpId + step;
    if (h >= -1 && h <= levelCount - 1) return h;
    const int32_t span = levelCount + 1;
    return ((h + span + 1) % span + span) % span - 1;
}

void StoryRetryScreen::handle_input()
{
    const std::shared_ptr<GameScreen> self = shared_from_this();  // an entry may remove it
    MenuScreen::handle_input();
    Campaign* mode = campaign();
    if (!mode) return;
    // Left and right pressed in the same turn cancel out. The presses are read from any
    // controller, not only from the one that works the menu.
    int32_t step = 0;
    if (input::is_just_pressed_on_any_controller(ActionEnum::menuRight)) step += 1;
    if (input::is_just_pressed_on_any_controller(ActionEnum::menuLeft)) step -= 1;
    if (step != 0) mode->helpId = stepped_help(mode->helpId, step, help_level_count());
}

}  // namespace program
