/*
 * Both functions look up the session's mode on every call. Outside a training run the cast gives
 * null, so a cleared lesson is ignored and a slot query returns null.
 */
#include "_VuvoViduVer/MetaGame/modes/training_game_links.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "gameplay/game.h"

namespace program {
namespace {

std::shared_ptr<GameMode::Training> training() { return std::dynamic_pointer_cast<GameMode::Training>(game::CurrentGameMode()); }

}  // namespace

void set_training_lesson_cleared()
{
    if (const auto mode = training()) mode->set_lesson_cleared();
}

std::shared_ptr<MetaGameConfigData::FreeTrainingSpawnable> free_training_spawnable(int32_t slot)
{
    const auto mode = training();
    return mode ? mode->get_spawnable(slot) : nullptr;
}

}  // namespace program
