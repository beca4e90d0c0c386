#include "gameplay/game.h"

#include "gameplay/characters/character.h"
#include "gameplay/level_state.h"
#include "gameplay/physical_object_base.h"
#include "schema/main_root_content.h"
#include "platform/online/global_state.h"
#include "schema/game_mode.h"
#include "schema/graphics_config_data.h"
#include "schema/gameplay_config_data.h"
#include "schema/meta_game_config_data.h"

namespace game {

thread_local std::shared_ptr<GameState> state;

std::shared_ptr<LevelState> get_LevelState()
{
    if (state == nullptr || state->levelStateList.Count() == 0) return nullptr;
    return state->get_ActiveLevelState();
}

Fix Gravity()
{
    const Fix gravity = main_::get_MetaGameConfig()->gameplayConfig.get_strict()->gravity;
    return state ? gravity * state->gravityMultiplier : gravity;
}

int32_t NextLevelTransitionDuration() { return main_::get_GraphicsConfig()->nextLevelTransitionDuration; }

bool IsVersus()
{
    const std::shared_ptr<MetaGameGlobalState>& global = online::GlobalState();
    return global && global->gameMode && global->gameMode->Kind() == GameModeEnum::Versus;
}

std::shared_ptr<PhysicalObjectBase> get_physical_object_from_uid(uint32_t uid)
{
    const std::shared_ptr<LevelState> level = get_LevelState();
    if (uid == 0 || !level) return nullptr;
    for (const std::shared_ptr<Character>& character : level->characterList)
        if (character && character->uid == uid) return character;
    for (const std::shared_ptr<PhysicalObjectBase>& object : level->physicalObjectList)
        if (object && object->uid == uid) return object;
    return nullptr;
}

std::shared_ptr<Character> get_character_by_player_id(int32_t playerId)
{
    const std::shared_ptr<LevelState> level = get_LevelState();
    if (!level) return nullptr;
    for (const std::shared_ptr<Character>& character : level->characterList)
        if (character && character->IsPlayer() && character->playerId == playerId) return character;
    return nullptr;
}

}  // namespace game
