#pragma once
// The survival rewards' pictures, shown on the card that announces a reward
// a run reached: one painted cup per reward of the survival configuration,
// each with its own band colour, as the sprite its `sprite` names
// (survival_sample.h's reward_sprite_path of its reward id) and its texture
// "Textures/Rewards/<rewardId>".
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/textures_sheets.h"
#include "schema/survival/survival_config_data.h"

namespace survival_reward_pictures {

textures::Art art(const SurvivalConfigData& config);

}  // namespace survival_reward_pictures
