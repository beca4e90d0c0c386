/*
 * Looks up the records that GUI values are read from: the stage summary, the survival result, the
 * configuration and the global state. Nothing is kept between calls, and an absent source comes
 * out as null, so callers check each result before reading it.
 */
#include "gui/gui_value_sources.h"

#include "core/utils_collections.h"
#include "gui/gui_component_sources.h"
#include "gui/gui_program_links.h"
#include "persistence/asset_cache.h"
#include "persistence/type_of.h"
#include "platform/online/global_state.h"
#include "schema/game_mode.h"
#include "schema/meta_game_global_state.h"

#include <algorithm>

namespace gui_sources {

const StageSummaryPayload* stage_summary()
{
    return guiProgramLinks.stageSummaryPayload();
}

const StageSummaryPayload::PlayerResult* player_result(int32_t playerId)
{
    const StageSummaryPayload* summary = stage_summary();
    // The raw pointer does not keep the result alive; it is good only while the summary's list
    // holds it.
    return summary ? utils::try_get_or_clamp_index_at(summary->playerResultList, playerId).get() : nullptr;
}

std::shared_ptr<SurvivalResult> survival_result()
{
    return guiProgramLinks.survivalScreenResult();
}

const SurvivalResultPlayer_s* survival_player(const SurvivalResult& result, int32_t playerId)
{
    const int32_t count = utils::get_count(result.playerArray);
    // With two players, id 5 gives entry 1 and id -1 gives entry 0. The empty case must be split
    // off first, since clamp needs an upper bound not below the lower one. The pointer leads into
    // the given result, which must outlive it.
    return count == 0 ? nullptr : &result.playerArray[std::clamp(playerId, 0, count - 1)];
}

std::shared_ptr<MetaGameConfigData::PlayableCharacter> playable_at(int32_t index)
{
    const MetaGameConfigData* config = root_config();
    return config ? utils::try_get_at(config->playableCharacterArray, index) : nullptr;
}

std::shared_ptr<MetaGameConfigData::PlayableCharacter> playable_clamped(int32_t index)
{
    const MetaGameConfigData* config = root_config();
    return config ? utils::try_get_or_clamp_index_at(config->playableCharacterArray, index) : nullptr;
}

std::shared_ptr<SurvivalBonus> survival_bonus(int32_t index)
{
    MetaGameConfigData* config = root_config();
    if (!config) return nullptr;
    AssetRef_s<SurvivalConfigData>& reference = config->survivalConfig;
    // Data without a survival configuration has no bonuses to show.
    if (reference.IsNull() || !asset_cache::contains_asset(reference.Path(), type_of<SurvivalConfigData>())) return nullptr;
    const std::shared_ptr<SurvivalConfigData> survival = reference.get();
    // A reference that passed both tests may still resolve to none, hence the second check.
    return survival ? utils::try_get_at(survival->bonusArray, index) : nullptr;
}

GameMode* game_mode()
{
    const std::shared_ptr<MetaGameGlobalState>& state = online::GlobalState();
    // The global state keeps ownership of the mode, so the pointer should not be stored.
    return state ? state->gameMode.get() : nullptr;
}

}  // namespace gui_sources
