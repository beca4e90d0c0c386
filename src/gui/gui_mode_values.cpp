// The game-mode tests and the session rules the HUD and the menus show.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/survival/survival_facade.h"
#include "gui/gui_context.h"
#include "gui/gui_value_sources.h"
#include "gui/gui_value_tables.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "render/com_to_drawing.h"
#include "schema/game_mode.h"
#include "schema/meta_game_global_state.h"

namespace gui_values {

namespace {

GameModeEnum mode_kind()
{
    const GameMode* mode = gui_sources::game_mode();
    // Without a mode the kind is none, so the Versus and Training tests in mode_truth come out
    // false instead of reading through a null pointer.
    return mode ? mode->Kind() : GameModeEnum::none;
}

bool free_training()
{
    const GameMode* mode = gui_sources::game_mode();
    return mode && mode->get_IsFreeTraining();
}

bool friendly_fire()
{
    const std::shared_ptr<MetaGameGlobalState>& state = online::GlobalState();
    // Without a session state friendly fire counts as off.
    return state && state->friendlyFireEnabled;
}

// A survival bonus of the player with a life condition that holds (for a
// player without a character, whatever the condition).
bool life_bonus_active()
{
    if (!in_survival_run()) return false;
    const int32_t player = gui_context::playerId;
    const std::shared_ptr<Character> character = game::get_character_by_player_id(player);
    for (const auto [bonusId, count] : com_to_drawing::get_bonus_list(player, false)) {
        // An entry in the bonus list is not enough; its count has to be above zero.
        if (count <= 0) continue;
        const std::shared_ptr<SurvivalBonus> bonus = gui_sources::survival_bonus(bonusId);
        // A bonus without a life comparison has no life condition, so it cannot make the value
        // true.
        if (!bonus || bonus->lifeComparison == utils::ComparisonEnum::none) continue;
        // The first bonus that holds ends the walk. The null test stands first, both to let a
        // missing character count as a match and to keep the condition from being called on it.
        if (!character || character->check_bonus_life_percentage_condition(*bonus)) return true;
    }
    return false;
}

}  // namespace

bool in_survival_run()
{
    // Level id 0 is already a run; a negative id means there is none.
    return game::get_SurvivalLevelId() >= 0;
}

std::optional<String> mode_text(GuiValueEnum value)
{
    // An empty optional says that this function has no text for the value, which differs from an
    // empty text.
    if (value != GuiValueEnum::friendlyFire) return std::nullopt;
    return main_::get_string(String(friendly_fire() ? "FRIENDLY_FIRE_ON" : "FRIENDLY_FIRE_OFF"));
}

// Keeps two answers apart: false means the value is known here but does not hold, for example
// because no mode is running, while an empty optional means the value is not handled here.
std::optional<bool> mode_truth(GuiValueEnum value)
{
    gui_sources::GameModeByNeed mode;
    switch (value) {
    case GuiValueEnum::isModeArcade:
        return mode && mode->IsArcade();
    case GuiValueEnum::isArcadeNotLastStage:
        return mode && mode->IsArcade() && !mode->IsArcadeLastStage();
    case GuiValueEnum::isModeChallenge:
        // Challenge and story share one kind, so the kind alone cannot tell them apart and a
        // second test on the mode decides.
        return mode && mode->Kind() == GameModeEnum::ChallengeOrCampaign && mode->get_IsChallenge();
    case GuiValueEnum::isModeStory:
        return mode && mode->Kind() == GameModeEnum::ChallengeOrCampaign && mode->get_IsStory();
    case GuiValueEnum::isModeVersus:
        return mode_kind() == GameModeEnum::Versus;
    case GuiValueEnum::isModeTraining:
        return mode_kind() == GameModeEnum::Training;
    case GuiValueEnum::isModeFreeTrainingPlacement:
        // The placement mode is read after free_training() has confirmed a mode; keep this order.
        return free_training() && mode->get_PlacementMode();
    case GuiValueEnum::isModeSurvival:
        return in_survival_run();
    case GuiValueEnum::showBestCombo:
        return free_training();
    case GuiValueEnum::showCommandBuffer: {
        const std::shared_ptr<MetaGameGlobalState>& state = online::GlobalState();
        // Needs exactly one player in the session; without a session state the answer is false.
        return free_training() && state && state->PlayerCount() == 1;
    }
    case GuiValueEnum::friendlyFire:
        // Reads the same function as mode_text, so the truth value and the text agree.
        return friendly_fire();
    case GuiValueEnum::isVelmora:
        return main_::get_IsVelmora();
    case GuiValueEnum::isLifeBonusActive:
        return life_bonus_active();
    default:
        return std::nullopt;
    }
}

}  // namespace gui_values
