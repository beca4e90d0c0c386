#pragma once
// A simulated object as the sound layer sees it: its uid is its sound
// object, its own switches are set before each event (a fighter's say who it
// is and what it holds, CharacterSound; other objects set their own). Events
// go through the audio layer only while game::has_view(), so a copy stepped
// on another thread never reaches the sound engine.
//
// Main thread, with the game state.

#include "core/vec3.h"

#include <string_view>

class PhysicalObjectBase;

namespace object_sound {

// Posts `event` on the object's own sound object; nothing for an empty name
// or without a view.
void post(std::string_view event, PhysicalObjectBase& object);
// The same for the presentation, which decides itself whether it plays.
void post_with_view(std::string_view event, PhysicalObjectBase& object);
// Makes the object's sound object known to the sound engine, so that its
// switches can be set (the caller decides whether a view listens).
void register_object(PhysicalObjectBase& object);
// The object's sprite position in world units as floats (zero without a sprite).
Vec3 sprite_position(const PhysicalObjectBase& object);

}  // namespace object_sound
