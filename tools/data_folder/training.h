#pragma once
// The sample game's training arena, "Levels/TrainingArena": a short street
// (x 0..24) with a start grid, a punk that never fights back (a training
// dummy) and a bat to try, where two lessons follow each other: land a blow
// ("TRAINING_LESSON_PUNCH"), then an air kick
// ("TRAINING_LESSON_JUMP_KICK"). The scene never ends by itself. It is the
// root configuration's free training stage.
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/textures_sheets.h"

namespace training {

inline constexpr const char* arenaPath = "Levels/TrainingArena";
inline constexpr const char* arenaDecorPath = "Decors/TrainingArena";

textures::Art art();

}  // namespace training
