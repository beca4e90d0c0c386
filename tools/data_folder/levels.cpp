/*
 * Builds the records of two story stages, their levels, decors and the story tier, for the sample
 * game's data. Small builders make spawners, timelines and groups; the fight builder joins them
 * into a scene, and the street and docks functions line such scenes up in a level. Records point
 * to each other by path, so a level, its decor and its stage are tied only by the shared path
 * constants. A fight's trigger x also names its camera zone, so the level and its decor must be
 * built from the same list of fights.
 */
#include "data_folder/levels.h"

#include "data_folder/content_text_ids.h"
#include "data_folder/enemies.h"
#include "data_folder/levels_decor.h"
#include "data_folder/levels_objects.h"
#include "data_folder/textures_props.h"
#include "schema/commands/camera_commands.h"
#include "schema/commands/level_commands.h"
#include "schema/commands/flow_commands.h"
#include "schema/commands/objective_commands.h"
#include "schema/commands/spawn_commands.h"
#include "schema/level_data.h"

#include <string>

namespace levels {

namespace {

using ObjectPtr = std::shared_ptr<LevelObject>;
using Function = std::shared_ptr<FunctionData>;

// Where the docks' fights start (their triggers), left to right.
const std::vector<int32_t> docksFights{14, 32, 54};

// The players' trigger across the road from x on: as long as a view, so a
// player who walked past x while the fight before was ending still sets it off.
ObjectPtr trigger(int32_t x)
{
    // With the street's triggers at 18 and 36, the second spans 36 to 56. The first fight's camera
    // zone ends at 38, so a player standing at 37 when that fight is won is already inside the
    // next trigger.
    constexpr int32_t reach = 20;
    auto made = std::make_shared<LevelObject::CharacterTrigger>();
    made->name = "reach";
    made->position = FixVec2(x, 0);
    made->size = FixVec2(reach, roadDepth);
    return made;
}

// Holds the view and the players in the fight's zone, or lets them go again.
Function camera_lock(int32_t triggerX, bool locked)
{
    auto made = std::make_shared<FunctionData::set_decor_zone_active>();
    // The zone is found by name alone. The decor names its zones with the same function, so a
    // trigger x that is missing from the list given to street_decor would name a zone the decor
    // doesn't have.
    made->name = String(fight_zone_name(triggerX));
    made->active = locked;
    return made;
}

// Packs several functions into one, so that they share a single keyframe instead of being spread
// over successive ones.
Function all_of(std::vector<Function> steps)
{
    auto made = std::make_shared<FunctionData::multiple>();
    made->functionArray = Array<Function>::from(steps);
    return made;
}

// The scene after a stage's last fight: it starts once that fight is won
// and ends the level, which ends the stage.
std::shared_ptr<LevelObject::Group> stage_exit()
{
    // The only keyframe sits at time 0, so the transition is asked for as soon as this scene
    // starts. It has to stay last in the level's list, or the scenes after it would be cut off.
    return group("exit", {timeline("exit", {std::make_shared<FunctionData::transition>()})});
}

// On this decor of length 64 the three fight zones span x 6 to 38, 24 to 56 and 38 to 64. Each
// spawner's x lies within its own fight's zone; keep it so when moving one, because the view is
// held there during the fight.
std::shared_ptr<LevelData> street()
{
    using namespace enemies;
    // The start grid at x 4 lies left of the trigger at 18, so the players walk a little before
    // the first wave. Later scenes carry no start grid.
    auto opening = fight("street", streetFights[0], {enemy_spawner(punkPath, 32, 1), enemy_spawner(punkPath, 33, 3)},
                         {start_grid(4, 2), crate_spawner("crate", 14, 3, chickenPath), pickup_spawner("bat", 10, 1, batPath)});
    auto alley = fight("alley", streetFights[1],
                       {enemy_spawner(punkPath, 50, 2), enemy_spawner(kniferPath, 51, 3), enemy_spawner(lookoutPath, 38, 1)},
                       {drum_spawner("drum", 42, 3, 150, 0), pickup_spawner("apple", 40, 2, applePath)});
    auto gate = fight("gate", streetFights[2],
                      {enemy_spawner(bruiserPath, 63, 2), enemy_spawner(punkPath, 62, 1), enemy_spawner(punkPath, 62, 3)});
    // The objective stands apart from the scenes, so it never holds them back.
    auto lesson = group("objective", {timeline("objective", {objective(text_ids::objectiveClearStreet, TrainingMoveEnum::hit)})},
                        LevelObject::Group::GroupTypeEnum::permanent);
    return level(stage1DecorPath, {lesson, opening, alley, gate, stage_exit()});
}

// Here the zones span 2 to 34, 20 to 52 and 42 to 72, the last one cut at the decor's length of
// 72. The spawners keep within them as in the street.
std::shared_ptr<LevelData> docks()
{
    using namespace enemies;
    auto pier = fight("pier", docksFights[0],
                      {enemy_spawner(kniferPath, 28, 1), enemy_spawner(kniferPath, 29, 3), enemy_spawner(lookoutPath, 27, 2)},
                      {start_grid(4, 2), crate_spawner("crate", 10, 3, chickenPath)});
    auto warehouse = fight("warehouse", docksFights[1], {enemy_spawner(bruiserPath, 47, 1), enemy_spawner(bruiserPath, 47, 3)},
                           {drum_spawner("drum_a", 36, 1, 180, 0), drum_spawner("drum_b", 38, 3, 180, 90),
                            pickup_spawner("bat", 34, 2, batPath)});
    // Boss mode goes in as the extra lock step, so it comes on in the same keyframe as the camera
    // lock and the wave, after both.
    auto yard = fight("yard", docksFights[2], {enemy_spawner(bossPath, 70, 2), enemy_spawner(punkPath, 69, 1)},
                      {crate_spawner("crate", 58, 3, chickenPath)}, std::make_shared<FunctionData::set_boss_mode>());
    auto lesson = group("objective", {timeline("objective", {objective(text_ids::objectiveBeatBoss, TrainingMoveEnum::hit)})},
                        LevelObject::Group::GroupTypeEnum::permanent);
    return level(stage2DecorPath, {lesson, pier, warehouse, yard, stage_exit()});
}

}  // namespace

ObjectPtr enemy_spawner(const char* enemy, int32_t x, int32_t y)
{
    auto made = std::make_shared<LevelObject::CharacterSpawner>();
    made->name = "enemy";
    made->position = FixVec2(x, y);
    // Only the definition's path is stored, so the spawner depends on a record registered under
    // exactly that path.
    made->characterDataRef.set_Path(String(enemy));
    return made;
}

std::shared_ptr<LevelObject::Group> fight(const char* name, int32_t triggerX, std::vector<ObjectPtr> enemies,
                                          std::vector<ObjectPtr> props, Function onLock)
{
    // The camera is locked before the wave is brought in, and the optional extra step comes last.
    // A null onLock adds nothing, which leaves two steps.
    std::vector<Function> lock{camera_lock(triggerX, true), std::make_shared<FunctionData::spawn_character>()};
    if (onLock) lock.push_back(onLock);
    // The wave's four keyframes get times 0 to 3: wait for the trigger, lock and spawn, wait until
    // no enemy stands, release. The count must follow the spawn, since before it there is no wave
    // to wait for, and the release must name the same trigger x as the lock.
    std::vector<ObjectPtr> children{trigger(triggerX),
                                    timeline("wave", {std::make_shared<FunctionData::check_character_trigger>(), all_of(lock),
                                                      std::make_shared<FunctionData::count_ennemies>(),
                                                      camera_lock(triggerX, false)})};
    children.insert(children.end(), enemies.begin(), enemies.end());
    children.insert(children.end(), props.begin(), props.end());
    return group(name, children);
}

std::shared_ptr<LevelData> level(const char* decorPath, Array<std::shared_ptr<LevelObject::Group>> groups)
{
    auto made = std::make_shared<LevelData>();
    made->decorDataRef.set_Path(String(decorPath));
    made->groupArray = std::move(groups);
    return made;
}

std::shared_ptr<MetaGameConfigData::Stage> stage(const char* levelPath)
{
    auto made = std::make_shared<MetaGameConfigData::Stage>();
    // A stage can list several levels; these have one. The path must match the one the level's
    // record is registered under in art().
    made->levelRefArray = Array<AssetRef_s<LevelData>>(1);
    made->levelRefArray[0].set_Path(String(levelPath));
    return made;
}

std::shared_ptr<LevelObject::Group> group(const char* name, std::vector<ObjectPtr> children,
                                          LevelObject::Group::GroupTypeEnum type)
{
    auto made = std::make_shared<LevelObject::Group>();
    made->set_Name(String(name));
    made->groupType = type;
    made->childArray = Array<ObjectPtr>::from(children);
    return made;
}

ObjectPtr start_grid(int32_t x, int32_t y)
{
    auto made = std::make_shared<LevelObject::PlayerStartGrid>();
    made->name = "start";
    made->position = FixVec2(x, y);
    return made;
}

// Each step gets its own keyframe, timed by its index: three steps sit at times 0, 1 and 2. Times
// count keyframe units, not frames, and a caller that needs a longer wait can move the keys
// afterwards, as the hold-out challenge does.
std::shared_ptr<LevelObject::Timeline> timeline(const char* name, std::vector<Function> steps)
{
    auto made = std::make_shared<LevelObject::Timeline>();
    made->name = name;
    made->defaultActive = true;
    std::vector<std::shared_ptr<LevelObject::Timeline::Keyframe>> keys;
    for (size_t i = 0; i < steps.size(); ++i) {
        auto key = std::make_shared<LevelObject::Timeline::Keyframe>();
        key->set_Time(static_cast<int32_t>(i));
        key->function = steps[i];
        keys.push_back(key);
    }
    made->keyframeArray = Array<std::shared_ptr<LevelObject::Timeline::Keyframe>>::from(keys);
    return made;
}

Function objective(const char* textId, TrainingMoveEnum move)
{
    auto goal = std::make_shared<FunctionData::wait_objective::Objective>();
    goal->move = move;
    auto made = std::make_shared<FunctionData::wait_objective>();
    made->objectiveArray = Array<std::shared_ptr<FunctionData::wait_objective::Objective>>{goal};
    made->objectiveText = String(textId);
    made->maxIdleTime = 0;
    return made;
}

// Collects the props' art, the objects, the decor assets, then both decors and both levels. The
// challenges' levels use the street decor registered here, so their records can't stand without
// these.
textures::Art art()
{
    textures::Art all = textures::prop_art();
    std::vector<sample_stage::Asset> records = object_assets();
    // The temporary vector lives until the loop ends, so its elements can be moved from instead of
    // copied.
    for (sample_stage::Asset& decor : decor_assets()) records.push_back(std::move(decor));
    using sample_stage::asset;
    // The decor gets the same list of fights that street() takes its triggers from, so every lock
    // finds its zone; the docks do likewise with their own list.
    records.push_back(asset<DecorData>(stage1DecorPath, street_decor(64, Color_s(255, 255, 255, 255), streetFights)));
    records.push_back(asset<DecorData>(stage2DecorPath, street_decor(72, Color_s(255, 170, 130, 255), docksFights)));
    records.push_back(asset<LevelData>(stage1Path, street()));
    records.push_back(asset<LevelData>(stage2Path, docks()));
    all.records.insert(all.records.end(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    return all;
}

std::shared_ptr<MetaGameConfigData::ChallengeTier> story_tier()
{
    auto tier = std::make_shared<MetaGameConfigData::ChallengeTier>();
    // The order of this list is the order of play.
    tier->stageArray = {stage(stage1Path), stage(stage2Path)};
    return tier;
}

}  // namespace levels
