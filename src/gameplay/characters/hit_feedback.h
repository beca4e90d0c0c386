#pragma once
// A hit's own feedback where it lands: before it plays, the target's sound
// object is told what kind of hit it takes ("received_hit_type", the hit's
// audio switch when it has one) and who dealt it ("character_source_of_hit",
// the dealing fighter's audio switch, "NPC" for anything else), so the sound
// banks pick the right impact; then the feedback plays for the hit with the
// hit's damage as its intensity, its particles' rotation and its sound
// override. The switches reach the sound engine only while a view is
// installed and the step is not quiet.
//
// Main thread, with the game state.

#include "core/vec3.h"
#include "schema/character_hit.h"

class PhysicalObjectBase;

namespace hit_feedback {

// Nothing for a hit without a feedback (a blank path). The source may be none.
void play(CharacterData::Hit& hit, PhysicalObjectBase* target, PhysicalObjectBase* source, float direction,
          Vec3 position);

}  // namespace hit_feedback
