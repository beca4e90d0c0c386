#pragma once
// The survival bonuses' icons, drawn above a dispenser and in a player's
// row of bonuses on the HUD: one painted badge per bonus of the survival
// configuration, each its own colour and sign, as the sprite the bonus
// sprites' animation of that bonus draws (survival_sample.h) and its
// texture "Textures/Bonuses/<iconAnim>".
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/textures_sheets.h"
#include "schema/survival/survival_config_data.h"

namespace survival_bonus_icons {

textures::Art art(const SurvivalConfigData& config);

}  // namespace survival_bonus_icons
