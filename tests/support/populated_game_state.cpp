/*
 * Assembles a game state from records that the populator has filled, then overwrites the members
 * that need particular values, such as uids, teams and controllers. Kinds come from reflection
 * rather than from a list here, so registering another kind can change the state and its hash. The
 * depth given to filled matters throughout: 0 keeps class members and lists of class records as
 * the type creates them, ready for parts attached by hand, while 1 also fills one level of them.
 */
#include "support/populated_game_state.h"

#include "gameplay/characters/bt_composite_instances.h"
#include "gameplay/characters/bt_leaf_instances.h"
#include "gameplay/characters/character.h"
#include "gameplay/game_state.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "persistence/reflection.h"
#include "persistence/type_of.h"
#include "support/record_populator.h"

#include <vector>

namespace {

// Makes a record of the kind `type` names but returns it as a T, so a kind picked at run time fits
// a list of its base class.
template <class T>
std::shared_ptr<T> filled(const Type* type, int32_t depth = 1)
{
    return unbox<std::shared_ptr<T>>(populated_record(type, depth));
}

template <class T>
std::shared_ptr<T> filled(int32_t depth = 1)
{
    return filled<T>(type_of<T>(), depth);
}

// Callers walk this in reflection's order, which therefore decides the uid, state or place in the
// tree that a kind gets.
std::vector<const Type*> kinds_of(const Type* root)
{
    std::vector<const Type*> kinds;
    for (const reflection::DerivedClass_s& kind : reflection::get_instantiable_derived_class_array(root))
        kinds.push_back(kind.type);
    return kinds;
}

// A tree holding every instance kind once: the kinds with children in a
// chain, each holding the next one and one leaf.
std::shared_ptr<BtNodeInstance> every_instance_kind(int32_t seed)
{
    std::vector<std::shared_ptr<BtNodeInstance>> leaves;
    std::vector<std::shared_ptr<BtNodeInstance>> parents;
    for (const Type* kind : kinds_of(type_of<BtNodeInstance>())) {
        auto node = filled<BtNodeInstance>(kind, 0);
        node->collidingFrames = seed;
        if (dynamic_cast<IBtNodeInstanceChildren*>(node.get())) parents.push_back(node);
        else leaves.push_back(node);
    }
    // Needs at least one leaf kind, for back() here and for the modulo below. With leaves L0, L1,
    // L2 and parents P0, P1, the chain starts at L2, P0 holds {L2, L0}, P1 holds {P0, L1}, and P1
    // is returned as the root.
    std::shared_ptr<BtNodeInstance> below = leaves.back();
    for (size_t i = 0; i < parents.size(); ++i) {
        dynamic_cast<IBtNodeInstanceChildren&>(*parents[i]).set_ChildArray(
            Array<std::shared_ptr<BtNodeInstance>>{below, leaves[i % leaves.size()]});
        below = parents[i];
    }
    return below;
}

// The index spreads the variety: 0 to 29 give uids 100 to 129, between the players' 1 to 4 and the
// objects from 200, and the states cycle through stateKinds, which must not be empty.
std::shared_ptr<Character> ai_fighter(int32_t index, const std::vector<const Type*>& stateKinds)
{
    auto fighter = filled<Character>();
    fighter->uid = 100 + static_cast<uint32_t>(index);
    fighter->playerId = -1;
    fighter->teamId = 1;
    fighter->heldPickup = index % 5 == 0 ? filled<PickupInstance>() : nullptr;
    fighter->state = filled<CharacterState>(stateKinds[static_cast<size_t>(index) % stateKinds.size()]);
    auto controller = filled<AiCharacterController>(0);
    controller->btRootMain = every_instance_kind(index);
    // Odd fighters get a second tree, seeded one higher so that its collidingFrames differ from
    // the main tree's; even ones cover the null case.
    controller->btRootStart = index % 2 ? every_instance_kind(index + 1) : nullptr;
    // Stays within 1 to 4, the uids that player_fighter hands out: index 6 targets uid 3.
    controller->targetCharacterRef.uid = static_cast<uint32_t>(1 + index % 4);
    AiToken_s token;
    token.token = AiTokenEnum::eliteSynchro1;
    token.targetRef.uid = 2;
    token.keep = true;
    controller->tokenList.Add(token);
    controller->moveInfoArray = Array<AiCharacterController::MoveInfo_s>(3);
    fighter->controller = controller;
    return fighter;
}

std::shared_ptr<Character> player_fighter(int32_t playerId)
{
    auto fighter = filled<Character>();
    fighter->uid = 1 + static_cast<uint32_t>(playerId);
    fighter->playerId = playerId;
    fighter->teamId = 0;
    fighter->heldPickup = filled<PickupInstance>();
    fighter->controller = filled<PlayerCharacterController>(0);
    return fighter;
}

std::shared_ptr<RobotInstance> robot(int32_t uid)
{
    auto robot = filled<RobotInstance>();
    robot->uid = uid;
    robot->jointArray = Array<std::shared_ptr<RobotJointInstance>>{filled<RobotJointInstance>(), filled<RobotJointInstance>()};
    // Starts from a new list, so it ends with exactly one effect per kind whatever the populator
    // put there.
    robot->jointFxList = List<std::shared_ptr<RobotInstance::JointFx>>::make();
    for (const Type* kind : kinds_of(type_of<RobotInstance::JointFx>()))
        robot->jointFxList.Add(filled<RobotInstance::JointFx>(kind));
    return robot;
}

std::shared_ptr<LevelState> level(int32_t sceneId, bool withFighters)
{
    // At depth 0 the lists of class records keep their initial content, and the entries come from
    // the Add calls below.
    auto level = filled<LevelState>(0);
    level->sceneId = sceneId;
    level->cameraList.Add(filled<Camera>());
    level->decorTagValueByName.Add(String("door"), String("open"));
    level->decorTagValueByName.Add(String("light"), String());
    level->functionInstanceList.Add(filled<FunctionInstance>());
    if (!withFighters) return level;

    for (int32_t player = 0; player < 4; ++player) level->characterList.Add(player_fighter(player));
    const std::vector<const Type*> stateKinds = kinds_of(type_of<CharacterState>());
    for (int32_t i = 0; i < 30; ++i) level->characterList.Add(ai_fighter(i, stateKinds));

    uint32_t uid = 200;
    for (const Type* kind : kinds_of(type_of<PhysicalObjectBase>())) {
        // Fighters already stand in characterList, so their kind is left out here and uses up no
        // uid.
        if (kind == type_of<Character>()) continue;
        auto object = filled<PhysicalObjectBase>(kind);
        object->uid = uid++;
        level->physicalObjectList.Add(object);
    }
    auto thrown = filled<ThrownPickup>();
    thrown->sprite = filled<PickupInstance>();
    level->physicalObjectList.Add(thrown);
    level->glitchPhysicalObjectList.Add(filled<PhysicalObjectBase>(type_of<HazardInstance>()));
    for (int32_t i = 0; i < 3; ++i) level->pickupList.Add(filled<PickupInstance>());
    level->robotList.Add(robot(0));
    level->robotList.Add(robot(1));
    return level;
}

}  // namespace

std::shared_ptr<GameState> populated_game_state()
{
    auto state = filled<GameState>(0);
    // The generator is the one GameState was created with, since depth 0 keeps class members; the
    // fixed seed makes its state repeatable.
    state->random->init(1234);
    state->framesElapsed = 5400;
    state->playerStateArray = Array<PlayerState_s>(4);
    // Each player gets different values, so a mix-up of elements shows: i = 2 has playable index
    // 3, life 98, score 2000 and bonuses {2, 3}.
    for (int32_t i = 0; i < 4; ++i) {
        PlayerState_s& player = state->playerStateArray[i];
        player.innerPlayableIndex = i + 1;
        player.life = Fix::from_int(100 - i);
        player.score = 1000 * i;
        player.weaponInHandRef.set_Path(String("Pickups/bat"));
        player.bonusIdArray = Array<int32_t>{i, i + 1};
    }
    state->internalPlayerStateArray = Array<GameState::InternalPlayerState_s>(4);
    state->levelStateList.Add(level(1, false));
    state->levelStateList.Add(level(2, true));
    // The end times lie 60 and 100 frames past framesElapsed, so neither has been reached.
    state->endTimeByBuffEffect.Add(String("fire"), 5460);
    state->endTimeByBuffEffect.Add(String("toxic"), 5500);
    return state;
}
