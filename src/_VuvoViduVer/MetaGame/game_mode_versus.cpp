/*
 * Takes the versus difficulty from the gameplay configuration and compares two versus modes by
 * arena, state and teams.
 */
#include "_VuvoViduVer/MetaGame/game_mode_versus.h"

#include "core/exceptions.h"
#include "schema/main_root_content.h"
#include "schema/gameplay_config_data.h"
#include "schema/meta_game_config_data.h"

std::shared_ptr<DifficultySettings> GameMode::Versus::get_difficulty_settings() const
{
    const auto config = main_::get_MetaGameConfig();
    const auto gameplay = config ? config->gameplayConfig.get() : nullptr;
    // No default stands in here: asking before the configuration has loaded throws.
    if (!gameplay) throw InvalidOperationException("The gameplay configuration is not loaded.");
    return gameplay->versusDifficultySettings;
}

bool GameMode::Versus::internal_equal_to(const GameMode& other) const
{
    const auto& that = static_cast<const Versus&>(other);
    if (arenaId != that.arenaId || state != that.state) return false;
    // Two null team arrays are equal, but a null one differs from an empty one. Past this line
    // both can be indexed.
    if (teamArray.is_null() || that.teamArray.is_null()) return teamArray.is_null() && that.teamArray.is_null();
    if (teamArray.Length() != that.teamArray.Length()) return false;
    // Teams are compared slot by slot, so the same teams in another order are not equal.
    for (int32_t i = 0; i < teamArray.Length(); ++i)
        if (teamArray[i] != that.teamArray[i]) return false;
    return true;
}
