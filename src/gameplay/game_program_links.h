#pragma once
// GameProgramLinks: what the simulation asks of the program above it, as one
// table of plain function pointers that the program installs at start-up.
// The default is a game with no program around it (tests, tools): grants go
// nowhere.
//
// Threads: installed once on the main thread before any game runs; called
// only by non-quiet steps on the thread stepping the game.

#include <cstdint>
#include <string>

struct GameProgramLinks {
    // Grants an achievement to every local player (the program's gate
    // refuses repeats, training and the demo).
    void (*setAchievementEveryone)(const std::string& name) = [](const std::string&) {};
    // Grants an achievement to one player (the same gate).
    void (*setAchievementForPlayer)(const std::string& name, int32_t player) = [](const std::string&, int32_t) {};
};

namespace game_program_links {

const GameProgramLinks& get();
// Start-up only, on the main thread, before any game runs.
void install(const GameProgramLinks& links);

}  // namespace game_program_links
