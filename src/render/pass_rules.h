#pragma once
// Pure rules of the scene passes.
//
// - choose_reflection_plane: the decor's reflection planes are (x, height)
//   entries by increasing x; the camera centre takes the last entry left of
//   it (the first entry when none is), and the reflection fades out over
//   9.6 units towards either border of that entry's stretch.
// - post_technique: the post shader's technique for the settings' post
//   effect: retro mode turns none and bloom into crt, and "no crt" is retro
//   in retro mode, none otherwise.
//
// Plain values; any thread.

#include "core/array.h"
#include "core/vec2.h"
#include "schema/configuration.h"

#include <cstdint>

namespace pass_rules {

struct ReflectionChoice {
    float planeHeight = 0;
    float fade = 1;
};

ReflectionChoice choose_reflection_plane(const Array<Vec2>& planes, float camerasCentreX);

int32_t post_technique(Configuration::PostFxEnum postFx, bool retro);

}  // namespace pass_rules
