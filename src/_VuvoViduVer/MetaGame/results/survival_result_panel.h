#pragma once
// What the survival result screen, its new-enemy popup and the run history
// share: what a run changed for the save game (`SurvivalResultPayload`), the
// encounter panel (one child per enemy met, new ones marked, scrolled with
// an ease over the panel's range), the plain-text summary of a run, the date
// a run started, and the panel's scrolling by the menu directions.
//
// Data: kill counts name enemies by (category, enemy), clamped into the
// survival configuration; a bonus id is clamped into the bonus list; a
// playable id outside the playable characters reads as no name. A grid
// width below 1 counts as 1.
//
// Main thread only.

#include "core/list.h"
#include "core/string.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

class GuiNodeInstance;
class SurvivalResult;
enum class AlternateMoveEnum : int32_t;

namespace program {

class SurvivalResultPayload {
public:
    std::map<int32_t, int32_t> previousProgressionByPlayableCharacterId;
    std::map<int32_t, int32_t> progressionByPlayableCharacterId;
    std::map<int32_t, std::vector<AlternateMoveEnum>> unlockedAlternateMoveListByPlayableCharacterId;
    std::vector<String> newCharacterKilledPathList;

    bool is_new(const String& path) const;
};

namespace survival_result_panel {

// The character data path of the survival enemy a kill count names; "" for none.
String enemy_path_of_kill(const SurvivalResult& result, int32_t killIndex);

// Fills the node "ENCOUNTER_LIST" under `root`: with `onlyNew`, only the
// enemies the payload lists as new. Writes the panel's scroll range.
void update_encounter_panel(const GuiNodeInstance* root, const SurvivalResult& result,
                            const SurvivalResultPayload* payload, float listScroll, float& scrollHeight, bool onlyNew);

// The run's summary as text; `payload` may be none.
String get_debug_text(const SurvivalResult& result, const SurvivalResultPayload* payload, int32_t number);

// 2020-01-01 00:00 local time plus `startTime` minutes.
std::chrono::system_clock::time_point start_date(int32_t startTime);
// The minutes from 2020-01-01 00:00 local time to `now`.
int32_t minutes_since_2020(std::chrono::system_clock::time_point now);

// One tick of a scrolled panel: up and down held steer it and stop the
// automatic scrolling, which otherwise runs to the end of the range.
struct Scroll {
    bool autoScroll = true;
    float listScroll = 0.0f;
    float scrollHeight = 0.0f;
    float listScrollSpd = 0.0f;

    void step(bool upHeld, bool downHeld);
    // A tick without steering: the speed fades and the position stays in range.
    void coast();
};

}  // namespace survival_result_panel

}  // namespace program
