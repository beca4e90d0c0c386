#pragma once
// The preview a free-training spawner marker shows while the players place
// the spawners: the sprite of what the marker's slot will spawn (the mode's
// spawnable for slots 0 to 5, reached through game_program_links; the
// player's own character for the markers of players, slot 6 on), standing
// over the marker and pulsing. The marker's ground update makes the preview
// sprite on first use, points it at that sprite data and places it; the
// view only draws it (`shows`, `colour`), so a drawn run and a headless one
// hold the same state. Main thread, with the game state.

#include "core/color.h"
#include "gameplay/objects/pickup_instance.h"

#include <cstdint>

namespace pickup_preview {

// A lying spawner marker while the players place the spawners in free training.
bool shows(PickupInstance& marker);
// Makes (once), points and places the marker's preview when it shows.
void update(PickupInstance& marker);
// The preview's colour at a frame: Color_s(0x30507080) pulsing by a tenth.
Color_s colour(int32_t framesElapsed);

}  // namespace pickup_preview
