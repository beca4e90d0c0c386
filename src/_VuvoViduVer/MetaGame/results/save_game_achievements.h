#pragma once
// The progression achievements that the save game earns: the campaign
// finished with a character, an S rank on every story stage, every
// alternate move of one character and of all of them, and the survival
// rewards reached. Each grant goes through program::set_achievement_savegame
// (granted once a process, nothing in the demo or in training).
//
// The campaign and S-rank probes find or create the tier-0 result records
// they look at, so a save checked once holds an empty record for each.
//
// Main thread only.

#include "core/string.h"
#include "schema/meta_game_config_data.h"

class SaveGame;

namespace program {

void check_achievements(SaveGame& save);

// The key of a character's best results: the last "/" segment of its
// character path, lower-cased.
String character_key(const MetaGameConfigData::PlayableCharacter& playable);

}  // namespace program
