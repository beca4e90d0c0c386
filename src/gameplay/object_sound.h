#pragma once
// A simulated object's own sound object (keyed by its uid): an event posted
// on it is placed at the object's sprite and set up by the object's kind
// first (its "object_type" and other switches), so the sound banks tell a
// weapon's whoosh from a hazard's. A fighter's sound object is its
// CharacterSound, which also says who it is and what it holds.
//
// Main thread, with the game state; nothing reaches the sound engine
// unless the caller has a view (game::has_view, feedback_data's players).

#include "core/vec3.h"

#include <string_view>

class PhysicalObjectBase;

namespace object_sound {

// Posts `name` on the object's sound object.
void post(std::string_view name, PhysicalObjectBase& object);
// The object's sprite position in world units as floats (zero without a sprite).
Vec3 sprite_position(const PhysicalObjectBase& object);

}  // namespace object_sound
