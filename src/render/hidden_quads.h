#pragma once
// Which parts of quads drawn one after another onto one target a later
// opaque quad paints over: a pixel an opaque quad covers gets only that
// quad's colour, whatever was drawn there before, so the earlier quads need
// not shade it. Each quad is an axis-aligned box in the target's pixels
// (x right, y down), drawn as the rasteriser draws it (a pixel is reached
// when its centre lies inside).
//
// What the later opaque quads surely cover is kept as boxes of whole
// pixels, two joined into one where their union is a box (copies of a layer
// side by side in the same rows). An earlier quad wholly inside such a box
// is hidden; one that a box covers across its whole height (or width) from
// one side is cut back to the part that shows, and one a box crosses in the
// middle is drawn as its two sides, along whole pixels, so the cut edge lies
// half a pixel away from every pixel centre and rounding never moves a pixel
// across it. Parts the boxes hide only together are left drawn: the result
// stays at most two boxes a quad. What lies outside `clip` (the
// viewport within the target) is never drawn and hides nothing. Plain
// values, any thread; no allocation.

#include <array>
#include <cstdint>
#include <span>

namespace hidden_quads {

struct OnTarget {
    float left = 0, right = 0, top = 0, bottom = 0;
    // Paints every pixel it reaches with an opaque colour.
    bool opaque = false;
};

// A box of whole pixels, x0 and y0 inside, x1 and y1 just past it.
struct Pixels {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// What shows of a quad: none (hidden), one part, or two when a cover
// across its middle leaves its two sides; a part as fractions of the quad's
// box from its left and top edges, where a side not cut keeps exactly 0 or
// 1.
struct Shown {
    struct Part {
        float left = 0, right = 1, top = 0, bottom = 1;
    };
    std::array<Part, 2> parts{};
    int32_t count = 1;
    bool hidden() const { return count == 0; }
    bool whole() const
    {
        const Part& p = parts[0];
        return count == 1 && p.left == 0 && p.right == 1 && p.top == 0 && p.bottom == 1;
    }
};

// `shown` has one entry a quad, in the same (drawing) order; `covers` is
// room for as many boxes as there are quads.
void find(std::span<const OnTarget> quads, Pixels clip, std::span<Shown> shown, std::span<Pixels> covers);

}  // namespace hidden_quads
