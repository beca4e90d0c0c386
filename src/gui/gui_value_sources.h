#pragma once
// The named sources the value tables and the list components share, each
// read afresh at every call: the stage summary on screen and a player's
// result in it, the survival result on screen and a player's entry in it,
// the configuration's playable characters, and the game mode. Each answers
// none when its source is missing (no summary, no result, no configuration,
// no mode); indexes that come with replicated or saved records are held
// inside their arrays. Main thread only; nothing allocates.

#include "gui/stage_summary_payload.h"
#include "schema/meta_game_config_data.h"
#include "schema/save_game.h"
#include "schema/survival/survival_config_data.h"

#include <cstdint>
#include <memory>

class GameMode;

namespace gui_sources {

// The displayed payload of the stage summary on the main-menu stack.
const StageSummaryPayload* stage_summary();
// Entry `playerId` of the summary's results, the index clamped into the list.
const StageSummaryPayload::PlayerResult* player_result(int32_t playerId);
// The survival result a survival result or history screen shows.
std::shared_ptr<SurvivalResult> survival_result();
// Entry `playerId` of the survival result's players, the index clamped into
// the array.
const SurvivalResultPlayer_s* survival_player(const SurvivalResult& result, int32_t playerId);
// The configuration's playable `index` (bounded), or by clamped access.
std::shared_ptr<MetaGameConfigData::PlayableCharacter> playable_at(int32_t index);
std::shared_ptr<MetaGameConfigData::PlayableCharacter> playable_clamped(int32_t index);
// Entry `index` of the survival configuration's bonuses (bounded); none for
// data without a survival configuration.
std::shared_ptr<SurvivalBonus> survival_bonus(int32_t index);
// The meta-game state's mode.
GameMode* game_mode();

// One of the sources above, looked up at its first use and kept for the
// holder's scope: a table is asked for every value the tables before it do
// not give, and most of them are not its own.
template <class T, T* (*Fetch)()>
class ByNeed {
public:
    explicit operator bool() { return get() != nullptr; }
    T* operator->() { return get(); }
    T& operator*() { return *get(); }

private:
    T* get()
    {
        if (!_fetched) {
            _source = Fetch();
            _fetched = true;
        }
        return _source;
    }

    T* _source = nullptr;
    bool _fetched = false;
};
using StageSummaryByNeed = ByNeed<const StageSummaryPayload, stage_summary>;
using GameModeByNeed = ByNeed<GameMode, game_mode>;

}  // namespace gui_sources
