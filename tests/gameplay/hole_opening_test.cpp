// A hole opening under characters: those standing, walking, guarding, hit
// or lying on the floor inside it start falling without air control; those
// in the air, elsewhere or already underground stay as they are.
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"
#include "schema/character_data.h"
#include "world_stage.h"

#include <gtest/gtest.h>

namespace {

using K = CharacterStateKind;
using Underground = Character::UndergroundModeEnum;

// Sets the stage for the hole check: one hole zone covers x 2 to 6 and depth 2 to 4, and a spawned
// character is put in a chosen state before check_when_hole_spawning is called on it directly.
class HoleOpening : public WorldStage {
protected:
    void SetUp() override
    {
        WorldStage::SetUp();
        put("Characters/thug", std::make_shared<CharacterData>());
        add_zone(DecorZoneEnum::hole, {{2, 2}, {2, 4}, {6, 4}, {6, 2}});
    }

    // Overwrites the state after the spawn, so the case starts from the requested kind whatever
    // state the spawn left behind.
    std::shared_ptr<Character> standing(FixVec2 point, K state, Fix height = Fix())
    {
        auto c = Character::spawn(AssetRef_s<CharacterData>(String("Characters/thug")), -1,
                                  game::level_position_to_world_position(point, height), -1, 0, Fix::from_int(-1), nullptr);
        c->state = CharacterState::create(state);
        return c;
    }
};

TEST_F(HoleOpening, CharactersOnTheFloorInsideTheHoleStartFalling)
{
    // The point (4, 3) is the middle of the hole and (8, 3) lies two units past its right edge.
    // Each row that must not fall differs from the walking row in one respect, so a failing row
    // points at one condition.
    const struct {
        const char* name;
        FixVec2 point;
        K state;
        Fix height;
        Underground underground;
        bool falls;
    } cases[] = {
        {"walking in it", at(4, 3), K::StandWalk, Fix(), Underground::none, true},
        {"lying in it", at(4, 3), K::OnGround, Fix(), Underground::none, true},
        {"guard hit in it", at(4, 3), K::StandGuardHit, Fix(), Underground::none, true},
        {"crouching in it", at(4, 3), K::Crouch, Fix(), Underground::none, false},
        {"in the air above it", at(4, 3), K::StandWalk, Fix::One, Underground::none, false},
        {"beside it", at(8, 3), K::StandWalk, Fix(), Underground::none, false},
        {"spawning from below", at(4, 3), K::StandWalk, Fix(), Underground::spawning, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto character = standing(c.point, c.state, c.height);
        character->undergroundMode = c.underground;
        character->check_when_hole_spawning();
        EXPECT_EQ(character->state->kind(), c.falls ? K::Jump : c.state);
        EXPECT_EQ(character->undergroundMode, c.falls ? Underground::falling : c.underground);
        // Fix holds 16 fractional bits, so raw -655 is about -0.01: a falling character starts
        // just below the floor, and the others keep their height.
        EXPECT_EQ(character->Y(), c.falls ? Fix(-655) : c.height);
    }
}

}  // namespace
