#pragma once
// A crowd on the sample stage (support/sample_stage_game.h): `count` AI
// fighters of the sample data in two teams (2 and 3, alternating) on a grid
// of 64 a row, half a unit apart along x and 0.1875 along depth, from
// (4, 1) on. What the crowd benchmark steps and the tests that keep its
// fights as they were.

#include "data_folder/sample_stage.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "support/sample_stage_game.h"

#include <cstdint>

inline void spawn_sample_stage_crowd(SampleStageGame& game, int32_t count)
{
    LevelState& level = *game.state->get_ActiveLevelState();
    for (int32_t i = 0; i < count; ++i) {
        const FixVec2 point(Fix::from_int(4) + Fix(0x8000) * (i % 64), Fix::One + Fix(0x3000) * (i / 64));
        level.spawn_npc(AssetRef_s<CharacterData>(String(sample_stage::fighterPath)),
                        game::level_position_to_world_position(point, Fix()), -1, -1, String(), 0, 2 + i % 2,
                        Fix::from_int(-1));
    }
}
