// The HUD's bars and constants, its entrance events, the boss bars, the HUD
// settings and the frame rate.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gui/gui_component_instance.h"
#include "gui/gui_context.h"
#include "gui/gui_value_tables.h"
#include "gui/saturating_int.h"
#include "platform/fps_counter.h"
#include "render/com.h"
#include "render/com_to_drawing.h"
#include "render/game_drawer.h"
#include "schema/configuration.h"

#include <algorithm>
#include <string>

namespace gui_values {

namespace {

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

// 0 while the view shows the entrance of a new stage or boss, so that the
// bars fill up from empty; 1 otherwise.
float entrance_life(UiEventTypeEnum entrance)
{
    return com::View() && GameDrawer::event_exists(entrance) ? 0.0f : 1.0f;
}

// Whether the boss on the given side of the double-boss bar is down: true
// without a double-boss portrait, false while a living boss shows on that side.
bool double_boss_dead(bool left)
{
    if (com_to_drawing::DoubleBossPortrait().IsNull()) return true;
    for (const uint32_t uid : com_to_drawing::BossUidList()) {
        const auto boss = std::dynamic_pointer_cast<Character>(game::get_physical_object_from_uid(uid));
        const std::shared_ptr<CharacterData> data = boss ? boss->Data() : nullptr;
        if (data && !data->doublePortraitSpriteRef.IsNull() && data->doublePortraitLeft == left && boss->life > Fix::Zero)
            return false;
    }
    return true;
}

}  // namespace

std::optional<String> hud_text(GuiValueEnum value)
{
    if (value != GuiValueEnum::subBarInstanceCount) return std::nullopt;
    // The value's own number (none, so the fallback 0) just below, as a count of bars.
    const float count = GuiComponentInstance::get_cursor(value) - 0.01f;
    return String(std::to_string(std::clamp(saturating_int(count), 0, 4)));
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
    case GuiValueEnum::newStageLife:
        return entrance_life(UiEventTypeEnum::newStage);
    case GuiValueEnum::newBossLife:
        return entrance_life(UiEventTypeEnum::newBoss);
    case GuiValueEnum::bossCount:
        return static_cast<float>(com_to_drawing::BossUidList().Count());
    case GuiValueEnum::frameRate:
        return utils::fpsCounter.FpsRate();
    default:
        return settings_cursor(value);
    }
}

std::optional<bool> hud_truth(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::playerIdIsZero:
        return gui_context::playerId == 0;
    case GuiValueEnum::isDoubleBossBar:
        return !com_to_drawing::DoubleBossPortrait().IsNull();
    case GuiValueEnum::isDoubleBossLeftDead:
        return double_boss_dead(true);
    case GuiValueEnum::isDoubleBossRightDead:
        return double_boss_dead(false);
    default:
        return settings_truth(value);
    }
}

std::shared_ptr<SpriteData> hud_sprite(GuiValueEnum value)
{
    if (value != GuiValueEnum::doubleBossSprite) return nullptr;
    AssetRef_s<SpriteData> portrait = com_to_drawing::DoubleBossPortrait();
    return portrait.get();
}

}  // namespace gui_values
