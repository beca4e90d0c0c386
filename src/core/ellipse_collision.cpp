#include "core/ellipse_collision.h"

namespace {

// 1.001 as the decimal constructor builds it (1 + 1/1000 truncated to 16
// bits): the push-out is 0.1 % larger than the contact distance.
constexpr Fix PUSH_OUT_FACTOR = Fix(0x10041);
// Copies of the points are halved until their Manhattan extent is at most
// 180.0, so that the projection's dot products stay inside the Fix range.
constexpr Fix PROJECTION_EXTENT = Fix(0xB40000);
// Raw 655: the nudge along x that separates two ellipses with equal centres.
constexpr Fix COINCIDENT_NUDGE = Fix(655);

bool has_zero_component(FixVec2 v) { return v.x.raw == 0 || v.y.raw == 0; }

// The distance from the centre to the boundary along the unit direction d.
// An ellipse with a 0 half axis is a segment (or a point): it extends along d
// only when d runs along its other axis.
Fix radius_along(const FixEllipse_s& e, FixVec2 d)
{
    if (!has_zero_component(e.radius)) return e.get_radius(d);
    if (d.y.raw == 0) return e.radius.x;
    if (d.x.raw == 0) return e.radius.y;
    return Fix::Zero;
}

struct Contact {
    Fix distance = Fix::MaxValue;
    FixVec2 nearest;
    FixVec2 normal;
    uint32_t uid = 0;
    int32_t zoneId = 0;
    bool found = false;
};

Contact find_nearest_contact(FixVec2 end, FixVec2 move, const ListOfStruct<FixLineSegment2d_s>& segments)
{
    Contact best;
    const Array<FixLineSegment2d_s>& items = segments.Array();
    for (int32_t i = 0; i < segments.Count(); ++i) {
        const FixLineSegment2d_s& segment = items[i];
        // A segment without a normal has no side to block.
        if (segment.n.IsZero() || move.dot(segment.n) > 0) continue;
        FixVec2 normal = segment.n, nearest;
        const Fix d = math::point_segment_distance(end, segment.v1, segment.v2, normal, nearest);
        if (!(d < Fix::One) || !(d < best.distance)) continue;
        if (!segment.isInfinite && d <= -Fix::One) continue;
        best = {d, nearest, normal, segment.uid, segment.zoneId, true};
    }
    return best;
}

// Steps 2 to 13 of a pass: true when a segment was touched (move replaced).
bool one_pass(FixVec2 position, FixVec2& move, const ListOfStruct<FixLineSegment2d_s>& segments, const List<ContactPoint_s>& contacts,
              Fix headOnThreshold, FixVec2 radius)
{
    FixVec2 end = position + move;
    const Contact contact = find_nearest_contact(end, move, segments);
    if (!contact.found) return false;

    const FixVec2 direction = move / move.get_magnitude();
    const Fix cosine = contact.normal.dot(direction);
    const bool headOn = cosine < headOnThreshold;
    FixVec2 offset;
    if (headOn) {
        // Back along the move to where the end point is 1.0 from the line.
        offset = FixVec2(direction.x / cosine, direction.y / cosine) * (Fix::One - contact.distance);
    } else {
        // The correction to distance 1.0 from the nearest point, in world
        // units, projected on the world normal and brought back.
        const FixVec2 correction = (contact.nearest + contact.normal - end) * radius;
        const FixVec2 worldNormal = (contact.normal / radius).get_normalized();
        offset = (worldNormal * worldNormal.dot(correction)) / radius;
    }
    end += offset * PUSH_OUT_FACTOR;
    if (contacts) contacts.Add({contact.nearest, contact.normal, contact.uid, contact.zoneId, !headOn});

    // Never longer in world units than the move that entered the pass, while
    // the new move keeps pointing forward.
    FixVec2 oldWorld = move * radius, newWorld = (end - position) * radius;
    if (newWorld.dot(oldWorld) > 0) {
        const Fix oldLength = oldWorld.normalize_and_get_magnitude_can_be_zero();
        const Fix newLength = newWorld.normalize_and_get_magnitude_can_be_zero();
        if (newLength > oldLength) end = position + (newWorld * oldLength) / radius;
    }
    move = end - position;
    return true;
}

} // namespace

bool math::simulate_collision_internal(FixVec2 position, FixVec2& move, ListOfStruct<FixLineSegment2d_s>& segments, int32_t& repeats,
                                       const List<ContactPoint_s>& contacts, Fix headOnThreshold, FixVec2 radius)
{
    // The further passes that the budget allows run on the corrected move;
    // their results only change move and the budget.
    if (has_zero_component(radius)) return false;
    bool touched = false;
    while (!move.IsZero() && one_pass(position, move, segments, contacts, headOnThreshold, radius)) {
        touched = true;
        const int32_t budget = repeats;
        repeats = static_cast<int32_t>(static_cast<uint32_t>(budget) - 1u);
        if (budget <= 0) break;
    }
    return touched;
}

bool math::new_simulate_collision(const FixEllipse_s& ellipse, FixVec2& move, ListOfStruct<FixLineSegment2d_s>* segments,
                                  const List<ContactPoint_s>& contacts, Fix headOnThreshold, int32_t repeats)
{
    if (segments == nullptr || segments->IsEmpty() || move.IsZero() || has_zero_component(ellipse.radius)) return false;
    const FixVec2 toUnit = FixVec2::one / ellipse.radius;
    scale_collisions(*segments, toUnit);
    FixVec2 position = ellipse.position * toUnit;
    const FixVec2 unitMove = move * toUnit;
    if (unitMove.IsZero()) return false;

    // Sub-steps of at most 1.0 in unit-circle space, all starting from the same step.
    const int32_t count = static_cast<int32_t>(Fix::Ceiling(unitMove.get_magnitude()));
    const FixVec2 step = unitMove / Fix::from_int(count);
    bool touched = false;
    move = FixVec2::zero;
    for (int32_t i = 0; i < count; ++i) {
        FixVec2 s = step;
        if (simulate_collision_internal(position, s, *segments, repeats, contacts, headOnThreshold, ellipse.radius)) touched = true;
        position += s;
        move += s * ellipse.radius;
    }
    if (contacts) {
        for (int32_t i = 0; i < contacts.Count(); ++i) {
            ContactPoint_s& c = contacts[i];
            c.position = c.position * ellipse.radius;
            c.normal = c.normal * ellipse.radius;
        }
    }
    return touched;
}

void math::scale_collisions(ListOfStruct<FixLineSegment2d_s>& segments, FixVec2 factor)
{
    const Array<FixLineSegment2d_s>& items = segments.Array();
    for (int32_t i = 0; i < segments.Count(); ++i) {
        FixLineSegment2d_s& s = items[i];
        s.v1 = s.v1 * factor;
        s.v2 = s.v2 * factor;
        s.n = (s.n / factor).get_normalized_can_be_zero();
    }
}

Fix math::point_segment_distance(FixVec2 p, FixVec2 v1, FixVec2 v2, FixVec2& normal, FixVec2& nearest)
{
    if (v1.x == v2.x && ((v1.y < p.y && p.y < v2.y) || (v2.y < p.y && p.y < v1.y))) {
        nearest = {v1.x, p.y};
        return (p.x - v1.x) * normal.x;
    }
    FixVec2 P = p, A = v1, B = v2;
    const Fix two = Fix::from_int(2);
    while (math::abs(A.x - B.x) + math::abs(A.y - B.y) > PROJECTION_EXTENT) {
        P = P / two;
        A = A / two;
        B = B / two;
    }
    const FixVec2 w = P - A, d = B - A;
    const Fix lengthSquared = d.dot(d);
    // A segment too short for its squared length to show in Fix is its first end.
    const Fix t = lengthSquared.raw == 0 ? Fix::Zero : w.dot(d) / lengthSquared;
    if (t < 0) nearest = v1;
    else if (t > Fix::One) nearest = v2;
    else nearest = v1 + (v2 - v1) * t;
    if (t < 0 || t > Fix::One) normal = (p - nearest).get_normalized();
    return (p - nearest).dot(normal);
}

bool math::intersect_ellipses(const FixEllipse_s& a, const FixEllipse_s& b, FixVec2& middle)
{
    const Fix two = Fix::from_int(2);
    middle = a.position / two + b.position / two;
    return intersect_ellipses(a, b);
}

bool math::intersect_ellipses(const FixEllipse_s& a, const FixEllipse_s& b)
{
    const FixVec2 s = a.radius + b.radius;
    if (has_zero_component(s)) return false;
    return (b.position / s - a.position / s).get_magnitude_can_be_zero() < Fix::One;
}

bool math::ellipses_collision(const FixEllipse_s& a, const FixEllipse_s& b, FixVec2& pushA, FixVec2& pushB, bool mode)
{
    pushA = pushB = FixVec2::zero;
    if (mode) {
        if (!intersect_ellipses(a, b)) return false;
        FixVec2 d = b.position - a.position;
        Fix distance = Fix::Zero;
        if (d.IsZero()) d = FixVec2::UnitX;
        else distance = d.normalize_and_get_magnitude_can_be_zero();
        const Fix depth = radius_along(a, d) + radius_along(b, d) - distance;
        pushA = (-d) * depth;
        pushB = d * depth;
        return true;
    }
    FixVec2 bPosition = b.position;
    if (bPosition == a.position) bPosition.x += COINCIDENT_NUDGE;
    const FixVec2 s = a.radius + b.radius;
    if (has_zero_component(s)) return false;
    const FixVec2 q = a.position / s - bPosition / s;
    const Fix overlap = Fix::One - q.get_magnitude_can_be_zero();
    if (overlap <= 0) return false;
    // Centres a raw step or so apart can still scale to the same point: push
    // them apart as if they were equal (a toward -x) instead of dividing by
    // a zero length.
    const FixVec2 normal(q.x * s.y, q.y * s.x);
    const FixVec2 g = normal.IsZero() ? FixVec2(-1, 0) : normal.get_normalized();
    pushA = (g * overlap) * a.radius;
    pushB = ((-g) * overlap) * b.radius;
    return true;
}
