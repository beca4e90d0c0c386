#pragma once
// The sample game's survival: the sample survival configuration and its
// levels (survival_sample.h) played by the story's enemies on a street of
// their own, "Decors/SurvivalStreet" (x 0..32, a violet sky; above its
// middle a neon sign per background step, "step_sign_0" lit and
// "step_sign_1" dark, each shown only on its decor state step). The punk, the
// knifer (biome 1 only) and the bruiser are the thugs, the foreman the boss;
// they spawn at the street's right end, (28, 2) and (29, 6), in the open,
// and walk in to the players. A run drops the story's chicken, a star
// "Pickups/SurvivalStar" and a pipe "Pickups/SurvivalPipe" (a weapon), each
// with its painted sprite ("AnimatedSprites/Props/Star", ".../Pipe", their
// textures "Textures/Props/Star", ".../Pipe"); the bonuses' icons are
// levels_survival_bonus_icons.h's, the rewards' pictures
// levels_survival_reward_pictures.h's.
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/survival_sample.h"
#include "data_folder/textures_sheets.h"

namespace levels_survival {

inline constexpr const char* decorPath = "Decors/SurvivalStreet";
inline constexpr const char* stepSignName = "step_sign_";  // + the decor state step
inline constexpr const char* starPath = "Pickups/SurvivalStar";
inline constexpr const char* pipePath = "Pickups/SurvivalPipe";

survival_sample::Cast cast();
// The street's decor, the star and the pipe with their sprites, then the
// configuration and everything it names but the characters and the chicken,
// the bonuses' icons and the rewards' pictures.
textures::Art art();

}  // namespace levels_survival
