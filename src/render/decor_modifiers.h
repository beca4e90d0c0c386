#pragma once
// The per-frame step of the decor groups' modifiers (the records:
// schema/decor/decor_modifiers.h), run first in each decor update in the
// order of the decor's groups and of each group's modifiers. They write the
// run-time overrides of the group's instances, the displacement and speed
// factor that sprites below read, and the colour blink's state in the
// group instance's component. The decor state step is the current game
// state's (0 without one); the survival choice draws from a generator
// seeded with it, the colour blink from utils::random. Main thread; no
// allocation except the survival choice on a step change.

#include "schema/decor/decor_instance.h"

namespace decor_modifiers {

void update(DecorModifier& modifier, float dt, DecorInstance& instance);
// A music synchronisation event on a MusicSyncEvent modifier.
void handle_music_event(DecorModifier::MusicSyncEvent& modifier, int32_t id, DecorInstance& instance);

}  // namespace decor_modifiers
