#include "render/view_projection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ViewProjection, TheCameraOrbitsThePlanePointAtItsDistance)
{
    const Vec3 eye = view_projection::eye_of({10, 5, 20}, {0, 0});
    const Vec3 target = view_projection::target_of({10, 5, 20}, {0, 0});
    EXPECT_FLOAT_EQ(eye.x, 10);
    EXPECT_FLOAT_EQ(eye.y, 5);
    EXPECT_FLOAT_EQ(eye.z, 20);
    EXPECT_FLOAT_EQ(target.x, 10);
    EXPECT_FLOAT_EQ(target.y, 5);
    EXPECT_FLOAT_EQ(target.z, 19);

    // The plane point straight ahead lands in the middle of the picture.
    const fna::Matrix viewProj = view_projection::get_view_projection({10, 5, 20}, {0, 0}, 0.8f, 16.0f / 9.0f);
    const fna::Vector4 clip = fna::transform(fna::Vector4{10, 5, 0, 1}, viewProj);
    EXPECT_NEAR(clip.X / clip.W, 0, 1e-6);
    EXPECT_NEAR(clip.Y / clip.W, 0, 1e-6);
    EXPECT_FLOAT_EQ(clip.W, 20);
}

TEST(ViewProjection, FieldOfViewIsClamped)
{
    EXPECT_FLOAT_EQ(view_projection::clamp_field_of_view(3.2f), 3.0415928f);
    EXPECT_FLOAT_EQ(view_projection::clamp_field_of_view(0.05f), 0.1f);
    EXPECT_FLOAT_EQ(view_projection::clamp_field_of_view(std::nanf("")), 3.0415928f);
}

TEST(ViewProjection, RetroSnapsToWholeRetroPixels)
{
    // h = z tan(fov / 2) 2 = 216 units: one retro pixel is 1.0 across and up.
    const float fov = 2.0f * std::atan(0.5f);
    const Vec3 snapped = view_projection::snap_to_retro_pixels({10.7f, 5.3f, 216}, fov);
    EXPECT_NEAR(snapped.x, 10, 1e-4);
    EXPECT_NEAR(snapped.y, 5, 1e-4);
    const Vec3 negative = view_projection::snap_to_retro_pixels({-10.7f, 5.0f, 216}, fov);
    EXPECT_NEAR(negative.x, -10, 1e-4);  // the remainder keeps the dividend's sign

    // A camera on the plane has no pixel step: left unsnapped, never NaN.
    const Vec3 flat = view_projection::snap_to_retro_pixels({10.7f, 5.3f, 0}, fov);
    EXPECT_FLOAT_EQ(flat.x, 10.7f);
    EXPECT_FLOAT_EQ(flat.y, 5.3f);
}

TEST(ViewProjection, FramingWithoutCameraZonesKeepsThePosition)
{
    Vec3 position{3.5f, 2.25f, 13.0f};
    float fov = 5.0f;
    const fna::Matrix viewProj = view_projection::frame_camera(position, {0, 0}, fov, 16.0f / 9.0f, false, {});
    EXPECT_FLOAT_EQ(position.x, 3.5f);
    EXPECT_FLOAT_EQ(position.y, 2.25f);
    EXPECT_FLOAT_EQ(fov, 3.0415928f);
    EXPECT_EQ(viewProj, view_projection::get_view_projection(position, {0, 0}, fov, 16.0f / 9.0f));
}

}  // namespace

namespace {

TEST(ViewProjection, CameraZonesKeepTheVisibleAreaInside)
{
    // A room (0, 0) .. (40, 20); the view 4 units high (7.11 wide) centred
    // at (1, 1) moves in by half its size on both axes.
    const Zone_s room(Array<FixVec2>{{0, 0}, {0, 20}, {40, 20}, {40, 0}});
    const Zone_s* zones[] = {&room};
    Vec3 position{1, 1, 13};
    float fov = 2.0f * std::atan(2.0f / 13.0f);
    view_projection::frame_camera(position, {0, 0}, fov, 16.0f / 9.0f, false, zones);
    EXPECT_NEAR(position.x, 4.0f * 16.0f / 9.0f / 2.0f, 1e-3);
    EXPECT_NEAR(position.y, 2.0f, 1e-3);
}

}  // namespace
