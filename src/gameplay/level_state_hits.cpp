// The hit exchange between characters, each step finished for every
// character before the next begins; the round-robin AI line of sight; the
// level's quake on what lies on the ground.
#include "core/exact_cast.h"
#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/level_step_trace.h"
#include "gameplay/objects/destroyable_object_instance.h"

#include <algorithm>

namespace {

// Runs one hit step for every character by index, each as the acting character.
template <class Step>
void for_each_character(const List<std::shared_ptr<Character>>& characters, Step step)
{
    // The count is read again on each turn, so a character appended during a step is visited in
    // that same step.
    for (int32_t i = 0; i < characters.Count(); ++i) {
        game::character = characters[i];
        step(*characters[i]);
    }
    game::character = nullptr;
}

// The throw hit a grabber delivers to the first character it holds.
void deliver_throw_hit(Character& grabber)
{
    const std::shared_ptr<CharacterData::Move>& move = grabber.CurrentMoveData();
    const int32_t hitCount = move ? utils::get_count(move->hitArray) : 0;
    if (hitCount == 0) return;  // a move without hits throws nothing
    // The id is capped to the last hit: id 3 on a move with 2 hits delivers hit 1. The caller has
    // already ruled out negative ids.
    const std::shared_ptr<CharacterData::Hit>& hit = move->hitArray[std::min(grabber._throwHitId, hitCount - 1)];
    // Reading entry 0 relies on the caller having checked that the grabber holds someone. The uid
    // may still resolve to no character, which the next line handles.
    const auto held = exact_pointer_cast<Character>(game::get_physical_object_from_uid(grabber.grabbedCharacterUidList[0]));
    if (!hit || !held) return;
    grabber.get_back_banked_life(*hit, *held);
    Vec3 position = held->Position().obsolete_float();
    position.y = std::max(position.y, 0.0f);
    // The held character acts while it receives the hit, and is left as the acting one. The
    // calling loop sets the next grabber itself and clears the value at the end.
    game::character = held;
    held->receive_hit(&grabber, hit, position);
    game::state->record_move(grabber, TrainingMoveEnum::grabThrow);
    grabber.hitObjectUidList.Add(held->uid);
}

}  // namespace

// Empties these per-frame lists on each character, so one that outlives the level through another
// owner does not carry their entries along.
LevelState::~LevelState()
{
    if (characterList.is_null()) return;
    for (const std::shared_ptr<Character>& character : characterList) {
        if (!character) continue;
        character->_objectHitThisFrameList.Clear();
        character->_characterThatParriedSelfThisFrameList.Clear();
    }
}

// Throws come first, then four passes over the whole list. The order matters across characters:
// the last one's pre_update_move_hit has run before the first one's update_trade_hit, and all
// trades are done before update_move_hit starts.
void LevelState::characters_update_hits()
{
    using Step = level_step_trace::StepEnum;
    level_step_trace::record(Step::throwHits);
    for (int32_t i = 0; i < characterList.Count(); ++i) {
        const std::shared_ptr<Character> grabber = characterList[i];
        // A negative throw id means there is no throw to deliver.
        if (grabber->_throwHitId < 0 || grabber->grabbedCharacterUidList.Count() == 0) continue;
        game::character = grabber;
        deliver_throw_hit(*grabber);
    }
    game::character = nullptr;
    level_step_trace::record(Step::bodyHits);
    for_each_character(characterList, [](Character& c) { c.update_body_hit_and_wall_bounce(); });
    level_step_trace::record(Step::moveHitTargets);
    for_each_character(characterList, [](Character& c) { c.pre_update_move_hit(); });
    level_step_trace::record(Step::tradeHits);
    for_each_character(characterList, [](Character& c) { c.update_trade_hit(); });
    level_step_trace::record(Step::moveHits);
    for_each_character(characterList, [](Character& c) { c.update_move_hit(); });
}

List<uint32_t>& GameState::_tradeHitEffectSpawnedCharacterUidList()
{
    // One list per thread, shared by every GameState on it. Entries stay from call to call until a
    // user of the list clears them.
    thread_local List<uint32_t> list = List<uint32_t>::make(8);
    return list;
}

void LevelState::check_one_character_line_of_sight_to_target()
{
    const int32_t count = characterList.Count();
    if (count == 0) return;
    int32_t& next = game::state->characterIndexToCheckLineOfSightToTarget;
    // The stored index can lie past the end once the list has shrunk: a stored 6 with 3 characters
    // starts the search at 2.
    const int32_t start = std::clamp(next, 0, count - 1);
    int32_t found = -1;
    // The search runs from start to the end, then wraps to the entries before start, so each
    // character is looked at no more than once per call.
    for (int32_t i = start; i < count && found < 0; ++i)
        if (characterList[i]->playerId == -1) found = i;
    for (int32_t i = 0; i < start && found < 0; ++i)
        if (characterList[i]->playerId == -1) found = i;
    // With players only, the stored index stays as it was.
    if (found < 0) return;
    // A character of no player without an AI controller (scripted
    // replacements, broken data) is skipped: the round robin still moves on.
    const std::shared_ptr<Character>& checked = characterList[found];
    if (auto* ai = exact_cast<AiCharacterController>(checked->controller.get())) {
        game::character = checked;
        ai->check_line_of_sight_to_target();
        game::character = nullptr;
    }
    // The next call begins just after the character found, whether or not it had an AI controller.
    // With 4 characters, finding 3 stores 0 and finding 1 stores 2.
    next = found + 1 < count ? found + 1 : 0;
}

void LevelState::play_quake(Fix amount, bool includeDestroyables)
{
    for (const std::shared_ptr<PhysicalObjectBase>& object : physicalObjectList) {
        if (!includeDestroyables && dynamic_cast<DestroyableObjectInstance*>(object.get())) continue;
        // The test is for exactly zero height, so an object even slightly above or below is not
        // shaken.
        if (object->Y() == Fix()) object->play_quake(amount);
    }
    // Pickups live in their own list and are not affected by includeDestroyables.
    for (const std::shared_ptr<PickupInstance>& pickup : pickupList)
        if (pickup->position.y == Fix()) pickup->apply_quake(amount);
}
