#pragma once
// The decor of the sample game's stages: a street seen from the road,
// drawn on three parallax planes (a far sky, a skyline, the street behind
// the fighters), with street lamps and their lights and a flickering neon
// sign; its zones are the walkable road (x 0..length, depth 0..roadDepth,
// the depths the street's picture shows as pavement and road), the camera's
// bounds and the fights' camera locks.
//
//   "AnimatedSprites/Decor/Neon"  the sign's "Flicker": on, off, on again.
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/textures_sheets.h"
#include "schema/decor_data.h"

namespace levels {

inline constexpr const char* neonSpritePath = "AnimatedSprites/Decor/Neon";
// How deep the road is: the stages' fighters, props and triggers lie within it.
inline constexpr int32_t roadDepth = 4;

// The camera zone that holds a fight starting at `triggerX`: the view and the
// players stay within x triggerX - 12 .. triggerX + 20 while it is active.
std::string fight_zone_name(int32_t triggerX);
// A street `length` world units long, with an inactive fight zone for each
// of `fights`; `tint` colours its sky (white leaves it as painted).
std::shared_ptr<DecorData> street_decor(int32_t length, Color_s tint, const std::vector<int32_t>& fights);
std::vector<sample_stage::Asset> decor_assets();

}  // namespace levels
