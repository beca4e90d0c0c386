#include "core/fix_vec3.h"

void FixVec3::lerp(FixVec3 target, Fix t, Fix maxStep)
{
    if (maxStep.raw <= 0) return;
    const FixVec3 delta = (target - *this) * t;
    const Fix m = delta.get_magnitude_can_be_zero();
    if (m < maxStep) *this = *this + delta;
    else *this = *this + (delta / m) * maxStep;
}

std::string FixVec3::ToString() const { return x.ToString() + " " + y.ToString() + " " + z.ToString(); }

FixVec3 FixVec3::parse(std::string_view text)
{
    using fix_vector_detail::component_piece;
    return {Fix::parse(component_piece(text, 0)), Fix::parse(component_piece(text, 1)), Fix::parse(component_piece(text, 2))};
}
