#pragma once
// ISoundObject: what the audio layer needs of a simulated object to play a
// sound on the object's own sound object. The simulation's objects implement
// it; the audio layer never sees their classes.
//
// Called on the main thread, while an event is posted on the object.

#include "core/vec3.h"

#include <cstdint>
#include <string>

class ISoundObject {
public:
    // The object's uid, which is also its sound-engine object id.
    virtual uint32_t sound_object_id() const = 0;
    virtual std::string DisplayName() const = 0;
    // The object's sprite position in display coordinates (the simulation's
    // world-to-display conversion already applied).
    virtual Vec3 sound_display_position() const = 0;
    // Sets the object's switches and per-object game parameters before an
    // event is posted on it.
    virtual void setup_wwise_before_post_event() = 0;

protected:
    ~ISoundObject() = default;
};
