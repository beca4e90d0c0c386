#pragma once
// The sample game's painted props and backgrounds, each a texture and a
// sprite drawing it (100 sprite pixels a world unit):
//   "Sprites/Props/Apple", "Sprites/Props/Chicken"   food (small and big);
//   "Sprites/Props/Bat"                               the weapon;
//   "Sprites/Props/Crate", "Sprites/Props/CrateBroken" the destroyable;
//   "Sprites/Props/Drum", "Sprites/Props/DrumFire0", "Sprites/Props/DrumFire1"
//                                                     the hazard, a burning drum;
//   "Sprites/Backgrounds/Sky", ".../Skyline", ".../Street" the parallax planes;
//   "Sprites/Decor/SignOn", "Sprites/Decor/SignOff", "Sprites/Decor/Lamp"
//                                                     a neon sign and a street lamp.
// Textures are "Textures/..." under the same names. Deterministic: the
// skyline's windows come from a fixed-seed sequence.
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/textures_sheets.h"

namespace textures {

inline constexpr const char* appleSprite = "Sprites/Props/Apple";
inline constexpr const char* chickenSprite = "Sprites/Props/Chicken";
inline constexpr const char* batSprite = "Sprites/Props/Bat";
inline constexpr const char* crateSprite = "Sprites/Props/Crate";
inline constexpr const char* crateBrokenSprite = "Sprites/Props/CrateBroken";
inline constexpr const char* drumSprite = "Sprites/Props/Drum";
inline constexpr const char* drumFireSprites[] = {"Sprites/Props/DrumFire0", "Sprites/Props/DrumFire1"};
inline constexpr const char* skySprite = "Sprites/Backgrounds/Sky";
inline constexpr const char* skylineSprite = "Sprites/Backgrounds/Skyline";
inline constexpr const char* streetSprite = "Sprites/Backgrounds/Street";
inline constexpr const char* signOnSprite = "Sprites/Decor/SignOn";
inline constexpr const char* signOffSprite = "Sprites/Decor/SignOff";
inline constexpr const char* lampSprite = "Sprites/Decor/Lamp";

Art prop_art();

}  // namespace textures
