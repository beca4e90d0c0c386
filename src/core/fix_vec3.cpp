#include "core/fix_vec3.h"

namespace {

// v.get_magnitude_can_be_zero() > length, without the root: the test of
// FixVec2::is_longer_than on three squares. The magnitude is
// (isqrt(4 S) + 1) / 2 rounded down, the root saturated at 2^25: above a
// length k >= 0 exactly when that root reaches 2k + 1, that is when
// 4 S >= (2k + 1)^2, which no k from 2^24 on allows.
bool longer_than(FixVec3 v, Fix length)
{
    using namespace fix_vector_detail;
    if (length.raw < 0) return true;
    if (length.raw >= (1 << 24)) return false;
    const uint64_t squareSum = square(v.x) + square(v.y) + square(v.z);
    if (squareSum >= uint64_t{1} << 48) return true;
    const uint64_t bound = 2 * static_cast<uint64_t>(length.raw) + 1;
    return (squareSum << 2) >= bound * bound;
}

}  // namespace

void FixVec3::lerp(FixVec3 target, Fix t, Fix maxStep)
{
    if (maxStep.raw <= 0) return;
    const FixVec3 delta = (target - *this) * t;
    // Shorter than maxStep is at most maxStep less one raw step: a step that
    // fits, as a smoothing camera's mostly does, needs no root.
    if (!longer_than(delta, Fix(maxStep.raw - 1))) *this = *this + delta;
    else *this = *this + (delta / delta.get_magnitude()) * maxStep;
}

std::string FixVec3::ToString() const { return x.ToString() + " " + y.ToString() + " " + z.ToString(); }

FixVec3 FixVec3::parse(std::string_view text)
{
    using fix_vector_detail::component_piece;
    return {Fix::parse(component_piece(text, 0)), Fix::parse(component_piece(text, 1)), Fix::parse(component_piece(text, 2))};
}
