/*
 * Turns a plane point, a distance, two angles and a field of view into one camera matrix.
 * frame_camera runs the whole sequence: it snaps and clamps its arguments in place, lets the
 * zones' segments push x and y, then passes the results to get_view_projection. That builds the
 * view from eye_of and target_of, which apply the same rotation, and multiplies it by the
 * projection. Vectors are rows, so the view stands first in the product.
 */
#include "render/view_projection.h"

#include "core/camera_collision.h"
#include "core/fix_bounding_box2d.h"
#include "core/fix_line_segment2d.h"

#include <algorithm>
#include <cmath>

namespace view_projection {

namespace {

struct Quaternion {
    float x, y, z, w;
};

float sin_f(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float cos_f(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
float tan_f(float a) { return static_cast<float>(std::tan(static_cast<double>(a))); }

Quaternion from_yaw_pitch_roll(float yaw, float pitch, float roll)
{
    const float sr = sin_f(roll * 0.5f), cr = cos_f(roll * 0.5f);
    const float sp = sin_f(pitch * 0.5f), cp = cos_f(pitch * 0.5f);
    const float sy = sin_f(yaw * 0.5f), cy = cos_f(yaw * 0.5f);
    return {cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
            cy * cp * cr + sy * sp * sr};
}

Vec3 rotate(Vec3 v, Quaternion q)
{
    const float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    const float xx = q.x * x2, xy = q.x * y2, xz = q.x * z2;
    const float yy = q.y * y2, yz = q.y * z2, zz = q.z * z2;
    return {v.x * (1.0f - yy - zz) + v.y * (xy - wz) + v.z * (xz + wy),
            v.x * (xy + wz) + v.y * (1.0f - xx - zz) + v.z * (yz - wx),
            v.x * (xz - wy) + v.y * (yz + wx) + v.z * (1.0f - xx - yy)};
}

Vec3 normalized(Vec3 v)
{
    const float length = static_cast<float>(std::sqrt(static_cast<double>(v.x * v.x + v.y * v.y + v.z * v.z)));
    return length > 0.0f ? Vec3{v.x / length, v.y / length, v.z / length} : v;
}

Vec3 cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

fna::Matrix look_at(Vec3 eye, Vec3 target, Vec3 up)
{
    // z points from the target back to the eye, so the camera looks along negative z;
    // perspective's M34 = -1 then makes w the distance ahead.
    const Vec3 z = normalized(Vec3{eye.x - target.x, eye.y - target.y, eye.z - target.z});
    const Vec3 x = normalized(cross(up, z));
    const Vec3 y = cross(z, x);
    return {x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -dot(x, eye), -dot(y, eye), -dot(z, eye), 1};
}

fna::Matrix perspective(float fov, float aspect, float nearPlane, float farPlane)
{
    const float yScale = 1.0f / tan_f(fov * 0.5f);
    const float xScale = yScale / aspect;
    fna::Matrix m;
    m.M11 = xScale;
    m.M22 = yScale;
    // Depth runs from 0 to 1: a point at view z = -nearPlane gets clip z 0, and one at -farPlane
    // gets z = w = farPlane.
    m.M33 = farPlane / (nearPlane - farPlane);
    m.M34 = -1.0f;
    m.M43 = nearPlane * farPlane / (nearPlane - farPlane);
    return m;
}

}  // namespace

Vec3 eye_of(Vec3 position, Vec2 rotation)
{
    const Vec3 offset = rotate(Vec3{0.0f, 0.0f, position.z}, from_yaw_pitch_roll(rotation.x, rotation.y, 0.0f));
    return {position.x + offset.x, position.y + offset.y, 0.0f + offset.z};
}

Vec3 target_of(Vec3 position, Vec2 rotation)
{
    const Vec3 eye = eye_of(position, rotation);
    // The target is one unit ahead of the eye, not the orbited point, so a distance of 0 still
    // leaves a direction to look in.
    const Vec3 forward = rotate(Vec3{0.0f, 0.0f, -1.0f}, from_yaw_pitch_roll(rotation.x, rotation.y, 0.0f));
    return {eye.x + forward.x, eye.y + forward.y, eye.z + forward.z};
}

fna::Matrix get_view_projection(Vec3 position, Vec2 rotation, float fov, float aspect)
{
    const fna::Matrix view = look_at(eye_of(position, rotation), target_of(position, rotation), Vec3{0.0f, 1.0f, 0.0f});
    return view * perspective(fov, aspect, nearPlaneDistance, farPlaneDistance);
}

Vec3 snap_to_retro_pixels(Vec3 position, float fov)
{
    const float h = static_cast<float>(static_cast<double>(position.z) * std::tan(static_cast<double>(fov) / 2.0) * 2.0);
    // Both steps come to h / 216, since 384 / 216 is 16 / 9. With h = 432 a step is 2, so x = 7.5
    // becomes 6 and x = -7.5 becomes -6: fmod keeps the sign, and snapping goes towards zero.
    const float stepX = h * 16.0f / 9.0f / 384.0f;
    const float stepY = h / 216.0f;
    if (!(stepX != 0.0f && stepY != 0.0f && std::isfinite(stepX) && std::isfinite(stepY))) return position;
    position.x -= std::fmod(position.x, stepX);
    position.y -= std::fmod(position.y, stepY);
    return position;
}

float clamp_field_of_view(float fov)
{
    // A NaN field of view keeps the widest lens rather than poisoning the matrix.
    if (std::isnan(fov)) return maxFieldOfView;
    return std::clamp(fov, minFieldOfView, maxFieldOfView);
}

fna::Matrix frame_camera(Vec3& position, Vec2 rotation, float& fov, float aspect, bool retro,
                         std::span<const Zone_s* const> cameraZones)
{
    // Snapping runs before the clamp, so its step comes from the field of view as the caller gave
    // it.
    if (retro) position = snap_to_retro_pixels(position, fov);
    fov = clamp_field_of_view(fov);
    // Scaling by 65536 gives the raw value of a Fix: a tangent of 0.5 at distance 10 gives 655360,
    // a height of 10. The width follows 16:9 whatever aspect is.
    const Fix height = Fix(float_math::truncate_to_int32(tan_f(fov / 2.0f) * 2.0f * position.z * 65536.0f));
    const Fix width = height * Fix::from_int(16) / Fix::from_int(9);
    const FixVec2 centre(Fix::from_float(position.x), Fix::from_float(position.y));
    ListOfStruct<FixLineSegment2d_s>& lines = FixLineSegment2d_s::TempList();
    // The list is shared scratch, so segments left by an earlier use must go before the zones add
    // theirs.
    lines.clear();
    const FixBoundingBox2d_s box = FixBoundingBox2d_s(centre).get_expanded(FixVec2(width, height));
    for (const Zone_s* zone : cameraZones) zone->add_potential_collision_lines(lines, box, 0, -1, FixVec2(), false, false);
    FixVec2 offset;
    Fix visibleHeight = height;
    math::simulate_camera_collision_side_scroller(lines, centre, width, visibleHeight, offset, false);
    position.x += static_cast<float>(offset.x);
    position.y += static_cast<float>(offset.y);
    return get_view_projection(position, rotation, fov, aspect);
}

}  // namespace view_projection
