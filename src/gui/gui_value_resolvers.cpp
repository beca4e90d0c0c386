/*
 * Answers what a GuiValueEnum currently reads as, in the form of text, number, truth or sprite, by
 * asking the families' tables in turn until one replies. The forms fall back on one another: text
 * without an entry is written from the number, and a number without one comes from the truth,
 * which ends at false. A family that supplies only a truth therefore still gives its value a
 * number and a text. Sprites stand apart and have no fallback.
 */
#include "gui/gui_component_instance.h"
#include "gui/gui_value_tables.h"
#include "gui/saturating_int.h"
#include "platform/main_culture.h"
#include "render/com.h"

#include <limits>

namespace {

// The families' tables of each form, in no particular order: every value is
// given by at most one family in a form.
using TextTable = std::optional<String> (*)(GuiValueEnum);
using CursorTable = std::optional<float> (*)(GuiValueEnum);
using TruthTable = std::optional<bool> (*)(GuiValueEnum);
using SpriteTable = std::shared_ptr<SpriteData> (*)(GuiValueEnum);

// A family's function is consulted only if it is listed in the array of its form. The first reply
// wins, so two families answering the same value would make the result depend on this order.
constexpr TextTable textTables[] = {gui_values::hud_text,    gui_values::character_text, gui_values::mode_text,
                                    gui_values::score_text,  gui_values::screen_text,    gui_values::slot_text,
                                    gui_values::row_text,    gui_values::result_text,    gui_values::experience_text};
constexpr CursorTable cursorTables[] = {gui_values::hud_cursor,       gui_values::character_cursor,
                                        gui_values::score_cursor,     gui_values::screen_cursor,
                                        gui_values::selection_cursor, gui_values::slot_cursor,
                                        gui_values::result_cursor,    gui_values::experience_cursor};
constexpr TruthTable truthTables[] = {gui_values::hud_truth,    gui_values::character_truth, gui_values::mode_truth,
                                      gui_values::screen_truth, gui_values::selection_truth, gui_values::slot_truth,
                                      gui_values::row_truth,    gui_values::result_truth,    gui_values::experience_truth};
constexpr SpriteTable spriteTables[] = {gui_values::hud_sprite,       gui_values::character_sprite,
                                        gui_values::screen_sprite,    gui_values::selection_sprite,
                                        gui_values::slot_sprite,      gui_values::row_sprite,
                                        gui_values::result_sprite};

}  // namespace

String GuiComponentInstance::get_text(GuiValueEnum value)
{
    if (std::optional<String> text = get_table_text(value)) return *std::move(text);
    // A value known only as true arrives here as 1.0 and is written as the number 1; one that no
    // table knows is written as 0.
    return main_::get_number(saturating_floor(get_cursor(value)));
}

// An empty optional means no family has a text for the value. An empty string from a table is a
// reply like any other and ends the search.
std::optional<String> GuiComponentInstance::get_table_text(GuiValueEnum value)
{
    for (const TextTable table : textTables)
        if (auto text = table(value)) return text;
    return std::nullopt;
}

float GuiComponentInstance::get_cursor(GuiValueEnum value)
{
    for (const CursorTable table : cursorTables)
        if (auto number = table(value)) return *number;
    return is_true(value) ? 1.0f : 0.0f;
}

bool GuiComponentInstance::is_true(GuiValueEnum value)
{
    for (const TruthTable table : truthTables)
        if (auto truth = table(value)) return *truth;
    // The end of the fallback chain: an unknown value is false, which get_cursor turns into 0.
    return false;
}

std::shared_ptr<SpriteData> GuiComponentInstance::get_sprite(GuiValueEnum value)
{
    // Null doubles as "not my value" here, so a family that knows the value but has no sprite at
    // the moment does not stop the search.
    for (const SpriteTable table : spriteTables)
        if (auto sprite = table(value)) return sprite;
    return nullptr;
}

int32_t GuiComponentInstance::get_value_for_change_check(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::continues:
        // Goes through the same rounding as get_text, so fractions that would not alter the
        // written number do not count as a change.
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
        // The same constant on every call, so comparing two results for such a value never shows a
        // change.
        return std::numeric_limits<int32_t>::min();
    }
}
