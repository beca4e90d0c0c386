#include "render/hidden_quads.h"

#include <algorithm>
#include <cmath>

namespace hidden_quads {

namespace {

// Room for the float rounding of the corners' projection, in pixels.
constexpr float slack = 1.0f / 64;

int32_t ceil_of(float v) { return static_cast<int32_t>(std::ceil(v)); }
int32_t floor_of(float v) { return static_cast<int32_t>(std::floor(v)); }

Pixels clipped(Pixels p, Pixels clip)
{
    return {std::max(p.x0, clip.x0), std::max(p.y0, clip.y0), std::min(p.x1, clip.x1), std::min(p.y1, clip.y1)};
}

bool finite(const OnTarget& q)
{
    return std::isfinite(q.left) && std::isfinite(q.right) && std::isfinite(q.top) && std::isfinite(q.bottom) &&
           q.left < q.right && q.top < q.bottom;
}

// Every pixel the quad may reach.
Pixels reached(const OnTarget& q)
{
    return {floor_of(q.left - slack), floor_of(q.top - slack), ceil_of(q.right + slack), ceil_of(q.bottom + slack)};
}

// The pixels whose centres lie inside the quad by more than the rounding.
Pixels covered(const OnTarget& q)
{
    return {ceil_of(q.left + slack - 0.5f), ceil_of(q.top + slack - 0.5f), ceil_of(q.right - slack - 0.5f),
            ceil_of(q.bottom - slack - 0.5f)};
}

bool inside(int32_t a0, int32_t a1, int32_t b0, int32_t b1) { return b0 <= a0 && a1 <= b1; }

// Cuts the span [v0, v1) by the cover [c0, c1) when it covers one end;
// true when it did.
bool cut_span(int32_t& v0, int32_t& v1, int32_t c0, int32_t c1, bool& cutLow, bool& cutHigh)
{
    if (c0 <= v0 && v0 < c1 && c1 < v1) {
        v0 = c1;
        cutLow = true;
        return true;
    }
    if (v0 < c0 && c0 < v1 && v1 <= c1) {
        v1 = c0;
        cutHigh = true;
        return true;
    }
    return false;
}

// Whether the two boxes' union is one box: one holds the other, or they
// share their rows (columns) and meet or overlap across them.
bool joins(const Pixels& a, const Pixels& b, Pixels& joined)
{
    const bool sameRows = a.y0 == b.y0 && a.y1 == b.y1 && a.x0 <= b.x1 && b.x0 <= a.x1;
    const bool sameColumns = a.x0 == b.x0 && a.x1 == b.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
    const bool aHoldsB = inside(b.x0, b.x1, a.x0, a.x1) && inside(b.y0, b.y1, a.y0, a.y1);
    const bool bHoldsA = inside(a.x0, a.x1, b.x0, b.x1) && inside(a.y0, a.y1, b.y0, b.y1);
    if (!(sameRows || sameColumns || aHoldsB || bHoldsA)) return false;
    joined = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    return true;
}

// Adds the box to the first `count` covers, joined with those it makes one
// box with; gives the new count.
size_t add_cover(std::span<Pixels> covers, size_t count, Pixels added)
{
    for (size_t k = 0; k < count;) {
        Pixels joined;
        if (joins(added, covers[k], joined)) {
            added = joined;
            covers[k] = covers[--count];
            k = 0;
        } else {
            ++k;
        }
    }
    covers[count] = added;
    return count + 1;
}

}  // namespace

void find(std::span<const OnTarget> quads, Pixels clip, std::span<Shown> shown, std::span<Pixels> covers)
{
    const size_t count = std::min({quads.size(), shown.size(), covers.size()});
    size_t coverCount = 0;
    for (size_t i = count; i-- > 0;) {
        shown[i] = Shown{};
        const OnTarget& q = quads[i];
        if (!finite(q)) continue;
        Pixels v = clipped(reached(q), clip);
        bool cutLeft = false, cutRight = false, cutTop = false, cutBottom = false;
        for (bool changed = !v.empty(); changed && !shown[i].hidden;) {
            changed = false;
            for (size_t k = 0; k < coverCount && !shown[i].hidden; ++k) {
                const Pixels& c = covers[k];
                const bool spansHeight = inside(v.y0, v.y1, c.y0, c.y1);
                const bool spansWidth = inside(v.x0, v.x1, c.x0, c.x1);
                if (spansHeight && spansWidth) {
                    shown[i].hidden = true;
                } else if (spansHeight) {
                    changed |= cut_span(v.x0, v.x1, c.x0, c.x1, cutLeft, cutRight);
                } else if (spansWidth) {
                    changed |= cut_span(v.y0, v.y1, c.y0, c.y1, cutTop, cutBottom);
                }
            }
        }
        if (q.opaque) {
            const Pixels c = clipped(covered(q), clip);
            if (!c.empty()) coverCount = add_cover(covers, coverCount, c);
        }
        if (shown[i].hidden) continue;
        const float width = q.right - q.left;
        const float height = q.bottom - q.top;
        if (cutLeft) shown[i].left = (static_cast<float>(v.x0) - q.left) / width;
        if (cutRight) shown[i].right = (static_cast<float>(v.x1) - q.left) / width;
        if (cutTop) shown[i].top = (static_cast<float>(v.y0) - q.top) / height;
        if (cutBottom) shown[i].bottom = (static_cast<float>(v.y1) - q.top) / height;
    }
}

}  // namespace hidden_quads
