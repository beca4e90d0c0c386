/*
 * Grants achievements at most once per process and decides whether a run may post its score. The
 * public grant functions ask check_achievement first, which records the key in the shared set, and
 * go on to the store only when it answers false. A save-game grant reaches the store with -1 for
 * slot and controller, while the other grants go through local slots that hold a controller.
 */
#include "_VuvoViduVer/MetaGame/results/program_achievements.h"

#include "core/utils_log.h"
#include "schema/main_root_content.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "platform/store_services.h"
#include "schema/game_mode.h"

#include <optional>

namespace program {

std::set<std::string> achievementIdSet;
std::function<bool()> scoreWasFlagged;

namespace {

bool in_training()
{
    const auto& state = online::GlobalState();
    return state && state->gameMode && state->gameMode->Kind() == GameModeEnum::Training;
}

// The controller of a slot that exists, is local and has one.
std::optional<int32_t> local_slot_controller(int32_t slot)
{
    const auto view = online::get_player_slot(slot);
    if (!view || !online::is_local(*view) || view->ControllerId() == online::noController) return std::nullopt;
    return view->ControllerId();
}

// The number is appended without a separator, so "no_damage" for player 2 becomes "no_damage2"; a
// negative player keeps the plain name.
std::string key_of(const std::string& name, int32_t player)
{
    return player >= 0 ? name + std::to_string(player) : name;
}

}  // namespace

bool check_achievement(const std::string& name, int32_t player)
{
    // These refusals return before the insert below, so a name asked for in the demo or in
    // training is not used up.
    if (name.empty() || main_::get_MetaGameConfig()->demoMode || in_training()) return true;
    // Recorded when asked: a grant the store refuses is not asked again.
    return !achievementIdSet.insert(key_of(name, player)).second;
}

void set_achievement_savegame(const std::string& name)
{
    if (check_achievement(name, -1)) return;
    utils::log_write_line("ACHIEVEMENT", name + " as SaveGame achievement", utils::LogImportanceEnum::info);
    platform::set_achievement(name, -1, -1);
}

void set_achievement_everyone(const std::string& name)
{
    if (check_achievement(name, -1)) return;
    // The gate was asked once under the plain name, so the slots are granted directly; slots
    // without a local controller are passed over.
    for (int32_t slot = 0; slot < 4; ++slot) internal_set_achievement_for_player(name, slot);
}

void set_achievement_for_player(const std::string& name, int32_t player)
{
    if (check_achievement(name, player)) return;
    internal_set_achievement_for_player(name, player);
}

bool internal_set_achievement_for_player(const std::string& name, int32_t slot)
{
    const std::optional<int32_t> controller = local_slot_controller(slot);
    if (!controller) return false;
    utils::log_write_line("ACHIEVEMENT", name + " playerId:" + std::to_string(slot) + " controllerId:" + std::to_string(*controller),
                          utils::LogImportanceEnum::info);
    return platform::set_achievement(name, slot, *controller);
}

bool can_post_to_leaderboard()
{
    const auto& state = online::GlobalState();
    if (!state || state->PlayerCount() != 1) return false;
    const auto& playables = main_::get_MetaGameConfig()->playableCharacterArray;
    for (const PlayerState_s& player : state->playerArray) {
        if (!player.IsPlaying()) continue;
        const int32_t index = player.PlayableIndex();
        // An index outside the configuration or an empty entry refuses the post instead of being
        // read.
        if (index < 0 || index >= playables.Length() || !playables[index]) return false;
        if (!playables[index]->onlineLeaderboardsEnabled) return false;
    }
    // The callback is tested before the call because calling an empty std::function throws.
    return !(scoreWasFlagged && scoreWasFlagged());
}

}  // namespace program
