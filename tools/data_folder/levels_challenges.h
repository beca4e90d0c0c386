#pragma once
// The sample game's challenges, tiers 1 and 2 of the configuration, each a
// stage of one level on the street decor (levels.h) whose challenge
// director sets its rules; the text "CHALLENGE_NAME_<tier>_<stage>" names
// each and says its goal:
//   "Levels/Challenges/ClockRace"  tier 1, challenge 0: two punks to clear
//                                  against the clock: the timer rule counts
//                                  the score down from 90 seconds; cleared,
//                                  the challenge ends and the stage with it;
//                                  at 0 the failed challenge's timeline
//                                  knocks the players out;
//   "Levels/Challenges/HoldOut"    tier 1, challenge 1: no clock; a punk, a
//                                  knifer and a lookout come at once, and
//                                  the stage ends won after 40 seconds,
//                                  whoever still stands;
//   "Levels/Challenges/Bruiser"    tier 2, challenge 0: no clock; a bruiser
//                                  and a punk to beat.
// The challenges are played on one life (`challenge_difficulty`): a player
// knocked out is out, and when every player is the game is over and the
// challenge starts again.
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/textures_sheets.h"
#include "schema/difficulty_settings.h"
#include "schema/meta_game_config_data.h"

#include <memory>
#include <vector>

namespace levels_challenges {

inline constexpr const char* clockRacePath = "Levels/Challenges/ClockRace";
inline constexpr const char* holdOutPath = "Levels/Challenges/HoldOut";
inline constexpr const char* bruiserChallengePath = "Levels/Challenges/Bruiser";
// The clock race's time, the score its timer counts down (frames).
inline constexpr int32_t clockRaceFrames = 90 * 60;
// How long the hold-out lasts (frames).
inline constexpr int32_t holdOutFrames = 40 * 60;

// The challenges' levels (their decor is the street's).
textures::Art art();
// Tiers 1 and 2, which follow the story's tier in the configuration.
std::vector<std::shared_ptr<MetaGameConfigData::ChallengeTier>> challenge_tiers();
// The difficulty every challenge plays at: no continues.
std::shared_ptr<DifficultySettings> challenge_difficulty();

}  // namespace levels_challenges
