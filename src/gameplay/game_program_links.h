#pragma once
// GameProgramLinks: what the simulation asks of the program above it, as one
// table of plain function pointers that the program installs at start-up.
// The default is a game with no program around it (tests, tools): grants go
// nowhere.
//
// Threads: installed once on the main thread before any game runs; called
// only by non-quiet steps on the thread stepping the game, except
// freeTrainingSpawnable, a query of the replicated game mode that every
// step may ask.

#include "schema/meta_game_config_data.h"

#include <cstdint>
#include <memory>
#include <string>

struct GameProgramLinks {
    // Grants an achievement to every local player (the program's gate
    // refuses repeats, training and the demo).
    void (*setAchievementEveryone)(const std::string& name) = [](const std::string&) {};
    // Grants an achievement to one player (the same gate).
    void (*setAchievementForPlayer)(const std::string& name, int32_t player) = [](const std::string&, int32_t) {};
    // The running training lesson is cleared (the mode records it in the
    // save game once and plays the lesson's outro music).
    void (*setLessonCleared)() = [] {};
    // What free training spawns for spawner slot 0 to 5 (the mode's choice
    // among its spawnables); none outside training.
    std::shared_ptr<MetaGameConfigData::FreeTrainingSpawnable> (*freeTrainingSpawnable)(int32_t slot) =
        [](int32_t) -> std::shared_ptr<MetaGameConfigData::FreeTrainingSpawnable> { return nullptr; };
};

namespace game_program_links {

const GameProgramLinks& get();
// Start-up only, on the main thread, before any game runs.
void install(const GameProgramLinks& links);

}  // namespace game_program_links
