/*
 * Shapes raw pad sticks in polar form: length and direction are reshaped separately, then joined
 * again. update_game_pad_state_array runs shape_stick on pads 0 to 3 right after reading each one.
 */
#include "platform/stick_shaping.h"

#include "platform/input_devices.h"

#include <cmath>

namespace platform {

namespace {

constexpr float pi = 3.1415927f;
constexpr float halfPi = pi / 2.0f;

}  // namespace

void shape_stick(float& x, float& y)
{
    // A stick at rest, as most pads are most of the time, shapes to (+0, +0)
    // (the walk below gives the same) without the trigonometry.
    if (x == 0.0f && y == 0.0f) {
        x = 0.0f;
        y = 0.0f;
        return;
    }
    const float rawX = x;
    const float length = std::sqrt(x * x + y * y);
    float dx = 0.0f;
    float dy = 0.0f;
    // Tiny non-zero inputs can square to zero, so this guard prevents a division by zero.
    if (length != 0.0f) {
        dx = x / length;
        dy = y / length;
    }
    // A length of 0.75 gives (0.75 - 0.6) / 0.3 = 0.5.
    const float magnitude = length < 0.6f ? 0.0f : length > 0.9f ? 1.0f : (length - 0.6f) / 0.3f;

    float angle = std::atan2(dy, dx);
    // Left-half angles are mirrored to the right half, so one snapping formula serves both; the
    // sign of rawX undoes it below.
    if (dx < 0.0f) angle = angle > 0.0f ? pi - angle : -pi - angle;
    const float absolute = std::fabs(angle);
    if (absolute < halfPi) {
        // 0.5236 rad (30 degrees) gives t = 0.276 and an angle of 0.434 rad.
        const float t = absolute < 0.2f ? 0.0f : absolute > 1.3707963f ? 1.0f : (absolute - 0.2f) / 1.1707963f;
        angle = t * (angle < 0.0f ? -1.0f : 1.0f) * halfPi;
    }
    float shapedX = std::cos(angle);
    float shapedY = std::sin(angle);
    // Single-precision cos(halfPi) is not exactly zero; this makes a snapped axis exact.
    if (std::fabs(shapedX) < 0.0001f) shapedX = 0.0f;
    if (std::fabs(shapedY) < 0.0001f) shapedY = 0.0f;
    if (rawX < 0.0f) shapedX = -shapedX;
    x = magnitude * shapedX;
    y = magnitude * shapedY;
}

void update_game_pad_state_array(std::array<GamePadState_s, 4>& pads)
{
    for (int32_t i = 0; i < 4; ++i) {
        GamePadState_s& pad = pads[static_cast<size_t>(i)];
        platform_strict::get_game_pad_state(i, pad);
        shape_stick(pad.stickX, pad.stickY);
    }
}

}  // namespace platform
