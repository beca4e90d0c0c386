#pragma once
// The sample game's training arena, "Levels/TrainingArena": a short street
// (x 0..24) with a start grid, a punk that never fights back (a training
// dummy) and a bat to try, where two lessons follow each other: land a blow
// ("TRAINING_LESSON_PUNCH"), then an air kick
// ("TRAINING_LESSON_JUMP_KICK"; its move shows the jump and attack buttons,
// the HUD naming the moves "TRN_HIT" and "TRN_JUMPKICK"). The scene never
// ends by itself. It is the
// root configuration's free training stage; free training can spawn a lookout
// (and the enemies a survival run killed).
// The one lesson, "Levels/Lesson_Basics" (its menu text "LESSON_BASICS"),
// plays the same two objectives on the arena with the first fighter and
// marks itself cleared after the jump kick.
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/textures_sheets.h"
#include "schema/meta_game_config_data.h"

namespace training {

inline constexpr const char* arenaPath = "Levels/TrainingArena";
inline constexpr const char* arenaDecorPath = "Decors/TrainingArena";
inline constexpr const char* basicsLessonPath = "Levels/Lesson_Basics";

textures::Art art();
// The root configuration's training lessons and free training's spawnables.
Array<std::shared_ptr<MetaGameConfigData::TrainingStage>> lessons();
Array<std::shared_ptr<MetaGameConfigData::FreeTrainingSpawnable>> spawnables();

}  // namespace training
