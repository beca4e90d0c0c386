// The camera's frame as the level's rules call it. The camera stays where it
// is until its tracking, smoothing and walls land with the world's camera.
#include "schema/camera.h"

void Camera::update_ortho(bool /*smoothed*/, bool /*withWalls*/) {}
