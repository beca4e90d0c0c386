/*
 * Presents one survival run in two forms, as a scrolling grid of the enemies killed and as a plain
 * text report, and converts its start time to and from the saved minutes. Both forms take an
 * optional payload that marks enemies as new; without it none is. The grid and Scroll depend on
 * each other: the panel places the list from listScroll and computes scrollHeight, and Scroll
 * keeps listScroll within that height on its next step.
 */
#include "_VuvoViduVer/MetaGame/results/survival_result_panel.h"

#include "_VuvoViduVer/MetaGame/screens/survival/survival_screen_support.h"
#include "core/utils_collections.h"
#include "gameplay/survival/survival_config_queries.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_text_instance.h"
#include "gui/menu_entry_binding.h"
#include "persistence/type_of.h"
#include "platform/main_culture.h"
#include "platform/main_text.h"
#include "platform/store_calendar.h"
#include "schema/meta_game_config_data.h"
#include "schema/save_game.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

namespace program {

// Compares the paths as text, with a null path counted as empty.
bool SurvivalResultPayload::is_new(const String& path) const
{
    const std::string_view wanted = path.view_or_empty();
    return std::any_of(newCharacterKilledPathList.begin(), newCharacterKilledPathList.end(),
                       [wanted](const String& known) { return known.view_or_empty() == wanted; });
}

namespace survival_result_panel {

namespace {

const Color_s newEnemyColor(255, 216, 0, 255);

std::string move_name(int32_t move)
{
    return std::string(menu_entry_binding::enum_value_name(type_of<AlternateMoveEnum>(), move).view_or_empty());
}

std::string bonus_name(int32_t bonusId)
{
    const auto config = survival_screens::configuration();
    if (!config) return "";
    const auto bonus = utils::try_get_or_clamp_index_at(config->bonusArray, bonusId);
    return bonus ? std::string(bonus->title.view_or_empty()) : std::string();
}

// Midnight of 1 January 2020 in the time zone of the machine, the zero point of the saved start
// times. Both conversions below must use it, or they would no longer undo each other.
std::time_t local_2020()
{
    std::tm start{};
    start.tm_year = 2020 - 1900;
    start.tm_mon = 0;
    start.tm_mday = 1;
    // -1 lets mktime find out whether daylight saving time applies.
    start.tm_isdst = -1;
    return std::mktime(&start);
}

}  // namespace

// Gives an empty path when there is no configuration or killIndex lies outside the array, so
// callers may pass any index.
String enemy_path_of_kill(const SurvivalResult& result, int32_t killIndex)
{
    const auto config = survival_screens::configuration();
    if (!config || result.killCountArray.is_null() || killIndex < 0 || killIndex >= result.killCountArray.Length())
        return String("");
    return survival::get_enemy_character_data_path(*config, result.killCountArray[killIndex].enemyId);
}

void update_encounter_panel(const GuiNodeInstance* root, const SurvivalResult& result,
                            const SurvivalResultPayload* payload, float listScroll, float& scrollHeight, bool onlyNew)
{
    GuiNodeInstance* list = survival_screens::node(root, "ENCOUNTER_LIST");
    auto* children = list ? list->find_component<GuiMultiChildrenInstance>() : nullptr;
    if (!children) return;
    const int32_t kills = result.killCountArray.is_null() ? 0 : result.killCountArray.Length();
    // The grid is sized for new enemies only, for nothing when those are asked for without a
    // payload, or for all kills.
    children->count = onlyNew && payload ? static_cast<int32_t>(payload->newCharacterKilledPathList.size())
                                         : (onlyNew ? 0 : kills);
    const auto& made = children->instanceArray;
    const int32_t available = made.is_null() ? 0 : made.Length();
    int32_t next = 0;
    // There may be fewer instances than kills, so filling stops at whichever runs out first.
    for (int32_t i = 0; i < kills && next < available; ++i) {
        const String path = enemy_path_of_kill(result, i);
        const bool isNew = payload && payload->is_new(path);
        if (onlyNew && !isNew) continue;
        // next moves on only for enemies that are shown, which leaves no gaps. With kills A, B and
        // C of which B and C are new, onlyNew puts B in slot 0 and C in slot 1.
        const GuiNodeInstance* child = made[next++].get();
        if (!child) continue;
        survival_screens::set_hidden(child, "NEW", !isNew);
        if (GuiNodeInstance* count = survival_screens::node(child, "COUNT")) {
            count->_overrideColor = true;
            count->_color = isNew ? newEnemyColor : Color_s::white;
            count->_isHidden = onlyNew;
        }
        survival_screens::set_text(child, "COUNT", String("\u00d7" + std::to_string(result.killCountArray[i].killCount)));
        survival_screens::set_sprite(child, "SPRITE", survival_screens::character_portrait(path));
    }
    // Without a first entry to measure, scrollHeight and the list's position keep their previous
    // values.
    if (available == 0 || !made[0] || !children->_data) return;
    // At least 1, as the next line divides by it.
    const int32_t columns = std::max(children->_data->gridSize.x, 1);
    // Rounds up, so a partly filled row counts: 7 entries in 3 columns give (7 + 2) / 3 = 3 rows.
    const int32_t rows = (children->count + columns - 1) / columns;
    const float spacing = children->_data->extraSpacing;
    // The height that does not fit in the list, with spacing also above the first and below the
    // last row. Every row is taken to be as high as the first entry. With entries of 40, spacing
    // 4, 3 rows and a list of 100, this is 44 * 3 + 4 - 100 = 36.
    scrollHeight = std::max(0.0f, (made[0]->LocalSize().y + spacing) * static_cast<float>(rows) + spacing - list->LocalSize().y);
    const float f = scrollHeight > 0.0f ? listScroll / scrollHeight : 0.0f;
    // Smoothstep eases the movement at both ends while 0 and the full height stay where they are.
    // For a height of 36 and listScroll 9, f is 0.25, the curve gives 0.15625 and the offset is
    // -5.625.
    list->_posOffset.y = scrollHeight > 0.0f ? -(f * f * (3.0f - 2.0f * f)) * scrollHeight : 0.0f;
}

// number is printed as given, so the caller passes a number counted from 1.
String get_debug_text(const SurvivalResult& result, const SurvivalResultPayload* payload, int32_t number)
{
    std::string text = "SURVIVAL RESULT N\u00b0" + std::to_string(number) + "  " +
                       std::string(main_::get_date(start_date(result.startTime)).view_or_empty()) + "\n";
    // A negative week id means the run was not a weekly challenge. Ids start at 0, so week 0 is
    // printed as 1.
    if (result.challengeWeekId >= 0) {
        const std::chrono::year_month_day day{platform::get_challenge_week_start_date(result.challengeWeekId)};
        text += "Weekly Challenge N\u00b0" + std::to_string(result.challengeWeekId + 1) + ", Started " +
                std::to_string(static_cast<unsigned>(day.day())) + " " + std::to_string(static_cast<unsigned>(day.month())) +
                " " + std::to_string(static_cast<int>(day.year())) + "\n";
    }
    text += "\nCleared " + std::to_string(result.levelIdAttained) + " levels in " +
            std::string(main_::get_time_display(result.time).view_or_empty()) + "\n\n";
    for (int32_t i = 0; !result.playerArray.is_null() && i < result.playerArray.Length(); ++i) {
        const SurvivalResultPlayer_s& player = result.playerArray[i];
        text += "P" + std::to_string(i + 1) + " " +
                std::string(survival_screens::playable_name(player.playableCharacterId).view_or_empty()) +
                " Score: " + std::to_string(player.score) + "  " + " Bonuses: (";
        for (int32_t b = 0; !player.bonusIdArray.is_null() && b < player.bonusIdArray.Length(); ++b)
            text += bonus_name(player.bonusIdArray[b]) + ", ";
        text += ")  Alternate Moves: (";
        for (int32_t m = 0; !player.alternateMoveIdArray.is_null() && m < player.alternateMoveIdArray.Length(); ++m)
            text += move_name(player.alternateMoveIdArray[m]) + ", ";
        text += ")\n";
    }
    text += "\n";
    for (int32_t i = 0; !result.killCountArray.is_null() && i < result.killCountArray.Length(); ++i) {
        const String path = enemy_path_of_kill(result, i);
        if (payload && payload->is_new(path)) text += "NEW ";
        text += std::string(survival_screens::character_name(path).view_or_empty()) + " x" +
                std::to_string(result.killCountArray[i].killCount) + "\n";
    }
    text += "\n";
    if (payload) {
        for (const auto& [playable, previous] : payload->previousProgressionByPlayableCharacterId) {
            // A character may have a previous progression but no gain, which is then printed as 0.
            const auto gained = payload->progressionByPlayableCharacterId.find(playable);
            // The value after the arrow is read from the save game at the time of the call, not
            // added up from the two numbers before it.
            const int32_t saved = saveGame ? saveGame->get_alternative_moves_progression(playable) : 0;
            text += std::string(survival_screens::playable_name(playable).view_or_empty()) + " progression: " +
                    std::to_string(previous) + " + " +
                    std::to_string(gained == payload->progressionByPlayableCharacterId.end() ? 0 : gained->second) +
                    " -> " + std::to_string(saved) + "\n";
            const auto unlocked = payload->unlockedAlternateMoveListByPlayableCharacterId.find(playable);
            if (unlocked == payload->unlockedAlternateMoveListByPlayableCharacterId.end()) continue;
            for (AlternateMoveEnum move : unlocked->second) text += "   UNLOCKED " + move_name(static_cast<int32_t>(move)) + "\n";
        }
    }
    return String(text);
}

// For example, 1440 minutes give midnight of 2 January 2020, local time.
std::chrono::system_clock::time_point start_date(int32_t startTime)
{
    return std::chrono::system_clock::from_time_t(local_2020()) + std::chrono::minutes(startTime);
}

// Inverse of start_date, except that seconds are lost: the cast cuts toward zero, so 90 seconds
// give 1. Values beyond the 32-bit range are clamped to its limits.
int32_t minutes_since_2020(std::chrono::system_clock::time_point now)
{
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(now - std::chrono::system_clock::from_time_t(local_2020()));
    return static_cast<int32_t>(std::clamp<int64_t>(minutes.count(), INT32_MIN, INT32_MAX));
}

// Must run once per frame, as speed is counted per call. Holding a direction adds 1 before coast
// keeps three quarters, so the speed goes 0.75, 1.31 and so on toward 3. The first manual input
// ends the automatic scroll.
void Scroll::step(bool upHeld, bool downHeld)
{
    if (upHeld) {
        listScrollSpd -= 1.0f;
        autoScroll = false;
    }
    if (downHeld) {
        listScrollSpd += 1.0f;
        autoScroll = false;
    }
    // The automatic scroll pushes like a held down key until the end is reached.
    if (autoScroll && listScroll < scrollHeight) listScrollSpd += 1.0f;
    coast();
}

// Lets the list glide to a stop: released at speed 3, it travels 2.25 + 1.69 + ..., 9 in total,
// unless it meets an end.
void Scroll::coast()
{
    listScrollSpd *= 0.75f;
    // std::clamp needs its upper bound not below its lower one, so a negative height is treated as
    // 0.
    listScroll = std::clamp(listScroll + listScrollSpd, 0.0f, std::max(scrollHeight, 0.0f));
}

}  // namespace survival_result_panel

}  // namespace program
