#pragma once
// The gameplay camera: a perspective camera orbiting the point (x, y, 0) of
// the level's vertical plane at distance z, turned by a yaw and a pitch.
//
// - get_view_projection: view x projection (row vectors), near plane 0.1,
//   far plane 1000, up (0, 1, 0).
// - snap_to_retro_pixels: in retro mode the camera moves by whole pixels of
//   the 384 x 216 picture (the visible height at the plane over 216). A
//   camera on the plane (distance 0) or with a field of view that gives no
//   finite step is left where it is: no step, no snapping.
// - clamp_field_of_view: into [0.1, pi - 0.1].
// - frame_camera: the steps of a frame after the screen effects moved the
//   camera: retro snapping, field-of-view clamp, the camera zones' collision
//   (zones given are the decor's active camera zones) and the matrix.
//
// Single precision in the order written; tangents in double. Allocation-free
// apart from the growth of the thread's scratch segment list. Any thread.

#include "core/framework_math.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "core/zone.h"

#include <span>

namespace view_projection {

inline constexpr float nearPlaneDistance = 0.1f;
inline constexpr float farPlaneDistance = 1000.0f;
inline constexpr float minFieldOfView = 0.1f;
inline constexpr float maxFieldOfView = 3.0415928f;

fna::Matrix get_view_projection(Vec3 position, Vec2 rotation, float fov, float aspect);
// Where the camera sits and what it looks at (the matrix's inputs).
Vec3 eye_of(Vec3 position, Vec2 rotation);
Vec3 target_of(Vec3 position, Vec2 rotation);

Vec3 snap_to_retro_pixels(Vec3 position, float fov);
float clamp_field_of_view(float fov);

// Changes position (snapped, moved by the zones) and fov (clamped); returns viewProj.
fna::Matrix frame_camera(Vec3& position, Vec2 rotation, float& fov, float aspect, bool retro,
                         std::span<const Zone_s* const> cameraZones);

}  // namespace view_projection
