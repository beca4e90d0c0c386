// The level conditions that scripts wait on: counts of enemies, pickups and
// destroyables, enemies' life, triggers fired, timelines' state and the game
// mode.
#include "core/utils_checks.h"
#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/function_data_extensions.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/scripting/level_refs.h"
#include "gameplay/scripting/script_text.h"
#include "gameplay/survival/survival_facade.h"
#include "schema/commands/flow_commands.h"
#include "schema/game_mode.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"

namespace scripting {
namespace {

// Two conditions: not on team 0, and not played by anyone. A player on another team is therefore
// no enemy, and neither is an unplayed character on team 0.
bool is_enemy(const Character& character) { return character.teamId != 0 && character.playerId < 0; }

std::string_view path_of(const AssetRef_s<CharacterData>& ref) { return ref.Path().view_or_empty(); }

// Compares asset paths, so two separate references to the same asset match.
bool listed(const Array<AssetRef_s<CharacterData>>& characters, const AssetRef_s<CharacterData>& ref)
{
    for (const AssetRef_s<CharacterData>& entry : characters)
        if (path_of(entry) == path_of(ref)) return true;
    return false;
}

// Compares ids, not pointers, and works for any spawner type that carries _globalTypeSpecificId.
// An empty array matches nothing.
template <class Spawner>
bool spawned_by_one_of(int32_t spawnerId, const Array<std::shared_ptr<Spawner>>& spawners)
{
    for (const std::shared_ptr<Spawner>& spawner : spawners)
        if (spawner->_globalTypeSpecificId == spawnerId) return true;
    return false;
}

// Counts the characters that pass all the requested filters, then compares the count with a
// threshold that can grow with difficulty. Filters that were not asked for let everyone through.
// Without a level the result in the context stays untouched.
void run_count_ennemies(FunctionData::count_ennemies& kind, FunctionContext_s& context)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    // Decides both whether the reference is resolved and whether the filter applies. A reference
    // that is set but names no spawner thus counts nobody, unlike a blank one, which counts
    // regardless of spawner.
    const bool useSpawners = !is_blank(kind.spawnersRef.path);
    const Array<std::shared_ptr<LevelObject::CharacterSpawner>>& spawners =
        useSpawners ? level_refs::get_array(kind.spawnersRef, context, "count_ennemies")
                    : Array<std::shared_ptr<LevelObject::CharacterSpawner>>::empty();
    // Null when something other than a timeline runs the command; asking for characters of this
    // timeline then rejects all of them and the count is 0.
    const auto* timeline = dynamic_cast<const LevelObject::Timeline*>(context.levelObject.get());
    const bool filterKinds = !kind.characterArray.is_null() && kind.characterArray.Length() > 0;
    int32_t count = 0;
    for (const std::shared_ptr<Character>& character : level->characterList) {
        if (kind.onlyEnemies && !is_enemy(*character)) continue;
        if (!kind.countDeadEnnemies && character->life <= Fix()) continue;
        if (filterKinds && !listed(kind.characterArray, character->dataRef)) continue;
        if (kind.fromThisTimeline && (timeline == nullptr || character->timelineId != timeline->_globalTypeSpecificId)) continue;
        if (useSpawners && !spawned_by_one_of(character->spawnerId, spawners)) continue;
        ++count;
    }
    const std::shared_ptr<DifficultySettings> difficulty = game::DifficultySettings();
    // The multiplier stays at one unless the command asks for it and difficulty settings exist.
    const Fix multiplier = kind.applyEnemyMultiplier && difficulty ? difficulty->enemyMultiplier : Fix::One;
    // Rounds down to a whole number: a reference of 3 with a multiplier of 1.5 gives 4.5 and a
    // threshold of 4. The shift by 16 drops the fraction bits of the fixed-point value.
    const int32_t threshold = (Fix::Floor(Fix::from_int(kind.reference) * multiplier)).raw >> 16;
    // Both directions include equality. To wait until nobody is left, a script uses a reference of
    // 0 without greaterOrEqual.
    context.set_result(kind.greaterOrEqual ? count >= threshold : count <= threshold);
}

// Answers either "one enemy is low" or "all enemies are low", depending on oneIsEnough, and stops
// at the first character that settles the question.
void run_check_enemy_life(FunctionData::check_enemy_life& kind, FunctionContext_s& context)
{
    // Invincible training enemies never get low: a lesson waiting on them waits.
    if (game::TrainingInvincibleEnemies()) {
        context.set_result(false);
        return;
    }
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    const bool filter = !is_blank(kind.characterFilter.Path());
    bool examined = false;
    for (const std::shared_ptr<Character>& character : level->characterList) {
        if (!is_enemy(*character) || (filter && path_of(character->dataRef) != path_of(kind.characterFilter))) continue;
        examined = true;
        // Low is a share of the character's own maximum, limit included: with a maximum of 200 and
        // a factor of 0.25, a life of 50 is low and 51 is not.
        const bool low = character->life <= character->get_MaxLife() * kind.referenceFactor;
        if (kind.oneIsEnough && low) {
            context.set_result(true);
            return;
        }
        if (!kind.oneIsEnough && !low) {
            context.set_result(false);
            return;
        }
    }
    // Reached when no character settled it. If one low enemy was enough, none was found and the
    // answer is false; if all had to be low, they were and it is true. With no enemy examined,
    // succeedsIfNoEnemy turns the first answer to true, while the second is true already.
    context.set_result(!examined && kind.succeedsIfNoEnemy ? true : !kind.oneIsEnough);
}

// The common body of the three trigger conditions. The member pointer says which of the level's
// instance arrays holds the state of this trigger type, and the name goes to the reference lookup.
template <class Kind, class Trigger>
void answer_triggers(Kind& kind, FunctionContext_s& context, Array<TriggerInstance_s> LevelState::*instances, const char* name)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    const Array<std::shared_ptr<Trigger>>& triggers = level_refs::get_array(kind.triggersRef, context, name);
    context.set_result(function_data_extensions::check_triggers((*level).*instances, triggers, kind.orMultiple));
}

void run_check_camera_trigger(FunctionData::check_camera_trigger& kind, FunctionContext_s& context)
{
    // The three instance arrays have the same element type, so the compiler does not notice a
    // trigger type paired with the wrong array; the pairing has to be kept right by hand here and
    // in the two bodies below.
    answer_triggers<FunctionData::check_camera_trigger, LevelObject::CameraTrigger>(
        kind, context, &LevelState::cameraTriggerInstanceArray, "check_camera_trigger");
}

void run_check_custom_trigger(FunctionData::check_custom_trigger& kind, FunctionContext_s& context)
{
    answer_triggers<FunctionData::check_custom_trigger, LevelObject::CustomTrigger>(
        kind, context, &LevelState::customTriggerInstanceArray, "check_custom_trigger");
}

void run_check_character_trigger(FunctionData::check_character_trigger& kind, FunctionContext_s& context)
{
    answer_triggers<FunctionData::check_character_trigger, LevelObject::CharacterTrigger>(
        kind, context, &LevelState::characterTriggerInstanceArray, "check_character_trigger");
}

// Each timeline's instance passes `passes`; no timeline at all passes.
template <class Kind, class Test>
void answer_timelines(Kind& kind, FunctionContext_s& context, const char* name, Test passes)
{
    // Without a level no answer is written, which differs from an empty set of timelines: that one
    // answers true.
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    for (const auto& timeline : level_refs::get_array(kind.timelinesRef, context, name)) {
        const int32_t id = timeline->_globalTypeSpecificId;
        // An id outside the instance array gets a default instance, so the tests can read their
        // fields without a range check of their own. The instance is a copy; the tests cannot
        // change the level through it.
        const TimelineInstance_s instance = id >= 0 && id < utils::get_count(level->timelineInstanceArray)
                                                ? level->timelineInstanceArray[id]
                                                : TimelineInstance_s{};
        // One timeline that fails settles the answer, so the remaining ones are not looked at.
        if (!passes(*timeline, instance)) {
            context.set_result(false);
            return;
        }
    }
    context.set_result(true);
}

void run_timeline_is_active(FunctionData::timeline_is_active& kind, FunctionContext_s& context)
{
    answer_timelines(kind, context, "timeline_is_active",
                     [](const LevelObject::Timeline&, const TimelineInstance_s& instance) { return instance.active; });
}

// Judges by time against duration, not by the active flag. With a duration of 10, a time of 9.9 is
// not finished, while 10 and anything beyond it is.
void run_timeline_is_finished(FunctionData::timeline_is_finished& kind, FunctionContext_s& context)
{
    answer_timelines(kind, context, "timeline_is_finished", [](const LevelObject::Timeline& timeline, const TimelineInstance_s& instance) {
        return instance.time >= timeline.Duration();
    });
}

// True while the time lies inside the window, both ends included. With a window from 2 to 2.5 it
// holds at 2.25 and no longer at 2.6, so a script that asks too late gets false.
void run_wait_for_timeline_time(FunctionData::wait_for_timeline_time& kind, FunctionContext_s& context)
{
    answer_timelines(kind, context, "wait_for_timeline_time", [&kind](const LevelObject::Timeline&, const TimelineInstance_s& instance) {
        return instance.time >= kind.timeMin && instance.time <= kind.timeMax;
    });
}

// The pickup filter shared by the three places that are counted. A null or empty list accepts all
// pickups; otherwise one equal path is enough.
bool counts_pickup(const FunctionData::count_pickups& kind, const PickupInstance& pickup)
{
    if (kind.pickupArray.is_null() || kind.pickupArray.Length() == 0) return true;
    const std::string_view path = pickup.pickupDataRef.Path().view_or_empty();
    for (const AssetRef_s<PickupData>& entry : kind.pickupArray)
        if (entry.Path().view_or_empty() == path) return true;
    return false;
}

// Lying pickups (in the arena or the camera when asked), held ones and
// thrown ones, each passing the pickup filter.
void run_count_pickups(FunctionData::count_pickups& kind, FunctionContext_s& context)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    int32_t count = 0;
    for (const std::shared_ptr<PickupInstance>& pickup : level->pickupList) {
        if (!counts_pickup(kind, *pickup)) continue;
        // The arena and camera tests apply to lying pickups alone; held and thrown ones below are
        // counted wherever they are.
        if (kind.checkWeaponInArena && !pickup->is_in_arena()) continue;
        if (kind.checkInCamera && !pickup->is_in_camera()) continue;
        ++count;
    }
    if (kind.checkPickupsInCharactersHands)
        for (const std::shared_ptr<Character>& character : level->characterList)
            if (character->heldPickup && counts_pickup(kind, *character->heldPickup)) ++count;
    // Thrown weapons are found among the physical objects, where each wraps its pickup. That
    // pickup may be null, hence the test before the filter.
    if (kind.checkThrownWeapons)
        for (const std::shared_ptr<PhysicalObjectBase>& object : level->physicalObjectList)
            if (const auto* thrown = dynamic_cast<const ThrownPickup*>(object.get()))
                if (const std::shared_ptr<PickupInstance> pickup = thrown->get_Pickup(); pickup && counts_pickup(kind, *pickup)) ++count;
    context.set_result(utils::compare(count, kind.reference, kind.comparison, false));
}

// Searches for a counterexample: one living destroyable of a named spawner makes the answer false.
// A spawner with no object in the level therefore counts as destroyed, including one that has not
// spawned anything yet.
void run_check_destroyables_destroyed(FunctionData::check_destroyables_destroyed& kind, FunctionContext_s& context)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    const std::shared_ptr<LevelData> data = game::LevelData();
    if (!level || !data) return;
    const auto& targets = level_refs::get_array(kind.targets, context, "check_destroyables_destroyed");
    for (const std::shared_ptr<PhysicalObjectBase>& object : level->physicalObjectList) {
        const auto* destroyable = dynamic_cast<const DestroyableObjectInstance*>(object.get());
        // Objects without a spawner cannot belong to a target, and those with no life left count
        // as destroyed even while they are still in the list.
        if (destroyable == nullptr || destroyable->spawnerId < 0 || destroyable->life <= Fix()) continue;
        // The stored spawnerId is an index into the level data. The spawner found there supplies
        // the id that is compared with the targets, and a null entry is passed over.
        const auto spawner = utils::try_get_or_clamp_index_at(data->_destroyableSpawnerArray, destroyable->spawnerId);
        if (spawner && spawned_by_one_of(spawner->_globalTypeSpecificId, targets)) {
            context.set_result(false);
            return;
        }
    }
    context.set_result(true);
}

// Two stages in this order: first all the named spawners must have spawned at least once, then no
// unplayed character may remain. Without the first stage the condition would hold before anybody
// had appeared.
void run_all_characters_spawned_and_killed(FunctionData::all_characters_spawned_and_killed& kind, FunctionContext_s& context)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    for (const auto& spawner : level_refs::get_array(kind.spawnersRef, context, "all_characters_spawned_and_killed")) {
        const int32_t id = spawner->_globalTypeSpecificId;
        // An id outside the instance array is skipped, so it does not hold the script back.
        if (id >= 0 && id < utils::get_count(level->characterSpawnerInstanceArray) &&
            level->characterSpawnerInstanceArray[id].spawnCount == 0) {
            context.set_result(false);
            return;
        }
    }
    // Looks at the whole character list, not just at those from the named spawners, and does not
    // look at life: a defeated character blocks the answer until it has left the list.
    for (const std::shared_ptr<Character>& character : level->characterList)
        if (character->playerId == -1) {
            context.set_result(false);
            return;
        }
    context.set_result(true);
}

// A player plays that character, or the game is one (survival, free
// training) where any character may stand beside the players.
void run_has_double_as_player(FunctionData::has_double_as_player& kind, FunctionContext_s& context)
{
    // Set first, so that the paths which find nothing need no answer of their own, even when there
    // is no game state.
    context.result = FunctionResultEnum::negative;
    if (game::state && !game::state->playerStateArray.is_null()) {
        const Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>>& playables =
            main_::get_MetaGameConfig()->playableCharacterArray;
        const std::string_view wanted = kind.chrData.Path().view_or_empty();
        for (const PlayerState_s& player : game::state->playerStateArray) {
            // The stored index counts from one: 1 is the first playable, and 0 becomes -1, which
            // the range test skips.
            const int32_t index = player.innerPlayableIndex - 1;
            if (index < 0 || index >= utils::get_count(playables) || !playables[index]) continue;
            if (playables[index]->characterRef.Path().view_or_empty() == wanted) {
                context.result = FunctionResultEnum::positive;
                return;
            }
        }
    }
    // Comes after the search and overrides a negative answer; a match found above has already
    // returned.
    if (game::get_SurvivalLevelId() >= 0 || game::IsFreeTraining()) context.result = FunctionResultEnum::positive;
}

void run_check_game_mode(FunctionData::check_game_mode& kind, FunctionContext_s& context)
{
    const std::shared_ptr<GameMode> mode = game::CurrentGameMode();
    const GameModeEnum current = mode ? mode->Kind() : GameModeEnum::none;
    // The comparison with checkNot flips the answer when it is set: in the named mode the result
    // is true without checkNot and false with it. Without a current mode the comparison is made
    // with none.
    context.set_result((current == kind.gameMode) != kind.checkNot);
}

}  // namespace

// The bodies filed here read the level and write their answer to the context without changing the
// level, so a script can ask them again and again while it waits.
void add_level_condition_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::count_ennemies, run_count_ennemies>(table);
    set_kind<FunctionData::check_enemy_life, run_check_enemy_life>(table);
    set_kind<FunctionData::check_camera_trigger, run_check_camera_trigger>(table);
    set_kind<FunctionData::check_custom_trigger, run_check_custom_trigger>(table);
    set_kind<FunctionData::check_character_trigger, run_check_character_trigger>(table);
    set_kind<FunctionData::timeline_is_active, run_timeline_is_active>(table);
    set_kind<FunctionData::timeline_is_finished, run_timeline_is_finished>(table);
    set_kind<FunctionData::wait_for_timeline_time, run_wait_for_timeline_time>(table);
    set_kind<FunctionData::check_destroyables_destroyed, run_check_destroyables_destroyed>(table);
    set_kind<FunctionData::count_pickups, run_count_pickups>(table);
    set_kind<FunctionData::all_characters_spawned_and_killed, run_all_characters_spawned_and_killed>(table);
    set_kind<FunctionData::check_game_mode, run_check_game_mode>(table);
    set_kind<FunctionData::has_double_as_player, run_has_double_as_player>(table);
}

}  // namespace scripting
