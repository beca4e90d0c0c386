/*
 * Implements the FixVec2 operations that need trigonometry or text. Directions and rotations go
 * through the cosine lookup, and parse takes each component from component_piece.
 */
#include "core/fix_vec2.h"

namespace {
constexpr int32_t DEGREES_90_RAW = 90 << 16;
}

FixVec2 FixVec2::new_direction_degrees(Fix a)
{
    // sin a = cos(a - 90 degrees); the unsigned subtraction lets angles near the minimum wrap.
    const int32_t sineAngle = static_cast<int32_t>(static_cast<uint32_t>(a.raw) - static_cast<uint32_t>(DEGREES_90_RAW));
    return {Fix::CosRaw(a.raw), Fix::CosRaw(sineAngle)};
}

FixVec2 FixVec2::new_direction_radians(Fix a) { return {math::cos_radians(a), math::sin_radians(a)}; }

FixVec2 FixVec2::get_rotated_radians(Fix a) const
{
    const Fix s = math::sin_radians(a), c = math::cos_radians(a);
    return {c * x - s * y, s * x + c * y};
}

void FixVec2::linear_damping(FixVec2 target, Fix step)
{
    // The next call makes d a unit direction in place and returns its former length; a zero d
    // stays zero, so no division happens on the target.
    FixVec2 d = target - *this;
    const Fix m = d.normalize_and_get_magnitude_can_be_zero();
    if (m < step) *this = target;
    else *this = *this + d * step;
}

std::string FixVec2::ToString() const { return x.ToString() + " " + y.ToString(); }

FixVec2 FixVec2::parse(std::string_view text)
{
    return {Fix::parse(fix_vector_detail::component_piece(text, 0)), Fix::parse(fix_vector_detail::component_piece(text, 1))};
}

std::string_view fix_vector_detail::component_piece(std::string_view text, int32_t k)
{
    // Walk the pieces without building them: piece k, or the last one when
    // there are fewer than k + 1.
    size_t start = 0;
    for (int32_t i = 0; i < k; ++i) {
        const size_t space = text.find(' ', start);
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    const size_t end = text.find(' ', start);
    // For "5 7", piece 1 starts at 2 and runs to the end.
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}
