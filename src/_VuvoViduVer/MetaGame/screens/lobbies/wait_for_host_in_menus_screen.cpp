/*
 * Shows a client what the lobby host is doing in the menus. Each GUI update reads the replicated
 * menu and game mode and composes the text anew: the host line, then the localised name of the
 * host's submenu, then the choice made there. Helpers return none when the host's data does not
 * fit together, which reduces the message to the host line, and an empty string when there is
 * merely nothing to add. Input handling reacts to cancel alone.
 */
#include "_VuvoViduVer/MetaGame/screens/lobbies/wait_for_host_in_menus_screen.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/screens/set_up_screen_support.h"
#include "core/utils_collections.h"
#include "core/utils_text.h"
#include "gui/gui_context.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "platform/store_services.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"

#include <algorithm>

namespace program {

namespace {

using Submenu = MenuScreen::SubmenuEnum;
using Campaign = GameMode::ChallengeOrCampaign;

std::string text(const std::string& key)
{
    return std::string(main_::get_string(String(key)).view_or_empty());
}

template <class... A>
std::string text(const char* key, const A&... arguments)
{
    return std::string(main_::get_string(String(key), arguments...).view_or_empty());
}

// The localised name of a replicated submenu value; none for a value that
// is not declared.
std::optional<std::string> submenu_text(Submenu value)
{
    // The text key is the declared enumerator name in upper case, so stage_select looks up
    // STAGE_SELECT; renaming an enumerator changes the key it needs.
    const Type* type = type_of<Submenu>();
    for (const EnumValue& declared : type->enumValues)
        if (declared.value == static_cast<int64_t>(value)) return text(utils::to_upper(declared.name.view_or_empty()));
    return std::nullopt;
}

// A stage number the host sent, kept within the stages of a tier.
int32_t clamped_stage(int32_t stageId, int32_t tierId)
{
    const int32_t count = set_up::tier_stages(tierId).Length();
    // The inner max keeps the upper bound at 0 for a tier without stages, since std::clamp needs
    // its bounds in order. With 8 stages, 12 becomes 7 and -3 becomes 0.
    return std::clamp(stageId, 0, std::max(count - 1, 0));
}

std::string stage_text(int32_t stageId)
{
    // The sign is tested before clamping, which would turn a negative id, meaning a new game, into
    // the first stage.
    return stageId < 0 ? text("NEW_GAME") : text("STAGE_W_NUMBER", clamped_stage(stageId, 0) + 1);
}

// The name of a difficulty the host sent; none when the data has none (the
// name look-up would raise).
std::string difficulty_text(int32_t difficultyId)
{
    // The configuration is read after this check because the host's state can be shown before the
    // root content has loaded.
    if (!GameScreen::root_content_loaded()) return std::string();
    const auto& modes = main_::get_MetaGameConfig()->campaignDifficultyModeArray;
    if (modes.is_null() || modes.Length() == 0) return std::string();
    return std::string(main_::get_difficuly_name(difficultyId).view_or_empty());
}

// What the host chooses on its screen; none when the mode is not the kind
// the screen implies.
std::optional<std::string> choice(Submenu current, const GameMode* mode)
{
    // One cast serves the four campaign submenus; each checks it for null, as the mode and the
    // submenu may disagree.
    const auto* campaign = dynamic_cast<const Campaign*>(mode);
    switch (current) {
    case Submenu::story:
        if (!campaign) return std::nullopt;
        return difficulty_text(campaign->difficultyId) + " - " + stage_text(campaign->stageId);
    case Submenu::stage_select: {
        if (!campaign) return std::nullopt;
        // The difficulty entry follows the stages: its cursor shows the first stage.
        const int32_t stageCount = set_up::tier_stages(0).Length();
        // With 7 stages, id 7 is the difficulty entry and shows 1, id 6 shows 7, and a stray 20 is
        // clamped and also shows 7.
        const int32_t shown = campaign->stageId == stageCount ? 1 : clamped_stage(campaign->stageId, 0) + 1;
        return difficulty_text(campaign->difficultyId) + " - " + text("STAGE_W_NUMBER", shown);
    }
    case Submenu::arcade:
        if (!campaign) return std::nullopt;
        return difficulty_text(campaign->difficultyId);
    case Submenu::challenges:
        if (!campaign) return std::nullopt;
        // The 1 in the key and the tier passed to the clamp belong together. The stage stays
        // 0-based here, unlike the numbered stage texts.
        return text("CHALLENGE_NAME_1_" + std::to_string(clamped_stage(campaign->stageId, 1)));
    case Submenu::training: {
        const auto* training = dynamic_cast<const GameMode::Training*>(mode);
        if (!training) return std::nullopt;
        // Before the content loads an empty array stands in, so no lesson is found and the text is
        // empty. The conditional yields a temporary, which the reference keeps alive to the end of
        // the case.
        const auto& lessons = GameScreen::root_content_loaded() ? main_::get_MetaGameConfig()->trainingStageArray
                                                                 : Array<std::shared_ptr<MetaGameConfigData::TrainingStage>>();
        const auto lesson = utils::try_get_or_clamp_index_at(lessons, training->stageId);
        return lesson ? std::string(set_up::table_text(lesson->Name()).view_or_empty()) : std::string();
    }
    case Submenu::battle: {
        const auto* versus = dynamic_cast<const GameMode::Versus*>(mode);
        if (!versus) return std::nullopt;
        // Arena ids run from 0 to 8 and are shown as 1 to 9; an id of 40 shows 9.
        return text("ARENA_W_NUMBER", std::clamp(versus->arenaId, 0, 8) + 1);
    }
    default:
        // Empty rather than none, so the name of the submenu is still shown.
        return std::string();
    }
}

}  // namespace

WaitForHostInMenusScreen::WaitForHostInMenusScreen()
    : MessageBoxScreen(main_::get_string(String("LOBBY_HOST_IS_IN_MENUS")), MessageBoxButtonsEnum::ok)
{
    overrideCancelButton = true;
    // No select hint and no Accepted callback, since select does nothing on this box.
    aMenuAction = String();
    bMenuAction = String("[0] " + text("LOBBY_QUIT"));
    mainMenuBackground = MainMenuBackgroundEnum::option;
    Accepted = nullptr;
    Cancelled = [] { reset_game(true, true, false, false); };
    audio::set_music_manager_state("menu_main", true, true);
}

std::string WaitForHostInMenusScreen::message(const std::string& hostName, const MetaGameGlobalState::Menu* menu,
                                              const GameMode* mode)
{
    const std::string host = text("LOBBY_HOST_IS_IN_MENUS", hostName);
    const auto* mainMenu = dynamic_cast<const MetaGameGlobalState::Menu::MainMenu*>(menu);
    // A null menu also fails the cast and lands here.
    if (!mainMenu) return host;
    const std::optional<std::string> screen = submenu_text(mainMenu->current);
    if (!screen) return host;
    std::string desc = *screen;
    if (mainMenu->current == Submenu::main_menu) {
        // On the main menu itself the entry under the host's cursor is named instead of the menu;
        // an undeclared value leaves the description empty.
        desc = submenu_text(mainMenu->selected).value_or(std::string());
    } else {
        const std::optional<std::string> chosen = choice(mainMenu->current, mode);
        if (!chosen) return host;
        // The comparison is by enumerator number, so moving a submenu across retry in the enum
        // changes whether it gets a separator.
        if (static_cast<int32_t>(mainMenu->current) < static_cast<int32_t>(Submenu::retry)) desc += " - ";
        desc += *chosen;
    }
    return host + "\n\n" + desc;
}

void WaitForHostInMenusScreen::update_gui()
{
    const std::shared_ptr<MetaGameGlobalState>& state = online::GlobalState();
    // The text is set before the base update so that this turn's GUI already has it. The base call
    // goes to GameScreen, past MessageBoxScreen.
    gui_context::messageBoxText = String(message(platform::get_machine_display_name(online::get_host_machine_id()),
                                                 state->currentMenu.get(), state->gameMode.get()));
    GameScreen::update_gui();
}

void WaitForHostInMenusScreen::handle_input()
{
    // The base handler is not called, so no other button acts; any controller on the machine may
    // cancel.
    if (input::is_just_pressed_on_any_controller(ActionEnum::cancel)) start_closing(ActionEnum::cancel);
}

bool WaitForHostInMenusScreen::is_the_right_screen_corresponding_to_global_state_menu(
    const std::shared_ptr<MetaGameGlobalState::Menu>& menu)
{
    // A missing menu counts as a match, so the screen stays up until a menu of another kind is
    // replicated.
    return !menu || std::dynamic_pointer_cast<MetaGameGlobalState::Menu::MainMenu>(menu) != nullptr;
}

}  // namespace program
