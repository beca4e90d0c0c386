// The spawning and removal kinds: characters from level spawners, pickups,
// hazards, damage areas and robots, taking weapons and enemies out, and preparing
// characters and respawn points for a hole that opens. What to create and how many is decided here; the level state's
// spawning operations create.
#include "core/fix_math.h"
#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/scripting/level_refs.h"
#include "gameplay/scripting/script_text.h"
#include "schema/commands/spawn_commands.h"

#include <algorithm>
#include <string>

namespace scripting {
namespace {

using Spawner = LevelObject::CharacterSpawner;

// The smallest level-plane distance from the spawner to a player character,
// depth weighing three times; the largest Fix without player characters.
Fix distance_to_players(const Spawner& spawner)
{
    Fix best = Fix::MaxValue;
    for (auto players = game::PlayerCharacters().GetEnumerator(); players.MoveNext();) {
        const FixVec3 p = players.Current()->Position();
        // Level y is world -z, so the sum is really a difference. A spawner at (10, 4) and a
        // player at x 7, z -2 give 3 + 3 * 2 = 9.
        const Fix d = math::abs(spawner.position.x - p.x) + Fix::from_int(3) * math::abs(spawner.position.y + p.z);
        if (d < best) best = d;
    }
    return best;
}

void spawn_from(LevelState& level, const Spawner& spawner, FunctionData::spawn_character& kind, FunctionContext_s& context)
{
    const std::shared_ptr<Character> character =
        level.spawn_npc(spawner, context, kind.characterOverride, kind.weaponOverride, false);
    // The spawn may return nothing, so the timer is set only on a character that exists.
    if (character && kind.glitchEffect) character->spawnStaticInvincibleTimer = game::Config().spawnStaticInvincibleDuration;
}

// Checks the enemy limit, books the difficulty's surplus for later reinforcements, then spawns by
// the chosen mode.
void run_spawn_character(FunctionData::spawn_character& kind, FunctionContext_s& context)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    const Array<std::shared_ptr<Spawner>>& spawners = level_refs::get_array(kind.spawnerRef, context, "spawn_character");
    // This must come before the first spawner is read, and it also keeps an empty command from
    // changing the counter.
    if (spawners.Length() == 0) return;
    // The first spawner's flag decides for the whole list. A refusal answers negative and leaves
    // the counter alone.
    if (spawners[0]->checkMaxEnnemiesForReinforcements && game::LivingEnemyCount() >= game::MaxEnemiesForReinforcements()) {
        context.result = FunctionResultEnum::negative;
        return;
    }
    GameState& game = *game::state;
    const std::shared_ptr<DifficultySettings> difficulty = game::DifficultySettings();
    const Fix multiplier = difficulty ? difficulty->enemyMultiplier : Fix::One;
    // One is taken off because the spawn below already covers it; only the surplus is saved for
    // spawn_reinforcements. A multiplier of 1.5 adds 0.5, 1 adds nothing, and 0.75 takes 0.25
    // away. This happens once per run, however many spawners there are.
    game.reinforcementsCounter = game.reinforcementsCounter + (multiplier - Fix::One);
    // The cap keeps a long series of spawns from saving up a crowd: 1.8 plus 0.5 is stored as 2,
    // not 2.3.
    if (game.reinforcementsCounter > Fix::from_int(2)) game.reinforcementsCounter = Fix::from_int(2);
    switch (kind.mode) {
    case FunctionData::spawn_character::ChoiceModeEnum::all:
        for (const std::shared_ptr<Spawner>& spawner : spawners) spawn_from(*level, *spawner, kind, context);
        break;
    case FunctionData::spawn_character::ChoiceModeEnum::random:
        // The length is the exclusive bound, so the draw covers each index of the list.
        spawn_from(*level, *spawners[game::Random().Next(0, spawners.Length())], kind, context);
        break;
    case FunctionData::spawn_character::ChoiceModeEnum::farthestFromPlayers: {
        const Spawner* farthest = nullptr;
        Fix best = Fix::MinValue;
        for (const std::shared_ptr<Spawner>& spawner : spawners) {
            // A spawner's score is the distance to its nearest player. With players at 4 and 20 it
            // scores 4, and loses to a spawner with players at 7 and 9, which scores 7.
            const Fix score = distance_to_players(*spawner);
            // The strict comparison keeps the earlier spawner on a tie. Without players all scores
            // are equal, so the first spawner is used. The null test makes sure one is chosen,
            // which the dereference below relies on.
            if (farthest == nullptr || score > best) {
                farthest = spawner.get();
                best = score;
            }
        }
        spawn_from(*level, *farthest, kind, context);
        break;
    }
    }
}

void run_spawn_pickup(FunctionData::spawn_pickup& kind, FunctionContext_s& context)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    for (const auto& spawner : level_refs::get_array(kind.spawnerRef, context, "spawn_pickup")) {
        const std::shared_ptr<PickupInstance> pickup =
            level->spawn_pickup(*spawner, FixVec3(spawner->position.x, kind.height, -spawner->position.y));
        // One spawner without a pickup ends the whole command: pickups already made stay, and the
        // spawners after it are not tried.
        if (!pickup) {
            utils::data_error("FunctionData_spawn_pickup_" + std::to_string(kind._globalId),
                              "Null PickupData on " + spawner->name.str());
            return;
        }
        // Set after the spawn, on the returned instance, so the command's speed replaces whatever
        // speed the pickup had.
        pickup->speed = kind.speed;
    }
}

// Hazards start at height zero, with the spawner's level y turned into negative z. The spawner's
// id goes along with the data.
void run_spawn_hazard(FunctionData::spawn_hazard& kind, FunctionContext_s& context)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    for (const auto& spawner : level_refs::get_array(kind.spawnerRef, context, "spawn_hazard"))
        level->spawn_hazard(spawner->objectDataRef, FixVec3(spawner->position.x, Fix(), -spawner->position.y),
                            spawner->_globalTypeSpecificId, -1);
}

// The position comes from the command itself, so no level spawner is looked up.
void run_spawn_damage(FunctionData::spawn_damage& kind, FunctionContext_s&)
{
    if (const std::shared_ptr<LevelState> level = game::get_LevelState())
        level->spawn_damage_area(kind.dataRef, FixVec3(kind.position.x, Fix(), -kind.position.y));
}

void run_spawn_robot(FunctionData::spawn_robot& kind, FunctionContext_s&)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    // The flag can only be set once the robot has been returned, so it has no effect on work done
    // inside `spawn_robot`.
    if (const std::shared_ptr<RobotInstance> robot =
            level->spawn_robot(kind.dataRef, FixVec3(kind.position.x, Fix(), -kind.position.y)))
        robot->skipSpawnAnim = kind.skipSpawnAnim;
}

void run_remove_weapons(FunctionData::remove_weapons&, FunctionContext_s&)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    // Held and thrown weapons are no lying pickups and stay.
    for (int32_t i = level->pickupList.Count() - 1; i >= 0; --i) {
        const std::shared_ptr<PickupData> data = level->pickupList[i]->pickupDataRef.get();
        // Removal moves the later entries down by one. Walking from the end keeps the indexes
        // still to be visited valid; walking forward, removing index 1 would move index 2 into its
        // place and skip it. Pickups without weapon data stay.
        if (data && data->weapon) level->pickupList.RemoveAt(i);
    }
}

void run_kill_all_enemies(FunctionData::kill_all_enemies& kind, FunctionContext_s&)
{
    // Stands in for a missing character list, so the level state receives an array that is not
    // null. It is built once and shared by later runs.
    static const Array<AssetRef_s<CharacterData>> none = Array<AssetRef_s<CharacterData>>(0);
    if (const std::shared_ptr<LevelState> level = game::get_LevelState())
        level->kill_all_enemies(kind.destroyImmediatly, kind.characterArray.is_null() ? none : kind.characterArray,
                                kind.onlyLeftOfCamera);
}

// The players' respawn points move to the grid, so those who fall into the
// new hole come back beside it.
void run_on_hole_spawned(FunctionData::on_hole_spawned& kind, FunctionContext_s& context)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    // Done before the grid is looked up, so the characters are checked even when the command names
    // no usable grid.
    for (const std::shared_ptr<Character>& character : level->characterList) character->check_when_hole_spawning();
    const std::shared_ptr<LevelObject::PlayerStartGrid> grid = level_refs::try_get_first(kind.positionsRef, context, "on_hole_spawned");
    if (!grid) return;
    GameState& game = *game::state;
    // The smaller count bounds the loop: four players with two stored states update only two,
    // which keeps the index inside the array.
    const int32_t players = std::min(game::PlayerCount(), utils::get_count(game.internalPlayerStateArray));
    for (int32_t i = 0; i < players; ++i) {
        game.internalPlayerStateArray[i].lastPosition = grid->get_player_start_position(i);
        // The time is written with the position, so the new point counts as set in this frame.
        game.internalPlayerStateArray[i].lastTimeLastPositionWasSet = game.framesElapsed;
    }
}

}  // namespace

// Ties each spawning command to its function. The helpers above are not commands and have no
// entry.
void add_spawning_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::spawn_character, run_spawn_character>(table);
    set_kind<FunctionData::spawn_pickup, run_spawn_pickup>(table);
    set_kind<FunctionData::spawn_hazard, run_spawn_hazard>(table);
    set_kind<FunctionData::spawn_damage, run_spawn_damage>(table);
    set_kind<FunctionData::spawn_robot, run_spawn_robot>(table);
    set_kind<FunctionData::remove_weapons, run_remove_weapons>(table);
    set_kind<FunctionData::kill_all_enemies, run_kill_all_enemies>(table);
    set_kind<FunctionData::on_hole_spawned, run_on_hole_spawned>(table);
}

}  // namespace scripting
