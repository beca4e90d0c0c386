#pragma once
// The sample game's swinging and switching objects, written into the data
// folder beside the sample stage (not placed on it, so the stage's runs
// keep their hashes):
//
//   "AnimatedSprites/Ball"        "Swing": a 1.0 box hanging 2.5 to 3.5
//                                 below the fixture, both its hit and hurt box;
//   "AnimatedSprites/Switch"      "idle", "activate", "activated",
//                                 "deactivate" and "destroying";
//   "Balls/Wrecker"               hangs 4.0 high, mass 20; hits for 1, 2 and 4
//                                 damage from momentum 1, 2 and 4 (speeds
//                                 0.05, 0.1 and 0.2; at most 0.25);
//   "Activables/Lever"            used with the pickup button, on for 3 s;
//   "Activables/Plate"            a pressure plate, on while stood on;
//   "Activables/Target"           switched on by a player's hit;
//   "Activables/Dispenser"        a bonus dispenser that goes once used (the
//                                 bonuses' icons are levels_survival_bonus_icons.h's).
//
// Builds fresh records at each call; no shared state. Any thread.

#include "data_folder/sample_stage.h"

#include <vector>

namespace sample_robots {

inline constexpr const char* ballSpritePath = "AnimatedSprites/Ball";
inline constexpr const char* switchSpritePath = "AnimatedSprites/Switch";
inline constexpr const char* ballPath = "Balls/Wrecker";
inline constexpr const char* leverPath = "Activables/Lever";
inline constexpr const char* platePath = "Activables/Plate";
inline constexpr const char* targetPath = "Activables/Target";
inline constexpr const char* dispenserPath = "Activables/Dispenser";

// The records, the ones others refer to first.
std::vector<sample_stage::Asset> assets();

}  // namespace sample_robots
