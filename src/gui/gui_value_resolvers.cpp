#include "gui/gui_component_instance.h"
#include "gui/gui_value_tables.h"
#include "gui/saturating_int.h"
#include "platform/main_culture.h"
#include "render/com.h"

#include <limits>

String GuiComponentInstance::get_text(GuiValueEnum value)
{
    if (auto text = gui_values::hud_text(value)) return *text;
    if (auto text = gui_values::score_text(value)) return *text;
    if (auto text = gui_values::slot_text(value)) return *text;
    if (auto text = gui_values::screen_text(value)) return *text;
    return main_::get_number(saturating_floor(get_cursor(value)));
}

float GuiComponentInstance::get_cursor(GuiValueEnum value)
{
    if (auto number = gui_values::hud_cursor(value)) return *number;
    if (auto number = gui_values::score_cursor(value)) return *number;
    if (auto number = gui_values::slot_cursor(value)) return *number;
    if (auto number = gui_values::screen_cursor(value)) return *number;
    return is_true(value) ? 1.0f : 0.0f;
}

bool GuiComponentInstance::is_true(GuiValueEnum value)
{
    if (auto truth = gui_values::hud_truth(value)) return *truth;
    if (auto truth = gui_values::slot_truth(value)) return *truth;
    if (auto truth = gui_values::screen_truth(value)) return *truth;
    return false;
}

std::shared_ptr<SpriteData> GuiComponentInstance::get_sprite(GuiValueEnum value)
{
    if (auto sprite = gui_values::slot_sprite(value)) return sprite;
    return gui_values::screen_sprite(value);
}

int32_t GuiComponentInstance::get_value_for_change_check(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::continues:
        return saturating_floor(get_cursor(GuiValueEnum::continues));
    case GuiValueEnum::playerScore:
    case GuiValueEnum::playerScoreHud1:
    case GuiValueEnum::playerScoreHud2:
    case GuiValueEnum::playerScoreHud1Zeros:
    case GuiValueEnum::playerScoreHud2Zeros:
        // Each score text is a part of the score.
        return saturating_floor(get_cursor(GuiValueEnum::playerScore));
    case GuiValueEnum::comboHitCount:
        return com::ComboHitCount();
    case GuiValueEnum::bestCombo:
        return com::BestComboDamages();
    default:
        return std::numeric_limits<int32_t>::min();
    }
}
