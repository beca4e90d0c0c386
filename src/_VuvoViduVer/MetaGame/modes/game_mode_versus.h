#pragma once
// GameMode+Versus: one battle between teams of players in a versus arena.
// The versus set-up screens choose the arena (an index into the root
// configuration's versus arenas) and the teams; the difficulty is the
// gameplay configuration's versus settings. The battle's own rules belong to
// the simulation.
//
// Main thread, master machine only.

#include "core/array.h"
#include "core/record.h"
#include "persistence/asset_ref.h"
#include "schema/game_mode.h"

#include <cstdint>
#include <memory>

class GameMode::Versus : public GameMode {
public:
    enum class StateEnum : int32_t { loading = 0, gameplay = 1 };

    int32_t arenaId = 0;
    StateEnum state = StateEnum::loading;
    Array<int32_t> teamArray;  // the team of each player; four entries when set

    GameModeEnum Kind() const override { return GameModeEnum::Versus; }

    void on_start() override;
    void on_next() override;
    // A battle is neither retried nor lost: NotImplementedException.
    void on_retry() override;
    void on_game_over() override;
    void on_quit() override { exit(); }
    void reset_music_state_in_game() override { set_music_states(); }

    // The arena's level; empty for an arena outside the configuration.
    AssetRef_s<LevelData> get_LevelRef() const override;
    AssetRef_s<LevelData> get_NextLevelRef() const override { return get_LevelRef(); }
    std::shared_ptr<DifficultySettings> get_difficulty_settings() const override;
    // The player's entry of teamArray, the player id clamped into the array
    // (a peer's array may be short); 0 without teams.
    int32_t get_PlayerTeam(int32_t playerId) const override;

    // "Versus_<arena + 1>" and the arena level's music.
    void set_music_states() const;
    // Back to the menus (the demo's end screen in the demo).
    void exit();

protected:
    bool internal_equal_to(const GameMode& other) const override;
};

KEX_ENUM(GameMode::Versus::StateEnum, loading, gameplay)
KEX_SUBCLASS(GameMode::Versus, GameMode, 6,
    KEX_FIELD(1, arenaId),
    KEX_FIELD(2, state),
    KEX_FIELD(3, teamArray))
