// Damage walls: the scattered sprites inside the slanted band, the slant in
// both modes, the toxic mode that never kills a player and banks what it
// takes, jumpers over a hit-mode wall, and an asset with only "Idle".
#include "gameplay/characters/character.h"
#include "gameplay/objects/damage_instances.h"
#include "object_stage.h"
#include "schema/damage_wall_data.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// As with the areas, SetUp registers the very object the tests modify through `wall`. The sprite
// has only "Idle", so every test here also runs without "Begin" and "End" animations.
class DamageWalls : public ObjectStage {
protected:
    void SetUp() override
    {
        ObjectStage::SetUp();
        put_sprite("sprites/sparks", {{"Idle", 4}});
        wall->spriteRef.set_Path("sprites/sparks");
        put("walls/sparks", wall);
        // Fighters 0 and 1 are players, and the life taken from a player is banked in the entry
        // with its index, so both need one.
        state->playerStateArray = Array<PlayerState_s>(2);
    }

    // A wall centred on (10, 3) of size (4, 2).
    std::shared_ptr<DamageWallInstance> spawn(Fix angle = Fix())
    {
        return level->spawn_damage_wall(AssetRef_s<DamageWallData>(String("walls/sparks")),
                                        game::level_position_to_world_position(FixVec2(10, 3), Fix()), FixVec2(4, 2), angle);
    }

    void frame()
    {
        level->update_physical_objects_and_remove_destroyed();
        level->update_physical_objects_hits();
    }

    std::shared_ptr<DamageWallData> wall = std::make_shared<DamageWallData>();
};

TEST_F(DamageWalls, ItsSpritesLieInsideTheSlantedBandAndLoopIdleWithoutAWarning)
{
    // Started before the spawns, so a warning raised while a wall is being created would be caught
    // as well.
    const LogLinesSince log;
    auto straight = spawn();
    auto slanted = spawn(Fix(0x8000));
    frame();
    for (const auto& each : {straight, slanted}) {
        // Width 4 times depth 2 at the default density gives 8 sprites, whatever the slant.
        ASSERT_EQ(each->spriteList.Count(), 8);
        const FixVec2 c = each->LevelSpacePosition();
        for (const auto& sprite : each->spriteList) {
            const FixVec2 g(sprite->position.x, -sprite->position.z);
            EXPECT_LE(math::abs(g.x - c.x), Fix(0x8000));
            // The slant shifts a sprite's depth in proportion to its sideways offset, at most 0.5
            // here. At angle 0.5 the bound therefore grows from 0.5 to 0.5 + 0.5 x 0.5 = 0.75.
            EXPECT_LE(math::abs(g.y - c.y), Fix(0x8000) + Fix(0x8000) * math::abs(each->angle));
            EXPECT_EQ(sprite->AnimationName().view_or_empty(), "Idle");
        }
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DamageWalls, ItsSpriteCountRoundsEachProductThenFloors)
{
    // 0.2 is raw 13107: 0.2 x 2.5 rounds to 0.5, which times 8 is 4 sprites
    // (truncating each product would give 3.99994, so 3).
    wall->density = Fix(13107);
    auto made = level->spawn_damage_wall(AssetRef_s<DamageWallData>(String("walls/sparks")),
                                         game::level_position_to_world_position(FixVec2(10, 3), Fix()),
                                         FixVec2(Fix(0x28000), Fix::from_int(8)), Fix());
    frame();
    // The final floor makes the rounding visible: if the first product were a single raw unit
    // lower, 32767 instead of 32768, eight times it would fall just short of 4 and lose a sprite.
    EXPECT_EQ(made->spriteList.Count(), 4);
}

TEST_F(DamageWalls, TheSlantShiftsTheTestByItsAngleForEachUnitOfDepth)
{
    auto band = spawn(Fix(0x8000));
    // 1.0 behind the centre the band spans x 8.5 to 12.5.
    const Fix y = Fix::from_int(4);
    // Without a slant the band spans x 8 to 12; one unit of depth at angle 0.5 moves both edges by
    // 0.5. The four probes are 8.5, 8.25, 12.5 and 12.75, so points exactly on an edge count as
    // inside. The depth of 4 is itself the far edge of a wall 2 deep centred on 3.
    EXPECT_TRUE(band->is_inside(FixVec2(Fix(0x88000), y), FixVec2()));
    EXPECT_FALSE(band->is_inside(FixVec2(Fix(0x84000), y), FixVec2()));
    EXPECT_TRUE(band->is_inside(FixVec2(Fix(0xC8000), y), FixVec2()));
    EXPECT_FALSE(band->is_inside(FixVec2(Fix(0xCC000), y), FixVec2()));
}

TEST_F(DamageWalls, AToxicWallNeverKillsAPlayerAndBanksWhatItTakes)
{
    wall->toxicDamagePerFrame = Fix(0x8000);
    spawn();
    auto player = spawn_fighter(0, FixVec2(10, 3));
    auto jumper = spawn_fighter(1, FixVec2(11, 3), Fix::from_int(2));
    // Low enough to run out within the six frames, while the other player has plenty and shows the
    // damage without the limit.
    player->life = Fix::from_int(2);
    jumper->life = Fix::from_int(40);
    for (int32_t i = 0; i < 6; ++i) frame();
    // At 0.5 a frame the life goes 2.0, 1.5, 1.0, 0.5. A fourth step would reach 0, so the wall
    // takes nothing more, and the bank holds just the 1.5 really lost.
    EXPECT_EQ(player->life, Fix(0x8000)) << "three frames hurt, then it stops above 0";
    EXPECT_EQ(state->playerStateArray[0].bankedLife, Fix(0x18000));
    // Six frames at 0.5 take 3.0 from 40, although this player is 2.0 above the ground.
    EXPECT_EQ(jumper->life, Fix::from_int(37)) << "the poison rises to jumpers";
    EXPECT_EQ(player->toxicSlowdownTimer, 2);
}

TEST_F(DamageWalls, AHitWallHitsWhatStandsInItEveryFrameAndMissesJumpers)
{
    wall->hit = std::make_shared<CharacterData::Hit>();
    wall->hit->horizontalForce = Fix::from_int(2);
    spawn();
    auto inside = add_object<HitTarget>(game::level_position_to_world_position(FixVec2(9, 3), Fix()));
    auto jumper = add_object<HitTarget>(game::level_position_to_world_position(FixVec2(9, 3), Fix::One));
    auto outside = add_object<HitTarget>(game::level_position_to_world_position(FixVec2(20, 3), Fix()));
    for (int32_t i = 0; i < 3; ++i) frame();
    // One hit for each of the three frames: unlike a damage area, the wall does not remember whom
    // it has hit.
    EXPECT_EQ(inside->forces.size(), 3u);
    EXPECT_TRUE(jumper->forces.empty());
    EXPECT_TRUE(outside->forces.empty());
    // The asset's hit is shared by every wall made from it, so deliveries must leave it unchanged.
    EXPECT_EQ(wall->hit->horizontalForce, Fix::from_int(2));
}

}  // namespace
