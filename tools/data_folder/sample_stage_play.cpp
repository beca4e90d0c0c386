#include "data_folder/sample_stage_play.h"

#include "core/exceptions.h"
#include "data_folder/sample_stage.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "schema/character_data.h"

namespace sample_stage {

namespace {

// splitmix64: a well-mixed 64-bit value of any 64-bit input.
uint64_t mix(uint64_t x)
{
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

std::shared_ptr<MetaGameGlobalState> start_state(std::shared_ptr<GameMode> mode, int32_t players, int32_t seed)
{
    if (players < 1 || players > playableCount) throw ArgumentOutOfRangeException("players");
    auto state = std::make_shared<MetaGameGlobalState>();
    state->gameMode = std::move(mode);
    for (int32_t slot = 0; slot < players; ++slot) {
        state->playerArray[slot].innerPlayableIndex = slot + 1;
        state->playerArray[slot].life = Fix::from_int(fighterMaxLife);
    }
    state->randomSeed = seed;
    return state;
}

void spawn_extra_fighters(GameState& state, int32_t count)
{
    if (count < 0 || count > maxExtraFighters) throw ArgumentOutOfRangeException("count");
    LevelState& level = *state.get_ActiveLevelState();
    for (int32_t i = 0; i < count; ++i) {
        // Level-space (x, y) on the floor, three rows of ten from x 16.
        const FixVec2 point(Fix::from_int(16) + Fix(0x18000) * (i % 10), Fix::from_int(1) + Fix::from_int(3) * (i / 10));
        level.spawn_npc(AssetRef_s<CharacterData>(String(fighterPath)), game::level_position_to_world_position(point, Fix()),
                        -1, -1, String(), 0, -1, Fix::from_int(-1));
    }
}

FrameInputs scripted_inputs(uint64_t seed, int64_t frame)
{
    FrameInputs inputs{};
    for (size_t player = 0; player < inputs.size(); ++player) {
        const uint64_t draw = mix((seed * 0x100000001b3ull) ^ (static_cast<uint64_t>(frame) * 4 + player));
        // Hold the stick for a while and turn it slowly; press buttons in
        // bursts a few frames long, as hands do.
        const uint64_t phase = mix(seed ^ ((static_cast<uint64_t>(frame) / 12) * 4 + player));
        com_to_meta_game::PlayerFrameInputs_s& input = inputs[player];
        input.encodedStickAngle = static_cast<uint8_t>(phase + static_cast<uint64_t>(frame));
        input.encodedButtons = static_cast<uint8_t>(phase >> 8);
        if ((draw & 3) == 0) input.encodedButtons ^= static_cast<uint8_t>(draw >> 8);
    }
    return inputs;
}

}  // namespace sample_stage
