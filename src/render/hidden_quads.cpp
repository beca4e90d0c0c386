#include "render/hidden_quads.h"

#include <algorithm>
#include <array>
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
bool cut_span(int32_t& v0, int32_t& v1, int32_t c0, int32_t c1)
{
    if (c0 <= v0 && v0 < c1 && c1 < v1) {
        v0 = c1;
        return true;
    }
    if (v0 < c0 && c0 < v1 && v1 <= c1) {
        v1 = c0;
        return true;
    }
    return false;
}

// Whether the two boxes' union is one box: one holds the other, or they
// share their rows (columns) and meet or overlap across them.
// One axis of a box: its low and high sides.
struct Axis {
    int32_t Pixels::*low;
    int32_t Pixels::*high;
};
constexpr Axis alongX{&Pixels::x0, &Pixels::x1};
constexpr Axis alongY{&Pixels::y0, &Pixels::y1};

// The piece `p` cut by a cover that spans it across the axis: shortened
// from a side, or, the only piece with the cover inside it, split into the
// two sides around the cover. Whether it changed.
bool cut_along(Axis a, const Pixels& c, std::array<Pixels, 2>& pieces, int32_t& pieceCount, size_t p)
{
    Pixels& box = pieces[p];
    if (cut_span(box.*a.low, box.*a.high, c.*a.low, c.*a.high)) return true;
    if (pieceCount != 1 || !(box.*a.low < c.*a.low && c.*a.high < box.*a.high)) return false;
    pieces[1] = box;
    pieces[1].*a.low = c.*a.high;
    box.*a.high = c.*a.low;
    pieceCount = 2;
    return true;
}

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
        const Pixels v = clipped(reached(q), clip);
        std::array<Pixels, 2> pieces{v, v};
        int32_t pieceCount = v.empty() ? 0 : 1;
        bool changed = pieceCount > 0;
        while (changed && pieceCount > 0) {
            changed = false;
            for (size_t k = 0; k < coverCount && !changed; ++k) {
                const Pixels& c = covers[k];
                for (int32_t p = 0; p < pieceCount && !changed; ++p) {
                    Pixels& box = pieces[static_cast<size_t>(p)];
                    const bool spansHeight = inside(box.y0, box.y1, c.y0, c.y1);
                    const bool spansWidth = inside(box.x0, box.x1, c.x0, c.x1);
                    if (spansHeight && spansWidth) {
                        box = pieces[static_cast<size_t>(--pieceCount)];
                        changed = true;
                    } else if (spansHeight) {
                        changed = cut_along(alongX, c, pieces, pieceCount, static_cast<size_t>(p));
                    } else if (spansWidth) {
                        changed = cut_along(alongY, c, pieces, pieceCount, static_cast<size_t>(p));
                    }
                }
            }
        }
        if (q.opaque) {
            const Pixels c = clipped(covered(q), clip);
            if (!c.empty()) coverCount = add_cover(covers, coverCount, c);
        }
        if (v.empty()) continue;
        // A side a cover moved lies on a pixel's edge; the others keep their
        // exact fraction.
        const float width = q.right - q.left;
        const float height = q.bottom - q.top;
        shown[i].count = pieceCount;
        for (int32_t p = 0; p < pieceCount; ++p) {
            const Pixels& box = pieces[static_cast<size_t>(p)];
            Shown::Part& part = shown[i].parts[static_cast<size_t>(p)];
            if (box.x0 != v.x0) part.left = (static_cast<float>(box.x0) - q.left) / width;
            if (box.x1 != v.x1) part.right = (static_cast<float>(box.x1) - q.left) / width;
            if (box.y0 != v.y0) part.top = (static_cast<float>(box.y0) - q.top) / height;
            if (box.y1 != v.y1) part.bottom = (static_cast<float>(box.y1) - q.top) / height;
        }
    }
}

}  // namespace hidden_quads
