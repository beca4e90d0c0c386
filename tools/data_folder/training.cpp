/*
 * Builds the training records in two steps. Each level is a list of scene objects that
 * on_the_arena wraps in a single group over the shared decor, and art then boxes the decor and
 * both levels under their paths. lessons and spawnables hand the root configuration paths only, so
 * the records of art, and the enemies and bat it merely names, must be in the same folder or
 * cache.
 */
#include "data_folder/training.h"

#include "data_folder/content_text_ids.h"
#include "data_folder/enemies.h"
#include "data_folder/levels.h"
#include "data_folder/levels_decor.h"
#include "data_folder/levels_objects.h"
#include "schema/commands/camera_commands.h"
#include "schema/commands/objective_commands.h"
#include "schema/level_data.h"
#include "schema/meta_game_config_data.h"

namespace training {

namespace {

// Spawned with the scene at depth 2, the depth of the start grid, and ten units to its right (x 14
// against 4).
std::shared_ptr<LevelObject> dummy()
{
    auto made = std::make_shared<LevelObject::CharacterSpawner>();
    made->name = "dummy";
    made->position = FixVec2(14, 2);
    made->characterDataRef.set_Path(String(enemies::punkPath));
    made->type = LevelObject::SpawnerTypeEnum::sceneStart;
    made->trainingDummy = true;
    return made;
}

// Makes new objectives at each call, so the arena and the lesson share none, and basics_lesson can
// append to its own list. The cast is unchecked: it relies on levels::objective returning a
// wait_objective that already holds one objective.
std::vector<std::shared_ptr<FunctionData>> punch_then_jump_kick()
{
    auto jumpKick = levels::objective(text_ids::trainingLessonJumpKick, TrainingMoveEnum::jumpKick);
    // Its buttons: jump, then attack in the air.
    static_cast<FunctionData::wait_objective&>(*jumpKick).objectiveArray[0]->buttons = String("AX");
    return {levels::objective(text_ids::trainingLessonPunch, TrainingMoveEnum::hit), jumpKick};
}

std::shared_ptr<LevelData> on_the_arena(std::vector<std::shared_ptr<LevelObject>> scene)
{
    auto made = std::make_shared<LevelData>();
    made->decorDataRef.set_Path(String(arenaDecorPath));
    made->groupArray = Array<std::shared_ptr<LevelObject::Group>>{
        levels::group("arena", std::move(scene), LevelObject::Group::GroupTypeEnum::sceneNoAutoEnd)};
    return made;
}

std::shared_ptr<LevelData> arena()
{
    return on_the_arena({levels::start_grid(4, 2), dummy(), levels::timeline("lessons", punch_then_jump_kick()),
                         levels::pickup_spawner("bat", 8, 1, levels::batPath)});
}

// The lesson marks itself cleared once both blows have landed; the player
// leaves it from the pause menu.
std::shared_ptr<LevelData> basics_lesson()
{
    std::vector<std::shared_ptr<FunctionData>> steps = punch_then_jump_kick();
    // Must stay the last step, since the timeline would otherwise reach it before both objectives
    // are met.
    steps.push_back(std::make_shared<FunctionData::set_training_cleared>());
    return on_the_arena({levels::start_grid(4, 2), dummy(), levels::timeline("lesson", std::move(steps))});
}

std::shared_ptr<MetaGameConfigData::FreeTrainingSpawnable> spawnable_enemy(const char* characterPath)
{
    auto made = std::make_shared<MetaGameConfigData::FreeTrainingSpawnable::Character>();
    made->dataRef.set_Path(String(characterPath));
    return made;
}

}  // namespace

textures::Art art()
{
    textures::Art all;
    // The street is 24 wide, so the x of everything placed in either level has to stay within
    // 0..24.
    all.records.push_back(sample_stage::asset<DecorData>(arenaDecorPath, levels::street_decor(24, Color_s(200, 220, 255, 255), {})));
    all.records.push_back(sample_stage::asset<LevelData>(arenaPath, arena()));
    all.records.push_back(sample_stage::asset<LevelData>(basicsLessonPath, basics_lesson()));
    return all;
}

Array<std::shared_ptr<MetaGameConfigData::TrainingStage>> lessons()
{
    auto basics = std::make_shared<MetaGameConfigData::TrainingStage>();
    basics->level.set_Path(String(basicsLessonPath));
    basics->playableCharacterIndex = 0;
    return {basics};
}

Array<std::shared_ptr<MetaGameConfigData::FreeTrainingSpawnable>> spawnables()
{
    // The lookout never comes in a survival run, which makes the enemies it kills spawnable.
    return {spawnable_enemy(enemies::lookoutPath)};
}

}  // namespace training
