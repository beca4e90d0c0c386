// A level with its groups and commands, its decor, a timeline stored as an
// asset of its own and the survival configuration, loaded from a data folder
// by the asset cache as start-up loads them.
#include "core/utils_threads.h"
#include "persistence/asset_cache.h"
#include "persistence/reflection.h"
#include "schema/commands/command_kinds.h"
#include "schema/decor_data.h"
#include "schema/level_data.h"
#include "schema/survival/survival_config_data.h"
#include "support/asset_test_records.h"
#include "support/data_folder_builder.h"
#include "support/fresh_process.h"

#include <gtest/gtest.h>

#include <memory>

using namespace test_support;
using data_container::dependencies_entry;
using data_container::record_entry;

namespace {

// Builds new objects on each call. The level holds one timeline and the stored asset another, so
// ids given to the level's copy cannot leak into the one compared as an asset.
std::shared_ptr<LevelObject::Timeline> timeline_with_keyframe()
{
    auto keyframe = std::make_shared<LevelObject::Timeline::Keyframe>();
    keyframe->set_Time(30);
    // The keyframe holds its command through the base type, so loading has to restore the concrete
    // kind as well as the phase.
    auto phase = std::make_shared<FunctionData::chr_set_phase>();
    phase->phase = 2;
    keyframe->function = phase;
    auto timeline = std::make_shared<LevelObject::Timeline>();
    timeline->name = "police";
    timeline->keyframeArray = Array<std::shared_ptr<LevelObject::Timeline::Keyframe>>{keyframe};
    return timeline;
}

// Builds a level that reaches commands by three routes: a trigger's condition and action, a
// timeline keyframe, and the level's own start action.
std::shared_ptr<LevelData> level_with_groups_and_commands()
{
    auto trigger = std::make_shared<LevelObject::CustomTrigger>();
    // A command holding other commands, so the nested array of kinds is loaded too.
    auto both = std::make_shared<FunctionData::and_>();
    both->functionArray = Array<std::shared_ptr<FunctionData>>{std::make_shared<FunctionData::count_ennemies>(),
                                                               std::make_shared<FunctionData::timeline_is_finished>()};
    trigger->condition = both;
    trigger->action = std::make_shared<FunctionData::next_scene>();
    auto scene = std::make_shared<LevelObject::Group>();
    scene->set_Name("scene 1");
    // The three children are different kinds stored in one array of the base type. None is given
    // an id here, which leaves the ids to be filled in on loading.
    scene->childArray = Array<std::shared_ptr<LevelObject>>{trigger, timeline_with_keyframe(),
                                                            std::make_shared<LevelObject::CharacterSpawner>()};
    auto level = std::make_shared<LevelData>();
    // Must equal the path under which the decor is stored below, since the test follows this
    // reference to the loaded decor.
    level->decorDataRef = AssetRef_s<DecorData>(String("Decors/street"));
    level->startAction = std::make_shared<FunctionData::set_music>();
    level->groupArray = Array<std::shared_ptr<LevelObject::Group>>{scene};
    return level;
}

// Nests a zone and an animated sprite in a group, with a modifier on the group, so that objects,
// animations and modifiers are each loaded through their base types.
std::shared_ptr<DecorData> decor_with_a_zone_and_a_blinking_sprite()
{
    auto zone = std::make_shared<DecorObject::Zone>();
    zone->zone = Zone_s(Array<FixVec2>{FixVec2(0, 0), FixVec2(10, 0), FixVec2(10, 5)});
    auto sprite = std::make_shared<DecorObject::SpriteAnimation>();
    sprite->animationArray =
        Array<std::shared_ptr<DecorSpriteAnimation>>{std::make_shared<DecorSpriteAnimation::BlinkSmoothColor>()};
    auto group = std::make_shared<DecorObject::Group>();
    group->childArray = Array<std::shared_ptr<DecorObject>>{zone, sprite};
    group->decorModifierArray = Array<std::shared_ptr<DecorModifier>>{std::make_shared<DecorModifier::Visibilty>()};
    auto decor = std::make_shared<DecorData>();
    decor->objectArray = Array<std::shared_ptr<DecorObject>>{group};
    return decor;
}

std::shared_ptr<SurvivalConfigData> survival_config()
{
    auto enemy = std::make_shared<SurvivalEnemy>();
    // This path is also the key by which the test looks the enemy up after loading.
    enemy->characterDataRef = AssetRef_s<CharacterData>(String("Characters/thug"));
    auto category = std::make_shared<SurvivalEnemyCategoryData>();
    category->name = "thugs";
    category->enemyArray = Array<std::shared_ptr<SurvivalEnemy>>{enemy};
    auto wave = std::make_shared<SurvivalWaveData>();
    wave->eventArray = Array<std::shared_ptr<SurvivalEventData>>{std::make_shared<SEvDataSpawnEnemy>()};
    auto config = std::make_shared<SurvivalConfigData>();
    // One category with one enemy, so the id expected for that enemy has index 0 in both parts.
    config->enemyCategoryArray = Array<std::shared_ptr<SurvivalEnemyCategoryData>>{category};
    config->waveArray = Array<std::shared_ptr<SurvivalWaveData>>{wave};
    return config;
}

// Writes the records to a data folder, starts the asset cache on it in a fresh process and
// compares what it loads with the objects still held in memory.
TEST(LevelDataFolder, LevelsDecorTimelinesAndTheSurvivalConfigurationLoadAsWritten)
{
    install_asset_record_model();
    const auto level = level_with_groups_and_commands();
    const auto decor = decor_with_a_zone_and_a_blinking_sprite();
    const auto timeline = timeline_with_keyframe();
    const auto config = survival_config();

    // A timeline stored on its own is an asset of the root kind, as its
    // references (AssetRef_s<LevelObject>) name it.
    data_container::Entry timelineEntry = record_entry("Timelines/police", box(std::shared_ptr<LevelObject>(timeline)));
    timelineEntry.typeName = "LevelObject";
    DataFolder folder;
    folder.write_bigfile({record_entry("Levels/street", box(level)), record_entry("Decors/street", box(decor)),
                          timelineEntry, record_entry("SurvivalConfig", box(config)), dependencies_entry({})});
    folder.write_empty_texture_containers();
    // The cache is process-wide state, so it is started and shut down in a process of its own. The
    // lambda captures by reference and reads the records built above as its expected values.
    run_in_fresh_process([&] {
        utils::set_as_main_thread();
        folder.pin();
        asset_cache::init();
        const auto loadedLevel = asset_cache::get<LevelData>("Levels/street");
        // Loading gives the objects without an id their ids, as building
        // the written level's lists does.
        level->on_root_asset_modified("Levels/street");
        // The expected level received its ids just above, after the folder was written. Doing that
        // before writing would store the ids in the file, and the comparison would no longer show
        // that loading assigns them.
        EXPECT_TRUE(reflection::deep_equals(loadedLevel, level));
        // Goes through the reference in the loaded level, so it covers resolving the path as well
        // as the decor's contents.
        EXPECT_TRUE(reflection::deep_equals(loadedLevel->decorDataRef.get(), decor));
        EXPECT_TRUE(reflection::deep_equals(asset_cache::get<LevelObject>("Timelines/police"),
                                            std::shared_ptr<LevelObject>(timeline)));
        const auto loadedConfig = asset_cache::get<SurvivalConfigData>("SurvivalConfig");
        EXPECT_TRUE(reflection::deep_equals(loadedConfig, config));
        // Starts as Invalid so that a failed look-up cannot match the id expected below.
        SurvivalEnemyId_s thug = SurvivalEnemyId_s::Invalid;
        EXPECT_TRUE(loadedConfig->_enemyIdByPath.TryGetValue(String("Characters/thug"), thug));
        EXPECT_EQ(thug, (SurvivalEnemyId_s{0, 0}));
        asset_cache::shutdown();
    });
}

}  // namespace
