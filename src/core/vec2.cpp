/*
 * Holds the Vec2 operations that snap to an axis, approach a target and convert to and from text.
 */
#include "core/vec2.h"

#include "core/exceptions.h"
#include "core/packed_text.h"

#include <cmath>

namespace {

float sign(float value)
{
    if (std::isnan(value)) throw ArithmeticException("Function does not accept floating point Not-a-Number values.");
    return value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f;
}

}  // namespace

Vec2 Vec2::get_digital_direction() const
{
    // A tie goes to x, so (2, -2) gives (1, 0).
    if (std::fabs(y) > std::fabs(x)) return {0, sign(y)};
    return {sign(x), 0};
}

void Vec2::linear_damping(Vec2 target, float step)
{
    Vec2 d = target - *this;
    // At the target d stays zero instead of becoming NaN.
    const float m = d.normalize_and_get_magnitude_can_be_zero();
    if (step > m)
        *this = target;
    else
        *this = *this + step * d;
}

// Covers a / (a + b) of the remaining distance: with a = 1 and b = 3, a target 8 away is
// approached by 2.
void Vec2::damping(Vec2 target, float a, float b)
{
    Vec2 d = target - *this;
    const float m = d.normalize_and_get_magnitude_can_be_zero();
    *this = *this + (m * a / (a + b)) * d;
}

std::string Vec2::ToString() const { return utils::pack_to_string(x, y); }
void Vec2::yaml_deserialize(std::string_view text) { utils::unpack_from_string(text, x, y); }
