#pragma once
// What the mode set-up screens share: the game mode the main menu stored,
// texts of the localisation table and button labels, the configuration's
// difficulties and stages read without trusting their sizes, and the way
// on to character selection.
//
// Data: an empty difficulty or stage array is reported once per call as a
// data error naming it and read as empty, so a screen leaves its entries out
// instead of failing. What runs every tick reads them quietly (the screen
// reported them when it was made; a line a tick would grow the kept log).
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "core/array.h"
#include "core/string.h"
#include "schema/meta_game_config_data.h"

#include <cstdint>
#include <memory>

namespace program::set_up {

// The stored mode of kind M; a new one is stored when the mode is missing or
// of another kind, so a screen never works on nothing.
template <class M>
std::shared_ptr<M> stored_mode();

// The text of a key in the global assets' localisation table.
String table_text(const String& key);
// "[0] " and the localised button name.
String answer_label(const char* key);

Array<std::shared_ptr<MetaGameConfigData::CampaignDifficultyMode>> difficulty_modes();
// The localised description (its name + "_DESC") of the difficulty at that
// index clamped into the difficulties; none without difficulties.
String difficulty_description(int32_t difficultyId);
// The stages of a tier (the index clamped into the tiers); tier_stages does
// not report an empty one.
Array<std::shared_ptr<MetaGameConfigData::Stage>> stages_of_tier(int32_t tierId);
Array<std::shared_ptr<MetaGameConfigData::Stage>> tier_stages(int32_t tierId);
int32_t tier_count();

void push_character_selection(int32_t controllerId);

}  // namespace program::set_up
