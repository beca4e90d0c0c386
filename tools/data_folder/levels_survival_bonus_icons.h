#pragma once
// The survival bonuses' icons, drawn above a dispenser and in a player's
// row of bonuses on the HUD: one painted badge per bonus of the survival
// configuration, each its own colour and sign, and the animated sprite
// "AnimatedSprites/Kex4/Bonuses/SprBonus2" (the global assets' bonus
// sprites) with one animation per bonus named after its `iconAnim`
// (textures "Textures/Bonuses/<iconAnim>", sprites "Sprites/Bonuses/<iconAnim>").
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/textures_sheets.h"
#include "schema/survival/survival_config_data.h"

namespace survival_bonus_icons {

textures::Art art(const SurvivalConfigData& config);

}  // namespace survival_bonus_icons
