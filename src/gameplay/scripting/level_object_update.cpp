// One level object's frame of scripting, by kind: triggers fire their
// command once, timelines advance, scene-start spawners bring their
// character in. An object that still waits marks the scene busy.
#include "core/exceptions.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/characters/character_state.h"
#include "core/exact_cast.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "schema/game_mode.h"
#include "schema/level_data.h"

namespace {

using Condition = LevelObject::CameraTrigger::ConditionEnum;

// Each level object is handled according to its concrete type, with its mutable state kept apart
// from the shared level data in per-type instance arrays of LevelState. update_level_object finds
// the instance, tests the object's condition with the helpers here, and on success runs the action
// with the object itself as context. Its busy argument is only ever raised, so a caller can pass
// one flag through a whole list and read the combined answer. Triggers mark themselves as fired in
// their instance, while timelines hand their time and loop count to update_timeline by reference.
bool is_in_state(const Character& character, CharacterStateKind kind)
{
    return character.state && character.state->kind() == kind;
}

// The segment the character covered over the last two frames, on the
// ground plane, touches the box.
bool crossed(const Character& character, const FixBoundingBox2d_s& box)
{
    const FixVec2 now = character.LevelSpacePosition();
    // The stored z is negated to put the old position in the same plane as LevelSpacePosition;
    // without it the segment would run to a mirrored point.
    const FixVec2 before(character.previousPreviousPosition.x, -character.previousPreviousPosition.z);
    // The line test catches a fast character that has no end point in the box: moving from x 4 to
    // x 7 still touches a box spanning 5 to 6.
    return box.is_point_inside(now) || box.is_point_inside(before) || box.is_line_inside(now, before);
}

// The stick held long enough in each asked direction. A player character
// driven by another controller fails instead of failing a cast.
bool pushed_long_enough(const Character& character, IntVec2 required)
{
    if (required.x == 0 && required.y == 0) return true;
    const auto* controller = dynamic_cast<const PlayerCharacterController*>(character.controller.get());
    if (controller == nullptr) return false;
    // The sign of the wanted value gives the direction and its size the time. Wanted -20 needs a
    // count of -20 or lower, wanted 20 needs 20 or higher, and 0 leaves the axis free.
    const auto axis = [](int32_t pushed, int32_t wanted) {
        if (wanted == 0) return true;
        return wanted > 0 ? pushed >= wanted : pushed <= wanted;
    };
    return axis(controller->timePushedInDir.x, required.x) && axis(controller->timePushedInDir.y, required.y);
}

// StandMove counts only at height zero, whereas StandWalk and Jump are accepted at any height.
bool stands_or_jumps(const Character& character)
{
    return is_in_state(character, CharacterStateKind::StandWalk) || is_in_state(character, CharacterStateKind::Jump) ||
           (is_in_state(character, CharacterStateKind::StandMove) && character.Y() == Fix());
}

// Returns the first character in list order that meets the conditions, as a pointer borrowed from
// the list. For the players type one character has to satisfy them all: being in the box, holding
// the stick and, if asked, standing.
const Character* triggering_character(const LevelObject::CharacterTrigger& trigger, const List<std::shared_ptr<Character>>& characters)
{
    const FixBoundingBox2d_s box = trigger.get_Bounds();
    for (const std::shared_ptr<Character>& character : characters) {
        if (trigger.type == LevelObject::CharacterTrigger::TypeEnum::all) {
            if (crossed(*character, box)) return character.get();
            continue;
        }
        if (trigger.type != LevelObject::CharacterTrigger::TypeEnum::players) return nullptr;
        if (character->playerId == -1 || !crossed(*character, box)) continue;
        if (!pushed_long_enough(*character, trigger.dirTimeRequired)) continue;
        if (trigger.characterMustBeStandWalk && !is_in_state(*character, CharacterStateKind::StandWalk)) continue;
        return character.get();
    }
    return nullptr;
}

// Tells whether a timeline must stand still this frame. A player minimum of 1 or less is no limit;
// a minimum of 2 holds the timeline when one player remains. The difficulty minimum counts only in
// ChallengeOrCampaign, so other modes ignore it.
bool held_back_by_minimums(const LevelObject::Timeline& timeline)
{
    if (timeline.minimumPlayerCount > 1 && game::RemainingPlayerCount() < timeline.minimumPlayerCount) return true;
    if (timeline.minimumDifficultyId > 0) {
        const std::shared_ptr<GameMode> mode = game::CurrentGameMode();
        if (mode && mode->Kind() == GameModeEnum::ChallengeOrCampaign && mode->get_DifficultyId() < timeline.minimumDifficultyId)
            return true;
    }
    return false;
}

// An object without an action is allowed: its trigger is still spent, but nothing runs.
void run(FunctionData* function, const std::shared_ptr<LevelObject>& object)
{
    if (function == nullptr) return;
    FunctionContext_s context(object);
    function->execute(context);
}

template <class Instance>
Instance* instance_at(Array<Instance>& instances, int32_t id)
{
    return !instances.is_null() && id >= 0 && id < instances.Length() ? &instances[id] : nullptr;
}

}  // namespace

// The comparisons are strict, so a position exactly on a bound is on neither side of it. The
// switch has no default, and a condition value outside the list ends in the exception.
bool LevelState::check_camera_trigger(FixVec2 position, LevelObject::CameraTrigger::ConditionEnum condition) const
{
    const FixBoundingBox2d_s box = game::CamerasBounds();
    switch (condition) {
    case Condition::inside: return box.is_point_inside(position);
    case Condition::leftOfLeftBound: return position.x < box.Left();
    case Condition::rightOfLeftBound: return position.x > box.Left();
    case Condition::leftOfRightBound: return position.x < box.Right();
    case Condition::rightOfRightBound: return position.x > box.Right();
    case Condition::lowerThanBottomBound: return position.y < box.Bottom();
    case Condition::higherThanBottomBound: return position.y > box.Bottom();
    case Condition::lowerThanTopBound: return position.y < box.Top();
    case Condition::higherThanTopBound: return position.y > box.Top();
    }
    throw ArgumentOutOfRangeException("condition");
}

// Called for permanent and scene objects alike. An object with no instance in its array is ignored
// and does not hold the scene.
void LevelState::update_level_object(const std::shared_ptr<LevelObject>& object, bool& busy)
{
    if (!object) return;
    const int32_t id = object->_globalTypeSpecificId;
    LevelObject& o = *object;
    if (auto* trigger = exact_cast<LevelObject::CameraTrigger>(&o)) {
        TriggerInstance_s* instance = instance_at(cameraTriggerInstanceArray, id);
        if (instance == nullptr || instance->triggered) return;
        if (!check_camera_trigger(trigger->position, trigger->condition)) {
            busy = true;
            return;
        }
        // Set before the action runs, so if the action leads back to this object the trigger is
        // already spent.
        instance->triggered = true;
        run(trigger->action.get(), object);
    } else if (auto* custom = exact_cast<LevelObject::CustomTrigger>(&o)) {
        TriggerInstance_s* instance = instance_at(customTriggerInstanceArray, id);
        if (instance == nullptr || instance->triggered) return;
        FunctionContext_s condition(object);
        if (custom->condition) custom->condition->execute(condition);
        // Only an explicit positive result fires the trigger; any other result is treated as still
        // waiting, and the condition is executed again on the next pass.
        if (condition.result != FunctionResultEnum::positive) {
            busy = true;
            return;
        }
        instance->triggered = true;
        run(custom->action.get(), object);
    } else if (auto* characterTrigger = exact_cast<LevelObject::CharacterTrigger>(&o)) {
        TriggerInstance_s* instance = instance_at(characterTriggerInstanceArray, id);
        // A trigger switched off by script leaves before busy is raised, so it does not keep the
        // scene from ending.
        if (instance == nullptr || instance->triggered || instance->notActive) return;
        if (triggering_character(*characterTrigger, characterList) == nullptr) {
            busy = true;
            return;
        }
        // This looks at every player in the list, not just the one in the box. A single player in
        // another state postpones the action, and the test is repeated on the next pass.
        if (characterTrigger->allPlayersMustBeStandOrJump)
            for (const std::shared_ptr<Character>& character : characterList)
                if (character->playerId != -1 && !stands_or_jumps(*character)) return;
        instance->triggered = true;
        run(characterTrigger->action.get(), object);
    } else if (auto* timeline = exact_cast<LevelObject::Timeline>(&o)) {
        TimelineInstance_s* instance = instance_at(timelineInstanceArray, id);
        if (instance == nullptr) return;
        const bool heldBack = held_back_by_minimums(*timeline);
        if (instance->active && !heldBack)
            update_timeline(std::static_pointer_cast<LevelObject::Timeline>(object), instance->time, instance->loopCount);
        const bool hasMinimums = timeline->minimumPlayerCount > 1 || timeline->minimumDifficultyId > 0;
        // Tested after the update, which may have moved the time. With a duration of 100, playing
        // keyframe 100 moves the time to 101 and frees the scene in the same frame, unless a
        // remaining loop put it back to 0. An inactive timeline that has not run out still holds
        // the scene. One with minimums does not, since it could be held back indefinitely.
        if (instance->time <= timeline->Duration() && !hasMinimums) busy = true;
    } else if (auto* spawner = exact_cast<LevelObject::CharacterSpawner>(&o)) {
        CharacterSpawnerInstance_s* instance = instance_at(characterSpawnerInstanceArray, id);
        if (spawner->type != LevelObject::SpawnerTypeEnum::sceneStart || instance == nullptr || instance->spawnCount >= 1) return;
        const std::shared_ptr<DifficultySettings> difficulty = game::DifficultySettings();
        // Adds the part of the enemy multiplier above one for each scene-start spawner. A
        // multiplier of 1.5 adds 0.5, so two spawners together add one whole; a multiplier below
        // one lowers the counter.
        if (difficulty) game::state->reinforcementsCounter = game::state->reinforcementsCounter + (difficulty->enemyMultiplier - Fix::One);
        FunctionContext_s context(object);
        spawn_npc(*spawner, context, AssetRef_s<CharacterData>(), AssetRef_s<PickupData>(), false);
    }
}
