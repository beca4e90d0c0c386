#include "gameplay/characters/character.h"
#include "gui/gui_context.h"
#include "gui/gui_value_tables.h"
#include "render/com_to_drawing.h"
#include "platform/online/global_state.h"
#include "schema/configuration.h"
#include "schema/game_mode.h"
#include "schema/meta_game_global_state.h"

namespace gui_values {

namespace {

GameModeEnum mode_kind()
{
    const auto& state = online::GlobalState();
    return state && state->gameMode ? state->gameMode->Kind() : GameModeEnum::none;
}

// The HUD settings' numbers; none without a settings record (tools).
std::optional<float> settings_cursor(GuiValueEnum value)
{
    const Configuration* settings = program::config.get();
    if (!settings) return std::nullopt;
    switch (value) {
    case GuiValueEnum::hudDisplayMinArrow:
        return static_cast<float>(settings->hudMinArrowDisplay);
    case GuiValueEnum::hudDisplayPlayerBar:
        return static_cast<float>(settings->hudPlayerBar);
    case GuiValueEnum::hudDisplayEnemyBar:
        return static_cast<float>(settings->hudEnemyBar);
    case GuiValueEnum::hudDisplayComboCounter:
        return static_cast<float>(settings->hudComboCounter);
    default:
        return std::nullopt;
    }
}

std::optional<bool> settings_truth(GuiValueEnum value)
{
    const Configuration* settings = program::config.get();
    if (!settings) return std::nullopt;
    switch (value) {
    case GuiValueEnum::hudDisplayGoRight:
        return settings->hudGoRight;
    case GuiValueEnum::hudDisplayMessages:
        return settings->hudMessages;
    case GuiValueEnum::hudHidePlayerTag:
        return settings->hudHidePlayerTag;
    default:
        return std::nullopt;
    }
}

}  // namespace

std::optional<String> hud_text(GuiValueEnum /*value*/)
{
    return std::nullopt;
}

std::optional<float> hud_cursor(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::subBarAmount:
        return gui_context::barAmount;
    case GuiValueEnum::subBarMax:
        return gui_context::barMax;
    case GuiValueEnum::subBarType:
        return static_cast<float>(gui_context::barType);
    case GuiValueEnum::tweenedCursor:
        return gui_context::tweenedCursor;
    case GuiValueEnum::zero:
        return 0.0f;
    case GuiValueEnum::one:
        return 1.0f;
    case GuiValueEnum::playerId:
        return static_cast<float>(gui_context::playerId);
    case GuiValueEnum::characterLifeAbsolute:
        return gui_context::character ? static_cast<float>(gui_context::character->life) / 100.0f : 0.0f;
    case GuiValueEnum::characterMaxLife:
        return gui_context::character ? static_cast<float>(gui_context::character->get_MaxLife()) / 100.0f : 1.0f;
    default:
        return settings_cursor(value);
    }
}

std::optional<bool> hud_truth(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::playerIdIsZero:
        return gui_context::playerId == 0;
    case GuiValueEnum::isModeVersus:
        return mode_kind() == GameModeEnum::Versus;
    case GuiValueEnum::isModeTraining:
        return mode_kind() == GameModeEnum::Training;
    // A survival run's levels are the survival mode's: its mode stands for the run's level id.
    case GuiValueEnum::isModeSurvival:
        return mode_kind() == GameModeEnum::Survival;
    case GuiValueEnum::isDoubleBossBar:
        return com_to_drawing::DoubleBossPortrait().IsNotNull();
    default:
        return settings_truth(value);
    }
}

}  // namespace gui_values
