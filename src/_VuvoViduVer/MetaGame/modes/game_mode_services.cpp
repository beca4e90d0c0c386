/*
 * Gives the mode classes their music, the way back for player states after a game, and checked
 * access to the session's meta-game state. The copy reads the confirmed game state and writes into
 * the global state, from which the next stage or level carries on.
 */
#include "_VuvoViduVer/MetaGame/modes/game_mode_services.h"

#include "_VuvoViduVer/MetaGame/shell/game_state_link.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "core/exceptions.h"
#include "core/number_text.h"
#include "core/utils_collections.h"
#include "platform/audio.h"
#include "platform/online/global_state.h"
#include "schema/level_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"

namespace program {

namespace {

// Pads to two characters: 6 becomes "06" and 12 stays "12".
std::string two_digits(int32_t value)
{
    const std::string digits = utils::to_string(value);
    return digits.size() < 2 ? "0" + digits : digits;
}

// A missing array or entry at any step gives an empty reference.
AssetRef_s<LevelData> clamped_level(int32_t tierId, int32_t stageId, int32_t levelId)
{
    const auto config = main_::get_MetaGameConfig();
    if (!config || config->challengeTierArray.is_null()) return {};
    const auto tier = utils::try_get_or_clamp_index_at(config->challengeTierArray, tierId);
    if (!tier || tier->stageArray.is_null()) return {};
    const auto stage = utils::try_get_or_clamp_index_at(tier->stageArray, stageId);
    if (!stage || stage->levelRefArray.is_null()) return {};
    return utils::try_get_or_clamp_index_at(stage->levelRefArray, levelId);
}

}  // namespace

void set_music_states(int32_t tierId, int32_t stageId, int32_t levelId, bool isMap)
{
    // Challenge names ignore isMap: tier 2, stage 0 gives "Challenge_2_1".
    if (tierId != 0)
        audio::set_music_manager_state("Challenge_" + utils::to_string(tierId) + "_" + utils::to_string(stageId + 1),
                                       false, true);
    else if (!isMap)
        audio::set_music_manager_state("Level_" + two_digits(stageId + 1), true, true);
    else
        audio::set_music_manager_state("Map_" + two_digits(stageId + 1), false, true);
    // The names above use the indices as given, while the level's own music comes from clamped
    // ones, so a levelId past the end takes the last level's music.
    auto levelRef = clamped_level(tierId, stageId, levelId);
    if (const auto level = levelRef.get()) audio::set_state_group_state(level->musicRef.view_or_empty(), true);
}

void copy_players_state_from_game_state_to_global_state()
{
    const auto game = confirmed_game_state();
    auto& players = global_state().playerArray;
    // Without a game this is 0 and all entries are cleared. With two players, entries 2 and 3 are
    // cleared, so nothing from an earlier game remains in them.
    const int32_t played = game && !game->playerStateArray.is_null() ? game->playerStateArray.Length() : 0;
    for (int32_t i = 0; i < MetaGameGlobalState::playerCount; ++i)
        players[i] = i < played ? game->playerStateArray[i] : PlayerState_s();
}

// Throws when there is no session state, so callers can use the reference without a check.
MetaGameGlobalState& global_state()
{
    const auto& state = online::GlobalState();
    if (!state) throw InvalidOperationException("There is no meta-game state.");
    return *state;
}

}  // namespace program
