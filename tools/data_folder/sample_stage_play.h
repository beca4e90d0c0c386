#pragma once
// Playing the sample stage (sample_stage.h) the same way everywhere: the
// simulation tests, the benchmarks, kex_sim_hashes and the lockstep driver
// start the same game from the same meta-game state, put the same extra
// fighters on the floor and feed the same scripted inputs, so their runs and
// their per-frame hashes can be compared.
//
// The records must be in the asset cache (read from a data folder the tool
// wrote, or put there by a test) with the four playable characters in the
// root configuration. Threads: whichever thread steps the game.

#include "gameplay/game_state.h"
#include "schema/game_mode.h"
#include "schema/meta_game_global_state.h"
#include "schema/player_frame_inputs.h"

#include <array>
#include <cstdint>
#include <memory>

namespace sample_stage {

using FrameInputs = std::array<com_to_meta_game::PlayerFrameInputs_s, 4>;

inline constexpr int32_t maxExtraFighters = 30;

// The meta-game state of a game of `mode` for `players` players (1 to 4),
// each on its own playable character with the fighter's full life, seeded
// with `seed`.
std::shared_ptr<MetaGameGlobalState> start_state(std::shared_ptr<GameMode> mode, int32_t players, int32_t seed);
// Puts `count` (at most maxExtraFighters) non-player fighters on the floor
// of the state's active level with LevelState::spawn_npc, in rows of ten
// between the pillars. The state must be the thread's current one.
void spawn_extra_fighters(GameState& state, int32_t count);
// The scripted input of every player at one frame (counted from 0): a
// stick that sweeps round and buttons pressed in bursts, drawn from a hash
// of seed, frame and player, so any frame can be had on its own.
FrameInputs scripted_inputs(uint64_t seed, int64_t frame);

}  // namespace sample_stage
