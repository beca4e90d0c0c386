// Four players walk the world tour stage for 1,800 frames (over the slope,
// past the hole, under the ceiling, into the arena and back) while its
// spawners bring in thirty goons, one of them off screen on a random side:
// no goon out of a grab moves more than 0.5 in a frame, nobody ends inside a
// collision zone or behind the scroll-lock wall, which ends up with the
// view, the camera keeps within its camera zone every frame, a quiet copy
// stepped on another thread hashes the same every frame, and after the
// warm-up the frames that bring in no newcomer allocate nothing.
// The belt lies beyond where the players get; its drift has its own test.
#include "core/fix_bounding_box2d.h"
#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "gameplay/state_hash.h"
#include "persistence/reflection.h"
#include "support/alloc_counter.h"
#include "support/quiet_copy_run.h"
#include "support/world_tour_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

using sample_stage::FrameInputs;
using Inputs = com_to_meta_game::PlayerFrameInputs_s;

constexpr uint8_t right = 128;
constexpr uint8_t left = 0;

// Each player's path: mostly right, drifting in depth its own way, back
// left for a while every 600 frames, jumping and punching in its own rhythm.
FrameInputs tour_inputs(int32_t frame)
{
    FrameInputs inputs{};
    for (int32_t p = 0; p < 4; ++p) {
        Inputs& input = inputs[static_cast<size_t>(p)];
        const int32_t phase = (frame + p * 97) % 600;
        const int32_t drift[4] = {0, 12, (frame / 90) % 2 == 0 ? 20 : -20, -8};
        input.encodedStickAngle = static_cast<uint8_t>((phase < 430 ? right : left) + drift[p]);
        input.set(Inputs::stickPushedBit);
        input.set(Inputs::stickButtBit);
        if ((frame + p * 13) % 47 == 0) input.set(Inputs::jumpBit);
        if ((frame / 6 + p) % 9 == 0) input.set(Inputs::attackXBit);
    }
    return inputs;
}

TEST(WorldTour, PlayersAndNewcomersStayInTheWorldAndACopyKeepsInStep)
{
    constexpr int32_t frames = 1800;
    constexpr int32_t warmUp = 60;
    const WorldTourStage stage;
    const std::shared_ptr<GameState>& live = stage.state;
    const std::shared_ptr<LevelState> level = live->get_ActiveLevelState();
    ASSERT_EQ(level->characterList.Count(), 4);
    const auto copy = reflection::deep_clone(live);
    std::vector<FrameInputs> inputs;
    for (int32_t frame = 0; frame < frames; ++frame) inputs.push_back(tour_inputs(frame));
    // A rehearsal on this thread first: what the process and the thread make
    // once, on first use, is made before the frames are counted.
    const auto rehearsal = reflection::deep_clone(live);
    for (const FrameInputs& frame : inputs) rehearsal->advance_one_frame(frame, true);
    game::state = live;

    const FixBoundingBox2d_s cameraZone(world_tour::cameraZoneMin, world_tour::cameraZoneMax);
    const Fix slack(66);  // 0.001: the camera's sweep stops a hair from the zone
    std::shared_ptr<HazardInstance> belt;
    for (const std::shared_ptr<PhysicalObjectBase>& object : level->physicalObjectList)
        if (auto hazard = std::dynamic_pointer_cast<HazardInstance>(object); hazard && hazard->get_IsConveyor()) belt = hazard;
    ASSERT_NE(belt, nullptr);
    std::map<int32_t, Fix> farthest;
    std::vector<uint64_t> liveHashes;
    int32_t stateChanges = 0;
    int32_t sloped = 0;   // player frames on the slope
    int32_t allocatingFrames = 0;
    for (int32_t frame = 0; frame < frames; ++frame) {
        std::vector<std::pair<std::shared_ptr<Character>, CharacterState*>> before;
        std::map<uint32_t, Fix> npcX;  // where the unheld newcomers stood
        for (const std::shared_ptr<Character>& character : level->characterList) {
            before.emplace_back(character, character->state.get());
            if (!character->IsPlayer() && !character->GrabSource()) npcX[character->uid] = character->X();
        }
        const int32_t objectsBefore = level->characterList.Count() + level->physicalObjectList.Count() + level->pickupList.Count();
        const AllocationCounter counter;
        live->advance_one_frame(inputs[static_cast<size_t>(frame)], true);
        const uint64_t allocations = counter.count();
        const uint64_t allocatedBytes = counter.bytes();
        liveHashes.push_back(state_hash(*live));

        const std::shared_ptr<Camera> camera = level->cameraList[0];
        const FixVec2 half = camera->Size() / Fix::from_int(2);
        const FixVec2 centre = camera->LevelSpacePosition();
        ASSERT_GE(centre.x - half.x, cameraZone.Left() - slack) << "frame " << frame;
        ASSERT_LE(centre.x + half.x, cameraZone.Right() + slack) << "frame " << frame;
        ASSERT_GE(centre.y - half.y, cameraZone.Bottom() - slack) << "frame " << frame;
        ASSERT_LE(centre.y + half.y, cameraZone.Top() + slack) << "frame " << frame;

        for (const std::shared_ptr<Character>& character : level->characterList) {
            // Walls and decor stop, slide and push out no further than a step:
            // nobody that is not held jumps.
            const auto was = npcX.find(character->uid);
            if (was != npcX.end() && !character->GrabSource()) {
                EXPECT_LE(math::abs(character->X() - was->second), Fix(0x8000)) << "frame " << frame << " " << character->uid;
            }
            if (character->playerId < 0) continue;
            farthest[character->playerId] = std::max(farthest[character->playerId], character->X());
            if (!character->IsOnFloor()) continue;
            if (character->get_ground_slope() == world_tour::slopeValue) ++sloped;
        }

        if (frame < warmUp) continue;
        for (const auto& [character, state] : before)
            if (character->state.get() != state) ++stateChanges;
        const int32_t objectsAfter = level->characterList.Count() + level->physicalObjectList.Count() + level->pickupList.Count();
        if (objectsAfter > objectsBefore) continue;  // newcomers are made with their sprites, lists and controllers
        if (allocations > 0) ++allocatingFrames;
        EXPECT_EQ(allocations, 0u) << "frame " << frame << " bytes " << allocatedBytes;
    }

    int32_t spawned = 0;
    for (const CharacterSpawnerInstance_s& spawner : level->characterSpawnerInstanceArray) spawned += spawner.spawnCount;
    EXPECT_EQ(spawned, 2 * world_tour::spawnedPerSpawner);
    EXPECT_GT(stateChanges, 100);  // states change all the time, and allocate nothing
    EXPECT_GT(sloped, 100);
    // A goon already reeling in the air is hit three times in one frame: its
    // three new AirHit states are spares too.
    EXPECT_EQ(allocatingFrames, 0);
    for (int32_t p = 0; p < 4; ++p) EXPECT_GT(farthest[p], Fix::from_int(25)) << "player " << p << " got past the hole";
    for (const std::shared_ptr<Character>& character : level->characterList) {
        EXPECT_FALSE(game::is_point_inside_active_zone(character->LevelSpacePosition(), DecorZoneEnum::collision))
            << character->uid;
        EXPECT_GE(character->X(), level->leftWallX) << character->uid;
    }
    // Nobody was left stranded behind the wall to hold it back: at the end
    // it keeps up with the view.
    EXPECT_EQ(level->leftWallX, game::CamerasBounds(*level).min.x);

    const std::vector<uint64_t> copyHashes = quiet_copy_hashes(copy, inputs);
    game::state = live;
    EXPECT_EQ(copyHashes, liveHashes);
    EXPECT_TRUE(reflection::deep_equals(copy, live));
}

}  // namespace

namespace {

TEST(WorldTour, TheBeltDriftsGroundedCharactersInGameplayOnly)
{
    const WorldTourStage stage;
    stage.state->advance_one_frame(FrameInputs{}, true);  // the frame lists the running belt
    const FixVec2 onBelt = (world_tour::conveyorMin + world_tour::conveyorMax) / Fix::from_int(2);
    struct Case {
        const char* name;
        FixVec2 point;
        Fix height;
        GameSessionModeEnum mode;
        Fix drift;
    };
    const Case cases[] = {
        {"grounded on the belt", onBelt, Fix(), GameSessionModeEnum::gameplay, world_tour::conveyorSpeedX},
        {"in the air over it", onBelt, Fix::One, GameSessionModeEnum::gameplay, Fix()},
        {"beside it", FixVec2(world_tour::conveyorMin.x - Fix::One, onBelt.y), Fix(), GameSessionModeEnum::gameplay, Fix()},
        {"in a cinematic", onBelt, Fix(), GameSessionModeEnum::cinematic, Fix()},
    };
    for (const Case& c : cases) {
        stage.state->mode = c.mode;
        FixVec3 position = game::level_position_to_world_position(c.point, c.height);
        const Fix x = position.x;
        game::apply_conveyor(position);
        EXPECT_EQ(position.x - x, c.drift) << c.name;
    }
}

}  // namespace
