/*
 * Derives the tour from the sample stage instead of building it anew. assets picks the stage's
 * decor and level out by path, tour_decor adds zones to the one, tour_level swaps the scripted
 * arrival of the other for a looping crowd, and both are returned under the tour's own paths with
 * a belt and a game mode. The edits are made in place, so they rely on sample_stage::assets giving
 * fresh records at each call.
 */
#include "data_folder/world_tour.h"

#include "persistence/type_of.h"
#include "schema/commands/spawn_commands.h"
#include "schema/decor_data.h"
#include "schema/hazard_data.h"
#include "schema/sprite_data.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_level_test.h"
#include "schema/level_data.h"

#include <memory>
#include <string>

namespace world_tour {

namespace {

// A clockwise rectangle of the ground plane, as the walkable floor runs.
std::shared_ptr<DecorObject::Zone> zone(DecorZoneEnum type, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Fix value = Fix())
{
    // The corners run clockwise only when x0 < x1 and y0 < y1; swapping one pair turns the order
    // round. The hole's 20, 0, 22, 3 gives (20, 0), (20, 3), (22, 3), (22, 0).
    auto zone = std::make_shared<DecorObject::Zone>();
    zone->type = type;
    zone->value = value;
    zone->zone = Zone_s(Array<FixVec2>{FixVec2(x0, y0), FixVec2(x0, y1), FixVec2(x1, y1), FixVec2(x1, y0)});
    return zone;
}

template <class T>
Array<std::shared_ptr<T>> array_of(const std::vector<std::shared_ptr<T>>& items)
{
    // An Array gets its length when it is made, so lists are grown in a vector and copied here.
    // Only the pointers are copied; the objects stay shared.
    Array<std::shared_ptr<T>> array(static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) array[static_cast<int32_t>(i)] = items[i];
    return array;
}

std::shared_ptr<LevelObject::Group> group(const char* name, std::shared_ptr<LevelObject> child)
{
    auto group = std::make_shared<LevelObject::Group>();
    // This name is what the path in spawn_key has to match.
    group->set_Name(String(name));
    group->childArray = Array<std::shared_ptr<LevelObject>>{std::move(child)};
    return group;
}

// A keyframe spawning from every spawner of the scene's child group `spawnerGroup`.
std::shared_ptr<LevelObject::Timeline::Keyframe> spawn_key(int32_t time, const char* spawnerGroup)
{
    auto spawn = std::make_shared<FunctionData::spawn_character>();
    spawn->spawnerRef.path = String(spawnerGroup);
    auto key = std::make_shared<LevelObject::Timeline::Keyframe>();
    key->set_Time(time);
    key->function = spawn;
    return key;
}

void tour_decor(DecorData& decor)
{
    // The stage's decor must have its ground group as its first object. Its present zones, the
    // walkable floor among them, are kept and the new ones go after them.
    const auto ground = std::dynamic_pointer_cast<DecorObject::Group>(decor.objectArray[0]);
    std::vector<std::shared_ptr<DecorObject>> zones(ground->childArray.begin(), ground->childArray.end());
    // zone takes whole units, so a fraction given to the slope or camera bounds in the header
    // would be lost here.
    zones.push_back(zone(DecorZoneEnum::slope, slopeMin.x.to_int(), slopeMin.y.to_int(), slopeMax.x.to_int(),
                         slopeMax.y.to_int(), slopeValue));
    zones.push_back(zone(DecorZoneEnum::hole, 20, 0, 22, 3));
    zones.push_back(zone(DecorZoneEnum::ceiling, 24, 4, 28, 8, Fix::from_int(2)));
    zones.push_back(zone(DecorZoneEnum::camera, cameraZoneMin.x.to_int(), cameraZoneMin.y.to_int(), cameraZoneMax.x.to_int(),
                         cameraZoneMax.y.to_int()));
    ground->childArray = array_of(zones);
}

// The belt: one looping "Run" animation that drifts whoever stands on its
// zone, the band conveyorMin..conveyorMax around its spawner.
std::shared_ptr<AnimatedSpriteData> belt_sprite()
{
    auto sprite = std::make_shared<AnimatedSpriteData>();
    // The name must stay equal to the one belt gives its animation data, which holds the loop and
    // the drift speed.
    sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>{
        sample_stage::body_animation("Run", 30, Vec2(4, 0.25f))};
    return sprite;
}

std::shared_ptr<HazardData> belt()
{
    HazardData::AnimationData_s run;
    run.set_Name(String("Run"));
    run.loop = true;
    run.conveyorSpeedX = conveyorSpeedX;
    auto belt = std::make_shared<HazardData>();
    belt->spriteRef.set_Path(String(beltSpritePath));
    belt->animationHitArray = Array<HazardData::AnimationData_s>{run};
    // The zone is relative to the spawner, so it is built around the origin: half is (2, 4), and
    // with the spawner at (38, 4) the band covers x 36..40 and depth 0..8 again.
    const FixVec2 half = (conveyorMax - conveyorMin) / Fix::from_int(2);
    belt->conveyorZone = Zone_s(Array<FixVec2>{FixVec2(-half.x, -half.y), FixVec2(-half.x, half.y), FixVec2(half.x, half.y),
                                               FixVec2(half.x, -half.y)});
    return belt;
}

void tour_level(LevelData& level)
{
    level.decorDataRef.set_Path(String(decorPath));
    const auto scene = level.groupArray[0];
    std::vector<std::shared_ptr<LevelObject>> children;
    // Drops the triggers, spawners and timelines that stand directly in the scene and keeps
    // everything else as it is. Children of nested groups are not looked at.
    for (const std::shared_ptr<LevelObject>& child : scene->childArray) {
        if (auto grid = std::dynamic_pointer_cast<LevelObject::PlayerStartGrid>(child)) {
            // 0x28000 is 2.5 in 16.16 fixed point (163840 / 65536), written raw because from_int
            // takes whole numbers only.
            grid->position = FixVec2(Fix::from_int(10), Fix(0x28000));
            children.push_back(child);
        } else if (!std::dynamic_pointer_cast<LevelObject::CharacterTrigger>(child) &&
                   !std::dynamic_pointer_cast<LevelObject::CharacterSpawner>(child) &&
                   !std::dynamic_pointer_cast<LevelObject::Timeline>(child)) {
            children.push_back(child);
        }
    }
    auto arena = std::make_shared<LevelObject::GameplayArena>();
    arena->position = FixVec2(Fix::from_int(24), Fix());
    arena->width = Fix::from_int(24);
    children.push_back(arena);
    for (const FixVec2 point : {FixVec2(16, 2), FixVec2(26, 2), FixVec2(36, 6), FixVec2(44, 2)}) {
        auto position = std::make_shared<LevelObject::AiPosition>();
        position->position = point;
        children.push_back(position);
    }
    auto conveyor = std::make_shared<LevelObject::HazardSpawner>();
    conveyor->name = "belt";
    // Must be the middle of the band, because belt centres its zone on the spawner.
    conveyor->position = (conveyorMin + conveyorMax) / Fix::from_int(2);
    conveyor->objectDataRef.set_Path(String(beltPath));
    conveyor->cycleDuration = 0;  // the run's own length
    children.push_back(conveyor);
    auto west = std::make_shared<LevelObject::CharacterSpawner>();
    west->name = "west gate";
    west->position = FixVec2(34, 4);
    auto east = std::make_shared<LevelObject::CharacterSpawner>();
    east->name = "east gate";
    // With the size of 1 in depth below, depth 4 gives the band 3.5..4.5, half a unit clear of the
    // pillars on both sides.
    east->position = FixVec2(30, 4);
    east->type = LevelObject::SpawnerTypeEnum::offScreen;
    east->side = LevelObject::SpawnSideEnum::random;
    // Off screen on either side at any x: its band of depth passes between
    // the pillars (depth 1..3 and 5..7), so that no goon comes in inside one.
    east->size = FixVec2(4, 1);
    for (const auto& spawner : {west, east}) spawner->characterDataRef.set_Path(String(sample_stage::goonPath));
    // Each spawner gets a group of its own because a keyframe fires every spawner of the group it
    // names; in one shared group both would fire at each key.
    children.push_back(group("west", west));
    children.push_back(group("east", east));
    auto timeline = std::make_shared<LevelObject::Timeline>();
    timeline->name = "crowd";
    // The triggers were dropped above, so the timeline has to be running from the start.
    timeline->defaultActive = true;
    // Counts the repeats after the first pass: 14 repeats make 15 passes, and each pass fires both
    // gates once, 30 goons in all.
    timeline->loopCount = spawnedPerSpawner - 1;
    timeline->keyframeArray = Array<std::shared_ptr<LevelObject::Timeline::Keyframe>>{spawn_key(0, "west"), spawn_key(3, "east")};
    children.push_back(timeline);
    // Replaced only now, after the loop over the old children has ended.
    scene->childArray = array_of(children);
}

}  // namespace

std::vector<sample_stage::Asset> assets()
{
    std::shared_ptr<DecorData> decor;
    std::shared_ptr<LevelData> level;
    for (const sample_stage::Asset& asset : sample_stage::assets()) {
        // The unqualified decorPath and levelPath are the tour's own, so the stage's must be
        // qualified here. Both records have to be found, as the edits below use them unchecked.
        if (asset.path == sample_stage::decorPath) decor = unbox<std::shared_ptr<DecorData>>(asset.record);
        if (asset.path == sample_stage::levelPath) level = unbox<std::shared_ptr<LevelData>>(asset.record);
    }
    tour_decor(*decor);
    tour_level(*level);
    auto mode = std::make_shared<GameMode::LevelTest>();
    mode->levelDataRef.set_Path(String(levelPath));
    // The mode is boxed as GameMode, its base, the type under which a level test is asked of the
    // asset cache.
    return {sample_stage::asset<AnimatedSpriteData>(beltSpritePath, belt_sprite()),
            sample_stage::asset<HazardData>(beltPath, belt()),
            sample_stage::asset<DecorData>(decorPath, decor), sample_stage::asset<LevelData>(levelPath, level),
            sample_stage::asset<GameMode>(levelTestPath, mode)};
}

}  // namespace world_tour
