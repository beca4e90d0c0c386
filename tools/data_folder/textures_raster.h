#pragma once
// A small software rasteriser for the sample game's textures: filled
// ellipses, limbs (round-capped segments), rectangles and polygons with a
// soft lighting from above, on an RGBA canvas. Integer maths only, so two
// runs paint the very same bytes on every machine.
//
// Coordinates are pixels, y down; anything outside the canvas is clipped.
// Plain values, any thread.

#include <cstdint>
#include <vector>

namespace textures {

struct Rgb {
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

class Canvas {
public:
    Canvas(int32_t width, int32_t height);

    int32_t width() const { return _width; }
    int32_t height() const { return _height; }
    // The pixels, 4 bytes each (r, g, b, a), rows top first; transparent where unpainted.
    const std::vector<uint8_t>& pixels() const { return _pixels; }

    // A shaded ellipse: lit at its upper left, darker towards its rim, with a dark outline.
    void ellipse(Point centre, int32_t radiusX, int32_t radiusY, Rgb colour);
    // A limb from `from` to `to`, `radius` thick with round ends, lit along its axis.
    void limb(Point from, Point to, int32_t radius, Rgb colour);
    // A rectangle shaded from its top (`top` lightness, in 1/256) to its bottom (`bottom`).
    void rect(int32_t x, int32_t y, int32_t width, int32_t height, Rgb colour, int32_t top = 256, int32_t bottom = 256);
    // A convex or concave polygon, filled flat by the even-odd rule, shaded like `rect` over its height.
    void polygon(const std::vector<Point>& corners, Rgb colour, int32_t top = 256, int32_t bottom = 256);
    // One opaque pixel of `colour` at `lightness` (1/256).
    void set(int32_t x, int32_t y, Rgb colour, int32_t lightness = 256);
    // The `width` x `height` pixels from (x, y) on, as a canvas of their own; outside this one, transparent.
    Canvas cropped(int32_t x, int32_t y, int32_t width, int32_t height) const;
    // One pixel of `colour` covering `alpha` (0 to 255) of what lies under
    // it, its colour premultiplied by its cover as the view blends it.
    void cover(int32_t x, int32_t y, Rgb colour, int32_t alpha);

private:
    int32_t _width;
    int32_t _height;
    std::vector<uint8_t> _pixels;
};

}  // namespace textures
