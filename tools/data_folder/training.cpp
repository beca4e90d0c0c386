#include "data_folder/training.h"

#include "data_folder/content_text_ids.h"
#include "data_folder/enemies.h"
#include "data_folder/levels.h"
#include "data_folder/levels_decor.h"
#include "data_folder/levels_objects.h"
#include "schema/level_data.h"

namespace training {

namespace {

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

std::shared_ptr<LevelData> arena()
{
    auto lessons = levels::timeline("lessons", {levels::objective(text_ids::trainingLessonPunch, TrainingMoveEnum::hit),
                                                levels::objective(text_ids::trainingLessonJumpKick, TrainingMoveEnum::jumpKick)});
    auto scene = levels::group("arena",
                               {levels::start_grid(4, 2), dummy(), lessons, levels::pickup_spawner("bat", 8, 1, levels::batPath)},
                               LevelObject::Group::GroupTypeEnum::sceneNoAutoEnd);
    auto made = std::make_shared<LevelData>();
    made->decorDataRef.set_Path(String(arenaDecorPath));
    made->groupArray = Array<std::shared_ptr<LevelObject::Group>>{scene};
    return made;
}

}  // namespace

textures::Art art()
{
    textures::Art all;
    all.records.push_back(sample_stage::asset<DecorData>(arenaDecorPath, levels::street_decor(24, Color_s(200, 220, 255, 255), {})));
    all.records.push_back(sample_stage::asset<LevelData>(arenaPath, arena()));
    return all;
}

}  // namespace training
