// The scroll-lock wall on the sample stage given a gameplay arena, each run
// stepping a real game: the wall rises with the player's walk no further
// than the cameras' left bound and the characters' left edges, and without
// a camera it still follows the characters; a newcomer brought in behind the
// wall crosses it without being pushed, and once wholly in front of it, is
// held by it.
#include "data_folder/sample_stage.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "persistence/asset_cache.h"
#include "persistence/reflection.h"
#include "schema/level_data.h"
#include "support/cached_assets.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Inputs = com_to_meta_game::PlayerFrameInputs_s;
using sample_stage::FrameInputs;

// The stage's level in the cache, in place of the running one, with an
// arena over the right part of the floor; the arena.
std::shared_ptr<LevelObject::GameplayArena> add_arena()
{
    const auto data = reflection::deep_clone(asset_cache::get<LevelData>(String(sample_stage::levelPath)));
    auto arena = std::make_shared<LevelObject::GameplayArena>();
    arena->position = FixVec2(Fix::from_int(20), Fix());
    arena->width = Fix::from_int(28);
    const std::shared_ptr<LevelObject::Group>& scene = data->groupArray[0];
    std::vector<std::shared_ptr<LevelObject>> children(scene->childArray.begin(), scene->childArray.end());
    children.push_back(arena);
    scene->childArray = Array<std::shared_ptr<LevelObject>>::from(children);
    data->on_root_asset_modified(String(sample_stage::levelPath));
    test_support::put_asset(sample_stage::levelPath, data);
    return arena;
}

// Player 0 walking right.
FrameInputs walk_right()
{
    FrameInputs inputs{};
    inputs[0].encodedStickAngle = 128;
    inputs[0].set(Inputs::stickPushedBit);
    inputs[0].set(Inputs::stickButtBit);
    return inputs;
}

Fix leftmost_edge(const LevelState& level)
{
    Fix edge = Fix::MaxValue;
    for (const std::shared_ptr<Character>& character : level.characterList)
        edge = std::min(edge, character->X() - character->CollisionEllipseRadius().x);
    return edge;
}

TEST(ScrollLockWallSession, TheWallRisesNoFurtherThanTheCamerasShowAndWithoutACameraFollowsTheCharacters)
{
    SampleStageGame stage(0, 1);
    const std::shared_ptr<LevelObject::GameplayArena> arena = add_arena();
    const std::shared_ptr<GameState> live = stage.state;
    LevelState& level = *live->get_ActiveLevelState();
    int32_t camerasDecided = 0;
    for (int32_t frame = 0; frame < 240; ++frame) {
        const Fix before = level.leftWallX;
        live->advance_one_frame(frame < 10 ? FrameInputs{} : walk_right(), true);
        const Fix shown = game::CamerasBounds(level).min.x;
        const Fix characters = leftmost_edge(level);
        EXPECT_EQ(level.leftWallX, std::max(before, std::min({arena->position.x, shown, characters}))) << "frame " << frame;
        if (shown < arena->position.x && shown < characters && level.leftWallX == shown) ++camerasDecided;
    }
    EXPECT_GT(camerasDecided, 100) << "the view's left edge held the wall back";
    EXPECT_GT(level.leftWallX, Fix::from_int(5)) << "the walk right moved it on";

    // Without a camera nothing is shown: the arena and the characters alone
    // hold it back.
    ASSERT_LT(level.leftWallX, std::min(arena->position.x, leftmost_edge(level)));
    level.cameraList.Clear();
    for (int32_t frame = 0; frame < 60; ++frame) {
        const Fix before = level.leftWallX;
        live->advance_one_frame(walk_right(), true);
        EXPECT_EQ(level.leftWallX, std::max(before, std::min(arena->position.x, leftmost_edge(level)))) << "frame " << frame;
    }
}

TEST(ScrollLockWallSession, ANewcomerCrossesTheWallUnpushedAndIsHeldOnceInFrontOfIt)
{
    SampleStageGame stage(0, 1);
    add_arena();
    const std::shared_ptr<GameState> live = stage.state;
    LevelState& level = *live->get_ActiveLevelState();
    for (int32_t frame = 0; frame < 120; ++frame) live->advance_one_frame(walk_right(), true);
    const Fix wall = level.leftWallX;
    ASSERT_EQ(wall, game::CamerasBounds(level).min.x) << "the wall keeps up with the view";

    // A goon brought in across the wall, its centre behind it, carried left
    // a little each frame (as a hit or a belt would).
    const std::shared_ptr<Character> goon =
        level.spawn_npc(AssetRef_s<CharacterData>(String(sample_stage::goonPath)),
                        FixVec3(wall - Fix(0x4000), Fix(), level.characterList[0]->Z()), -1, -1, String(), 0, -1,
                        Fix::from_int(-1));
    const Fix radius = goon->CollisionEllipseRadius().x;
    const Fix push(0x4CCD);  // 0.3
    for (int32_t frame = 0; frame < 3; ++frame) {
        const Fix from = goon->X() - push;
        goon->set_Position(FixVec3(from, goon->Y(), goon->Z()));
        live->advance_one_frame(FrameInputs{}, true);
        EXPECT_LT(goon->X(), wall) << "not thrown in front of the wall, frame " << frame;
        EXPECT_LE(goon->X() - from, Fix(0x2000)) << "frame " << frame;  // its own walk, 0.125 at most
    }

    // Its walk towards the player takes it across; then the wall holds it.
    for (int32_t frame = 0; frame < 240 && goon->X() - radius < level.leftWallX + Fix(0x8000); ++frame)
        live->advance_one_frame(FrameInputs{}, true);
    ASSERT_GE(goon->X() - radius, level.leftWallX + Fix(0x8000)) << "it walked in";
    for (int32_t frame = 0; frame < 6; ++frame) {
        goon->set_Position(FixVec3(goon->X() - push, goon->Y(), goon->Z()));
        live->advance_one_frame(FrameInputs{}, true);
        EXPECT_GE(goon->X() - radius, level.leftWallX) << "frame " << frame;
    }
}

}  // namespace
