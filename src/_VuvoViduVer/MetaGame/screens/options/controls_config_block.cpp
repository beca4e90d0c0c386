/*
 * Supplies the tables and helpers from which a binding screen builds and runs its entry blocks.
 * The row tables describe the two middle sets, which exchange_middle later swaps against a stored
 * copy. complete_settings has to run before entries bind the records, since it may replace the pad
 * array. The remaining helpers look up labels and step the cursor past locked entries.
 */
#include "_VuvoViduVer/MetaGame/screens/options/controls_config_block.h"

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "schema/configuration.h"
#include "platform/main_text.h"
#include "schema/main_root_content.h"

#include <algorithm>

namespace program::controls_config {

// Row order matters to callers: the pad screen reaches the two star-move options at offsets 6 and
// 7 and casts them to checkbox selectors, so a moved or inserted row must be matched there. The
// table needs exactly middleLength rows.
const std::vector<Row>& normal_rows()
{
    static const std::vector<Row> rows = {
        {"CTRL_PICKUP", "pickupThrow", {}},
        {"CTRL_BACK_ATTACK", "backAttack", {}},
        {"CTRL_STAR_MOVE", "starMove", {}},
        {nullptr, nullptr, {}},
        {"CTRL_BATT_W_BACK_ATT", "ctrlOptionBackAttackWithBackX", {backDirection, ActionEnum::attack}},
        {"CTRL_BATT_W_JMP_ATT", "ctrlOptionBackAttackWithJumpX", {ActionEnum::jump, ActionEnum::attack}},
        {"CTRL_SMOVE_W_PCK_SPE", "ctrlOptionStarMoveWithPickupSpecial", {ActionEnum::pickupThrow, ActionEnum::specialAttack}},
        {"CTRL_SMOVE_W_SMOVE", "ctrlOptionStarMoveButtonActive", {ActionEnum::starMove}},
    };
    return rows;
}

// The field names belong to LegacyButtonChoice, not to the pad record. Blank rows fill the four
// explanations up to middleLength, so both sets take the same room in a block.
const std::vector<Row>& legacy_rows()
{
    static const std::vector<Row> rows = {
        {nullptr, nullptr, {}},
        {nullptr, nullptr, {}},
        {"CTRL_PICKUP", "legacyMode1B", {ActionEnum::attack}},
        {"CTRL_THROW", "legacyMode2B", {ActionEnum::jump, ActionEnum::attack}},
        {"CTRL_BACK_ATTACK", "legacyMode2B", {ActionEnum::jump, ActionEnum::attack}},
        {"CTRL_STAR_MOVE", "legacyMode2B", {ActionEnum::attack, ActionEnum::specialAttack}},
        {nullptr, nullptr, {}},
        {nullptr, nullptr, {}},
    };
    return rows;
}

Array<String> legacy_button_names()
{
    // Indexed by the LegacyButtonChoice values: 0 gives the first name, 1 the second.
    Array<String> names(2);
    names[0] = String("CTRL_ONE_BUTTON");
    names[1] = String("CTRL_TWO_BUTTONS");
    return names;
}

Array<std::shared_ptr<GuiTextData::Insertable>> pictures(const std::vector<ActionEnum>& actions, int32_t controllerId,
                                                        ButtonDisplayEnum display)
{
    Array<std::shared_ptr<GuiTextData::Insertable>> result(static_cast<int32_t>(actions.size()));
    int32_t i = 0;
    for (ActionEnum action : actions) {
        if (action == backDirection) {
            auto sprite = std::make_shared<GuiTextData::Insertable::Sprite>();
            if (GameScreen::root_content_loaded()) sprite->spriteRef = main_::get_Globals()->guiButton_left;
            sprite->scale = 0.25f;
            result[i++] = sprite;
            continue;
        }
        auto button = std::make_shared<GuiTextData::Insertable::Button>();
        button->buttonAction = action;
        button->controllerId = controllerId;
        button->display = display;
        button->scale = 0.25f;
        result[i++] = button;
    }
    return result;
}

void exchange_middle(const List<std::shared_ptr<MenuEntry>>& list, int32_t middleStart,
                     std::vector<std::shared_ptr<MenuEntry>>& stored)
{
    // With middleStart 4 and eight stored entries, these land at 4 to 11 and push the shown set to
    // 12 to 19. That set is then copied to stored and removed, so the list keeps its length as
    // long as stored came in with middleLength entries.
    for (int32_t i = 0; i < static_cast<int32_t>(stored.size()); ++i) list.Insert(middleStart + i, stored[static_cast<size_t>(i)]);
    const int32_t shownStart = middleStart + static_cast<int32_t>(stored.size());
    stored.clear();
    for (int32_t i = 0; i < middleLength; ++i) stored.push_back(list[shownStart + i]);
    list.RemoveRange(shownStart, middleLength);
}

void complete_settings(Configuration& settings)
{
    constexpr int32_t padCount = 4;
    // A reference, so the assignment below replaces the array in the settings themselves.
    auto& pads = settings.gamePadConfigArray;
    bool complete = !pads.is_null() && pads.Length() == padCount;
    for (int32_t i = 0; complete && i < padCount; ++i) complete = pads[i] != nullptr;
    if (!complete) {
        Array<std::shared_ptr<Configuration::GamePadConfig>> completed(padCount);
        // Records keep their index: an array of two whose second is null keeps pad 0 and gets
        // defaults for pads 1 to 3. Records past the fourth are dropped.
        const int32_t kept = pads.is_null() ? 0 : std::min(pads.Length(), padCount);
        for (int32_t i = 0; i < padCount; ++i)
            completed[i] = i < kept && pads[i] ? pads[i] : std::make_shared<Configuration::GamePadConfig>();
        pads = completed;
    }
    if (!settings.keyboardConfig) settings.keyboardConfig = std::make_shared<Configuration::KeyboardConfig>();
}

String label_text(const char* key)
{
    static const String back("BTN_BACK");
    static const String select("BTN_SELECT");
    static const String cancel("BTN_CANCEL");
    for (const String* known : {&back, &select, &cancel})
        if (known->view_or_empty() == key) return main_::get_string(*known);
    return main_::get_string(String(key));
}

int32_t first_unlocked(const List<std::shared_ptr<MenuEntry>>& list, int32_t from, int32_t direction)
{
    const int32_t count = list.Count();
    int32_t at = from;
    // Bounded by the list: a list of locked entries leaves the cursor where it was.
    for (int32_t steps = 0; steps < count; ++steps) {
        if (at < 0 || at >= count) return from;
        const MenuEntry& entry = *list[at];
        if (!entry.unlockCondition || !entry.IsLocked()) return at;
        // In C++ the remainder keeps the sign, so count is added before the second one: with 56
        // entries, a step of -1 from 0 gives (-1 + 56) % 56 = 55.
        at = ((at + direction) % count + count) % count;
    }
    return from;
}

}  // namespace program::controls_config
