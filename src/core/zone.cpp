#include "core/zone.h"

#include "core/fix_math.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Just beyond one radius from the contact point: 1.0001068115234375.
constexpr Fix BEYOND_ONE_RADIUS = Fix(0x10007);
// The end-of-edge tolerances -1.0 / 10000.0 and 1.0 / 10000.0 as the Fix
// division rounds them (not symmetric).
constexpr Fix BEFORE_EDGE_START = Fix(-6);
constexpr Fix AFTER_EDGE_END = Fix(7);
// Below this the end point is taken as the target itself.
constexpr Fix NEGLIGIBLE_OVERSHOOT = Fix(8);
constexpr int32_t MAX_ZONE_PASSES = 256;

int32_t vertex_count(const Array<FixVec2>& points) { return points.is_null() ? 0 : points.Length(); }

bool strictly_inside_triangle(FixVec2 p, FixVec2 t0, FixVec2 t1, FixVec2 t2)
{
    return math::is_convex(p, t0, t1) && math::is_convex(p, t1, t2) && math::is_convex(p, t2, t0);
}

struct ZoneContact {
    Fix distance = Fix::MaxValue;
    FixVec2 point;
    FixVec2 push;
    bool found = false;

    void offer(Fix d, FixVec2 at, FixVec2 pushDirection)
    {
        if (d < Fix::One && d < distance) *this = {d, at, pushDirection, true};
    }
};

// One pass of the zone collision in unit-circle space (steps 1 to 8);
// true when an edge was touched, with move and normal updated.
bool zone_pass(const Array<FixVec2>& points, const FixEllipse_s& e, FixVec2& move, FixVec2& normal)
{
    const FixVec2 k = FixVec2::one / e.radius;
    const FixVec2 s = e.position * k, d = move * k, t = s + d;
    const int32_t count = points.Length();
    ZoneContact contact;
    for (int32_t i = 0; i < count; ++i) {
        const FixVec2 a = points[i] * k, b = points[(i + 1) % count] * k;
        // An edge whose ends coincide has no direction and blocks nothing.
        if (a == b) continue;
        const FixVec2 en = FixVec2(b.y - a.y, a.x - b.x).get_normalized();
        if (d.dot(en) > 0) continue;
        const Fix length = (b - a).get_magnitude();
        const FixVec2 u = (b - a) / length;
        const Fix projection = u.dot(t - a);
        if (projection < BEFORE_EDGE_START || projection > length + AFTER_EDGE_END) {
            const FixVec2 corner = projection < 0 ? a : b;
            // The rounded projection can put an end point lying exactly on
            // the corner beyond the edge; it has no direction from the
            // corner, so it is pushed out along the edge's normal.
            const FixVec2 fromCorner = t - corner;
            contact.offer(fromCorner.get_magnitude_can_be_zero(), corner, fromCorner.IsZero() ? en : fromCorner);
        } else {
            const FixVec2 q = a + u * projection;
            contact.offer((t - q).get_magnitude_can_be_zero(), q, en);
        }
    }
    if (!contact.found) return false;

    normal += contact.push;
    const FixVec2 target = contact.point + contact.push.get_normalized() * BEYOND_ONE_RADIUS;
    const Fix overshoot = (target - t).dot(target - s);
    FixVec2 newEnd = target;
    if (!(overshoot < NEGLIGIBLE_OVERSHOOT)) {
        // The foot of the perpendicular from t on the line through s and target.
        const FixVec2 w = target - s;
        const Fix length = w.get_magnitude();
        newEnd = target - (w / length) * (overshoot / length);
    }
    move = (newEnd - s) / k;
    return true;
}

} // namespace

bool math::is_convex(FixVec2 a, FixVec2 b, FixVec2 c) { return (b.y - a.y) * (c.x - b.x) - (b.x - a.x) * (c.y - b.y) > 0; }

bool math::is_point_on_triangle(const Array<FixVec2>& triangles, FixVec2 p)
{
    for (int32_t i = 0; i + 2 < triangles.Length(); i += 3)
        if (strictly_inside_triangle(p, triangles[i], triangles[i + 1], triangles[i + 2])) return true;
    return false;
}

bool Zone_s::IsNormalInward() const
{
    const int32_t count = vertex_count(pointArray);
    Fix sum = Fix::Zero;
    for (int32_t i = 0; i < count; ++i) {
        const FixVec2 a = pointArray[i], b = pointArray[(i + 1) % count];
        sum += (b.x - a.x) * (a.y + b.y);
    }
    return sum > 0;
}

FixVec2 Zone_s::point_at(int32_t i) const
{
    const int32_t count = vertex_count(pointArray);
    if (0 < i && i < count) return pointArray[i];
    if (count == 0) throw IndexOutOfRangeException();
    // The sum wraps as the design's 32-bit arithmetic does; a negative index
    // left after it is out of range.
    return pointArray[static_cast<int32_t>(static_cast<uint32_t>(i) + static_cast<uint32_t>(count)) % count];
}

Zone_s::Zone_s(const Rect_s& r)
{
    const float halfX = r.width / 2.0f, halfY = r.height / 2.0f;
    pointArray = Array<FixVec2>{FixVec2(Vec2(r.x - halfX, r.y - halfY)), FixVec2(Vec2(r.x - halfX, r.y + halfY)),
                                FixVec2(Vec2(r.x + halfX, r.y + halfY)), FixVec2(Vec2(r.x + halfX, r.y - halfY))};
}

BoundingBox2d_s Zone_s::get_bounds() const
{
    const int32_t count = vertex_count(pointArray);
    if (count == 0) return {};
    Vec2 low = pointArray[0].obsolete_float(), high = low;
    for (int32_t i = 1; i < count; ++i) {
        const Vec2 p = pointArray[i].obsolete_float();
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low, high};
}

Zone_s Zone_s::create_clone() const { return Zone_s(pointArray.clone()); }

Zone_s Zone_s::get_inverted() const
{
    if (pointArray.is_null()) return {};
    Array<FixVec2> reversed = pointArray.clone();
    std::reverse(reversed.begin(), reversed.end());
    return Zone_s(reversed);
}

void Zone_s::translate(FixVec2 v)
{
    for (FixVec2& p : pointArray) p += v;
    _triangleArray = nullptr;
}

bool Zone_s::is_point_inside(FixVec2 p) const
{
    const int32_t count = vertex_count(pointArray);
    int32_t winding = 0;
    for (int32_t i = 0; i < count; ++i) {
        FixVec2 a = pointArray[i], b = pointArray[(i + 1) % count];
        int32_t direction = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            direction = -1;
        }
        if (!(a.y < p.y && p.y <= b.y)) continue;
        if (a.x < p.x && b.x < p.x) winding += direction;
        else if (a.x >= p.x && b.x >= p.x) continue;
        else if (a.x + ((p.y - a.y) / (b.y - a.y)) * (b.x - a.x) < p.x) winding += direction;
    }
    return winding != 0;
}

void Zone_s::add_potential_collision_lines(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box, uint32_t uid,
                                           int32_t zoneId, FixVec2 offset, bool flip, bool mirror) const
{
    const int32_t count = vertex_count(pointArray);
    if (count == 0) return;
    // Each vertex is placed once (mirroring negates x exactly as scaling it
    // by -1 would) and the wrap to the first is the last edge's end, as the
    // world passes gather many zones at every sweep.
    const FixVec2* points = pointArray.data();
    const auto place = [mirror, offset](FixVec2 p) { return FixVec2(mirror ? -p.x : p.x, p.y) + offset; };
    const FixVec2 first = place(points[0]);
    FixVec2 a = first;
    for (int32_t i = 0; i < count; ++i) {
        const FixVec2 b = i + 1 < count ? place(points[i + 1]) : first;
        const bool touches = math::max(a.x, b.x) >= box.min.x && math::max(a.y, b.y) >= box.min.y &&
                             box.max.x >= math::min(a.x, b.x) && box.max.y >= math::min(a.y, b.y);
        if (a != b && touches) {
            if (flip != mirror) segments.add(FixLineSegment2d_s(b, a, FixVec2::zero, uid, zoneId, false));
            else segments.add(FixLineSegment2d_s(a, b, FixVec2::zero, uid, zoneId, false));
        }
        a = b;
    }
}

bool Zone_s::simulate_collision(FixEllipse_s ellipse, FixVec2& move, FixVec2& normal) const
{
    normal = FixVec2::zero;
    if (vertex_count(pointArray) == 0 || move.IsZero()) return false;
    // Unit-circle space divides by the radii.
    if (ellipse.radius.x.raw == 0 || ellipse.radius.y.raw == 0) return false;
    const Fix halfRadius = ellipse.radius.get_magnitude() / Fix::from_int(2);
    // At least one sub-step: a move far shorter than the radius rounds to
    // zero sub-steps, and dividing the move by zero of them would fail.
    const int32_t steps = std::max(1, static_cast<int32_t>(Fix::Ceiling(move.get_magnitude() / halfRadius)));
    FixVec2 step = move / Fix::from_int(steps);
    move = FixVec2::zero;
    int32_t passes = 0;
    for (int32_t i = 0; i < steps; ++i) {
        // Further passes run on the corrected step while the counter allows;
        // only the first pass decides whether this sub-step touched.
        bool touched = false;
        while (zone_pass(pointArray, ellipse, step, normal)) {
            touched = true;
            if (++passes >= MAX_ZONE_PASSES) break;
        }
        move += step;
        ellipse.position += step;
        if (touched) {
            normal.normalize_can_be_zero();
            return true;
        }
    }
    return false;
}

const Array<FixVec2>& Zone_s::get_triangulated()
{
    if (!_triangleArray.is_null()) return _triangleArray;
    if (vertex_count(pointArray) < 3) {
        _triangleArray = Array<FixVec2>::empty();
        return _triangleArray;
    }
    std::vector<FixVec2> P(pointArray.begin(), pointArray.end());
    if (!IsNormalInward()) std::reverse(P.begin(), P.end());
    auto at = [&P](int32_t i) { return P[static_cast<size_t>(i)]; };
    auto count = [&P] { return static_cast<int32_t>(P.size()); };
    auto convex_at = [&](int32_t i) {
        const int32_t c = count();
        return math::is_convex(at((i + c - 1) % c), at(i), at((i + 1) % c));
    };
    std::vector<bool> F;
    for (int32_t i = 0; i < count(); ++i) F.push_back(convex_at(i));
    auto no_vertex_inside = [this](FixVec2 t0, FixVec2 t1, FixVec2 t2) {
        for (const FixVec2& v : pointArray)
            if (strictly_inside_triangle(v, t0, t1, t2)) return false;
        return true;
    };

    std::vector<FixVec2> T;
    int32_t j = 0, stop = count() - 1;
    while (count() > 2) {
        const int32_t c = count();
        const int32_t i0 = j % c, i1 = (j + 1) % c, i2 = (j + 2) % c, ip = (j + c - 1) % c, i3 = (j + 3) % c;
        if (c == 3) {
            T.insert(T.end(), P.begin(), P.end());
            P.clear();
        } else if (j == stop) {
            // Came round without cutting an ear: drop a vertex (keeping its
            // triangle when it turns the right way). Its flag goes with it and
            // its neighbours' flags are recomputed, as an ear cut does, so
            // the flags keep matching the vertices.
            if (math::is_convex(at(i0), at(i1), at(i2))) T.insert(T.end(), {at(i0), at(i1), at(i2)});
            P.erase(P.begin() + i0);
            F.erase(F.begin() + i0);
            const int32_t n = count();
            F[static_cast<size_t>((i0 + n - 1) % n)] = convex_at((i0 + n - 1) % n);
            F[static_cast<size_t>(i0 % n)] = convex_at(i0 % n);
            stop = n - 1;
        } else if (F[static_cast<size_t>(i1)] && no_vertex_inside(at(i0), at(i1), at(i2))) {
            T.insert(T.end(), {at(i0), at(i1), at(i2)});
            F[static_cast<size_t>(i0)] = math::is_convex(at(ip), at(i0), at(i2));
            F[static_cast<size_t>(i2)] = math::is_convex(at(i0), at(i2), at(i3));
            P.erase(P.begin() + i1);
            F.erase(F.begin() + i1);
            stop = j % count();
            j = (j + 1) % count();
        } else {
            j = (j + 1) % count();
        }
    }
    _triangleArray = Array<FixVec2>::from(T);
    return _triangleArray;
}

Array<FixVec2> Zone_s::triangulated_naive() const
{
    const int32_t count = vertex_count(pointArray);
    if (count < 3) return Array<FixVec2>(0);
    Array<FixVec2> fan((count - 2) * 3);
    for (int32_t i = 1; i + 1 < count; ++i) {
        fan[(i - 1) * 3] = pointArray[0];
        fan[(i - 1) * 3 + 1] = pointArray[i];
        fan[(i - 1) * 3 + 2] = pointArray[i + 1];
    }
    return fan;
}
