#pragma once
// program: the training run's answers to the simulation (installed in its
// GameProgramLinks): the lesson cleared, and what free training's spawner
// slots hold. Both act only while the session's mode is a training run.
//
// Main thread (the slot query on whichever thread steps the game).

#include "schema/meta_game_config_data.h"

#include <cstdint>
#include <memory>

namespace program {

void set_training_lesson_cleared();
// The spawnable chosen for spawner slot 0 to 5; none outside training.
std::shared_ptr<MetaGameConfigData::FreeTrainingSpawnable> free_training_spawnable(int32_t slot);

}  // namespace program
