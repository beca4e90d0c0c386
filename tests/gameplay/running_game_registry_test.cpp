// Every kind of the running game's families against the registry: a kind
// left unregistered, or registered under another number, fails here before
// it fails a game dump.
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/game_state.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/objects/thrown_pickup.h"

#include "support/populated_game_state.h"
#include "support/record_test.h"
#include "support/thrown_message.h"

#include <map>
#include <string>

using test_support::message_of;

namespace {

// The first test compares the registered numbers with a table written out by hand, the second
// writes a whole state, so a kind has to be both numbered correctly and accepted by the writer.
class RunningGameRegistry : public RecordTest {};

// A physical object that no kind number names.
class UnlistedObject : public PhysicalObjectBase {};

// Maps the full name of each direct child of the root to its number. Deeper descendants are left
// out because they belong to the family of their own parent: StandHit is listed under
// GroundHitState, not under CharacterState.
std::map<std::string, int32_t> registered_kinds(const Type* root)
{
    std::map<std::string, int32_t> kinds;
    for (const reflection::DerivedClass_s& kind : reflection::get_instantiable_derived_class_array(root))
        if (kind.type != root && kind.type->baseType == root) kinds[kind.type->fullName.str()] = kind.type->subclassTag;
    return kinds;
}

TEST_F(RunningGameRegistry, EveryKindIsRegisteredUnderItsNumber)
{
    // The numbers are literals, so a changed registration cannot change the expectation with it.
    // The gaps at 3, 4, 13 and 14 in the CharacterState family are the numbers of the
    // GroundHitState family.
    const struct {
        const Type* root;
        std::map<std::string, int32_t> kinds;
    } families[] = {
        {type_of<PhysicalObjectBase>(),
         {{"DestroyableObjectInstance", 4}, {"Character", 5}, {"ThrownPickup", 8}, {"ProjectileInstance", 10},
          {"HazardInstance", 11}, {"DamageAreaInstance", 19}, {"DamageWallInstance", 20}, {"RobotPartInstance", 21},
          {"BallInstance", 22}, {"ActivableInstance", 23}}},
        {type_of<CharacterController>(), {{"AiCharacterController", 1}, {"PlayerCharacterController", 2}}},
        {type_of<AnimatedSprite>(), {{"PickupInstance", 2}}},
        {type_of<RobotInstance::JointFx>(), {{"RobotInstance+JointFx+Shock", 3}, {"RobotInstance+JointFx+Shake", 4}}},
        {type_of<CharacterState>(),
         {{"StandWalk", 1}, {"StandMove", 2}, {"StandGuard", 5}, {"StandDie", 6}, {"OnGround", 7}, {"Jump", 8},
          {"GroundHitState", 9}, {"Disapear", 10}, {"Dash", 11}, {"CrouchMove", 12}, {"CrouchGuard", 15},
          {"Crouch", 16}, {"AirMove", 17}, {"AirLightHit", 18}, {"AirHit", 19}}},
        {type_of<GroundHitState>(), {{"StandHit", 3}, {"StandGuardHit", 4}, {"CrouchHit", 13}, {"CrouchGuardHit", 14}}},
    };
    for (const auto& family : families) {
        SCOPED_TRACE(family.root->fullName.str());
        // Whole maps are compared, so an extra kind fails just like a missing or renumbered one.
        EXPECT_EQ(registered_kinds(family.root), family.kinds);
    }
    // For this family only the count is checked, not the names or numbers.
    EXPECT_EQ(registered_kinds(type_of<BtNodeInstance>()).size(), 27u);
}

TEST_F(RunningGameRegistry, AStateHoldingEveryKindIsWrittenAndAnUnlistedOneIsNamed)
{
    const auto state = populated_game_state();
    // The populated state must be written without an error first, so that the failure below can
    // only come from the added object.
    EXPECT_EQ(message_of([&] { written(box(state)); }), "<no error>");

    state->get_ActiveLevelState()->physicalObjectList.Add(std::make_shared<UnlistedObject>());
    const std::string message = message_of([&] { written(box(state)); });
    // Finding the text at position 0 means the message starts with it; the rest is only printed on
    // failure.
    EXPECT_EQ(message.rfind("Unexpected sub-type: ", 0), 0u) << message;
}

}  // namespace
