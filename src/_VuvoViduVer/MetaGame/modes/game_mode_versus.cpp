/*
 * Runs a versus match in one configured arena. A start checks the arena, resets the shared stage
 * state and opens the loading screen; the next on_next starts the session and sets its music, and
 * a further one leaves it. Retry and game over are not part of this flow and throw.
 */
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_services.h"
#include "_VuvoViduVer/MetaGame/modes/mode_screen_links.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "core/exceptions.h"
#include "core/number_text.h"
#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "platform/audio.h"
#include "schema/level_data.h"
#include "schema/main_root_content.h"
#include "schema/gameplay_config_data.h"
#include "schema/meta_game_config_data.h"

std::shared_ptr<DifficultySettings> GameMode::Versus::get_difficulty_settings() const
{
    const auto config = main_::get_MetaGameConfig();
    const auto gameplay = config ? config->gameplayConfig.get() : nullptr;
    // Throws instead of returning null, so a caller that gets past this has a loaded gameplay
    // configuration.
    if (!gameplay) throw InvalidOperationException("The gameplay configuration is not loaded.");
    return gameplay->versusDifficultySettings;
}

bool GameMode::Versus::internal_equal_to(const GameMode& other) const
{
    const auto& that = static_cast<const Versus&>(other);
    if (arenaId != that.arenaId || state != that.state) return false;
    // Settles null arrays before their lengths are read. Two nulls are equal, but a null array
    // differs from an empty one.
    if (teamArray.is_null() || that.teamArray.is_null()) return teamArray.is_null() && that.teamArray.is_null();
    if (teamArray.Length() != that.teamArray.Length()) return false;
    for (int32_t i = 0; i < teamArray.Length(); ++i)
        if (teamArray[i] != that.teamArray[i]) return false;
    return true;
}

namespace {

using Versus = GameMode::Versus;

// The reference points into the configuration, which must be loaded and stay so while it is used.
const Array<std::shared_ptr<MetaGameConfigData::VersusArena>>& arenas()
{
    return main_::get_MetaGameConfig()->versusArenaArray;
}

bool arena_configured(int32_t arenaId)
{
    // A null entry within the range also counts as not configured.
    return !arenas().is_null() && arenaId >= 0 && arenaId < arenas().Length() && arenas()[arenaId];
}

}  // namespace

int32_t Versus::get_PlayerTeam(int32_t playerId) const
{
    // Clamped, so a player beyond a team array of 2 gets the team of entry 1.
    return utils::try_get_or_clamp_index_at(teamArray, playerId);
}

AssetRef_s<LevelData> Versus::get_LevelRef() const
{
    return arena_configured(arenaId) ? arenas()[arenaId]->level : AssetRef_s<LevelData>();
}

void Versus::set_music_states() const
{
    // The state names count from one: arena 0 sets Versus_1.
    audio::set_music_manager_state("Versus_" + utils::to_string(arenaId + 1), false, true);
    if (arenas().is_null()) return;
    const auto arena = utils::try_get_or_clamp_index_at(arenas(), arenaId);
    if (!arena) return;
    auto levelRef = arena->level;
    if (const auto level = levelRef.get()) audio::set_state_group_state(level->musicRef.view_or_empty(), true);
}

void Versus::exit()
{
    program::exit_gameplay_session(true);
    if (main_::get_MetaGameConfig()->demoMode) program::mode_screen_links::get().open_demo_end();
}

void Versus::on_start()
{
    // Checked before anything is reset, so a bad arena quits with the stage state untouched.
    if (!arena_configured(arenaId)) {
        utils::data_error("GameMode+Versus", "arenaId " + utils::to_string(arenaId) + " is outside the configuration");
        on_quit();
        return;
    }
    program::global_state().reset_for_stage_start(true);
    // Must be loading before the screen opens, or on_next would exit instead of starting the
    // session.
    state = StateEnum::loading;
    program::mode_screen_links::get().open_loading();
}

void Versus::on_next()
{
    if (state == StateEnum::loading) {
        state = StateEnum::gameplay;
        program::start_gameplay_session();
        set_music_states();
    } else {
        exit();
    }
}

void Versus::on_retry()
{
    throw NotImplementedException();
}

void Versus::on_game_over()
{
    throw NotImplementedException();
}
