#pragma once
// The sample game's three playable fighters, each on its own painted sheet
// (textures_sheets.h):
//   "Characters/Rook"   the all-rounder: walks and runs at the usual pace,
//                       a three-punch chain, a kick, an air kick, a
//                       shoulder-charge special paid with life and a
//                       star move paid with half the fury gauge;
//   "Characters/Vela"   quick and light: runs fast, short reach, a longer
//                       chain of quicker, weaker punches, a low special;
//   "Characters/Brick"  slow and heavy: long reach, no run, big hits that
//                       knock down, the most life.
// Each has a second look, its alternate skin "AnimatedSprites/<name>_Alt":
// the same animations with every layer tinted (Rook blue, Vela pink, Brick
// green), so that four players can choose among three fighters.
// Grabs and throws are painted on every sheet ("Grab", "Throw") and wait for
// the characters' grab moves.
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/textures_sheets.h"
#include "schema/meta_game_config_data.h"

namespace fighters {

inline constexpr const char* rookPath = "Characters/Rook";
inline constexpr const char* velaPath = "Characters/Vela";
inline constexpr const char* brickPath = "Characters/Brick";
inline constexpr int32_t playableCount = 3;

// The fighters' records and their sheets' textures.
textures::Art art();
// The root configuration's playable characters: the three fighters in one
// row of the selection grid, whose ends name each other.
Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>> playable_characters();

}  // namespace fighters
