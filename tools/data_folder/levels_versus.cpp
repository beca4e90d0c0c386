/*
 * Builds the versus level's record and the configuration entry that points at it. The two meet
 * only through arenaPath, so both must keep using that constant.
 */
#include "data_folder/levels_versus.h"

#include "data_folder/levels.h"
#include "data_folder/training.h"
#include "schema/level_data.h"

namespace levels_versus {

textures::Art art()
{
    auto scene = levels::group("arena", {levels::start_grid(4, 2)}, LevelObject::Group::GroupTypeEnum::sceneNoAutoEnd);
    auto level = std::make_shared<LevelData>();
    // The decor is named by path and not built here, so its own record has to reach the folder
    // separately.
    level->decorDataRef.set_Path(String(training::arenaDecorPath));
    level->groupArray = Array<std::shared_ptr<LevelObject::Group>>{scene};
    textures::Art all;
    all.records.push_back(sample_stage::asset<LevelData>(arenaPath, level));
    return all;
}

std::shared_ptr<MetaGameConfigData::VersusArena> arena()
{
    auto made = std::make_shared<MetaGameConfigData::VersusArena>();
    made->name = String(arenaNameId);
    made->level.set_Path(String(arenaPath));
    return made;
}

}  // namespace levels_versus
